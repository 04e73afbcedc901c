// The best-list dialog's heading bar and the delete button's two-arrow glyph.
#include "art.h"
#include "board_lines.h"

#include <algorithm>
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

double Cross(Vec o, Vec a, Vec b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(Vec p, Vec a, Vec b, Vec c) {
    const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// Two arrows chasing each other clockwise round a circle, tested at pixel centres of one image.
bool OnArrows(double x, double y) {
    const Vec centre{GlyphSize / 2.0, GlyphSize / 2.0};
    const Vec p{x, y};
    const auto polar = [&](double degrees, double radius) {
        const double a = degrees * std::numbers::pi / 180;
        return centre + Vec{std::cos(a), std::sin(a)} * radius;
    };
    const double r = Length(p - centre);
    const double angle = std::atan2(y - centre.y, x - centre.x) * 180 / std::numbers::pi;
    for (const double start : {225.0, 45.0}) {
        // Screen angles grow clockwise: each shaft sweeps 105 degrees, then its head 48 more,
        // leaving a clear gap before the other arrow's tail.
        const double end = start + 105;
        const double sweep = std::fmod(angle - start + 720, 360);
        if (sweep <= 105 && r > 4.4 && r < 6.4) return true;
        if (InTriangle(p, polar(end, 2.0), polar(end, 8.6), polar(end + 48, 5.4))) return true;
    }
    return false;
}

}  // namespace

Image HeadingBar(int scale) {
    Image bar(HeadingWidth * scale, HeadingHeight * scale);
    for (int y = 0; y < bar.Height(); ++y) {
        for (int x = 0; x < bar.Width(); ++x) {
            // Light along the top edge, 216 at the left end to 195 at the right, darkening
            // downwards to about 45. Positions in bar pixels, whole numbers at scale 1.
            const double bx = (x + 0.5) / scale - 0.5, by = (y + 0.5) / scale - 0.5;
            const double top = 216 - 21.0 * bx / (HeadingWidth - 1);
            const double t = std::max(0.0, by) / (HeadingHeight - 1);
            const double v = top + (45 - top) * std::pow(std::min(t, 1.0), 0.8);
            bar.At(x, y) = {v, v, v};
        }
    }
    return bar;
}

PaletteImage DeleteGlyph(int scale) {
    const int size = GlyphSize * scale;
    PaletteImage glyph{
        2 * size, size, Vga16, std::vector<std::uint8_t>(std::size_t(2 * size) * size, Silver), {}};
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size &&
               OnArrows((x + 0.5) / scale, (y + 0.5) / scale);
    };
    const auto set = [&](int x, int y, std::uint8_t v) {
        glyph.index[std::size_t(y) * glyph.width + x] = v;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The outline and the disabled image's shift are one glyph pixel wide at any scale.
            bool edge = false;
            for (int d = 1; d <= scale; ++d)
                edge = edge || inside(x - d, y) || inside(x + d, y) || inside(x, y - d) ||
                       inside(x, y + d);
            // Normal image: lime arrows outlined in dark green.
            if (inside(x, y)) {
                set(x, y, Lime);
            } else if (edge) {
                set(x, y, DarkGreen);
            }
            // Disabled image: the shape in grey over a white copy shifted down right.
            if (inside(x - scale, y - scale)) set(size + x, y, White);
            if (inside(x, y)) set(size + x, y, Grey);
        }
    }
    return glyph;
}

}  // namespace tovi::art
