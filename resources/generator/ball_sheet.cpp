// The ball sheet: every ball in every ring, each cell the same hard-edged 52-px disc.
#include "art.h"
#include "drawing.h"

#include "board_catalogue.h"

#include <cmath>

namespace tovi::art {
namespace {

constexpr double Radius = BallSize / 2.0;  // the opaque disc
constexpr double BallRadius = 20;          // pixels 6..45
// The disc's rim blends towards this instead of the key colour, so no red fringe shows.
constexpr Colour RimTone{56, 34, 24};

Colour CellSample(const BallColour& ring, const BallColour& ball, double x, double y) {
    const double dx = x - Radius, dy = y - Radius;
    const double r = std::hypot(dx, dy);
    if (r > Radius) return RimTone;
    if (r <= BallRadius) return LitBall(ball.ball, dx / BallRadius, dy / BallRadius);
    // The ring: a flat band with a rounded outer lip lit from the upper left, and the ball's
    // shadow falling on its lower right inside.
    const double facing = -(dx + dy) / (r * std::sqrt(2.0));
    const double lip = SmoothStep(Radius - 2.2, Radius, r);
    const double groove = 1 - SmoothStep(BallRadius, BallRadius + 1.6, r);
    const double shadowDistance = std::hypot(dx - 2.2, dy - 2.2);
    const double shadow = 1 - SmoothStep(BallRadius + 0.5, BallRadius + 3, shadowDistance);
    double k = 1 + 0.22 * facing * lip - 0.18 * groove - 0.3 * shadow - 0.25 * lip * lip;
    return ring.ring * k;
}

}  // namespace

Image BallSheet(int scale) {
    const int cell = BallSize * scale;
    Image sheet(10 * cell, 10 * cell, KeyColour);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            const int ox = column * cell, oy = row * cell;
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    // The opaque disc is decided by the pixel centre alone, the same in all cells.
                    const double r =
                        std::hypot((x + 0.5) / scale - Radius, (y + 0.5) / scale - Radius);
                    if (r > Radius) continue;
                    // Edges get more samples than the smooth shading between them.
                    const bool edge = std::abs(r - BallRadius) < 1.5 || r > Radius - 1.5;
                    sheet.At(ox + x, oy + y) =
                        Sample(x, y, edge ? 5 : 2, [&](double sx, double sy) {
                            return CellSample(BallColours[row], BallColours[column], sx / scale,
                                              sy / scale);
                        });
                }
            }
        }
    }
    return sheet;
}

}  // namespace tovi::art
