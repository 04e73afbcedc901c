// The program icon: a small board of ten coloured balls joined by grey lines on brown wood.
#include "art.h"
#include "drawing.h"
#include "palette_image.h"

#include "board_catalogue.h"

#include <cmath>

namespace tovi::art {
namespace {

constexpr int IconSize = 32;  // the window icon; the theme icons are drawn at their own sizes
constexpr int IconBoard = 1;  // the pentagram reads best at small sizes

// The plate's rounded-box distance; everything below is laid out in units of a 32 px icon.
double PlateDistance(double x, double y, int size) {
    const double half = size / 2.0, corner = 5.0 * size / IconSize;
    const double qx = std::abs(x - half) - half + corner;
    const double qy = std::abs(y - half) - half + corner;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           corner;
}

// Below 24 px the 32 px proportions leave balls of three pixels and rods of less than one,
// which blur into the wood: a thinner margin, larger balls, rods a whole pixel wide and less
// gloss, whose highlight would take most of such a ball.
struct Layout {
    double margin, rod, ball;  // in pixels
    double gloss;
};
Layout IconLayout(int size) {
    const double unit = double(size) / IconSize;
    if (size < 24) return {4.0, 1.0, 1.7, 0.4};
    return {9.0 * unit, 1.3 * unit, 2.7 * unit, 0.8};
}

// Fits the board's field centres into the plate with a margin for the balls.
View IconView(int size) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int f = 0; f < FieldCount; ++f) {
        const Vec c = FieldCentre(IconBoard, f);
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    const double scale = (size - IconLayout(size).margin) / std::max(x1 - x0, y1 - y0);
    const Vec middle{(x0 + x1) / 2, (y0 + y1) / 2};
    return {scale, Vec{size / 2.0, size / 2.0} - middle * scale};
}

// The few colours the icon is made of; the 16-colour image uses exactly these. Black comes first:
// masked-out pixels must be black.
std::vector<Colour> SixteenColours() {
    std::vector<Colour> palette{{0, 0, 0},       {40, 18, 10},    {86, 38, 21},   {120, 96, 86},
                                {150, 150, 154}, {250, 250, 250}, {196, 196, 192}};
    for (int c = 1; c < 10; ++c) palette.push_back(BallColours[c].ball);
    return palette;
}

// The plate and the board on it; flat wood without grain or gradient suits 16 colours.
Image Picture(int size, bool flat, std::vector<std::uint8_t>* alpha) {
    const double unit = double(size) / IconSize;
    Image picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double cover = 0;
            picture.At(x, y) = Sample(x, y, 4, [&](double sx, double sy) {
                const double d = PlateDistance(sx, sy, size) / unit;
                cover += d < 0 ? 1.0 / 16 : 0;
                // Darker towards the rim, lighter at the upper left.
                const double rim = SmoothStep(-2.5, 0, d);
                if (flat) return WoodColour(0.5, 1 - 0.5 * rim);
                const double lift = 1.2 - 0.3 * (sx + sy) / size - 0.5 * rim;
                const double gx = sx / unit, gy = sy / unit;
                return WoodColour(0.5 + (Grain(gx * 6 + 40, gy * 6 + 40) - 0.5) * 0.5, lift);
            });
            if (alpha) alpha->push_back(ToByte(cover * 255));
        }
    }
    const Layout layout = IconLayout(size);
    DrawMiniature(picture, IconBoard, IconView(size), layout.rod, layout.ball,
                  flat ? 0 : layout.gloss);
    return picture;
}

}  // namespace

Icon MainIcon() {
    Icon icon;
    icon.picture = Picture(IconSize, false, &icon.alpha);
    icon.colours16 = MapToPalette(Picture(IconSize, true, nullptr), SixteenColours());
    icon.colours256 = Quantise(icon.picture, 256);
    for (PaletteImage* image : {&icon.colours16, &icon.colours256}) {
        for (std::size_t i = 0; i < icon.alpha.size(); ++i) {
            image->transparent.push_back(icon.alpha[i] < 128);
            if (image->transparent.back()) image->index[i] = 0;
        }
    }
    return icon;
}

Image ThemeIcon(int size, std::vector<std::uint8_t>& alpha) {
    alpha.clear();
    return Picture(size, false, &alpha);
}

}  // namespace tovi::art
