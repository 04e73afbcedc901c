// Decoding a JPEG held in memory with libjpeg into 24-bit RGB rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "outcome.h"

namespace tovi {

// Rgb: three bytes a pixel, R G B. Rgb32Word: four bytes forming a 32-bit 0xffRRGGBB word in
// this machine's byte order, ready for an RGB32 picture.
enum class JpegPixels { Rgb, Rgb32Word };

struct RgbImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> pixels;  // width * height * channels bytes, rows top to bottom

    const std::uint8_t* Pixel(int x, int y) const {
        return &pixels[(std::size_t(y) * width + x) * channels];
    }
};

// The longest side DecodeJpeg accepts: a damaged header cannot ask for gigabytes, and a picture
// with its decoding buffers stays within some 50 MB.
inline constexpr unsigned MaxJpegSide = 2048;

// The reason for anything libjpeg cannot decode cleanly: a truncated or damaged stream decodes
// with warnings only, and that counts as a failure here.
Outcome<RgbImage> DecodeJpeg(const std::uint8_t* data, std::size_t size,
                             JpegPixels layout = JpegPixels::Rgb);

// Where the rows go: the first row and the bytes from one row to the next.
struct JpegRows {
    std::uint8_t* first = nullptr;
    std::size_t stride = 0;
};

// The same, straight into rows of the caller's: rows(width, height) is asked once the size is
// known and returns where they go (first null: refused). The reason on failure; the rows may
// then be half written.
Outcome<> DecodeJpegInto(const std::uint8_t* data, std::size_t size,
                         const std::function<JpegRows(int width, int height)>& rows,
                         JpegPixels layout);

}  // namespace tovi
