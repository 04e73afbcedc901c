// Pixels written straight into an image must be the bytes a painter leaves there.
#include "direct_paint.h"

#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "store_pixels.h"

namespace tovi {
namespace {

// A picture of every kind the board and the counter copy: RGB32, and opaque in the target's format.
QImage Picture(QImage::Format format) {
    QImage picture(25, 20, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 10, y * 12, (x * y) & 0xFF));
    return picture.convertToFormat(format);
}

// A widget at (7, 5) of the image, a region that reaches past the image's edge.
TEST(DirectTarget, FillsAndCopiesAsAPainterDoes) {
    const QPoint widget(7, 5);
    const QRect region(2, 3, 40, 30);
    const QColor colour(200, 30, 90);
    for (QImage::Format target : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (QImage::Format source : {QImage::Format_RGB32, target}) {
            QImage painted(40, 30, target);
            painted.fill(QColor(20, 40, 60));
            QImage direct = painted.copy();
            const QImage picture = Picture(source);
            {
                QPainter p(&painted);
                p.translate(widget);
                p.setClipRect(region);
                p.fillRect(region, colour);
                p.drawImage(QPoint(4, 1), picture);
            }
            DirectTarget t(&direct, -widget, nullptr, 1);
            ASSERT_TRUE(t.Usable());
            t.Fill(region, qPremultiply(colour.rgba()));
            t.Copy(region, picture, QPoint(4, 1));
            EXPECT_EQ(direct, painted) << "target " << target << ", source " << source;
        }
}

// Anything else is left to a painter: other formats and devices, a scale, a shared image, one a
// painter works on, and a painter to share.
TEST(DirectTarget, LeavesEverythingElseToAPainter) {
    QImage rgb16(10, 10, QImage::Format_RGB16), argb(10, 10, QImage::Format_ARGB32);
    QImage plain(10, 10, QImage::Format_RGB32), shared(10, 10, QImage::Format_RGB32);
    const QImage other = shared;
    QImage busy(10, 10, QImage::Format_RGB32);
    QPixmap pixmap(10, 10);
    QPainter working(&busy);
    EXPECT_TRUE(DirectTarget(&plain, {}, nullptr, 1).Usable());
    EXPECT_FALSE(DirectTarget(nullptr, {}, nullptr, 1).Usable());
    EXPECT_FALSE(DirectTarget(&rgb16, {}, nullptr, 1).Usable());
    EXPECT_FALSE(DirectTarget(&argb, {}, nullptr, 1).Usable());
    EXPECT_FALSE(DirectTarget(&pixmap, {}, nullptr, 1).Usable());
    EXPECT_FALSE(DirectTarget(&plain, {}, nullptr, 2).Usable());
    EXPECT_FALSE(DirectTarget(&shared, {}, nullptr, 1).Usable());
    EXPECT_FALSE(DirectTarget(&busy, {}, nullptr, 1).Usable());
    EXPECT_FALSE(DirectTarget(&plain, {}, &working, 1).Usable());
}

// Only into a window on the screen, at the widget's place in it; the rest of the store as it was.
TEST(StoreWrite, WritesAShownWindowsWidgetsInPlace) {
    QWidget window;
    window.setFixedSize(60, 40);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(20, 40, 60)));
    QWidget* child = new QWidget(&window);
    child->setGeometry(10, 8, 20, 12);
    const QRgb colour = qRgb(200, 30, 90);
    EXPECT_FALSE(StoreWrite(&window, QRegion(window.rect())).Usable()) << "not shown yet";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage before = StorePixels(&window).convertToFormat(QImage::Format_RGB32);
    {
        StoreWrite store(&window, QRect(child->mapTo(&window, QPoint()), child->size()));
        ASSERT_TRUE(store.Usable());
        DirectTarget target = store.For(child);
        ASSERT_TRUE(target.Usable());
        target.Fill(child->rect(), colour);
        store.Flush();
    }
    QImage expected = before;
    QPainter(&expected).fillRect(child->geometry(), QColor(colour));
    EXPECT_EQ(StorePixels(&window).convertToFormat(QImage::Format_RGB32), expected);
    window.hide();
    EXPECT_FALSE(StoreWrite(&window, QRegion(window.rect())).Usable()) << "hidden";
}

}  // namespace
}  // namespace tovi
