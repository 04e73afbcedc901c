// The rows the build stores must be exactly what the game's decoders make of the pictures, and
// the window must draw from them where they lie, without a copy.
#include "ready_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "asset_names.h"
#include "board_catalogue.h"
#include "board_renderer.h"
#include "dib_image.h"
#include "jpeg_picture.h"
#include "main_window.h"

namespace tovi {
namespace {

// Twice the size included: the ball sheet and strips are packed without loss, so every pixel
// (the cells' key colours above all, which the board leaves out) is the drawing's.
TEST(ReadyPictures, EqualTheDecodedPictures) {
    struct Case {
        const char* name;
        QImage ready;
        QImage decoded;
    };
    const Case cases[] = {
        {"background", ready::Background(),
         *DecodeJpegResource(QString::fromLatin1(assets::Background))},
        {"ball sheet", ready::BallSheet(), *LoadResourcePicture(assets::BallSheet)},
        {"strip 1", ready::Strip(0), *LoadResourcePicture(assets::Strip1)},
        {"strip 2", ready::Strip(9), *LoadResourcePicture(assets::Strip2)},
        {"ball sheet 2x", ready::BallSheet2x(), *LoadResourcePicture(assets::BallSheet2x)},
        {"strip 1 2x", ready::Strip2x(0), *LoadResourcePicture(assets::Strip1_2x)},
        {"strip 2 2x", ready::Strip2x(9), *LoadResourcePicture(assets::Strip2_2x)},
        // Drawn by the game with the generator's code: the generator's files to the pixel.
        {"ball sheet with symbols", ready::SymbolBallSheet(),
         *LoadResourcePicture(assets::SymbolBallSheet)},
        {"ball sheet with symbols 2x", ready::SymbolBallSheet2x(),
         *LoadResourcePicture(assets::SymbolBallSheet2x)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.decoded.isNull());
        EXPECT_EQ(c.ready.format(), QImage::Format_RGB32);
        EXPECT_EQ(c.ready.size(), c.decoded.size());
        EXPECT_EQ(c.ready, c.decoded);
    }
    EXPECT_EQ(ready::BallSheet2x().size(), ready::BallSheet().size() * 2);
}

// A strip page is told by the boards before its first, 0 or 9: no other number gives a strip.
TEST(ReadyPictures, OnlyPagesZeroAndNineAreStrips) {
    for (int notAPage : {1, 2, 8, 10, 18}) {
        EXPECT_TRUE(ready::Strip(notAPage).isNull()) << notAPage;
        EXPECT_TRUE(ready::Strip2x(notAPage).isNull()) << notAPage;
    }
}

// Only the background of twice the size is lossy: close to the drawing, and its size.
TEST(ReadyPictures, BackgroundOfTwiceTheSizeStaysCloseToTheDrawing) {
    const QImage big = ready::Background2x(), small = ready::Background();
    ASSERT_EQ(big.size(), small.size() * 2);
    ASSERT_EQ(big.format(), QImage::Format_RGB32);
    double error = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QRgb a = small.pixel(x, y), b = big.pixel(2 * x, 2 * y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(error / (3.0 * small.width() * small.height()), 12.0);
}

// Each call hands out the same stored rows; the renderer and the strips keep reading them there.
TEST(ReadyPictures, AreUsedInPlace) {
    const uchar* background = ready::Background().constBits();
    const uchar* sheet = ready::BallSheet().constBits();
    EXPECT_EQ(ready::Background().constBits(), background);
    EXPECT_NE(background, sheet);

    BoardRenderer r;
    r.DrawBackground();
    FieldRandom random(2);
    Puzzle p;
    p.ShuffleBoard(4, random);
    r.ZeigeKugeln(4, p);
    EXPECT_EQ(r.Background().constBits(), background);
    EXPECT_EQ(r.BallSheet().constBits(), sheet);

    TfrmMain w(MainWindowServices{}, random);
    w.FormCreate();
    EXPECT_EQ(w.StripPicture(0).constBits(), ready::Strip(0).constBits());
    EXPECT_EQ(w.StripPicture(9).constBits(), ready::Strip(9).constBits());
    EXPECT_EQ(w.Renderer().BallSheet().constBits(), sheet);
}

}  // namespace
}  // namespace tovi
