// Board pictures: a rod for every neighbour pair and none elsewhere, on the background's wood.
#include "asset_reading.h"

#include "board_catalogue.h"
#include "board_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tovi::assettest {
namespace {

using art::BoardLines;
using art::FieldCentre;
using art::LinePath;
using art::Vec;

// Compares the decoded board pictures with the geometry they should show, taken from the neighbour
// lists and the line paths. Load gathers a picture, its origin on the board area and its rod paths
// into a BoardView, with the paths already shifted into picture pixels. The tests then sample
// points on the rods, midway between unconnected fields and on the bare wood, and let IsRodGrey or
// a colour distance decide. JPEG is lossy, so colours are compared with tolerances. The last test
// looks only at the background's frame.
constexpr double BallRadius = 26;

struct BoardView {
    Picture picture;
    Point origin;
    std::vector<LinePath> paths;

    // Must hold before At is called, since Picture::At doesn't check its range. The margin has to
    // cover how far a test samples around p: the cross-section reaches 8 pixels and asks for 10.
    bool Inside(Vec p, double margin) const {
        return p.x >= margin && p.y >= margin && p.x < picture.width - margin &&
               p.y < picture.height - margin;
    }
    // Picks the pixel that contains the point, so (12.7, 3.2) reads pixel (12, 3).
    Rgb At(Vec p) const { return picture.At(int(std::floor(p.x)), int(std::floor(p.y))); }
    // Measures to the nearest rod's centre line, not to the edge of its metal, so callers must
    // allow for half the rod's width. With no paths the result stays at 1e9, far from everything.
    double DistanceToRods(Vec p) const {
        double d = 1e9;
        for (const LinePath& path : paths) d = std::min(d, art::Length(p - path.Nearest(p)));
        return d;
    }
};

// Keeps the paths in the order of BoardLines, because the rod test pairs path i with line i. The
// negated origin moves them from board to picture coordinates, the same shift CentreInPicture
// makes for the fields.
BoardView Load(int board) {
    BoardView view{
        LoadJpeg("jpeg/Form" + std::to_string(board)), BoardCatalogue::BoardImageOrigin(board), {}};
    const art::View toPicture{1, Vec{-double(view.origin.x), -double(view.origin.y)}};
    for (const art::BoardLine& line : BoardLines(board))
        view.paths.push_back(art::PathOf(board, line, toPicture));
    return view;
}

Vec CentreInPicture(int board, int field, const BoardView& view) {
    return FieldCentre(board, field) - Vec{double(view.origin.x), double(view.origin.y)};
}

TEST(BoardPictures, EveryNeighbourPairHasAMetalRodBetweenItsFields) {
    for (int board = 1; board <= BoardCount; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        std::set<std::pair<int, int>> pairs, lines;
        // Takes each pair once, from its lower field: neighbours 3 and 7 are added at f = 3 and
        // passed over at f = 7. Comparing the sets therefore also requires each line to name its
        // lower field first. NoField entries are not neighbours and are skipped.
        for (int f = 0; f < FieldCount; ++f)
            for (std::uint8_t n : BoardCatalogue::Neighbours(board, f))
                if (n != NoField && f < n) pairs.insert({f, n});
        for (const art::BoardLine& line : BoardLines(board)) lines.insert({line.a, line.b});
        EXPECT_EQ(lines, pairs) << "one line per neighbour pair";

        const BoardView view = Load(board);
        const std::vector<art::BoardLine> boardLines = BoardLines(board);
        std::vector<Rgb> axis;
        for (std::size_t i = 0; i < boardLines.size(); ++i) {
            const art::BoardLine& line = boardLines[i];
            SCOPED_TRACE("rod " + std::to_string(line.a) + "-" + std::to_string(line.b));
            const LinePath& path = view.paths[i];
            // Ties the two coordinate shifts together: if the path ends missed the field centres,
            // the samples below would look in the wrong place.
            EXPECT_LT(art::Length(path.At(0) - CentreInPicture(board, line.a, view)), 1e-6);
            EXPECT_LT(art::Length(path.At(1) - CentreInPicture(board, line.b, view)), 1e-6);
            int seen = 0;
            // Takes about 200 samples, so on a straight rod 100 pixels long they lie half a pixel
            // apart.
            for (double t = 0; t <= 1; t += 0.005) {
                const Vec p = path.At(t);
                // A rod never passes under a ball it does not join.
                for (int f = 0; f < FieldCount; ++f) {
                    if (f != line.a && f != line.b) {
                        EXPECT_GT(art::Length(p - CentreInPicture(board, f, view)), BallRadius)
                            << "passes field " << f;
                    }
                }
                // Skips samples up to 28 pixels from either end, where a ball of radius 26 would
                // cover the rod, and those too near the picture's edge. The seen counter makes
                // sure that some samples remain, or a rod could pass without one look at it.
                const bool underBall = art::Length(p - path.At(0)) < BallRadius + 2 ||
                                       art::Length(p - path.At(1)) < BallRadius + 2;
                if (underBall || !view.Inside(p, 4)) continue;
                ++seen;
                EXPECT_TRUE(IsRodGrey(view.At(p))) << "no rod at " << p.x << "," << p.y;
                axis.push_back(view.At(p));
            }
            EXPECT_GT(seen, 0) << "rod hidden under the balls everywhere";

            // Across the middle of a straight rod: about 7 px of metal.
            const Vec mid = path.At(0.5);
            if (!line.arc && view.Inside(mid, 10)) {
                const Vec d = path.At(1) - path.At(0);
                // Turns the rod's direction by a right angle and scales it to length 1: (3, 4)
                // becomes (-0.8, 0.6). Steps of s are then whole pixels.
                const Vec normal = Vec{-d.y, d.x} * (1 / art::Length(d));
                int width = 0;
                // Seventeen samples one pixel apart run from wood across the metal to wood, so the
                // number of grey ones is roughly the width in pixels.
                for (double s = -8; s <= 8; s += 1) width += IsRodGrey(view.At(mid + normal * s));
                EXPECT_GE(width, 5);
                EXPECT_LE(width, 9);
            }
        }
        // Fatal, as the means below divide by the number of samples.
        ASSERT_FALSE(axis.empty());
        long r = 0, g = 0, b = 0;
        for (const Rgb& c : axis) r += c.r, g += c.g, b += c.b;
        const long n = static_cast<long>(axis.size());
        EXPECT_LE(Distance({int(r / n), int(g / n), int(b / n)}, {131, 131, 133}), 22);
    }
}

TEST(BoardPictures, NoRodCrossesBetweenFieldsThatAreNotNeighbours) {
    int checked = 0;
    for (int board = 1; board <= BoardCount; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        const BoardView view = Load(board);
        for (int f = 0; f < FieldCount; ++f) {
            for (int g = f + 1; g < FieldCount; ++g) {
                if (BoardCatalogue::IsNeighbour(board, f, g)) continue;
                const Vec mid =
                    (CentreInPicture(board, f, view) + CentreInPicture(board, g, view)) * 0.5;
                bool nearBall = false;
                for (int h = 0; h < FieldCount; ++h)
                    nearBall |= art::Length(mid - CentreInPicture(board, h, view)) < BallRadius + 4;
                // Drops midpoints that prove nothing: near a field, at the picture's edge, or
                // beside a rod that rightly passes there. The patch below reaches 2.8 pixels from
                // the midpoint and a rod about 3.5 from its axis, so a distance of 10 keeps them
                // apart.
                if (nearBall || !view.Inside(mid, 6) || view.DistanceToRods(mid) < 10) continue;
                ++checked;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        EXPECT_FALSE(IsRodGrey(view.At(mid + Vec{double(dx), double(dy)})))
                            << "fields " << f << " and " << g;
            }
        }
    }
    // Guards against the skips above leaving so few pairs that the test passes on almost nothing.
    EXPECT_GT(checked, 100) << "too few non-neighbour pairs examined";
}

TEST(BoardPictures, WoodAroundTheRodsContinuesTheBackground) {
    const Picture background = LoadJpeg("pictures/background.jpg");
    for (int board = 1; board <= BoardCount; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        const BoardView view = Load(board);
        double difference = 0;
        int count = 0;
        for (int y = 0; y < view.picture.height; y += 3) {
            for (int x = 0; x < view.picture.width; x += 3) {
                const Vec p{x + 0.5, y + 0.5};
                // Stays 12 pixels off each rod's axis, so that only wood is compared.
                if (view.DistanceToRods(p) < 12) continue;
                const Rgb wood = view.picture.At(x, y);
                // Adds the origin to find the same spot in the background. Grain drawn from
                // another offset would differ pixel by pixel even if its average colour matched.
                difference += Distance(wood, background.At(view.origin.x + x, view.origin.y + y));
                ++count;
                EXPECT_GT(wood.r, wood.b + 8) << "reddish-brown wood at " << x << "," << y;
            }
        }
        ASSERT_GT(count, 1000);
        EXPECT_LT(difference / count, 8) << "grain shifted against the background";
    }
}

// Mean brightness of the background ring of pixels whose distance to the edge is in [d0, d1].
double RingBrightness(const Picture& p, int d0, int d1) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Distance to the nearest side, 0 on the outermost pixels. At 420 by 420 it peaks at
            // 209 in the middle, so the ring 80 to 209 used below takes in the whole inner panel.
            const int d = std::min({x, y, p.width - 1 - x, p.height - 1 - y});
            if (d >= d0 && d <= d1) sum += Brightness(p.At(x, y)), ++count;
        }
    }
    return sum / count;
}

TEST(Background, MouldingWithBlackEdgeStaysOutsideTheFieldBand) {
    const Picture p = LoadJpeg("pictures/background.jpg");
    const double edge = RingBrightness(p, 0, 0);
    const double moulding = RingBrightness(p, 4, 24);
    const double bandStart = RingBrightness(p, 36, 39);
    const double panel = RingBrightness(p, 80, 209);
    EXPECT_LT(edge, 20) << "thin black outer edge";
    EXPECT_GT(moulding, edge + 30);
    // The strip at 36 to 39 may differ from the inner panel by 15 percent at most; for a panel of
    // 100 it must lie between 85 and 115.
    EXPECT_NEAR(bandStart, panel, panel * 0.15) << "frame or its shadow reaches the fields";
}

}  // namespace
}  // namespace tovi::assettest
