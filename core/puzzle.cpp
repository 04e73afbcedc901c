// The scramble, draw by draw, as the game has always done it.
#include "puzzle.h"

#include "board_catalogue.h"

namespace tovi {

void Puzzle::ShuffleBoard(int board, FieldRandom& random, ScrambleLog* log) {
    Rings.fill(FreeMark);
    Balls.fill(FreeMark);
    for (std::uint8_t i = 0; i < 10; ++i) {
        std::uint8_t f = random.Draw();
        while (Rings[f] != FreeMark) f = random.Draw();
        Rings[f] = i;
        Balls[f] = i;
        if (i == 0) GapField = f;
    }
    // Ends: every field has two neighbours and at most one holds the ball of the gap's ring.
    for (int move = 0; move < ScrambleMoves; ++move) {
        std::uint8_t f = random.Draw();
        while (!BoardCatalogue::IsNeighbour(board, f, GapField) || Balls[f] == Rings[GapField])
            f = random.Draw();
        MoveBall(f);
        if (log) (*log)[move] = f;
    }
}

}  // namespace tovi
