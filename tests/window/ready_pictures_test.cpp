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

TEST(ReadyPictures, EqualTheDecodedPictures) {
    struct Case {
        const char* name;
        QImage ready;
        QImage decoded;
    };
    const Case cases[] = {
        {"background", ready::Background(),
         DecodeJpegResource(QString::fromLatin1(assets::Background))},
        {"ball sheet", ready::BallSheet(), LoadResourcePicture(assets::BallSheet)},
        {"strip 1", ready::Strip(0), LoadResourcePicture(assets::Strip1)},
        {"strip 2", ready::Strip(1), LoadResourcePicture(assets::Strip2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.decoded.isNull());
        EXPECT_EQ(c.ready.format(), QImage::Format_RGB32);
        EXPECT_EQ(c.ready.size(), c.decoded.size());
        EXPECT_EQ(c.ready, c.decoded);
    }
}

// The ball sheet of twice the size comes from a JPEG and its key pixels: every pixel of a cell's
// key colour in the drawing is exactly that colour, no other pixel is, and the balls and rings
// stay close to the drawing.
TEST(ReadyPictures, BallSheetOfTwiceTheSizeKeepsItsKeyExactly) {
    const QImage exact =
        LoadResourcePicture(assets::BallSheet2xExact).convertToFormat(QImage::Format_RGB32);
    const QImage sheet = ready::BallSheet2x();
    ASSERT_EQ(sheet.size(), exact.size());
    ASSERT_EQ(sheet.format(), QImage::Format_RGB32);
    const int cell = 2 * BallSize;
    int keyWrong = 0, opaque = 0, keyed = 0;
    double error = 0;
    for (int cy = 0; cy < sheet.height(); cy += cell)
        for (int cx = 0; cx < sheet.width(); cx += cell) {
            const QRgb key = exact.pixel(cx, cy + cell - 1);
            EXPECT_EQ(sheet.pixel(cx, cy + cell - 1), key);
            for (int y = cy; y < cy + cell; ++y)
                for (int x = cx; x < cx + cell; ++x) {
                    const QRgb want = exact.pixel(x, y), got = sheet.pixel(x, y);
                    if (want == key) {
                        ++keyed;
                        keyWrong += got != key;
                    } else {
                        ++opaque;
                        keyWrong += got == key;
                        error += std::abs(qRed(got) - qRed(want)) +
                                 std::abs(qGreen(got) - qGreen(want)) +
                                 std::abs(qBlue(got) - qBlue(want));
                    }
                }
        }
    EXPECT_EQ(keyWrong, 0);
    EXPECT_GT(keyed, sheet.width() * sheet.height() / 10);
    EXPECT_LT(error / (3.0 * opaque), 5.0) << "mean error per channel, JPEG at quality 85 about 3";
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
    EXPECT_EQ(r.Hintergrund().constBits(), background);
    EXPECT_EQ(r.Felder().constBits(), sheet);

    TfrmMain w(MainWindowServices{}, random);
    w.FormCreate();
    EXPECT_EQ(w.StripPicture(0).constBits(), ready::Strip(0).constBits());
    EXPECT_EQ(w.StripPicture(1).constBits(), ready::Strip(1).constBits());
    EXPECT_EQ(w.Renderer().Felder().constBits(), sheet);
}

}  // namespace
}  // namespace tovi
