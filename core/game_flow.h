// One game from new game to solved: counters, clock state, presses on the board, clock ticks.
#pragma once

#include <cstdint>

#include "puzzle.h"

namespace tovi {

enum class GameState { Ready, Running, Finished };

// What a clock tick does to the time caption: the unit follows the count's last two digits.
enum class TimeCaption { Keep, Singular, Plural };
TimeCaption TimeCaptionAfterTick(unsigned seconds);

enum class PressKind {
    Ignored,  // not the left button, or no field under the pointer
    Refused,  // the gap or a field not next to it
    Moved,
};

struct PressOutcome {
    bool clockStarted = false;
    PressKind kind = PressKind::Ignored;
    std::uint8_t field = 0;  // the field pressed, for Refused and Moved
    bool solved = false;     // the move solved the puzzle: the caller ends the game
};

struct Result {
    unsigned moves;
    unsigned seconds;
};

class GameFlow {
public:
    // New game up to the drawing: counters 0, clock stopped, board enabled.
    void Reset() {
        moves_ = 0;
        seconds_ = 0;
        clockRunning_ = false;
        boardEnabled_ = true;
    }
    void Shuffle(int board, FieldRandom& random, ScrambleLog* log = nullptr) {
        board_ = board;
        puzzle_.ShuffleBoard(board, random, log);
    }

    // A press on the board at (x, y) of the board area. A finished board takes no presses at all.
    PressOutcome Press(bool leftButton, int x, int y);

    // One second of the running clock.
    TimeCaption Tick();

    // Stops the clock and the board; the result counts the solving move.
    Result FinishPuzzle();

    GameState State() const {
        if (!boardEnabled_) return GameState::Finished;
        return clockRunning_ ? GameState::Running : GameState::Ready;
    }
    bool BoardEnabled() const { return boardEnabled_; }
    unsigned Moves() const { return moves_; }
    unsigned Seconds() const { return seconds_; }
    int Board() const { return board_; }
    const Puzzle& CurrentPuzzle() const { return puzzle_; }

private:
    Puzzle puzzle_;
    int board_ = 1;
    unsigned moves_ = 0;
    unsigned seconds_ = 0;
    bool clockRunning_ = false;
    bool boardEnabled_ = true;
};

}  // namespace tovi
