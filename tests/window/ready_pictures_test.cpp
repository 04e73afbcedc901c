// The rows the build stores must be exactly what the game's decoders make of the pictures, and
// the window must draw from them where they lie, without a copy.
#include "ready_pictures.h"

#include <gtest/gtest.h>


#include "asset_names.h"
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
