// Encoders for the files the game embeds or plays: BMP, baseline JPEG, PNG, ICO and PCM WAV.
#pragma once

#include "raster.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tovi::art {

using Bytes = std::vector<std::uint8_t>;

struct PaletteImage {
    int width = 0;
    int height = 0;
    std::vector<Colour> palette;      // 16 or 256 entries
    std::vector<std::uint8_t> index;  // rows top to bottom
    std::vector<bool> transparent;    // per pixel; empty means fully opaque
};

Bytes EncodeBmp24(const Image& image);
Bytes EncodeBmp4(const PaletteImage& image);
// Baseline, 1x1 chroma sampling: thin coloured detail stays sharp.
// Full: every pixel its own colour (sharp colour edges). Half: colour at half the resolution on
// each axis, for pictures of twice the size, whose colour then matches the ordinary picture's.
enum class JpegChroma { Full, Half };
Bytes EncodeJpeg(const Image& image, int quality, JpegChroma chroma = JpegChroma::Full);
// alpha: one byte per pixel, or empty for an opaque RGB picture.
Bytes EncodePng(const Image& image, const std::vector<std::uint8_t>& alpha = {});
// One icon directory over 4- and 8-bit images of the same picture.
Bytes EncodeIco(const std::vector<PaletteImage>& images);
Bytes EncodeWav(const std::vector<std::int16_t>& samples, int rate);

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace tovi::art
