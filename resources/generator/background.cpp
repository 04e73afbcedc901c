// The background: the board's wood panel inside a mitred, profiled moulding.
#include "art.h"
#include "drawing.h"

#include "board_catalogue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tovi::art {
namespace {

constexpr double Edge = 1.5;      // black outer edge
constexpr double Moulding = 28;   // frame width, black edge included
constexpr double ShadowEnd = 34;  // the frame's shadow on the panel; fields start at 36

constexpr double BeadEnd = 22;  // a broad round bead, then a fillet and a bevel down to the panel

// Slope of the moulding's profile at depth d from the outer edge; positive slopes rise towards
// the panel.
double Slope(double d) {
    if (d < BeadEnd) return 1.6 * std::cos(std::numbers::pi * (d - Edge) / (BeadEnd - Edge));
    if (d < 25) return 0;
    return -1.4;
}

// The valley between bead and fillet catches less light.
double Hollow(double d) {
    return 1 - 0.25 * std::exp(-std::pow((d - BeadEnd) / 1.5, 2));
}

Colour MouldingAt(double x, double y) {
    const double size = BoardAreaSize;
    // The nearest side owns the point, which mitres the corners along their diagonals.
    const double dl = x, dt = y, dr = size - x, db = size - y;
    double d = dl, along = y, nx = 1, ny = 0;
    int side = 0;
    if (dt < d) d = dt, along = x, nx = 0, ny = 1, side = 1;
    if (dr < d) d = dr, along = y, nx = -1, ny = 0, side = 2;
    if (db < d) d = db, along = x, nx = 0, ny = -1, side = 3;
    if (d < Edge) return {6, 3, 2};

    if (d >= Moulding) {
        const Colour panel = WoodColour(Grain(x, y));
        // The frame throws its shadow down and to the right, so mostly below the top side
        // and right of the left side.
        const double reach = side < 2 ? 1.0 : 0.35;
        const double shadow = reach * (1 - SmoothStep(Moulding, ShadowEnd, d));
        return panel * (1 - 0.6 * shadow);
    }
    // Grain runs along each side; every side is cut from a different stretch of wood.
    // The grain is muted here so the profile's light and shade carry the shape.
    const double grain = Grain(along * 0.9 + side * 613, d * 0.7 + 700 + side * 131);
    const Colour wood = WoodColour(0.42 + grain * 0.4, 1.12) * Colour{1.0, 0.93, 0.9};
    const double s = Slope(d);
    // The surface normal tilts away from the panel where the profile rises.
    const double n = std::sqrt(s * s + 1);
    const double mx = -s * nx / n, my = -s * ny / n, mz = 1 / n;
    const double lambert = Diffuse(mx, my, mz) / Diffuse(0, 0, 1);
    const double inner = 1 - 0.55 * SmoothStep(Moulding - 1.8, Moulding, d);
    const Colour lit = wood * ((0.35 + 0.75 * lambert) * Hollow(d) * inner);
    return lit + Colour{255, 225, 200} * (Highlight(mx, my, mz, 30) * 0.3);
}

}  // namespace

Image Background(int scale) {
    Image image = BoardWood(scale);
    const int band = static_cast<int>(std::ceil(ShadowEnd));
    const int size = BoardAreaSize * scale;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int bx = x / scale, by = y / scale;
            const int d = std::min({bx, by, BoardAreaSize - 1 - bx, BoardAreaSize - 1 - by});
            if (d > band) continue;
            image.At(x, y) = Sample(x, y, 2, [scale](double sx, double sy) {
                return MouldingAt(sx / scale, sy / scale);
            });
        }
    }
    return image;
}

}  // namespace tovi::art
