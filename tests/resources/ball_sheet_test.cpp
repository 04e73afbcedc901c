// The ball sheet: key colour around one identical disc per cell, ring and ball colours, lighting.
#include "asset_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tovi::assettest {
namespace {

// Checks the ball sheet as a grid of ten by ten square cells, where the row picks the ring colour
// and the column the ball colour. The first test proves the geometry: each cell has the same
// opaque mask as cell (0, 0), and that mask is a full disc. The second test relies on this
// geometry to pick ring and ball pixels by their distance from the cell centre. Both read one
// picture that Sheet decodes on first use and keeps.
constexpr int Cell = 52;
constexpr Rgb Key{64, 0, 0};

// Measures from the pixel's middle, hence the 0.5, to the cell centre at 26, half of Cell. Columns
// 25 and 26 are then equally far from the centre, which keeps the mask limits symmetric.
double CentreDistance(int x, int y) {
    return std::hypot(x + 0.5 - 26, y + 0.5 - 26);
}

const Picture& Sheet() {
    static const Picture sheet = LoadBmp("pictures/ballsheet.bmp");
    return sheet;
}

TEST(BallSheet, EveryCellIsTheSameDiscOnTheKeyColour) {
    const Picture& sheet = Sheet();
    // Fatal, because Picture::At doesn't check its range and a narrower sheet would make the loops
    // read wrong pixels.
    ASSERT_EQ(sheet.width, 10 * Cell);
    // The disc of cell (0, 0) is the reference every other cell must repeat exactly.
    std::vector<bool> reference;
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) reference.push_back(!(sheet.At(x, y) == Key));
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            const int ox = column * Cell, oy = row * Cell;
            for (const auto& [cx, cy] :
                 {std::pair{0, 0}, {Cell - 1, 0}, {0, Cell - 1}, {Cell - 1, Cell - 1}})
                EXPECT_EQ(sheet.At(ox + cx, oy + cy), Key) << "corner " << cx << "," << cy;
            int mismatches = 0, keyOutside = 0, keyInside = 0;
            for (int y = 0; y < Cell; ++y) {
                for (int x = 0; x < Cell; ++x) {
                    const bool opaque = !(sheet.At(ox + x, oy + y) == Key);
                    mismatches += opaque != reference[std::size_t(y) * Cell + x];
                    // Between 25.5 and 26.5 neither limit applies, since rounding may decide such
                    // rim pixels either way; they must only match cell (0, 0). The side pixel (0,
                    // 25) lies there at about 25.505, which is why the four sides get their own
                    // check below.
                    if (CentreDistance(x, y) > 26.5) keyOutside += opaque;
                    if (CentreDistance(x, y) < 25.5) keyInside += !opaque;
                }
            }
            EXPECT_EQ(mismatches, 0) << "disc differs from cell (0, 0)";
            EXPECT_EQ(keyOutside, 0) << "opaque pixels outside the 52-px disc";
            EXPECT_EQ(keyInside, 0) << "key-coloured holes inside the disc";
        }
    }
    // The ring's outer edge touches all four sides of the cell.
    for (const auto& [x, y] : {std::pair{0, 25}, {51, 26}, {25, 0}, {26, 51}})
        EXPECT_TRUE(reference[std::size_t(y) * Cell + x]) << x << "," << y;
}

// Takes the middle value of each channel separately, so the result may be a colour that no single
// pixel has. For an even count it is the upper of the two middle values: 1, 2, 3, 4 gives 3. The
// list must not be empty.
Rgb Median(std::vector<Rgb> v) {
    const auto channel = [&](int Rgb::*c) {
        std::vector<int> values;
        for (const Rgb& p : v) values.push_back(p.*c);
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return {channel(&Rgb::r), channel(&Rgb::g), channel(&Rgb::b)};
}

struct ColourCase {
    const char* name;
    Rgb ring;  // a typical ring pixel
};

// The index serves twice: entry n is the ring colour of row n and the expected hue of the ball in
// column n.
constexpr std::array<ColourCase, 10> Colours = {{
    {"white", {182, 182, 182}},
    {"green", {38, 156, 52}},
    {"red", {210, 37, 37}},
    {"orange", {232, 139, 0}},
    {"blue", {78, 103, 227}},
    {"dark green", {32, 100, 41}},
    {"teal", {34, 106, 125}},
    {"purple", {125, 10, 125}},
    {"magenta", {223, 29, 223}},
    {"beige", {222, 184, 126}},
}};

TEST(BallSheet, RingsAndBallsShowTheirColoursLitFromTheUpperLeft) {
    const Picture& sheet = Sheet();
    std::array<Rgb, 10> ballMeans{};
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(Colours[n].name);
        std::vector<Rgb> ring;
        // Pools the ring pixels of all ten columns in row n. The median then follows the bulk of
        // the ring, so a minority of highlights or shadows doesn't shift it as it would a mean.
        for (int column = 0; column < 10; ++column)
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                    if (CentreDistance(x, y) > 21 && CentreDistance(x, y) < 25)
                        ring.push_back(sheet.At(column * Cell + x, n * Cell + y));
        EXPECT_LE(Distance(Median(ring), Colours[n].ring), 20);

        // Ball n in the white ring's row; the ball covers pixels 6..45.
        double upperLeft = 0, lowerRight = 0, r = 0, g = 0, b = 0;
        int count = 0;
        for (int y = 6; y <= 45; ++y) {
            for (int x = 6; x <= 45; ++x) {
                // The ball is 40 pixels wide, so a radius of 18 leaves out its rim, where ball and
                // surroundings may blend.
                if (CentreDistance(x, y) > 18) continue;
                const Rgb c = sheet.At(n * Cell + x, y);
                r += c.r, g += c.g, b += c.b, ++count;
                // The two corners mirror each other: 6..23 against 28..45 on both axes, cut by the
                // same circle. They hold equally many pixels, so the plain sums can be compared
                // without dividing.
                if (x < 24 && y < 24) upperLeft += Brightness(c);
                if (x > 27 && y > 27) lowerRight += Brightness(c);
            }
        }
        EXPECT_GT(upperLeft, lowerRight * 1.4) << "lit from the upper left";
        const Rgb mean{int(r / count), int(g / count), int(b / count)};
        ballMeans[n] = mean;
        // Near-white has no dependable hue, as a tiny channel difference can turn it anywhere.
        // Ball 0 is therefore judged by low saturation and high brightness instead.
        if (n == 0) {
            EXPECT_LT(Saturation(mean), 0.12) << "the gap's ball is white";
            EXPECT_GT(Brightness(mean), 150);
        } else {
            EXPECT_LT(HueGap(Hue(mean), Hue(Colours[n].ring)), 15) << "ball and ring share a hue";
        }
    }
    // Runs after the loop because it needs all ten means; b starts above a so that no ball is
    // compared with itself.
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            EXPECT_GT(Distance(ballMeans[a], ballMeans[b]), 45)
                << Colours[a].name << " and " << Colours[b].name << " look alike";
}

}  // namespace
}  // namespace tovi::assettest
