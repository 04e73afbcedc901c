// The board tables' invariants on all 18 boards, and the strict borders of FieldAt.
#include "board_catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace tovi {
namespace {

using namespace BoardCatalogue;

// Code that walks a list may stop at the first NoField, and this test guards that: the entries
// stand in front in rising order and the rest is filler.
TEST(BoardCatalogue, NeighbourListsAreAscendingPaddedAndSymmetric) {
    for (int b = 1; b <= BoardCount; ++b) {
        for (int f = 0; f < FieldCount; ++f) {
            SCOPED_TRACE("board " + std::to_string(b) + " field " + std::to_string(f));
            const NeighbourList& list = Neighbours(b, f);
            int count = 0;
            while (count < MaxNeighbours && list[count] != NoField) ++count;
            EXPECT_GE(count, 2);
            EXPECT_LE(count, 5);
            for (int i = count; i < MaxNeighbours; ++i) EXPECT_EQ(list[i], NoField);
            for (int i = 0; i < count; ++i) {
                EXPECT_LT(list[i], FieldCount);
                if (i > 0) {
                    // Strictly less, so a neighbour listed twice fails as well as one out of
                    // order.
                    EXPECT_LT(list[i - 1], list[i]);
                }
                EXPECT_NE(list[i], f) << "a field is never its own neighbour";
                // If f lists g, then g must list f. Undoing a move depends on this, because the
                // ball goes back along the same link.
                EXPECT_TRUE(IsNeighbour(b, list[i], f)) << "not listed back by " << int(list[i]);
            }
        }
    }
}

TEST(BoardCatalogue, SquaresLieInsideTheBandAndNeverOverlap) {
    for (int b = 1; b <= BoardCount; ++b) {
        for (int f = 0; f < FieldCount; ++f) {
            SCOPED_TRACE("board " + std::to_string(b) + " field " + std::to_string(f));
            const Point o = FieldOrigin(b, f);
            EXPECT_GE(o.x, 36);
            EXPECT_LE(o.x, 331);
            EXPECT_GE(o.y, 36);
            EXPECT_LE(o.y, 331);
            // Starting at f + 1 checks each pair once.
            for (int g = f + 1; g < FieldCount; ++g) {
                const Point p = FieldOrigin(b, g);
                // Being apart on one axis is enough. Squares are 52 pixels wide, so origins 54
                // apart leave at least 2 pixels between them.
                EXPECT_TRUE(std::abs(o.x - p.x) >= 54 || std::abs(o.y - p.y) >= 54)
                    << "overlaps field " << g;
            }
        }
    }
}

TEST(BoardCatalogue, StripOffsetsFollowThePlaceOnTheirPage) {
    for (int b = 1; b <= BoardCount; ++b) {
        SCOPED_TRACE("board " + std::to_string(b));
        // Nine boards share a page, so the place is (b - 1) % 9: boards 1 and 10 both give 5,
        // boards 9 and 18 both give 349.
        EXPECT_EQ(StripOffset(b), 5 + 43 * ((b - 1) % 9));
        if (b <= 9) {
            EXPECT_EQ(StripOffset(b), StripOffset(b + 9));
        }
    }
}

TEST(BoardCatalogue, SpotValues) {
    // The value 10 is NoField, the filler. The extra parentheses are needed because the macro
    // would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ((NeighbourList{2, 3, 10, 10, 10}), Neighbours(1, 0));
    EXPECT_TRUE(IsNeighbour(1, 0, 2));
    EXPECT_FALSE(IsNeighbour(1, 0, 1));
    EXPECT_FALSE(IsNeighbour(1, 0, 0));
    EXPECT_FALSE(IsNeighbour(1, 0, NoField)) << "filler entries never match";
    EXPECT_EQ((Point{184, 42}), FieldOrigin(1, 0));
    EXPECT_EQ((Point{226, 315}), FieldOrigin(18, 9));
    EXPECT_EQ((Point{73, 86}), BoardImageOrigin(1));
    EXPECT_EQ((Point{100, 80}), BoardImageOrigin(5));
    EXPECT_EQ((Point{69, 69}), BoardImageOrigin(18));
}

TEST(BoardCatalogue, FieldAtHasStrictBorders) {
    struct Case {
        int board, x, y;
        std::uint8_t field;
    };
    // Field 0 of board 1 has its origin at 184, 42, so it is hit for x from 185 to 235 and y from
    // 43 to 93. The columns 184 and 236 and the rows 42 and 94 already miss.
    constexpr std::array cases{
        Case{1, 185, 43, 0},       Case{1, 235, 93, 0},        Case{1, 184, 60, NoField},
        Case{1, 236, 60, NoField}, Case{1, 200, 42, NoField},  Case{1, 200, 94, NoField},
        Case{1, 43, 153, 1},       Case{1, 327, 381, 9},       Case{1, 328, 381, NoField},
        Case{5, 210, 76, 0},       Case{5, 210, 210, NoField}, Case{18, 276, 364, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("board " + std::to_string(c.board) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        EXPECT_EQ(int(FieldAt(c.board, c.x, c.y)), int(c.field));
    }
    // No origin is below 36 on either axis, so the corner of the board area belongs to no field.
    for (int b = 1; b <= BoardCount; ++b) EXPECT_EQ(FieldAt(b, 0, 0), NoField) << "board " << b;
}

TEST(BoardCatalogue, EveryInnerPointOfEverySquareFindsItsField) {
    for (int b = 1; b <= BoardCount; ++b)
        for (int f = 0; f < FieldCount; ++f) {
            const Point o = FieldOrigin(b, f);
            // Walks the diagonal from 1 to 51, and for the same d the top border and the right
            // border. The border points must give NoField and not some other field, which holds
            // because the squares are kept at least 54 apart. ASSERT stops at the first miss
            // instead of reporting thousands.
            for (int d = 1; d < BallSize; ++d) {
                ASSERT_EQ(FieldAt(b, o.x + d, o.y + d), f) << b << "/" << f << " +" << d;
                ASSERT_EQ(FieldAt(b, o.x + d, o.y), NoField) << b << "/" << f << " top border";
                ASSERT_EQ(FieldAt(b, o.x + BallSize, o.y + d), NoField) << b << "/" << f;
            }
        }
}

}  // namespace
}  // namespace tovi
