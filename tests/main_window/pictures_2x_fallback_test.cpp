// On a screen of twice the density (run with QT_SCALE_FACTOR 2) the pictures of twice the size
// come from their file; a missing or broken file adds nothing, and the window then shows the
// ordinary pictures scaled smoothly.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "asset_names.h"
#include "board_catalogue.h"
#include "dib_image.h"
#include "field_random.h"
#include "jpeg_picture.h"
#include "main_window.h"
#include "pictures_2x.h"
#include "ready_pictures.h"
#include "screen_pictures.h"

namespace tovi {
namespace {

// Opens the file of double-size pictures from good and bad paths and checks what the rest of the
// program then sees. The tests call OpenPictures2x first and read its effect through
// HavePictures2x, ScreenPictureScale and the picture loaders, since the opened state is shared by
// the whole process. Damaged files are made by cutting the bytes of the build's own file. The last
// test paints real widgets into images and compares them with the ordinary pictures scaled up, so
// it has to open its missing file before it creates the window.
QByteArray WholeFile() {
    QFile file(QStringLiteral(TOVI_PICTURES_2X_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// False also on a short write. The file is closed on return, so the bytes are on disk before the
// path is used.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(Pictures2xFile, ABrokenFileAddsNothing) {
    ASSERT_TRUE(ScreenIsDense()) << "run with QT_SCALE_FACTOR above 1";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray whole = WholeFile();
    // WholeFile returns an empty array when it cannot open the file; the cut cases would then be
    // nothing but more empty files.
    ASSERT_GT(whole.size(), 100000);
    // An empty path reports a failed write, which the loop catches before it tries to open
    // anything.
    const auto file = [&dir](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        return Write(path, bytes) ? path : QString();
    };
    struct Case {
        const char* name;
        // Called when its case runs, so each file is made just before it is opened.
        std::function<QString()> make;
    };
    // The cases fail at different stages: no file, not a regular file, no valid contents, contents
    // cut short, and a valid file that lacks pictures. Linux lets a process open /proc/self/mem,
    // but a read at offset 0 fails because nothing is mapped there, so that case gets past opening
    // and fails in reading.
    const Case cases[] = {
        {"missing", [&] { return dir.filePath(QStringLiteral("none.rcc")); }},
        {"a folder",
         [&] {
             QDir(dir.path()).mkdir(QStringLiteral("folder.rcc"));
             return dir.filePath(QStringLiteral("folder.rcc"));
         }},
        {"empty", [&] { return file("empty.rcc", {}); }},
        {"no resource file", [&] { return file("text.rcc", QByteArray(4096, 'x')); }},
        {"cut after the header", [&] { return file("header.rcc", whole.left(24)); }},
        {"cut in half", [&] { return file("half.rcc", whole.left(whole.size() / 2)); }},
        {"a file even root cannot read", [] { return QStringLiteral("/proc/self/mem"); }},
        {"one picture only", [] { return QStringLiteral(TOVI_PICTURES_2X_PARTIAL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make();
        ASSERT_FALSE(path.isEmpty());
        const Outcome<> opened = assets::OpenPictures2x(path);
        // Ends the test on success, as there would be no reason to read.
        ASSERT_FALSE(opened.Ok());
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // reason begins with the path and a colon.
        EXPECT_EQ(opened.Reason().rfind(path.toStdString() + ": ", 0), 0u) << opened.Reason();
        EXPECT_FALSE(assets::HavePictures2x());
        // Asks Qt's resource system directly: a refused file must not leave its pictures
        // registered there.
        EXPECT_FALSE(QResource(QString::fromLatin1(assets::Background2x)).isValid());
        EXPECT_EQ(ScreenPictureScale(), 1);
    }
}

// Every picture of twice the size read from the build's file, in place, at twice the size of its
// ordinary form.
TEST(Pictures2xFile, TheBuildsFileOpensWhole) {
    ASSERT_TRUE(assets::OpenPictures2x(QStringLiteral(TOVI_PICTURES_2X_FILE)).Ok());
    EXPECT_TRUE(assets::HavePictures2x());
    EXPECT_EQ(ScreenPictureScale(), 2);
    EXPECT_EQ(ready::Background2x().size(), ready::Background().size() * 2);
    EXPECT_EQ(ready::BallSheet2x().size(), ready::BallSheet().size() * 2);
    for (int page : {0, 9}) {
        const QImage strip = ready::Strip2x(page);
        // Stops the test on a wrong size, before the pixels are counted.
        ASSERT_EQ(strip.size(), ready::Strip(page).size() * 2);
        // Spread from the pack: a failed unpacking leaves it black.
        int black = 0;
        // The value from pixel() includes alpha, so what matches qRgb(0, 0, 0) is opaque black.
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) black += strip.pixel(x, y) == qRgb(0, 0, 0);
        // A real strip may contain some black, so up to a tenth of its pixels is accepted.
        EXPECT_LT(black, strip.width() * strip.height() / 10) << "page " << page;
    }
    for (int board = 1; board <= BoardCount; ++board) {
        SCOPED_TRACE(board);
        const QImage twice =
            *DecodeJpegResource(QString::fromStdString(assets::BoardPicture2x(board)));
        EXPECT_EQ(
            twice.size(),
            DecodeJpegResource(QString::fromStdString(assets::BoardPicture(board)))->size() * 2);
    }
    const QImage heading = *LoadResourcePictureForScreen(assets::Heading);
    // Size in device pixels. With a ratio of 2 the heading takes up 250 by 25 in the layout.
    EXPECT_EQ(heading.size(), QSize(500, 50));
    EXPECT_EQ(heading.devicePixelRatio(), 2);
}

// What the widget paints into its device pixels.
QImage Painted(QWidget* widget, qreal ratio) {
    // The image has device pixels: a widget of 100 by 50 at ratio 2 gives 200 by 100. Setting the
    // ratio then lets the widget paint in its own coordinates.
    QImage img(widget->size() * ratio, QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels. Starting from black also makes anything left unpainted
    // lower the brightness measured later.
    img.fill(Qt::black);
    // Without DrawWindowBackground, so a widget that paints nothing stays black instead of showing
    // its background.
    widget->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// The mean difference per channel between what the widget shows and picture scaled smoothly to
// it; also how bright it is, which a black picture is not.
void ExpectShowsScaledSmoothly(QWidget* widget, qreal ratio, const QImage& picture) {
    const QImage shown = Painted(widget, ratio);
    // Brought to exactly the shown size, ignoring the proportions, so both images can be read at
    // the same x and y.
    const QImage expected =
        picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    long difference = 0, brightness = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            for (int shift : {0, 8, 16}) {
                // Shifts of 0, 8 and 16 pick blue, green and red; alpha is left out.
                const int s = int((shown.pixel(x, y) >> shift) & 0xff);
                difference += std::abs(s - int((expected.pixel(x, y) >> shift) & 0xff));
                brightness += s;
            }
    const double channels = 3.0 * shown.width() * shown.height();
    // Leaves room for small differences between two ways of smooth scaling. For 840 by 840 pixels
    // there are 2,116,800 channel values, so the sum must stay below 8,467,200.
    EXPECT_LT(double(difference) / channels, 4.0);
    // Two black images would agree perfectly, so the difference alone proves nothing.
    EXPECT_GT(double(brightness) / channels, 30.0);
}

TEST(Pictures2xFile, WithoutItTheWindowShowsTheOrdinaryPicturesScaledSmoothly) {
    QTemporaryDir dir;
    ASSERT_FALSE(assets::OpenPictures2x(dir.filePath(QStringLiteral("none.rcc"))).Ok());
    FieldRandom random{4711};
    TfrmMain w(MainWindowServices{}, random);
    w.FormCreate();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const qreal ratio = w.devicePixelRatioF();
    // At ratio 1 nothing would be enlarged, and the comparisons below would miss the scaling.
    ASSERT_EQ(ratio, 2);
    EXPECT_EQ(w.PictureScale(), 1);
    EXPECT_EQ(w.Renderer().Picture().size(), QSize(420, 420));
    // The same address means the window shares the ordinary strip's pixels and has not made a
    // scaled copy.
    EXPECT_EQ(w.StripPicture(0).constBits(), ready::Strip(0).constBits());
    ExpectShowsScaledSmoothly(w.ptbSpielfeld, ratio, w.Renderer().Picture());
    ExpectShowsScaledSmoothly(w.imgAuswahl1, ratio, ready::Strip(0));
    // The best list's pictures and the icons in their ordinary size too.
    for (const char* path : {assets::Heading, assets::DeleteGlyph, assets::MainIconIco}) {
        SCOPED_TRACE(path);
        const QImage picture = *LoadResourcePictureForScreen(path);
        EXPECT_EQ(picture.size(), LoadResourcePicture(path)->size());
        // With ratio 1 Qt treats the picture as an ordinary one and enlarges it while painting.
        EXPECT_EQ(picture.devicePixelRatio(), 1);
    }
}

}  // namespace
}  // namespace tovi

int main(int argc, char** argv) {
    // Must come before QApplication, which loads the platform plugin in its constructor. The 1
    // replaces a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
