// Pixels written straight into the image a paint event is drawn into.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstddef>

class QBackingStore;
class QPaintDevice;
class QPainter;
class QWidget;

namespace tovi {

// A painter costs more to begin than a few copies of plain pixels take, and a widget's paint
// event is drawn into a 32-bit image almost always: the window's backing store (RGB32 off-screen,
// premultiplied ARGB32 under X), or the image a widget is rendered into. Where the painter would
// only fill with an opaque colour or copy opaque pixels (RGB32 ones, which it copies as they are,
// or opaque ones of the target's own format), writing them there gives the same bytes.
class DirectTarget {
public:
    // From inside a paint event: the device and offset the widget's painter would be redirected
    // to, the painter it would share, and the widget's device pixel ratio. Stays unusable for any
    // other device or format, a painter at work on it or shared, a ratio other than 1 or a shared
    // image.
    DirectTarget(QPaintDevice* redirected, QPoint redirectOffset, const QPainter* shared,
                 qreal ratio);
    bool Usable() const { return image_ != nullptr; }
    QImage::Format Format() const { return image_->format(); }
    // Rectangles in the widget's coordinates, clipped to the image here; the caller keeps them
    // inside the region to paint.
    void Fill(const QRect& r, QRgb pixel);
    // src's pixels with their top left at at, as far as they fall inside r; src RGB32, or opaque
    // in Format().
    void Copy(const QRect& r, const QImage& src, QPoint at);

private:
    QRgb* Line(int y) const { return reinterpret_cast<QRgb*>(bits_ + std::ptrdiff_t(y) * stride_); }

    QImage* image_ = nullptr;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    QSize size_;
    QPoint origin_;  // of the widget, in the image
};

// A paint pass costs several times the copies of a move's few pixels. Outside one, the pixels of
// widgets nothing lies over are written straight into their shown window's backing store, which is
// then put on the screen at once, as the pass would have put it.
class StoreWrite {
public:
    // region in the window's coordinates; stays unusable unless the window is shown on the screen
    // and its backing store is an image a DirectTarget can write.
    StoreWrite(QWidget* window, const QRegion& region);
    ~StoreWrite();
    StoreWrite(const StoreWrite&) = delete;
    StoreWrite& operator=(const StoreWrite&) = delete;
    bool Usable() const { return store_ != nullptr; }
    // For a widget of the window: its pixels there.
    DirectTarget For(const QWidget* widget) const;
    // Puts region on the screen, and ends the writing.
    void Flush();

private:
    QWidget* window_;
    QRegion region_;
    QBackingStore* store_ = nullptr;
};

}  // namespace tovi
