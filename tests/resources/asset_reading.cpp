// File access and colour measures shared by the asset tests.
#include "asset_reading.h"

#include "jpeg_image.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tovi::assettest {

// An absolute argument would replace TOVI_ASSET_DIR altogether, since that is how path's /
// operator joins, so callers pass paths relative to it.
std::filesystem::path AssetPath(const std::string& relative) {
    return std::filesystem::path(TOVI_ASSET_DIR) / relative;
}

std::filesystem::path RunPath(const std::string& name) {
    return std::filesystem::path(TOVI_RUN_DIR) / name;
}

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened ends the calling test with its path in the message; an empty
    // file that opens gives an empty vector.
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::uint32_t Le(const Bytes& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    // Runs from the last byte down, so the lowest address ends up lowest: 0x36 0x10 gives 0x1036.
    // The at() call throws when the field reaches past the end, and more than four bytes would
    // shift the top ones out.
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes.at(at + i);
    return v;
}

double Distance(Rgb a, Rgb b) {
    return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

double Brightness(Rgb c) {
    return (c.r + c.g + c.b) / 3.0;
}

double Hue(Rgb c) {
    const int hi = std::max({c.r, c.g, c.b});
    const int lo = std::min({c.r, c.g, c.b});
    // Greys have no hue; returning 0 here also keeps d from being zero in the divisions below.
    if (hi == lo) return 0;
    const double d = hi - lo;
    double h;
    if (hi == c.r) {
        // fmod keeps the sign, so reds leaning to blue come out negative: (255, 0, 128) gives
        // -0.502, then -30.1 degrees, and the last line turns that into 329.9.
        h = std::fmod((c.g - c.b) / d, 6.0);
    } else if (hi == c.g) {
        h = (c.b - c.r) / d + 2;
    } else {
        h = (c.r - c.g) / d + 4;
    }
    h *= 60;
    return h < 0 ? h + 360 : h;
}

double Saturation(Rgb c) {
    const int hi = std::max({c.r, c.g, c.b});
    const int lo = std::min({c.r, c.g, c.b});
    return hi == 0 ? 0 : double(hi - lo) / hi;
}

double HueGap(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    // The way round through 0 may be shorter: 350 and 10 differ by 340, and the result is 20.
    return std::min(d, 360 - d);
}

bool IsRodGrey(Rgb c) {
    const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    return spread <= 24 && Brightness(c) >= 55 && Brightness(c) <= 235;
}

Picture LoadBmp(const std::string& relative) {
    const QImage image(QString::fromStdString(AssetPath(relative).string()), "BMP");
    if (image.isNull()) throw std::runtime_error("Qt cannot read " + relative);
    Picture p{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb v = image.pixel(x, y);
            // Pushed row by row from the top, the order Picture::At relies on for y * width + x.
            p.pixels.push_back({qRed(v), qGreen(v), qBlue(v)});
        }
    }
    return p;
}

Picture LoadJpeg(const std::string& relative) {
    const Bytes bytes = ReadBytes(AssetPath(relative));
    const Outcome<RgbImage> decoded = DecodeJpeg(bytes.data(), bytes.size(), JpegPixels::Rgb);
    if (!decoded.Ok()) throw std::runtime_error(relative + ": " + decoded.Reason());
    const RgbImage& image = *decoded;
    Picture p{image.width, image.height, {}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* v = image.Pixel(x, y);
            p.pixels.push_back({v[0], v[1], v[2]});
        }
    }
    return p;
}

}  // namespace tovi::assettest
