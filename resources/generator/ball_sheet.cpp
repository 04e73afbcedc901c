// The ball sheet: every ball in every ring, each cell the same hard-edged 52-px disc.
#include "art.h"
#include "ball_cell.h"
#include "drawing.h"

#include "board_catalogue.h"

#include <cmath>

namespace tovi::art {
namespace {

constexpr double Radius = CellRadius;
constexpr double BallRadius = 20;  // pixels 6..45

Colour CellSample(const BallColour& ring, const BallColour& ball, double x, double y) {
    const double dx = x - Radius, dy = y - Radius;
    const double r = std::hypot(dx, dy);
    if (r > Radius) return RimTone;
    if (r <= BallRadius) return LitBall(ball.ball, dx / BallRadius, dy / BallRadius);
    return ring.ring * RingShade(dx, dy, r, BallRadius);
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
