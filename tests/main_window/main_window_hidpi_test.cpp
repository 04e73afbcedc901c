// The real main window on a screen of more than one device pixel a logical pixel (run with
// QT_SCALE_FACTOR 2 and 1.5): pictures of twice the size, layout and presses in logical pixels.
#include "main_window.h"

#include <QApplication>
#include <QBackingStore>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "asset_names.h"
#include "best_list_dialog.h"
#include "board_catalogue.h"
#include "dib_image.h"
#include "ready_pictures.h"
#include "screen_pictures.h"

namespace tovi {
namespace {

using BoardCatalogue::FieldOrigin;

class HighDensityTest : public testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TfrmMain>(MainWindowServices{}, random);
        w->FormCreate();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ratio = w->devicePixelRatioF();
        ASSERT_GT(ratio, 1) << "run with QT_SCALE_FACTOR above 1";
    }

    void Press(QWidget* component, QPoint at) {
        const QPoint p = component->mapTo(w.get(), at);
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, p);
        QTest::qWait(0);
    }
    void PressField(int field) {
        const Point o = FieldOrigin(w->CurrentBoard(), field);
        Press(w->ptbSpielfeld, {o.x + 26, o.y + 26});
    }

    // What the widget paints into its device pixels.
    QImage Painted(QWidget* widget) {
        QImage img(widget->size() * ratio, QImage::Format_RGB32);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::black);
        widget->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    }
    bool Exact() const { return ratio == 2; }

    // At ratio 2 the picture on screen as it is, device pixel for device pixel; at other ratios
    // as one smooth scaling of it.
    void ExpectShows(QWidget* widget, const QImage& picture) {
        const QImage shown = Painted(widget);
        ASSERT_EQ(shown.size(), widget->size() * ratio);
        if (Exact()) {
            EXPECT_EQ(shown, picture);
            return;
        }
        const QImage expected =
            picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        long difference = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                for (int shift : {0, 8, 16})
                    difference += std::abs(int((shown.pixel(x, y) >> shift) & 0xff) -
                                           int((expected.pixel(x, y) >> shift) & 0xff));
        EXPECT_LT(double(difference) / (3.0 * shown.width() * shown.height()), 4.0);
    }

    FieldRandom random{4711};
    std::unique_ptr<TfrmMain> w;
    qreal ratio = 1;
};

TEST_F(HighDensityTest, LayoutStaysInLogicalPixelsWithPicturesOfTwiceTheSize) {
    EXPECT_EQ(w->PictureScale(), 2);
    EXPECT_EQ(w->centralWidget()->size(), QSize(440, 526));
    QWidget* client = w->centralWidget();
    EXPECT_EQ(w->ptbSpielfeld->mapTo(client, QPoint()), QPoint(10, 65));
    EXPECT_EQ(w->ptbSpielfeld->size(), QSize(420, 420));
    EXPECT_EQ(w->imgAuswahl1->mapTo(client, QPoint()), QPoint(10, 11));
    EXPECT_EQ(w->shpAuswahl->geometry(), QRect(10, 11, 43, 44));
    EXPECT_EQ(w->Renderer().Picture().size(), QSize(840, 840));
    EXPECT_EQ(w->StripPicture(0).constBits(), ready::Strip2x(0).constBits());
    EXPECT_EQ(w->StripPicture(9).constBits(), ready::Strip2x(9).constBits());
}

// The composed board and the strip as ExpectShows says; the strip's second page, read only when
// the lever first shows it, too.
TEST_F(HighDensityTest, BoardAndStripShowThePicturesOfTwiceTheSize) {
    ExpectShows(w->ptbSpielfeld, w->Renderer().Picture());
    ExpectShows(w->imgAuswahl1, w->StripPicture(0));
    Press(w->imgAuswahl1, {404, 26});
    ASSERT_EQ(w->CurrentBoard(), 10);
    ASSERT_TRUE(w->imgAuswahl2->isVisible());
    ExpectShows(w->imgAuswahl2, ready::Strip2x(9));
}

// The two squares repainted after a move change only their own device pixels, and with no seam:
// the window's pixels then are what a full repaint gives.
TEST_F(HighDensityTest, AMoveRepaintsTheTwoFieldsSeamlessly) {
    // The window's own pixels as the platform holds them, after the repaints done so far.
    const auto onScreen = [this] {
        QPaintDevice* device = w->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image) return QImage();
        // A copy of its own: the platform paints on into the same pixels.
        return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32).copy();
    };
    const QImage before = onScreen();
    const int gap = w->Game().CurrentPuzzle().GapField;
    const int ball = BoardCatalogue::Neighbours(w->CurrentBoard(), gap)[0];
    PressField(ball);
    ASSERT_EQ(w->lblZugNr->text(), "1");
    const QImage after = onScreen();
    // Drawn afresh as a whole, the board is what the two squares' repaint left.
    w->ptbSpielfeld->Refresh(w->ptbSpielfeld->rect());
    EXPECT_EQ(after, onScreen());

    const QPoint board = w->ptbSpielfeld->mapTo(w.get(), QPoint());
    const auto inSquares = [&](int x, int y) {
        for (int f : {gap, ball}) {
            const Point o = FieldOrigin(w->CurrentBoard(), f);
            // A pixel on the square's edge may blend both sides at a fractional ratio.
            const QRectF square((board.x() + o.x - 1) * ratio, (board.y() + o.y - 1) * ratio,
                                (BallSize + 2) * ratio, (BallSize + 2) * ratio);
            if (square.contains(x + 0.5, y + 0.5)) return true;
        }
        return false;
    };
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y) && !inSquares(x, y)) {
                // The move counter shows "1" now; nothing else outside the squares may change.
                const QRect counter(w->lblZugNr->mapTo(w.get(), QPoint()) * ratio,
                                    w->lblZugNr->size() * ratio);
                ASSERT_TRUE(counter.adjusted(-2, -2, 2, 2).contains(x, y)) << x << "," << y;
            } else if (after.pixel(x, y) != before.pixel(x, y)) {
                ++differing;
            }
    EXPECT_GT(differing, 400);
    if (Exact()) {
        EXPECT_EQ(after.copy(QRect(board * 2, QSize(840, 840))), w->Renderer().Picture());
    }
}

// Presses are in logical pixels: the strip's X table and the fields answer as at ratio 1.
TEST_F(HighDensityTest, PressesCountInLogicalPixels) {
    Press(w->imgAuswahl1, {48, 20});
    EXPECT_EQ(w->CurrentBoard(), 2);
    Press(w->imgAuswahl1, {391, 52});
    EXPECT_EQ(w->CurrentBoard(), 9);
    Press(w->imgAuswahl1, {400, 20});
    EXPECT_EQ(w->StripPage(), 9);
    EXPECT_EQ(w->CurrentBoard(), 18);
    EXPECT_EQ(Painted(w->imgAuswahl2).size(), QSize(420, 53) * ratio);
    const int gap = w->Game().CurrentPuzzle().GapField;
    PressField(BoardCatalogue::Neighbours(18, gap)[0]);
    EXPECT_EQ(w->lblZugNr->text(), "1");
}

// The mean difference per channel between a picture of twice the size, shrunk by 2 x 2 blocks,
// and the ordinary one: small when both are the same drawing.
double ShrunkDifference(const QImage& twice, const QImage& ordinary) {
    long sum = 0;
    for (int y = 0; y < ordinary.height(); ++y)
        for (int x = 0; x < ordinary.width(); ++x)
            for (int shift : {0, 8, 16}) {
                int block = 0;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i)
                        block += (twice.pixel(2 * x + i, 2 * y + j) >> shift) & 0xff;
                sum += std::abs((block + 2) / 4 - int((ordinary.pixel(x, y) >> shift) & 0xff));
            }
    return double(sum) / (3.0 * ordinary.width() * ordinary.height());
}

// The best-list dialog's heading bar, glyphs and board icon and the program's icon come in twice
// the size, marked as two device pixels a pixel, and show the same drawing.
TEST_F(HighDensityTest, DialogPicturesAndIconsAreOfTwiceTheSize) {
    struct Case {
        const char* path;
        QSize size;
    };
    for (const Case& c : {Case{assets::Heading, {250, 25}}, Case{assets::DeleteGlyph, {36, 18}},
                          Case{assets::MainIconIco, {32, 32}}}) {
        SCOPED_TRACE(c.path);
        const QImage twice = *LoadResourcePictureForScreen(c.path);
        EXPECT_EQ(twice.size(), c.size * 2);
        EXPECT_EQ(twice.devicePixelRatio(), 2);
        if (c.path != assets::DeleteGlyph) {
            const QImage ordinary = *LoadResourcePicture(c.path);
            EXPECT_LT(ShrunkDifference(twice.convertToFormat(QImage::Format_RGB32),
                                       ordinary.convertToFormat(QImage::Format_RGB32)),
                      c.path == assets::Heading ? 2.0 : 12.0);
        }
    }

    QTemporaryDir dir;
    TfrmBestenListe dialog(BestListServices{},
                           BestListPictures{*LoadResourcePictureForScreen(assets::Heading),
                                            *LoadResourcePictureForScreen(assets::DeleteGlyph)},
                           dir.filePath(QStringLiteral("tovi.dat")).toStdString(), false, w.get());
    w->SetBestListDialog(&dialog);
    EXPECT_TRUE(dialog.btnOK->icon().availableSizes().contains(QSize(36, 36)));
    EXPECT_TRUE(dialog.btnLoeschen->icon().availableSizes().contains(QSize(36, 36)));
    Press(w->imgAuswahl1, {200, 20});  // board 5
    QImage shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &dialog) return;
        poll.stop();
        shown = dialog.imgForm->Picture();
        dialog.btnOK->click();
    });
    poll.start(5);
    w->mnuBestenlisteClick();
    w->SetBestListDialog(nullptr);
    EXPECT_EQ(shown.devicePixelRatio(), 2);
    EXPECT_EQ(shown, w->StripPicture(0).copy(BoardCatalogue::StripOffset(5) * 2, 10, 86, 86));
}

// The best list's heading bar and board icon are shown as the board's pictures are: at ratio 2
// device pixel for picture pixel, at any other ratio one smooth scaling of the whole picture.
TEST_F(HighDensityTest, DialogPicturesAreScaledAsTheBoardsAre) {
    QTemporaryDir dir;
    const QImage heading = *LoadResourcePictureForScreen(assets::Heading);
    TfrmBestenListe dialog(
        BestListServices{},
        BestListPictures{heading, *LoadResourcePictureForScreen(assets::DeleteGlyph)},
        dir.filePath(QStringLiteral("tovi.dat")).toStdString(), false, w.get());
    QImage icon = w->StripPicture(0).copy(BoardCatalogue::StripOffset(3) * 2, 10, 86, 86);
    icon.setDevicePixelRatio(2);
    dialog.SetCurrentBoard(3, icon);
    struct Case {
        QWidget* box;
        QImage picture;
    };
    for (const Case& c : {Case{dialog.imgUeberschrift, heading}, Case{dialog.imgForm, icon}}) {
        SCOPED_TRACE(c.box->width());
        QImage expected(c.box->size() * ratio, QImage::Format_RGB32);
        expected.setDevicePixelRatio(ratio);
        expected.fill(Qt::black);
        QPainter p(&expected);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(c.box->rect()), c.picture);
        p.end();
        EXPECT_EQ(Painted(c.box), expected);
    }
}

}  // namespace
}  // namespace tovi

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
