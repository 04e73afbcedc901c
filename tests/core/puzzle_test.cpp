// ShuffleBoard swept over many seeds and every board; the move and the solved test.
#include "puzzle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <algorithm>
#include <array>

#include "board_catalogue.h"

namespace tovi {
namespace {

// Sorts a copy, so the caller's array keeps its order. Each of 0 to 9 must then stand at its own
// index: with 1 twice and 2 missing, index 2 holds 1 and the check fails.
bool IsPermutation(const std::array<std::uint8_t, 10>& a) {
    std::array<std::uint8_t, 10> s = a;
    std::sort(s.begin(), s.end());
    for (int i = 0; i < 10; ++i)
        if (s[i] != i) return false;
    return true;
}

TEST(Puzzle, ShuffleGivesAnUnsolvedPermutationThatTheReversedScrambleSolves) {
    for (int board = 1; board <= BoardCount; ++board) {
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            SCOPED_TRACE("board " + std::to_string(board) + " seed " + std::to_string(seed));
            FieldRandom random(seed);
            Puzzle p;
            ScrambleLog log{};
            p.ShuffleBoard(board, random, &log);
            ASSERT_TRUE(IsPermutation(p.Rings));
            ASSERT_TRUE(IsPermutation(p.Balls));
            // The gap is stored twice, as ball 0 in Balls and as GapField, and the two must agree.
            ASSERT_EQ(p.Balls[p.GapField], 0);
            ASSERT_FALSE(p.IsSolved());

            // Each scramble move took the gap to log[m]; undo them newest first.
            const std::array<std::uint8_t, 10> rings = p.Rings;
            const auto white =
                std::uint8_t(std::find(rings.begin(), rings.end(), 0) - rings.begin());
            // Before undoing move m the gap must lie on log[m], and the field to go back to must
            // be its neighbour. This proves that every scramble step was a legal move, so each
            // dealt game can be solved.
            for (int m = ScrambleMoves - 1; m >= 0; --m) {
                ASSERT_EQ(p.GapField, log[m]);
                const std::uint8_t back = m > 0 ? log[m - 1] : white;
                ASSERT_TRUE(BoardCatalogue::IsNeighbour(board, back, p.GapField));
                p.MoveBall(back);
            }
            EXPECT_TRUE(p.IsSolved());
            EXPECT_EQ(p.Rings, rings) << "moves never change the rings";
        }
    }
}

TEST(Puzzle, SameSeedSameGameOtherSeedOtherGame) {
    FieldRandom a(42), b(42), c(43);
    Puzzle pa, pb, pc;
    pa.ShuffleBoard(7, a);
    pb.ShuffleBoard(7, b);
    pc.ShuffleBoard(7, c);
    EXPECT_EQ(pa.Rings, pb.Rings);
    EXPECT_EQ(pa.Balls, pb.Balls);
    // One of the two arrays may happen to agree for different seeds, so a difference in either is
    // enough.
    EXPECT_TRUE(pa.Rings != pc.Rings || pa.Balls != pc.Balls);
}

TEST(Puzzle, MoveBallSwapsTheBallIntoTheGap) {
    Puzzle p;  // solved, gap on field 0
    // Takes the field to move from, not the ball's number. On the solved start both are 2: ball 2
    // goes to field 0 and the gap to field 2.
    p.MoveBall(2);
    EXPECT_EQ(p.GapField, 2);
    EXPECT_EQ(p.Balls[0], 2);
    EXPECT_EQ(p.Balls[2], 0);
    EXPECT_FALSE(p.IsSolved());
    p.MoveBall(0);
    EXPECT_TRUE(p.IsSolved());
}

TEST(Puzzle, SolvedNeedsTheGapOnTheWhiteRingToo) {
    Puzzle p;
    // Ring 0 is on field 3, while the balls have the gap on field 0 and ball 3 on field 3. Eight
    // balls lie right, and that must not pass as solved.
    p.Rings = {3, 1, 2, 0, 4, 5, 6, 7, 8, 9};
    p.Balls = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(p.IsSolved());
    p.Balls = p.Rings;
    EXPECT_TRUE(p.IsSolved());
}

TEST(FieldRandom, DrawsCoverZeroToNineEvenly) {
    FieldRandom r(7);
    std::array<int, 10> counts{};
    for (int i = 0; i < 100000; ++i) {
        const std::uint8_t v = r.Draw();
        ASSERT_LT(v, 10);
        ++counts[v];
    }
    // Each value is expected 10000 times with a standard deviation of about 95, so 500 leaves more
    // than five deviations. The fixed seed makes the result repeatable.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(FieldRandom, SeedIsTheLocalTimeOfDayInMilliseconds) {
    EXPECT_LT(SeedFromTimeOfDay(), 24u * 3600u * 1000u);

    // 2026-12-18 23:30:00.250 UTC is 00:30:00.250 in Berlin and 18:30:00.250 in New York.
    constexpr std::int64_t instant = 1797636600250;
    struct Case {
        const char* zone;
        std::uint32_t expected;
    };
    // Copied into a string because setenv below may invalidate the pointer from getenv. hadZone
    // tells an unset variable from an empty one, so that exactly the old state can be put back.
    const std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "";
    const bool hadZone = std::getenv("TZ") != nullptr;
    // In these zone strings the sign counts westward: CET-1 is one hour ahead of UTC and EST5 five
    // hours behind. At 23:30 UTC the first is already past midnight, so its count starts again: 30
    // minutes and 250 ms are 1800250.
    for (const Case& c :
         {Case{"UTC0", 84600250u}, Case{"CET-1", 1800250u}, Case{"EST5", 66600250u}}) {
        SCOPED_TRACE(c.zone);
        setenv("TZ", c.zone, 1);
        // Makes the C library read TZ again after the change.
        tzset();
        EXPECT_EQ(MillisecondsSinceLocalMidnight(instant), c.expected);
    }
    // The zone belongs to the whole process, so later tests would inherit it. The loop uses EXPECT
    // and not ASSERT, so a mismatch still gets as far as this restore.
    if (hadZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace tovi
