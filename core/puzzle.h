// The puzzle state of one game: ring colours, balls, the gap; its scramble and its moves.
#pragma once

#include <array>
#include <cstdint>

#include "field_random.h"

namespace tovi {

inline constexpr std::uint8_t FreeMark = 100;
inline constexpr int ScrambleMoves = 201;

using ScrambleLog = std::array<std::uint8_t, ScrambleMoves>;

struct Puzzle {
    // Per field, the colour of its ring and of the ball on it; 0 is the white ring and the gap.
    std::array<std::uint8_t, 10> Rings{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<std::uint8_t, 10> Balls{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::uint8_t GapField = 0;

    // Random rings, every ball home, then ScrambleMoves legal moves that never bring a ball home.
    // The fields moved are written to log, when given, in the order they were played.
    void ShuffleBoard(int board, FieldRandom& random, ScrambleLog* log = nullptr);

    // The caller has checked that field is a neighbour of GapField.
    void MoveBall(int field) {
        Balls[GapField] = Balls[field];
        Balls[field] = 0;
        GapField = static_cast<std::uint8_t>(field);
    }

    // The gap's field counts too: solved only with the gap on the white ring.
    bool IsSolved() const { return Rings == Balls; }
};

}  // namespace tovi
