// For tests that play from the keyboard: the arrow keys that take the keyboard cursor from one
// field to another in the fewest steps, by the game's own step rule.
#pragma once

#include <deque>
#include <vector>

#include "keyboard_cursor.h"

namespace tovi {

inline constexpr CursorStep CursorSteps[] = {CursorStep::Left, CursorStep::Right, CursorStep::Up,
                                             CursorStep::Down};

// Empty when from is to, or when to cannot be reached.
inline std::vector<CursorStep> CursorWay(int board, int from, int to) {
    std::vector<int> before(FieldCount, -1);
    std::vector<CursorStep> by(FieldCount);
    std::deque<int> todo{from};
    before[from] = from;
    while (!todo.empty()) {
        const int f = todo.front();
        todo.pop_front();
        for (CursorStep step : CursorSteps) {
            const int g = NearestField(board, f, step);
            if (before[g] < 0) before[g] = f, by[g] = step, todo.push_back(g);
        }
    }
    std::vector<CursorStep> way;
    if (before[to] < 0) return way;
    for (int f = to; f != from; f = before[f]) way.insert(way.begin(), by[f]);
    return way;
}

}  // namespace tovi
