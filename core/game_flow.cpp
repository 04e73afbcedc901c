// The rules of a press, a tick and the end of a game.
#include "game_flow.h"

#include <string>

#include "board_catalogue.h"

namespace tovi {

// Applies presses and ticks to one game's counters, clock flag and board flag. Press starts the
// clock and reports a solved puzzle but leaves the game running; FinishPuzzle then stops clock and
// board and hands over the counters.
TimeCaption TimeCaptionAfterTick(unsigned seconds) {
    const std::string c = std::to_string(seconds);
    // 101 ends in "01" and turns singular, 102 turns plural again; 11 matches neither and keeps
    // the caption.
    const std::string t = c.size() < 2 ? c : c.substr(c.size() - 2);
    if (t == "01" || c == "1") return TimeCaption::Singular;
    if (t == "02" || c == "2") return TimeCaption::Plural;
    return TimeCaption::Keep;
}

PressOutcome GameFlow::Press(bool leftButton, int x, int y) {
    PressOutcome out;
    if (!boardEnabled_) return out;
    if (!clockRunning_) {
        // Before the button and field checks, so even a refused or ignored press starts the clock.
        clockRunning_ = true;
        out.clockStarted = true;
    }
    if (!leftButton) return out;
    const std::uint8_t f = BoardCatalogue::FieldAt(board_, x, y);
    if (f == NoField) return out;
    out.field = f;
    if (!BoardCatalogue::IsNeighbour(board_, f, puzzle_.GapField)) {
        out.kind = PressKind::Refused;
        return out;
    }
    out.kind = PressKind::Moved;
    ++moves_;
    puzzle_.MoveBall(f);
    out.solved = puzzle_.IsSolved();
    return out;
}

TimeCaption GameFlow::Tick() {
    if (!clockRunning_) return TimeCaption::Keep;
    return TimeCaptionAfterTick(++seconds_);
}

Result GameFlow::FinishPuzzle() {
    clockRunning_ = false;
    boardEnabled_ = false;
    return {moves_, seconds_};
}

}  // namespace tovi
