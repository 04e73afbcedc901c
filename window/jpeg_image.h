// Decoding a JPEG held in memory with libjpeg into 24-bit RGB rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tovi {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3 bytes, rows top to bottom, R G B

    const std::uint8_t* Pixel(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 3]; }
};

// False, with a reason in error, for anything libjpeg cannot decode cleanly: a truncated or
// damaged stream decodes with warnings only, and that counts as a failure here.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, RgbImage& out, std::string& error);

}  // namespace tovi
