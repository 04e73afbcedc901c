// The ball sheet with symbols: the cells of the ball sheet with a smaller ball, its number on an
// ivory spot like a billiard ball's, and the ring's number at its lower left in the ring's own
// contrast.
// The game draws this sheet itself when the symbols are first switched on; it takes milliseconds
// because every cell has the same shapes and light: one cell's weights of each colour, times the
// colours of each cell.
#include "art.h"
#include "ball_cell.h"
#include "drawing.h"
#include "mark_layout.h"
#include "marks.h"

#include "board_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tovi::art {
namespace {

constexpr double Radius = CellRadius;
constexpr Colour Ivory{246, 240, 226};
constexpr Colour BallInk{30, 26, 24};
constexpr Colour LightInk{252, 250, 244};
constexpr Colour DarkInk{22, 18, 16};
constexpr Colour White{255, 255, 255};
constexpr double BallStroke = 1.75, RingStroke = 1.3;

Colour RingInk(const BallColour& ring) {
    const Colour c = ring.ring;
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 135 ? DarkInk : LightInk;
}

// How much of each colour one pixel of a cell is made of.
struct Weights {
    bool opaque = false;
    double rim = 0, ivory = 0, ball = 0, ring = 0, white = 0;
    Colour ink;  // the ball's number, lit as the ball is
};

void AddSample(Weights& w, double x, double y) {
    const double dx = x - Radius, dy = y - Radius;
    const double r = std::hypot(dx, dy);
    if (r > Radius) {
        w.rim += 1;
    } else if (r <= SymbolBallRadius) {
        const BallLight light = LightOnBall(dx / SymbolBallRadius, dy / SymbolBallRadius);
        (r <= SpotRadius ? w.ivory : w.ball) += light.factor * (1 - light.gloss);
        w.white += light.gloss;
    } else {
        w.ring += RingShade(dx, dy, r, SymbolBallRadius);
    }
}

// The opaque disc decided by the pixel centre, and more samples at the edges, as the ball sheet.
std::vector<Weights> CellWeights(int scale) {
    const int cell = BallSize * scale;
    std::vector<Weights> weights(std::size_t(cell) * cell);
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            const double cx = (x + 0.5) / scale - Radius, cy = (y + 0.5) / scale - Radius;
            const double r = std::hypot(cx, cy);
            if (r > Radius) continue;
            const bool edge = std::abs(r - SymbolBallRadius) < 1.5 || r > Radius - 1.5 ||
                              std::abs(r - SpotRadius) < 1.5;
            const int ss = edge ? 5 : 2;
            Weights& w = weights[std::size_t(y) * cell + x];
            w.opaque = true;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i)
                    AddSample(w, (x + (i + 0.5) / ss) / scale, (y + (j + 0.5) / ss) / scale);
            const double n = 1.0 / (ss * ss);
            w.rim *= n, w.ivory *= n, w.ball *= n, w.ring *= n, w.white *= n;
            w.ink = LitBall(BallInk, cx / SymbolBallRadius, cy / SymbolBallRadius, 0.3);
        }
    }
    return weights;
}

}  // namespace

void DrawSymbolBallSheet(int scale, std::uint32_t* pixels, std::ptrdiff_t stride) {
    const int cell = BallSize * scale;
    const std::size_t area = std::size_t(cell) * cell;
    const std::vector<Weights> weights = CellWeights(scale);
    // Each glyph's coverage of a cell, the balls' ten before the rings' ten.
    std::vector<float> glyphs(2 * MarkCount * area);
    for (int m = 0; m < MarkCount; ++m) {
        GlyphCoverage(&glyphs[m * area], m, BallGlyphLeft * scale, BallGlyphTop * scale,
                      BallGlyphScale * scale, BallStroke * scale, cell, cell);
        GlyphCoverage(&glyphs[(MarkCount + m) * area], m, RingGlyphLeft * scale,
                      RingGlyphTop * scale, RingGlyphScale * scale, RingStroke * scale, cell, cell);
    }
    // To the nearest byte, clamped, without ToByte's library call: a million pixels at twice the
    // size.
    const auto byte = [](double v) { return std::uint32_t(std::clamp(int(v + 0.5), 0, 255)); };
    for (int row = 0; row < 10; ++row) {
        const Colour ring = BallColours[row].ring, ringInk = RingInk(BallColours[row]);
        const float* ringGlyph = &glyphs[(MarkCount + row) * area];
        for (int column = 0; column < 10; ++column) {
            const Colour ball = BallColours[column].ball;
            const float* ballGlyph = &glyphs[column * area];
            for (int y = 0; y < cell; ++y) {
                std::uint32_t* line = pixels + (std::ptrdiff_t(row) * cell + y) * stride;
                for (int x = 0; x < cell; ++x) {
                    const std::size_t at = std::size_t(y) * cell + x;
                    const Weights& w = weights[at];
                    Colour c = KeyColour;
                    if (w.opaque) {
                        c = RimTone * w.rim + Ivory * w.ivory + ball * w.ball + ring * w.ring +
                            White * w.white;
                        // The ball's number lies under the gloss, dimmed a little by it.
                        c = Mix(c, w.ink, ballGlyph[at]);
                        c = Mix(c, ringInk, ringGlyph[at]);
                    }
                    line[column * cell + x] =
                        0xff000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
                }
            }
        }
    }
}

}  // namespace tovi::art
