// Presses, ticks and the end of a game, without any window.
#include "game_flow.h"

#include <gtest/gtest.h>

#include <array>

#include "board_catalogue.h"

namespace tovi {
namespace {

using BoardCatalogue::FieldOrigin;

// A press in the middle of a field's square.
PressOutcome PressField(GameFlow& g, int field, bool left = true) {
    // Takes the board from the game itself, so the point fits whichever board was dealt. With left
    // set to false the same spot gets a press of another button.
    const Point o = FieldOrigin(g.Board(), field);
    return g.Press(left, o.x + 26, o.y + 26);
}

// The generator lives only for this call, so board and seed alone fix the game. When log is given,
// it receives the scramble that can later be undone.
GameFlow NewGame(int board, std::uint32_t seed, ScrambleLog* log = nullptr) {
    GameFlow g;
    FieldRandom random(seed);
    g.Reset();
    g.Shuffle(board, random, log);
    return g;
}

// An ending of 01 gives the singular, 02 the plural, and everything else leaves the caption as it
// stands. So 3 keeps the plural set at 2, and 111 keeps the one set at 102, although 111 ends in
// 1.
TEST(TimeCaption, UnitFollowsTheLastTwoDigits) {
    struct Case {
        unsigned seconds;
        TimeCaption caption;
    };
    constexpr std::array cases{
        Case{1, TimeCaption::Singular},   Case{2, TimeCaption::Plural},
        Case{3, TimeCaption::Keep},       Case{11, TimeCaption::Keep},
        Case{21, TimeCaption::Keep},      Case{101, TimeCaption::Singular},
        Case{102, TimeCaption::Plural},   Case{111, TimeCaption::Keep},
        Case{201, TimeCaption::Singular}, Case{1001, TimeCaption::Singular},
        Case{1002, TimeCaption::Plural},  Case{1011, TimeCaption::Keep},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeCaptionAfterTick(c.seconds), c.caption) << c.seconds;
}

TEST(GameFlow, AnyPressStartsTheClockButOnlyALeftPressOnAFieldActs) {
    GameFlow g = NewGame(1, 5);
    const Puzzle before = g.CurrentPuzzle();
    EXPECT_EQ(g.State(), GameState::Ready);
    EXPECT_EQ(g.Tick(), TimeCaption::Keep);
    EXPECT_EQ(g.Seconds(), 0u) << "a stopped clock does not count";

    // A press that is not a left one moves nothing, but it still starts the clock.
    PressOutcome right = PressField(g, 0, false);
    EXPECT_TRUE(right.clockStarted);
    EXPECT_EQ(right.kind, PressKind::Ignored);
    EXPECT_EQ(g.State(), GameState::Running);

    const Point o = FieldOrigin(1, 0);
    // The left border column is outside the field, so even a left press is ignored here. The clock
    // is already running, hence clockStarted is false.
    PressOutcome border = g.Press(true, o.x, o.y + 20);
    EXPECT_FALSE(border.clockStarted);
    EXPECT_EQ(border.kind, PressKind::Ignored);
    EXPECT_EQ(g.Moves(), 0u);
    EXPECT_EQ(g.CurrentPuzzle().Balls, before.Balls);
}

TEST(GameFlow, RefusedPressesChangeNothing) {
    GameFlow g = NewGame(3, 11);
    const Puzzle before = g.CurrentPuzzle();
    EXPECT_EQ(PressField(g, before.GapField).kind, PressKind::Refused);
    for (int f = 0; f < FieldCount; ++f) {
        // Leaves out the gap, which was tried above, and its neighbours, whose presses would be
        // legal moves. Since refused presses change nothing, one game serves for all the other
        // fields.
        if (f == before.GapField || BoardCatalogue::IsNeighbour(3, f, before.GapField)) continue;
        EXPECT_EQ(PressField(g, f).kind, PressKind::Refused) << "field " << f;
    }
    EXPECT_EQ(g.Moves(), 0u);
    EXPECT_EQ(g.CurrentPuzzle().Balls, before.Balls);
    EXPECT_EQ(g.CurrentPuzzle().GapField, before.GapField);
}

TEST(GameFlow, AMoveAndItsReverseCountTwice) {
    GameFlow g = NewGame(2, 3);
    const Puzzle before = g.CurrentPuzzle();
    const std::uint8_t gap = before.GapField;
    // Each neighbour list has at least two entries, so the first is a real field on any board.
    const std::uint8_t ball = BoardCatalogue::Neighbours(2, gap)[0];
    PressOutcome first = PressField(g, ball);
    EXPECT_EQ(first.kind, PressKind::Moved);
    EXPECT_EQ(g.Moves(), 1u);
    EXPECT_EQ(g.CurrentPuzzle().GapField, ball);
    EXPECT_EQ(PressField(g, ball).kind, PressKind::Refused) << "the old spot is the gap now";
    // The gap now lies on the field the ball came from. Pressing the field the ball went to sends
    // it back, and this counts as a second move and does not take the first one off.
    EXPECT_EQ(PressField(g, gap).kind, PressKind::Moved);
    EXPECT_EQ(g.Moves(), 2u);
    EXPECT_EQ(g.CurrentPuzzle().Balls, before.Balls);
}

TEST(GameFlow, SolvingCountsTheLastMoveAndFreezesTheBoard) {
    ScrambleLog log{};
    GameFlow g = NewGame(9, 77, &log);
    const auto& rings = g.CurrentPuzzle().Rings;
    const int white = int(std::find(rings.begin(), rings.end(), 0) - rings.begin());
    // Undoes the scramble newest move first: each press names the field the gap held before that
    // move, and the last one names the white ring's field, where the scramble began.
    for (int m = ScrambleMoves - 1; m >= 0; --m) {
        // The first three ticks come before the first press and do not count, so 201 presses give
        // 3 * 201 - 3 = 600 seconds.
        for (int t = 0; t < 3; ++t) g.Tick();
        PressOutcome out = PressField(g, m > 0 ? log[m - 1] : white);
        ASSERT_EQ(out.kind, PressKind::Moved) << "move " << m;
        // Solved must be reported by the last press and by none before it.
        ASSERT_EQ(out.solved, m == 0) << "move " << m;
    }
    const Result r = g.FinishPuzzle();
    EXPECT_EQ(r.moves, unsigned(ScrambleMoves));
    EXPECT_EQ(r.seconds, 3u * ScrambleMoves - 3u) << "the clock started with the first press";
    EXPECT_EQ(g.State(), GameState::Finished);

    // In a fresh game this same press would start the clock, so it shows that the finished state
    // blocks that as well. Only Reset leads back to Ready.
    PressOutcome after = PressField(g, 0, false);
    EXPECT_FALSE(after.clockStarted) << "a finished board takes no presses";
    EXPECT_EQ(g.Tick(), TimeCaption::Keep);
    EXPECT_EQ(g.Seconds(), r.seconds);

    g.Reset();
    EXPECT_EQ(g.State(), GameState::Ready);
    EXPECT_EQ(g.Moves(), 0u);
    EXPECT_EQ(g.Seconds(), 0u);
}

}  // namespace
}  // namespace tovi
