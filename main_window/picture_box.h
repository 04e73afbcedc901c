// A picture shown unscaled, or rescaled for the screen's density, that takes mouse presses.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace tovi {

// Shows a picture unscaled and hands every mouse press on it to a handler. A picture of scale 2
// holds two pixels a side for every pixel of the box: on a screen of that density it is copied
// unscaled to the device pixels; on any other it is scaled smoothly, as one picture.
class PictureBox : public QWidget {
public:
    using PressHandler = std::function<void(Qt::MouseButton button, int x, int y)>;
    PictureBox(QWidget* parent, const QRect& geometry, PressHandler onPress);
    void SetPicture(const QImage* picture, int scale = 1) {
        picture_ = picture;
        scale_ = scale;
        scaled_ = QImage();
    }
    // The picture changed inside region (in the box's pixels): shown in the next paint pass.
    void Refresh(const QRegion& region);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    // Taken here: left unhandled, every release would climb through all the parents.
    void mouseReleaseEvent(QMouseEvent*) override {}

private:
    // At a ratio other than the picture's: the picture scaled to the device pixels, redone in
    // whole rows so that a part redone gives the same pixels as the whole.
    bool Scaled() const { return devicePixelRatioF() != scale_; }
    void Rescale(const QRegion& region);

    const QImage* picture_ = nullptr;
    int scale_ = 1;
    QImage scaled_;
    PressHandler onPress_;
};

}  // namespace tovi
