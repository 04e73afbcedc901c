// Test tools: the ring and the ball on every field of a screenshot, found as the one cell of the
// ball sheet each field square matches exactly.
#pragma once

#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "board_catalogue.h"
#include "board_solving.h"

namespace tovi::solving {

// Difference of a field square from a sheet cell, over the cell's opaque pixels.
inline long CellDistance(const QImage& shot, int x0, int y0, const QImage& sheet, int row,
                         int col) {
    const QRgb key = sheet.pixel(col * BallSize, row * BallSize + BallSize - 1);
    long d = 0;
    for (int y = 0; y < BallSize; ++y)
        for (int x = 0; x < BallSize; ++x) {
            const QRgb c = sheet.pixel(col * BallSize + x, row * BallSize + y);
            if (c == key) continue;
            const QRgb s = shot.pixel(x0 + x, y0 + y);
            d += std::abs(qRed(c) - qRed(s)) + std::abs(qGreen(c) - qGreen(s)) +
                 std::abs(qBlue(c) - qBlue(s));
        }
    return d;
}

// The board area's top-left at (bx, by) of the shot. False, with a word on standard error, when a
// field matches no cell exactly.
inline bool ReadCells(const QImage& shot, int bx, int by, int board, const QImage& sheet,
                      State& balls, State& rings) {
    balls = rings = 0;
    for (int f = 0; f < FieldCount; ++f) {
        const Point o = BoardCatalogue::FieldOrigin(board, f);
        long best = -1;
        int bestRow = 0, bestCol = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const long d = CellDistance(shot, bx + o.x, by + o.y, sheet, r, c);
                if (best < 0 || d < best) best = d, bestRow = r, bestCol = c;
            }
        if (best != 0) {
            std::fprintf(stderr, "field %d matches no cell exactly (best %d,%d off by %ld)\n", f,
                         bestRow, bestCol, best);
            return false;
        }
        balls = WithBall(balls, f, bestCol);
        rings = WithBall(rings, f, bestRow);
    }
    return true;
}

}  // namespace tovi::solving
