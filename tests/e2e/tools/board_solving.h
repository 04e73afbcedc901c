// Test tools: a board's position as ten fields' balls, and the shortest way to solve it.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "board_catalogue.h"

namespace tovi::solving {

using State = std::uint64_t;  // the ball on field i in bits 4i..4i+3

inline int BallOn(State s, int field) {
    return static_cast<int>((s >> (4 * field)) & 0xF);
}
inline State WithBall(State s, int field, int ball) {
    return (s & ~(State{0xF} << (4 * field))) | (State(ball) << (4 * field));
}
inline int GapOf(State s) {
    for (int f = 0; f < FieldCount; ++f)
        if (BallOn(s, f) == 0) return f;
    return -1;
}

// Every press from 'from' until the balls lie on their rings, found by a two-sided breadth-first
// search; {-1} when there is no way.
inline std::vector<int> Solve(int board, State from, State goal) {
    if (from == goal) return {};
    std::unordered_map<State, State> seenFrom{{from, from}}, seenGoal{{goal, goal}};
    std::deque<State> front{from}, back{goal};
    auto expand = [board](std::deque<State>& queue, std::unordered_map<State, State>& seen,
                          const std::unordered_map<State, State>& other) -> State {
        for (std::size_t n = queue.size(); n > 0; --n) {
            const State s = queue.front();
            queue.pop_front();
            const int gap = GapOf(s);
            for (std::uint8_t f : BoardCatalogue::Neighbours(board, gap)) {
                if (f == NoField) break;
                const State t = WithBall(WithBall(s, gap, BallOn(s, f)), f, 0);
                if (!seen.emplace(t, s).second) continue;
                if (other.count(t)) return t;
                queue.push_back(t);
            }
        }
        return 0;
    };
    State meet = 0;
    while (!meet && !front.empty() && !back.empty())
        meet = front.size() <= back.size() ? expand(front, seenFrom, seenGoal)
                                           : expand(back, seenGoal, seenFrom);
    if (!meet) return {-1};
    std::vector<State> path;
    for (State s = meet; s != from; s = seenFrom.at(s)) path.insert(path.begin(), s);
    path.insert(path.begin(), from);
    for (State s = meet; s != goal;) {
        s = seenGoal.at(s);
        path.push_back(s);
    }
    // Each step moves the ball from the new gap's field into the old gap.
    std::vector<int> presses;
    for (std::size_t i = 1; i < path.size(); ++i) presses.push_back(GapOf(path[i]));
    return presses;
}

}  // namespace tovi::solving
