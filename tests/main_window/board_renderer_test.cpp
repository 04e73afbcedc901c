// Board composition: only changed fields repaint, and redrawing equals composing afresh.
#include "board_renderer.h"

#include <gtest/gtest.h>

#include <utility>

#include "asset_names.h"
#include "board_catalogue.h"
#include "dib_image.h"

namespace tovi {
namespace {

using BoardCatalogue::FieldOrigin;

// The square is half open: a field with its origin at x = 100 owns columns 100 to 100 + BallSize -
// 1. The whole cell counts, including corner pixels that the disc leaves uncovered.
bool InSquare(int board, int field, int x, int y) {
    const Point o = FieldOrigin(board, field);
    return x >= o.x && x < o.x + BallSize && y >= o.y && y < o.y + BallSize;
}

// Layers go from the bottom up: background, board picture, then the ten cells, whose key-coloured
// pixels let the lower layers show. A failed ASSERT_TRUE leaves only this helper, so the calling
// test is marked failed but runs on.
void Compose(BoardRenderer& r, int board, const Puzzle& p) {
    r.DrawBackground();
    const Outcome<> loaded = r.LoadBoardImage(board);
    ASSERT_TRUE(loaded.Ok()) << loaded.Reason();
    r.ZeigeKugeln(board, p);
}

// A move redraws either all ten fields or only the two it changed; both must give the picture.
enum class Redraw { AllTen, TheTwo };

// The puzzle must already hold the move. The two fields may come in either order: the first move
// below passes the ball's old field first, the long run passes the old gap first.
void RedrawAfterMove(BoardRenderer& r, Redraw how, int board, const Puzzle& p, int from, int to) {
    if (how == Redraw::AllTen)
        r.ZeigeKugeln(board, p);
    else
        r.ZeigeKugeln(board, p, from, to);
}

// Without and with symbols, each way of redrawing.
constexpr std::pair<bool, Redraw> Variants[] = {{false, Redraw::AllTen},
                                                {false, Redraw::TheTwo},
                                                {true, Redraw::AllTen},
                                                {true, Redraw::TheTwo}};

TEST(BoardRenderer, AMoveRepaintsOnlyTheTwoFieldsAndEqualsAFreshComposition) {
    for (const auto& [symbols, how] : Variants)
        for (int board = 1; board <= BoardCount; ++board) {
            SCOPED_TRACE("board " + std::to_string(board) +
                         (how == Redraw::AllTen ? ", all ten" : ", the two") +
                         (symbols ? ", symbols" : ""));
            // Seeding with the board's number gives the four variants the same shuffle and the
            // same moves, so a failure can be repeated.
            FieldRandom random(board);
            Puzzle p;
            p.ShuffleBoard(board, random);
            BoardRenderer r;
            r.SetSymbols(symbols);
            Compose(r, board, p);

            // A deep copy, because Picture() hands out the renderer's own image, which the redraw
            // changes.
            const QImage before = r.Picture().copy();
            // Read before MoveBall, which moves the gap to the field the ball leaves.
            const int gap = p.GapField;
            const int ball = BoardCatalogue::Neighbours(board, gap)[0];
            p.MoveBall(ball);
            RedrawAfterMove(r, how, board, p, ball, gap);
            const QImage& after = r.Picture();
            int changed = 0;
            for (int y = 0; y < BoardAreaSize; ++y)
                for (int x = 0; x < BoardAreaSize; ++x)
                    if (before.pixel(x, y) != after.pixel(x, y)) {
                        ++changed;
                        // The assertion ends the test at the first stray pixel instead of
                        // reporting thousands.
                        ASSERT_TRUE(InSquare(board, gap, x, y) || InSquare(board, ball, x, y))
                            << "pixel " << x << "," << y << " changed";
                    }
            // Without this floor, a redraw that painted nothing would pass the loop above.
            EXPECT_GT(changed, 100);

            // The picture is never composed afresh during these moves, so anything a redraw leaves
            // behind stays and shows in the final comparison.
            for (int m = 0; m < 300; ++m) {
                std::uint8_t f;
                // Draws again until the field borders the gap, since only such a ball can move.
                do f = random.Draw();
                while (!BoardCatalogue::IsNeighbour(board, f, p.GapField));
                const int from = p.GapField;
                p.MoveBall(f);
                RedrawAfterMove(r, how, board, p, from, f);
            }
            // Composes the end position from the background up. The symbols are set before Compose
            // so that both pictures use the same sheet.
            BoardRenderer fresh;
            fresh.SetSymbols(symbols);
            Compose(fresh, board, p);
            EXPECT_EQ(fresh.Picture(), r.Picture());
        }
}

// Switched on, every field shows its cell of the generator's sheet with symbols (its key colour
// left out); the ten fields drawn anew cover every pixel of the plain cells. Switched off, the
// board is the one composed without them, to the pixel.
TEST(BoardRenderer, SymbolsReplaceEveryFieldsCellAndGoWithoutATrace) {
    const QImage symbolSheet = *LoadResourcePicture(assets::SymbolBallSheet);
    // Ten columns for the balls and ten rows for the rings; the pixel reads below rely on this
    // size.
    ASSERT_EQ(symbolSheet.size(), QSize(10 * BallSize, 10 * BallSize));
    for (int board : {1, 6, 13, 18}) {
        SCOPED_TRACE("board " + std::to_string(board));
        FieldRandom random(board + 40);
        Puzzle p;
        p.ShuffleBoard(board, random);
        BoardRenderer r;
        Compose(r, board, p);
        const QImage plain = r.Picture().copy();

        r.SetSymbols(true);
        EXPECT_TRUE(r.Symbols());
        r.ZeigeKugeln(board, p);
        // Starting from the plain board, pixels skipped for the key colour keep what the plain
        // drawing left there.
        QImage expected = plain.copy();
        for (int f = 0; f < FieldCount; ++f) {
            const Point o = FieldOrigin(board, f);
            // Ball 3 in ring 7 is the cell at (3 * BallSize, 7 * BallSize); its key is the
            // bottom-left pixel, in row 8 * BallSize - 1.
            const int sx = BallSize * p.Balls[f], sy = BallSize * p.Rings[f];
            const QRgb key = symbolSheet.pixel(sx, sy + BallSize - 1);
            for (int y = 0; y < BallSize; ++y)
                for (int x = 0; x < BallSize; ++x)
                    if (symbolSheet.pixel(sx + x, sy + y) != key)
                        expected.setPixel(o.x + x, o.y + y, symbolSheet.pixel(sx + x, sy + y));
        }
        EXPECT_EQ(r.Picture(), expected);
        // Guards against a symbol sheet that looks just like the plain one, which the comparison
        // above would accept.
        EXPECT_NE(r.Picture(), plain);

        r.SetSymbols(false);
        r.ZeigeKugeln(board, p);
        EXPECT_EQ(r.Picture(), plain);
    }
}

TEST(BoardRenderer, OutsideThePictureAndTheDiscsTheBackgroundShows) {
    constexpr int board = 5;  // 221 x 272 at (100, 80)
    FieldRandom random(3);
    Puzzle p;
    p.ShuffleBoard(board, random);
    BoardRenderer r;
    Compose(r, board, p);
    const QImage& bg = r.Background();
    const QImage& sheet = r.BallSheet();
    // One key, taken from the first cell, serves for all cells here, so the check relies on the
    // plain sheet using the same colour throughout.
    const QRgb key = sheet.pixel(0, BallSize - 1);
    for (int y = 0; y < BoardAreaSize; ++y)
        for (int x = 0; x < BoardAreaSize; ++x) {
            // Both bounds are inclusive: 100 + 221 - 1 = 320 and 80 + 272 - 1 = 351.
            if (x >= 100 && x <= 320 && y >= 80 && y <= 351) continue;
            bool onDisc = false;
            for (int f = 0; f < FieldCount; ++f)
                if (InSquare(board, f, x, y)) {
                    const Point o = FieldOrigin(board, f);
                    // The offset within the field's square is also the offset within its cell, so
                    // a pixel 5 right of the origin is read 5 right of the cell's left edge.
                    onDisc = sheet.pixel(BallSize * p.Balls[f] + x - o.x,
                                         BallSize * p.Rings[f] + y - o.y) != key;
                }
            if (!onDisc) {
                ASSERT_EQ(r.Picture().pixel(x, y), bg.pixel(x, y)) << x << "," << y;
            }
        }
}

// Without a shuffle, field f holds ball f in ring f, so field 4 must show the cell in column 4,
// row 4.
TEST(BoardRenderer, ASolvedBoardShowsTheDiagonalCells) {
    constexpr int board = 11;
    Puzzle p;  // Balls equal Rings
    BoardRenderer r;
    Compose(r, board, p);
    const QImage& sheet = r.BallSheet();
    for (int f = 0; f < FieldCount; ++f) {
        const Point o = FieldOrigin(board, f);
        // The middle of the disc and a ring pixel come from cell (f, f).
        for (QPoint d : {QPoint(26, 26), QPoint(26, 3), QPoint(3, 26)})
            EXPECT_EQ(r.Picture().pixel(o.x + d.x(), o.y + d.y()),
                      sheet.pixel(BallSize * f + d.x(), BallSize * f + d.y()))
                << "field " << f;
    }
}

TEST(BoardRenderer, AMissingPictureLeavesTheBoardAsItWas) {
    BoardRenderer r;
    r.DrawBackground();
    const QImage before = r.Picture().copy();
    // Board 19 has no picture, so the load must fail, give a reason and paint nothing.
    const Outcome<> loaded = r.LoadBoardImage(19);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_FALSE(loaded.Reason().empty());
    EXPECT_EQ(r.Picture(), before);
    // Confirms that the picture compared above was the bare background.
    EXPECT_EQ(before, r.Background());
}

}  // namespace
}  // namespace tovi
