// The ball sheet with symbols: the plain sheet's discs, and marks that tell every ball and ring
// apart in grey and to colour-blind eyes, the ring's whatever ball lies in it.
#include "asset_reading.h"
#include "mark_layout.h"
#include "mark_reading.h"

#include "board_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tovi::assettest {
namespace {

using marks::Dichromacy;
using marks::Grey;
using marks::MarkReader;
using marks::Rgb8;

constexpr Rgb KeyColour{64, 0, 0};

const Picture& SymbolSheet(int scale) {
    static const Picture sheets[] = {LoadBmp("pictures/ballsheet_symbols.bmp"),
                                     LoadBmp("pictures/ballsheet_symbols@2x.bmp")};
    return sheets[scale - 1];
}

enum class View { Grey, Deuteranopia, Protanopia };
constexpr View Views[] = {View::Grey, View::Deuteranopia, View::Protanopia};
const char* Name(View v) {
    return v == View::Grey ? "grey" : v == View::Deuteranopia ? "deuteranopia" : "protanopia";
}

// The picture as that view shows it, in grey: all the reader gets.
Grey SeenAs(const Picture& p, View view) {
    return marks::GreyOf(p.width, p.height, [&](int x, int y) {
        const Rgb c = p.At(x, y);
        const Rgb8 rgb{std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)};
        if (view == View::Grey) return rgb;
        return marks::Simulated(
            rgb, view == View::Deuteranopia ? Dichromacy::Deuteranopia : Dichromacy::Protanopia);
    });
}

// The sheet of that scale in that view, made once.
const Grey& Seen(int scale, View view) {
    static const Grey seen[2][3] = {
        {SeenAs(SymbolSheet(1), Views[0]), SeenAs(SymbolSheet(1), Views[1]),
         SeenAs(SymbolSheet(1), Views[2])},
        {SeenAs(SymbolSheet(2), Views[0]), SeenAs(SymbolSheet(2), Views[1]),
         SeenAs(SymbolSheet(2), Views[2])}};
    return seen[scale - 1][int(view)];
}

TEST(SymbolSheet, EveryCellHasThePlainSheetsDisc) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const Picture plain =
            LoadBmp(scale == 1 ? "pictures/ballsheet.bmp" : "pictures/ballsheet@2x.bmp");
        const Picture& symbols = SymbolSheet(scale);
        ASSERT_EQ(symbols.width, plain.width);
        ASSERT_EQ(symbols.height, plain.height);
        int differ = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x)
                differ += (plain.At(x, y) == KeyColour) != (symbols.At(x, y) == KeyColour);
        EXPECT_EQ(differ, 0) << "a cell's opaque disc is not the plain sheet's";
    }
}

// Every cell of both sizes, through each view: the reader, which knows the marks' shapes and
// nothing of the colours, names the ball and the ring, with a clear lead over the next best
// (correlations: 1 for the same shape).
TEST(SymbolSheet, TheMarksAloneTellEveryBallAndRingApartInGreyAndToColourBlindEyes) {
    for (int scale : {1, 2}) {
        const int cell = BallSize * scale;
        const MarkReader reader(Seen(scale, View::Grey), scale);
        for (View view : Views) {
            SCOPED_TRACE(std::string(Name(view)) + ", scale " + std::to_string(scale));
            const Grey& seen = Seen(scale, view);
            double leastLead = 1, leastScore = 1;
            for (int ring = 0; ring < 10; ++ring)
                for (int ball = 0; ball < 10; ++ball) {
                    const auto b = reader.Ball(seen, ball * cell, ring * cell);
                    const auto r = reader.Ring(seen, ball * cell, ring * cell);
                    EXPECT_EQ(b.mark, ball) << "ring " << ring << ", ball " << ball;
                    EXPECT_EQ(r.mark, ring) << "ring " << ring << ", ball " << ball;
                    leastLead = std::min({leastLead, b.score - b.runnerUp, r.score - r.runnerUp});
                    leastScore = std::min({leastScore, b.score, r.score});
                }
            // The closest pair, 3 and 8, leads by 0.13 at the ordinary size.
            EXPECT_GT(leastLead, 0.1);
            EXPECT_GT(leastScore, 0.95);
            RecordProperty(std::string("least_lead_") + Name(view) + "_" + std::to_string(scale),
                           std::to_string(leastLead));
        }
    }
}

// The ring's number lies outside every ball: the same pixels whatever ball sits in the ring, and
// in every view well apart from the ring it is printed on.
TEST(SymbolSheet, ARingsMarkShowsWhateverBallLiesInIt) {
    for (int scale : {1, 2}) {
        const int cell = BallSize * scale;
        const Picture& sheet = SymbolSheet(scale);
        for (int ring = 0; ring < 10; ++ring) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", ring " + std::to_string(ring));
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    if (!art::InRingMark((x + 0.5) / scale, (y + 0.5) / scale)) continue;
                    for (int ball = 1; ball < 10; ++ball)
                        ASSERT_EQ(sheet.At(ball * cell + x, ring * cell + y),
                                  sheet.At(x, ring * cell + y))
                            << "ball " << ball << " at " << x << "," << y;
                }
            for (View view : Views) {
                const Grey& seen = Seen(scale, view);
                int least = 255, most = 0;
                for (int y = 0; y < cell; ++y)
                    for (int x = 0; x < cell; ++x)
                        if (art::InRingMark((x + 0.5) / scale, (y + 0.5) / scale)) {
                            least = std::min(least, seen.At(x, ring * cell + y));
                            most = std::max(most, seen.At(x, ring * cell + y));
                        }
                EXPECT_GT(most - least, 100) << Name(view);
            }
        }
    }
}

}  // namespace
}  // namespace tovi::assettest
