// Wood grain, rods and small balls: the looks every asset shares.
#include "drawing.h"

#include "board_catalogue.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tovi::art {
namespace {

// Polished steel across a rod: side > 0 towards the lit upper left, 1 at the rod's edge. The
// highlight always runs along the lit side, whatever the rod's direction, as drawn metal does.
Colour MetalAt(double side) {
    const double lower = std::pow(std::max(0.0, -side), 1.2);
    const double upper = std::pow(std::max(0.0, side), 3);
    const double highlight = std::exp(-std::pow((side - 0.45) / 0.18, 2));
    const double rim = std::exp(-std::pow((side + 0.72) / 0.14, 2));
    // 131 on the axis, where the rod faces the viewer.
    const double v = 131 - 50 * lower - 25 * upper + 95 * highlight + 12 * rim;
    return {v, v, v * 133 / 131};
}

}  // namespace

double Grain(double x, double y) {
    // The growth lines wander slowly and the fibres run along x.
    const double warp = Fractal(x * 0.0035, y * 0.009, 3) * 22 + Fractal(x * 0.02, y * 0.04, 2) * 4;
    const double yy = y + warp;
    const double band = yy * 0.085 + Fractal(x * 0.0025, yy * 0.006, 2) * 3;
    const double f = band - std::floor(band);
    // Late wood: a darker, sharper line in each growth band, stronger in some stretches.
    const double late = SmoothStep(0.55, 0.8, f) * (1 - SmoothStep(0.85, 1.0, f));
    const double strength = 0.75 + 0.45 * Fractal(x * 0.012, std::floor(band) * 0.37, 2);
    const double fibre = Fractal(x * 0.015, yy * 0.9, 3);
    // Open pores show as short dark dashes along the grain.
    const double pores = SmoothStep(0.35, 0.7, Noise(x * 0.11, yy * 1.9));
    const double patch = Fractal(x * 0.006 + 40, y * 0.006, 2);
    const double v = 0.6 - 0.4 * late * strength + 0.18 * fibre - 0.08 * pores + 0.18 * patch;
    return Clamp01(v);
}

Colour WoodColour(double grain, double lift) {
    const Colour dark{42, 16, 9};
    const Colour mid{92, 38, 20};
    const Colour light{138, 66, 34};
    const Colour c = grain < 0.5 ? Mix(dark, mid, grain * 2) : Mix(mid, light, grain * 2 - 1);
    return c * lift;
}

namespace {

Image MakeWood(int scale) {
    const int size = BoardAreaSize * scale;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.At(x, y) = WoodColour(Grain((x + 0.5) / scale, (y + 0.5) / scale));
    return image;
}

}  // namespace

const Image& BoardWood(int scale) {
    if (scale == 1) {
        static const Image wood = MakeWood(1);
        return wood;
    }
    static const Image wood2 = MakeWood(2);
    return wood2;
}

void DrawRods(Image& image, int board, const View& view, double width, bool shadow, double unit) {
    const double half = width / 2;
    for (const BoardLine& line : BoardLines(board)) {
        const LinePath path = PathOf(board, line, view);
        // Bounding box of the path, sampled densely enough for arcs.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (int i = 0; i <= 32; ++i) {
            const Vec p = path.At(i / 32.0);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        const Box box{int(std::floor(x0 - half - 4 * unit)), int(std::floor(y0 - half - 4 * unit)),
                      int(std::ceil(x1 + half + 5 * unit)), int(std::ceil(y1 + half + 5 * unit))};
        // Pixels near the path, found by stamping discs along it: testing every pixel of a
        // diagonal rod's box against the path would cost far more.
        const auto within = [&](double reach, Vec shift) {
            const int w = box.x1 - box.x0;
            auto mask =
                std::make_shared<std::vector<std::uint8_t>>(std::size_t(w) * (box.y1 - box.y0));
            // Stamps half a pixel apart; arcs are at most 1.6 times their chord.
            const int steps = static_cast<int>(Length(path.to - path.from) * 3.2) + 2;
            const int r = static_cast<int>(std::ceil(reach));
            for (int i = 0; i <= steps; ++i) {
                const Vec c = path.At(double(i) / steps) + shift;
                const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
                for (int y = std::max(cy - r, box.y0); y <= std::min(cy + r, box.y1 - 1); ++y) {
                    for (int x = std::max(cx - r, box.x0); x <= std::min(cx + r, box.x1 - 1); ++x) {
                        const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
                        if (dx * dx + dy * dy <= (reach + 0.5) * (reach + 0.5))
                            (*mask)[std::size_t(y - box.y0) * w + (x - box.x0)] = 1;
                    }
                }
            }
            return [mask, box, w](double x, double y) {
                return (*mask)[std::size_t(int(y) - box.y0) * w + (int(x) - box.x0)];
            };
        };
        if (shadow) {
            const Vec drop{half * 0.6, half * 0.8};
            Paint(
                image, box, 2,
                [&](double x, double y) {
                    const Vec p = Vec{x, y} - drop;
                    const double d = Length(p - path.Nearest(p));
                    return Rgba{{12, 4, 2},
                                0.55 * (1 - SmoothStep(half - 1.5 * unit, half + 2.5 * unit, d))};
                },
                within(half + 3.5 * unit, drop));
        }
        Paint(
            image, box, 3,
            [&](double x, double y) {
                const Vec p{x, y};
                const Vec q = path.Nearest(p);
                const Vec away = p - q;
                const double d = Length(away);
                if (d >= half) return Rgba{};
                // Which side of the axis faces the light: up and a little to the left.
                const double facing = -(away.x * 0.58 + away.y * 0.81);
                return Rgba{MetalAt(facing >= 0 ? d / half : -d / half), 1};
            },
            within(half + 0.8 * unit, {}));
    }
}

void DrawBall(Image& image, Vec centre, double radius, Colour body, double gloss) {
    const Box box{int(std::floor(centre.x - radius - 1)), int(std::floor(centre.y - radius - 1)),
                  int(std::ceil(centre.x + radius + 1)), int(std::ceil(centre.y + radius + 1))};
    Paint(image, box, 4, [&](double x, double y) {
        const double dx = (x - centre.x) / radius;
        const double dy = (y - centre.y) / radius;
        if (dx * dx + dy * dy > 1) return Rgba{};
        return Rgba{LitBall(body, dx, dy, gloss), 1};
    });
}

void DrawMiniature(Image& image, int board, const View& view, double rodWidth, double ballRadius,
                   double gloss, double unit) {
    DrawRods(image, board, view, rodWidth, false, unit);
    for (int f = 0; f < FieldCount; ++f)
        DrawBall(image, view(FieldCentre(board, f)), ballRadius, BallColours[f].ball, gloss);
}

}  // namespace tovi::art
