#include "picture_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tovi {

PictureBox::PictureBox(QWidget* parent, const QRect& geometry, PressHandler onPress)
    : QWidget(parent), onPress_(std::move(onPress)) {
    setGeometry(geometry);
}

// One rectangle at a time: a copy clipped to a single rectangle stays a plain blit on this
// thread, where a clip of several rectangles sends the raster engine to its worker threads.
void PictureBox::paintEvent(QPaintEvent* e) {
    if (!picture_ || picture_->isNull()) return;
    QPainter p(this);
    // At the picture's own ratio the picture itself, else its scaled copy: device pixel for
    // picture pixel, a copy however the painter reaches the device.
    if (!Scaled()) {
        for (const QRect& r : e->region()) {
            p.setClipRect(r);
            p.drawImage(
                QRectF(r), *picture_,
                QRectF(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_));
        }
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize device(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (scaled_.size() != device || scaled_.devicePixelRatio() != ratio) {
        const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
        scaled_ =
            QImage(device, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (!opaque) scaled_.fill(Qt::transparent);
        scaled_.setDevicePixelRatio(ratio);
        Rescale(QRegion(rect()));
    }
    for (const QRect& r : e->region()) {
        // A rectangle's edge may fall inside a device pixel: reach past it, the system's clip
        // keeps the paint to what is to be repainted.
        const QRect reach = r.adjusted(-1, -1, 1, 1);
        p.setClipRect(reach);
        p.drawImage(QRectF(reach), scaled_,
                    QRectF(reach.x() * ratio, reach.y() * ratio, reach.width() * ratio,
                           reach.height() * ratio));
    }
}

// Whole rows of the device pixels: the smooth scaling steps along a row from its start, so a
// row begun elsewhere could round differently and show a seam.
void PictureBox::Rescale(const QRegion& region) {
    if (scaled_.isNull() || !picture_) return;
    QPainter p(&scaled_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(0, 0, qreal(picture_->width()) / scale_, qreal(picture_->height()) / scale_);
    for (const QRect& r : region) {
        p.setClipRect(QRect(0, r.y() - 1, width(), r.height() + 2));
        p.drawImage(whole, *picture_);
    }
}

void PictureBox::Refresh(const QRegion& region) {
    if (!Scaled()) {
        update(region);
        return;
    }
    // Scaled smoothly, a square's neighbours blend into its edge pixels: those change too.
    QRegion reach;
    for (const QRect& r : region) reach += r.adjusted(-1, -1, 1, 1);
    Rescale(reach);
    update(reach);
}

void PictureBox::ShowPicture(QImage picture) {
    own_ = std::move(picture);
    const int scale = std::max(1, qRound(own_.devicePixelRatio()));
    SetPicture(&own_, scale);
    setAttribute(Qt::WA_OpaquePaintEvent, !own_.isNull() && !own_.hasAlphaChannel() &&
                                              own_.width() >= width() * scale &&
                                              own_.height() >= height() * scale);
    update();
}

const QImage& PictureBox::Picture() const {
    static const QImage none;
    return picture_ ? *picture_ : none;
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    if (!onPress_) return QWidget::mousePressEvent(e);
    const QPoint pos = e->position().toPoint();
    onPress_(e->button(), pos.x(), pos.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    if (!onPress_) e->ignore();
}

}  // namespace tovi
