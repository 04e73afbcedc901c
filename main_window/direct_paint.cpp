#include "direct_paint.h"

#include <QPaintDevice>

#include <algorithm>
#include <cstring>

namespace tovi {

DirectTarget::DirectTarget(QPaintDevice* redirected, QPoint redirectOffset, const QPainter* shared,
                           qreal ratio) {
    if (!redirected || shared || ratio != 1 || redirected->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(redirected);
    if (image->format() != QImage::Format_RGB32) return;
    // Written through a copy, a shared image would not show the pixels.
    if (image->paintingActive() || !image->isDetached() || image->devicePixelRatio() != 1) return;
    image_ = image;
    bits_ = image->bits();
    stride_ = image->bytesPerLine();
    origin_ = -redirectOffset;
}

void DirectTarget::Fill(const QRect& r, QRgb pixel) {
    const QRect at = r.translated(origin_) & image_->rect();
    if (at.isEmpty()) return;
    for (int y = at.top(); y <= at.bottom(); ++y) {
        QRgb* line = Line(y) + at.left();
        std::fill(line, line + at.width(), pixel);
    }
}

void DirectTarget::Copy(const QRect& r, const QImage& src, QPoint at) {
    const QRect part = r & QRect(at, src.size());
    const QRect to = part.translated(origin_) & image_->rect();
    if (to.isEmpty()) return;
    const QPoint from = to.topLeft() - origin_ - at;
    for (int y = 0; y < to.height(); ++y)
        std::memcpy(Line(to.top() + y) + to.left(),
                    reinterpret_cast<const QRgb*>(src.constScanLine(from.y() + y)) + from.x(),
                    std::size_t(to.width()) * sizeof(QRgb));
}

}  // namespace tovi
