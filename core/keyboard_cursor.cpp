#include "keyboard_cursor.h"

#include <cstdlib>
#include <limits>

namespace tovi {
namespace {

// Above any squared distance on the board.
constexpr int OutOfCone = 2 * BoardAreaSize * BoardAreaSize;

// One pixel in the step's direction; y grows downwards.
constexpr Point Forward(CursorStep step) {
    constexpr Point ways[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // in CursorStep's order
    return ways[static_cast<int>(step)];
}

}  // namespace

std::uint8_t NearestField(int board, int from, CursorStep step) {
    const Point c0 = FieldCentre(board, from);
    std::uint8_t best = static_cast<std::uint8_t>(from);
    int bestScore = std::numeric_limits<int>::max();
    for (int f = 0; f < FieldCount; ++f) {
        const Point c = FieldCentre(board, f);
        const int dx = c.x - c0.x, dy = c.y - c0.y;
        const Point way = Forward(step);
        const int ahead = way.x * dx + way.y * dy;
        const int aside = way.x * dy - way.y * dx;  // on either side: only its size counts
        if (ahead <= 0) continue;
        // Within 45 degrees of the line the nearest wins; beyond, only when nothing lies within.
        const bool inCone = std::abs(aside) <= ahead;
        const int score =
            inCone ? ahead * ahead + aside * aside : OutOfCone + ahead + 2 * std::abs(aside);
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<std::uint8_t>(f);
        }
    }
    return best;
}

}  // namespace tovi
