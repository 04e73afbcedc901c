// The best-list dialog's heading bar and the delete button's two-arrow glyph.
#include "art.h"

#include <cmath>
#include <numbers>

namespace tovi::art {
namespace {

constexpr int HeadingWidth = 250;
constexpr int HeadingHeight = 25;
constexpr int GlyphSize = 18;

// The classic 16-colour palette, so the glyph looks the same on every display.
const std::vector<Colour> Vga16 = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
enum : std::uint8_t { DarkGreen = 2, Silver = 7, Grey = 8, Lime = 10, White = 15 };

// Two arrows chasing each other round a circle: inside-tests at 18 x 18 pixel centres.
bool OnArrows(double x, double y) {
    const double cx = GlyphSize / 2.0, cy = GlyphSize / 2.0;
    const double dx = x - cx, dy = y - cy;
    const double r = std::hypot(dx, dy);
    const double a = std::atan2(dy, dx);
    for (int arrow = 0; arrow < 2; ++arrow) {
        // Each arrow's shaft covers 120 degrees, its head 40 more, ahead in the clockwise sense.
        const double start = arrow * std::numbers::pi + 0.35;
        double t = a - start;
        while (t < 0) t += 2 * std::numbers::pi;
        const double shaftEnd = 2.0, headEnd = 2.75;
        if (t < shaftEnd && r > 4.2 && r < 6.6) return true;
        if (t >= shaftEnd && t < headEnd) {
            const double spread = 3.4 * (1 - (t - shaftEnd) / (headEnd - shaftEnd));
            if (std::abs(r - 5.4) < spread) return true;
        }
    }
    return false;
}

}  // namespace

Image HeadingBar() {
    Image bar(HeadingWidth, HeadingHeight);
    for (int y = 0; y < HeadingHeight; ++y) {
        for (int x = 0; x < HeadingWidth; ++x) {
            // Light along the top edge, 216 at the left end to 195 at the right, darkening
            // downwards to about 45.
            const double top = 216 - 21.0 * x / (HeadingWidth - 1);
            const double t = double(y) / (HeadingHeight - 1);
            const double v = top + (45 - top) * std::pow(t, 0.8);
            bar.At(x, y) = {v, v, v};
        }
    }
    return bar;
}

PaletteImage DeleteGlyph() {
    PaletteImage glyph{2 * GlyphSize,
                       GlyphSize,
                       Vga16,
                       std::vector<std::uint8_t>(std::size_t(2 * GlyphSize) * GlyphSize, Silver),
                       {}};
    const auto inside = [](int x, int y) {
        return x >= 0 && y >= 0 && x < GlyphSize && y < GlyphSize && OnArrows(x + 0.5, y + 0.5);
    };
    const auto set = [&](int x, int y, std::uint8_t v) {
        glyph.index[std::size_t(y) * glyph.width + x] = v;
    };
    for (int y = 0; y < GlyphSize; ++y) {
        for (int x = 0; x < GlyphSize; ++x) {
            const bool edge =
                inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1);
            // Normal image: lime arrows outlined in dark green.
            if (inside(x, y)) {
                set(x, y, Lime);
            } else if (edge) {
                set(x, y, DarkGreen);
            }
            // Disabled image: the shape in grey over a white copy shifted down right.
            if (inside(x - 1, y - 1)) set(GlyphSize + x, y, White);
            if (inside(x, y)) set(GlyphSize + x, y, Grey);
        }
    }
    return glyph;
}

}  // namespace tovi::art
