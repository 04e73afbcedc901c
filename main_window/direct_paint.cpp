/*
 * Fills and copies pixels directly in a 32-bit image, either the one a paint event draws into or a
 * window's backing store. A DirectTarget checks the image once, then shifts each rectangle from
 * widget to image coordinates and clips it. A StoreWrite opens the backing store, hands out
 * targets for widgets through For, and closes it in Flush or its destructor; those targets may be
 * written only before that.
 */
#include "direct_paint.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace tovi {

DirectTarget::DirectTarget(QPaintDevice* redirected, QPoint redirectOffset, const QPainter* shared,
                           qreal ratio) {
    if (!redirected || shared || ratio != 1 || redirected->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(redirected);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) return;
    // Written through a copy, a shared image would not show the pixels.
    if (image->paintingActive() || !image->isDetached() || image->devicePixelRatio() != 1) return;
    image_ = image;
    bits_ = image->bits();
    stride_ = image->bytesPerLine();
    size_ = image->size();
    // A widget at (5, 60) in the window comes from For with offset (-5, -60), giving origin_ (5,
    // 60).
    origin_ = -redirectOffset;
}

// The first row filled, the others copied from it.
void DirectTarget::Fill(const QRect& r, QRgb pixel) {
    const QRect at = r.translated(origin_) & QRect(QPoint(), size_);
    if (at.isEmpty()) return;
    QRgb* first = Line(at.top()) + at.left();
    std::fill(first, first + at.width(), pixel);
    for (int y = at.top() + 1; y <= at.bottom(); ++y)
        std::memcpy(Line(y) + at.left(), first, std::size_t(at.width()) * sizeof(QRgb));
}

void DirectTarget::Copy(const QRect& r, const QImage& src, QPoint at) {
    const QRect to = (r & QRect(at, src.size())).translated(origin_) & QRect(QPoint(), size_);
    if (to.isEmpty()) return;
    // Back to src's own pixels: with origin_.x() 5, at.x() 10 and r starting at 12, to starts at
    // 17 and from.x() is 2.
    const QPoint from = to.topLeft() - origin_ - at;
    const qsizetype srcStride = src.bytesPerLine();
    const uchar* line = src.constBits() + from.y() * srcStride + from.x() * sizeof(QRgb);
    for (int y = to.top(); y <= to.bottom(); ++y, line += srcStride)
        std::memcpy(Line(y) + to.left(), line, std::size_t(to.width()) * sizeof(QRgb));
}

StoreWrite::StoreWrite(QWidget* window, const QRegion& region) : window_(window), region_(region) {
    QWindow* handle = window->windowHandle();
    QBackingStore* store = window->backingStore();
    if (!window->isVisible() || !handle || !handle->isExposed() || !store ||
        !window->updatesEnabled() || window->devicePixelRatioF() != 1)
        return;
    store->beginPaint(region_);
    // The store's paint device is valid only between beginPaint and endPaint, so its format can be
    // tested only now, and a refusal must close the paint again.
    if (!DirectTarget(store->paintDevice(), {}, nullptr, 1).Usable()) {
        store->endPaint();
        return;
    }
    store_ = store;
}

StoreWrite::~StoreWrite() {
    if (store_) store_->endPaint();
}

void StoreWrite::Flush() {
    if (!store_) return;
    store_->endPaint();
    store_->flush(region_, window_->windowHandle());
    // Keeps the destructor from ending the paint a second time; without Flush it ends the paint
    // but puts nothing on the screen.
    store_ = nullptr;
}

DirectTarget StoreWrite::For(const QWidget* widget) const {
    return DirectTarget(store_ ? store_->paintDevice() : nullptr, -widget->mapTo(window_, QPoint()),
                        nullptr, widget->devicePixelRatioF());
}

}  // namespace tovi
