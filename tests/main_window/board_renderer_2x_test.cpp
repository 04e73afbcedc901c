// The board composed for a screen of twice the density: the same rules at twice the resolution,
// from pictures that are the same drawing as the ordinary ones and not an enlargement of them.
#include "board_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "asset_names.h"
#include "board_catalogue.h"
#include "dib_image.h"
#include "jpeg_picture.h"
#include "ready_pictures.h"

namespace tovi {
namespace {

using BoardCatalogue::FieldOrigin;

constexpr int Scale = 2;
constexpr int Cell = BallSize * Scale;
constexpr int Side = BoardAreaSize * Scale;

QImage BoardPicture(int board, bool twice) {
    QString name = QString::fromStdString(assets::BoardPicture(board));
    if (twice) name += QStringLiteral("@2x");
    return *DecodeJpegResource(name);
}

// Composed pixel by pixel, the plain way: background, picture at twice its origin, and each
// field's cell without the pixels of the colour of the cell's bottom-left pixel. With symbols
// the cells are the generator's file's.
QImage ReferenceComposition(int board, const Puzzle& p, bool symbols = false) {
    QImage out = ready::Background2x().copy();
    const QImage picture = BoardPicture(board, true);
    const Point o = BoardCatalogue::BoardImageOrigin(board);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            out.setPixel(o.x * Scale + x, o.y * Scale + y, picture.pixel(x, y));
    const QImage sheet =
        symbols ? *LoadResourcePicture(assets::SymbolBallSheet2x) : ready::BallSheet2x();
    for (int f = 0; f < FieldCount; ++f) {
        const int sx = Cell * p.Balls[f], sy = Cell * p.Rings[f];
        const QRgb key = sheet.pixel(sx, sy + Cell - 1);
        const Point fo = FieldOrigin(board, f);
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x)
                if (sheet.pixel(sx + x, sy + y) != key)
                    out.setPixel(fo.x * Scale + x, fo.y * Scale + y, sheet.pixel(sx + x, sy + y));
    }
    return out;
}

void Compose(BoardRenderer& r, int board, const Puzzle& p) {
    r.DrawBackground();
    const Outcome<> loaded = r.LoadBoardImage(board);
    ASSERT_TRUE(loaded.Ok()) << loaded.Reason();
    r.ZeigeKugeln(board, p);
}

bool InDeviceSquare(int board, int field, int x, int y) {
    const Point o = FieldOrigin(board, field);
    return x >= o.x * Scale && x < (o.x + BallSize) * Scale && y >= o.y * Scale &&
           y < (o.y + BallSize) * Scale;
}

TEST(BoardRenderer2x, EveryBoardIsTheCompositionOfThePicturesOfTwiceTheSize) {
    for (int n = 1; n <= 2 * BoardCount; ++n) {
        const int board = (n - 1) % BoardCount + 1;
        const bool symbols = n > BoardCount;
        SCOPED_TRACE("board " + std::to_string(board) + (symbols ? " with symbols" : ""));
        const QImage picture = BoardPicture(board, true);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), BoardPicture(board, false).size() * Scale);

        FieldRandom random(board + 100);
        Puzzle p;
        p.ShuffleBoard(board, random);
        BoardRenderer r(Scale);
        ASSERT_EQ(r.Scale(), Scale);
        r.SetSymbols(symbols);
        Compose(r, board, p);
        ASSERT_EQ(r.Picture().size(), QSize(Side, Side));
        EXPECT_EQ(r.Picture(), ReferenceComposition(board, p, symbols));

        // A move changes the two fields' device squares and nothing else; after many moves the
        // two-cell redraws still give the fresh composition.
        const QImage before = r.Picture().copy();
        const int gap = p.GapField;
        const int ball = BoardCatalogue::Neighbours(board, gap)[0];
        p.MoveBall(ball);
        r.ZeigeKugeln(board, p, ball, gap);
        int changed = 0;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                if (before.pixel(x, y) != r.Picture().pixel(x, y)) {
                    ++changed;
                    ASSERT_TRUE(InDeviceSquare(board, gap, x, y) ||
                                InDeviceSquare(board, ball, x, y))
                        << "pixel " << x << "," << y << " changed";
                }
        EXPECT_GT(changed, 400);
        for (int m = 0; m < 200; ++m) {
            std::uint8_t f;
            do f = random.Draw();
            while (!BoardCatalogue::IsNeighbour(board, f, p.GapField));
            const int from = p.GapField;
            p.MoveBall(f);
            r.ZeigeKugeln(board, p, from, f);
        }
        EXPECT_EQ(r.Picture(), ReferenceComposition(board, p, symbols));
    }
}

// Mean of a 2 x 2 block, channel by channel.
int BlockMean(const QImage& img, int x, int y, int shift) {
    int sum = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) sum += (img.pixel(2 * x + i, 2 * y + j) >> shift) & 0xff;
    return (sum + 2) / 4;
}

bool Uniform(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(2 * x, 2 * y);
    return img.pixel(2 * x + 1, 2 * y) == c && img.pixel(2 * x, 2 * y + 1) == c &&
           img.pixel(2 * x + 1, 2 * y + 1) == c;
}

// Shrunk back to the ordinary size the board of twice the size is the ordinary board, give or
// take the rounding of finer sampling; and it carries detail of its own in most 2 x 2 blocks.
TEST(BoardRenderer2x, IsTheSameDrawingWithDetailOfItsOwn) {
    for (int board : {1, 2, 13, 18}) {
        SCOPED_TRACE("board " + std::to_string(board));
        FieldRandom random(board);
        Puzzle p;
        p.ShuffleBoard(board, random);
        BoardRenderer ordinary, twice(Scale);
        Compose(ordinary, board, p);
        Compose(twice, board, p);
        long difference = 0;
        int uniform = 0;
        for (int y = 0; y < BoardAreaSize; ++y)
            for (int x = 0; x < BoardAreaSize; ++x) {
                const QRgb c = ordinary.Picture().pixel(x, y);
                for (int shift : {0, 8, 16})
                    difference += std::abs(BlockMean(twice.Picture(), x, y, shift) -
                                           int((c >> shift) & 0xff));
                uniform += Uniform(twice.Picture(), x, y);
            }
        const double meanDifference = double(difference) / (3.0 * BoardAreaSize * BoardAreaSize);
        EXPECT_LT(meanDifference, 4.0);
        EXPECT_LT(uniform, BoardAreaSize * BoardAreaSize / 10);
    }
}

TEST(BoardRenderer2x, DrawsFromTheStoredRowsOfTwiceTheSizeInPlace) {
    BoardRenderer r(Scale);
    EXPECT_EQ(r.Background().constBits(), ready::Background2x().constBits());
    EXPECT_EQ(r.BallSheet().constBits(), ready::BallSheet2x().constBits());
    EXPECT_EQ(r.Background().size(), ready::Background().size() * Scale);
    EXPECT_EQ(r.BallSheet().size(), ready::BallSheet().size() * Scale);
    for (int page : {0, 9}) EXPECT_EQ(ready::Strip2x(page).size(), ready::Strip(page).size() * 2);
}

TEST(BoardRenderer2x, AMissingPictureLeavesTheBackground) {
    BoardRenderer r(Scale);
    r.DrawBackground();
    const Outcome<> loaded = r.LoadBoardImage(19);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_FALSE(loaded.Reason().empty());
    EXPECT_EQ(r.Picture(), r.Background());
}

}  // namespace
}  // namespace tovi
