// Selection strips: each board's miniature at its strip offset, and the page lever's position.
#include "asset_reading.h"

#include "board_catalogue.h"
#include "board_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tovi::assettest {
namespace {

// Compares single pixels of the two strip pictures with what the board geometry predicts. The
// thumbnail test projects field centres and rod paths through the thumbnail view, shifts them by
// the board's strip offset and judges the colour found there. The lever test needs no geometry and
// weighs the brightness of two fixed areas. Both get their picture from StripOf.
constexpr int ThumbnailTop = 5;

// Hue of each ball colour's typical ring pixel; 0 is the white gap ball.
constexpr std::array<Rgb, 10> BallColours = {{
    {182, 182, 182},
    {38, 156, 52},
    {210, 37, 37},
    {232, 139, 0},
    {78, 103, 227},
    {32, 100, 41},
    {34, 106, 125},
    {125, 10, 125},
    {223, 29, 223},
    {222, 184, 126},
}};

// Strip page 0 (boards 1 to 9) or 9 (10 to 18), as the game counts them.
const Picture& StripOf(int page) {
    // Both pictures load at the first call and stay until the program ends, so the returned
    // reference remains valid.
    static const std::array<Picture, 2> strips = {LoadBmp("pictures/strip1.bmp"),
                                                  LoadBmp("pictures/strip2.bmp")};
    return strips[page / 9];
}

TEST(Strips, ThumbnailsShowEachBoardsBallsAndRodsAtItsStripOffset) {
    const art::View view = art::ThumbnailView();
    for (int board = 1; board <= BoardCount; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        // Integer division finds the first index of the page: board 9 gives 8 / 9 * 9 = 0, board
        // 10 gives 9 / 9 * 9 = 9.
        const Picture& strip = StripOf((board - 1) / 9 * 9);
        ASSERT_EQ(strip.width, 420);
        ASSERT_EQ(strip.height, 53);
        const int left = BoardCatalogue::StripOffset(board);
        const auto at = [&](art::Vec p) {
            // floor, not a bare cast: -0.3 becomes -1 and fails the range check, where a cast
            // would turn it into 0.
            const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
            EXPECT_TRUE(x >= 0 && y >= 0 && x < 43 && y < 43) << "outside the thumbnail";
            return strip.At(left + x, ThumbnailTop + y);
        };
        for (int f = 0; f < FieldCount; ++f) {
            SCOPED_TRACE("field " + std::to_string(f));
            const Rgb c = at(view(art::FieldCentre(board, f)));
            // A grey-white ball has no dependable hue, so field 0 is judged by low saturation and
            // brightness instead.
            if (f == 0) {
                EXPECT_LT(Saturation(c), 0.2);
                EXPECT_GT(Brightness(c), 140);
            } else {
                EXPECT_LT(HueGap(Hue(c), Hue(BallColours[f])), 25);
                EXPECT_GT(Saturation(c), 0.6 * Saturation(BallColours[f])) << "washed out";
            }
        }
        // Rods are grey, far less saturated than the wood around them.
        for (const art::BoardLine& line : art::BoardLines(board)) {
            // Samples the path at its middle parameter, away from the balls at its two ends.
            const Rgb c = at(art::PathOf(board, line, view).At(0.5));
            EXPECT_LT(Saturation(c), 0.45) << "rod " << line.a << "-" << line.b;
        }
    }
}

TEST(Strips, PageLeverStandsUpOnPageOneAndDownOnPageTwo) {
    struct LeverCase {
        int page;
        bool up;
    };
    for (const LeverCase c : {LeverCase{0, true}, LeverCase{9, false}}) {
        SCOPED_TRACE("strip page " + std::to_string(c.page));
        const Picture& strip = StripOf(c.page);
        for (int y = 2; y <= 50; ++y) EXPECT_LT(Brightness(strip.At(394, y)), 40) << "separator";
        const auto region = [&](int y0, int y1) {
            double sum = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = 398; x <= 414; ++x) sum += Brightness(strip.At(x, y));
            // 17 is the number of columns from 398 to 414; rows 7 to 17 make 11, so the sum is
            // divided by 187.
            return sum / ((y1 - y0 + 1) * 17);
        };
        // Two bands of equal size. The one where the lever stands must be brighter by more than
        // 40, so an evenly lit picture fails both cases.
        const double top = region(7, 17), bottom = region(35, 45);
        if (c.up) {
            EXPECT_GT(top, bottom + 40);
        } else {
            EXPECT_GT(bottom, top + 40);
        }
    }
}

}  // namespace
}  // namespace tovi::assettest
