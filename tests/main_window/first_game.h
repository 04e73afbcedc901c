// The presses that solve a window's first game: dealt on board 1 from the same seed, its
// scramble played backwards, the field of the white ring last.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "field_random.h"
#include "puzzle.h"

namespace tovi {

struct FirstGame {
    Puzzle dealt;
    std::vector<int> presses;
};

inline FirstGame ReplayFirstGame(std::uint32_t seed) {
    FieldRandom same(seed);
    FirstGame game;
    ScrambleLog log{};
    game.dealt.ShuffleBoard(1, same, &log);
    const auto& rings = game.dealt.Rings;
    const int white = int(std::find(rings.begin(), rings.end(), 0) - rings.begin());
    for (int m = ScrambleMoves - 1; m >= 0; --m) game.presses.push_back(m > 0 ? log[m - 1] : white);
    return game;
}

}  // namespace tovi
