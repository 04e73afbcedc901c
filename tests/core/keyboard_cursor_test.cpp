// The keyboard cursor's steps on all 18 boards: always ahead, never stuck, every field in reach.
#include "keyboard_cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "cursor_way.h"

namespace tovi {
namespace {

// How far c lies ahead of c0 in the step's direction.
int Ahead(Point c0, Point c, CursorStep step) {
    switch (step) {
        case CursorStep::Left:
            return c0.x - c.x;
        case CursorStep::Right:
            return c.x - c0.x;
        case CursorStep::Up:
            return c0.y - c.y;
        case CursorStep::Down:
            return c.y - c0.y;
    }
    return 0;
}

TEST(KeyboardCursor, ACentrePressLandsOnItsOwnField) {
    for (int b = 1; b <= BoardCount; ++b)
        for (int f = 0; f < FieldCount; ++f) {
            const Point c = FieldCentre(b, f);
            EXPECT_EQ(BoardCatalogue::FieldAt(b, c.x, c.y), f) << "board " << b << " field " << f;
        }
}

TEST(KeyboardCursor, EveryStepGoesAheadAndStaysOnlyAtTheEdge) {
    for (int b = 1; b <= BoardCount; ++b)
        for (int f = 0; f < FieldCount; ++f)
            for (CursorStep s : CursorSteps) {
                SCOPED_TRACE("board " + std::to_string(b) + " field " + std::to_string(f) +
                             " step " + std::to_string(int(s)));
                const int to = NearestField(b, f, s);
                ASSERT_LT(to, FieldCount);
                bool anyAhead = false;
                for (int g = 0; g < FieldCount; ++g)
                    anyAhead |= Ahead(FieldCentre(b, f), FieldCentre(b, g), s) > 0;
                if (anyAhead)
                    EXPECT_GT(Ahead(FieldCentre(b, f), FieldCentre(b, to), s), 0);
                else
                    EXPECT_EQ(to, f);
            }
}

TEST(KeyboardCursor, EveryFieldIsReachableFromEveryField) {
    for (int b = 1; b <= BoardCount; ++b)
        for (int start = 0; start < FieldCount; ++start)
            for (int f = 0; f < FieldCount; ++f)
                if (f != start) {
                    EXPECT_FALSE(CursorWay(b, start, f).empty())
                        << "board " << b << ": field " << f << " out of reach of " << start;
                }
}

// Worked by hand from the field tables: a row steps along itself, the nearer of two fields within
// 45 degrees wins however far aside, and a field of a diamond's middle is reached diagonally.
TEST(KeyboardCursor, StepsOnDrawnBoards) {
    struct Case {
        int board, from;
        CursorStep step;
        int to;
    };
    const Case cases[] = {
        {1, 1, CursorStep::Right, 2},  {1, 2, CursorStep::Right, 3},  {1, 4, CursorStep::Right, 4},
        {1, 7, CursorStep::Up, 2},     {1, 0, CursorStep::Down, 2},   {1, 0, CursorStep::Up, 0},
        {4, 0, CursorStep::Down, 4},   {4, 4, CursorStep::Down, 8},   {4, 3, CursorStep::Left, 2},
        {15, 4, CursorStep::Right, 6}, {15, 0, CursorStep::Right, 1}, {15, 1, CursorStep::Down, 3},
        {10, 0, CursorStep::Right, 2}, {10, 2, CursorStep::Right, 1}, {10, 4, CursorStep::Right, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestField(c.board, c.from, c.step), c.to)
            << "board " << c.board << " from " << c.from << " step " << int(c.step);
}

}  // namespace
}  // namespace tovi
