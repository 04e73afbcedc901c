#include "keyboard_cursor.h"

#include <cstdlib>
#include <limits>

namespace tovi {
namespace {

// Above any squared distance on the board.
constexpr int OutOfCone = 2 * BoardAreaSize * BoardAreaSize;

}  // namespace

std::uint8_t NearestField(int board, int from, CursorStep step) {
    const Point c0 = FieldCentre(board, from);
    std::uint8_t best = static_cast<std::uint8_t>(from);
    int bestScore = std::numeric_limits<int>::max();
    for (int f = 0; f < FieldCount; ++f) {
        const Point c = FieldCentre(board, f);
        const int dx = c.x - c0.x, dy = c.y - c0.y;
        int ahead = 0, aside = 0;
        switch (step) {
            case CursorStep::Left:
                ahead = -dx, aside = dy;
                break;
            case CursorStep::Right:
                ahead = dx, aside = dy;
                break;
            case CursorStep::Up:
                ahead = -dy, aside = dx;
                break;
            case CursorStep::Down:
                ahead = dy, aside = dx;
                break;
        }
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
