// Reading the generated assets back for the tests: raw bytes, decoded pixels, colour measures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tovi::assettest {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path AssetPath(const std::string& relative);
std::filesystem::path RunPath(const std::string& name);
Bytes ReadBytes(const std::filesystem::path& path);

// Little-endian field of a binary header.
std::uint32_t Le(const Bytes& bytes, std::size_t at, int size);

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

double Distance(Rgb a, Rgb b);
double Brightness(Rgb c);
// Hue in degrees 0..360 and saturation 0..1, as in the HSV model.
double Hue(Rgb c);
double Saturation(Rgb c);
// Shortest angle between two hues.
double HueGap(double a, double b);

// A metal rod pixel: grey, neither black nor white. Wood is always distinctly red-brown.
bool IsRodGrey(Rgb c);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// BMPs through Qt's reader, a second reading beside the game's own DIB reader; JPEGs through
// the game's own libjpeg decoder.
Picture LoadBmp(const std::string& relative);
Picture LoadJpeg(const std::string& relative);

}  // namespace tovi::assettest
