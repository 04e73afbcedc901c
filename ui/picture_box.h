// A picture shown unscaled, or rescaled for the screen's density; it may take mouse presses.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace tovi {

// Shows a picture from its top-left corner and hands every mouse press on it to a handler, if
// it has one (without, a press goes on to the parent). A picture of scale 2 holds two pixels a
// side for every pixel of the box: on a screen of that density it is copied unscaled to the
// device pixels; on any other it is scaled smoothly, as one picture.
class PictureBox : public QWidget {
public:
    using PressHandler = std::function<void(Qt::MouseButton button, int x, int y)>;
    PictureBox(QWidget* parent, const QRect& geometry, PressHandler onPress = {});
    // The caller's picture, changed in place and then shown with Refresh: a copy held here would
    // detach and copy all of it at the first change. It covers the box and is opaque: nothing
    // behind the box is painted.
    void SetPicture(const QImage* picture, int scale = 1) {
        picture_ = picture;
        scale_ = scale;
        scaled_ = QImage();
        setAttribute(Qt::WA_OpaquePaintEvent, picture != nullptr);
    }
    // A picture of the box's own, at the scale of its device pixel ratio; where it leaves the box
    // uncovered or has an alpha channel, the parent shows through.
    void ShowPicture(QImage picture);
    const QImage& Picture() const;
    // The picture changed inside region (in the box's pixels): shown in the next paint pass.
    void Refresh(const QRegion& region);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    // With a handler, taken here: left unhandled, every release would climb through all the
    // parents. Without, presses and releases go on to the parent.
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // At a ratio other than the picture's: the picture scaled to the device pixels, redone in
    // whole rows so that a part redone gives the same pixels as the whole.
    bool Scaled() const { return devicePixelRatioF() != scale_; }
    void Rescale(const QRegion& region);

    const QImage* picture_ = nullptr;
    int scale_ = 1;
    QImage scaled_;
    QImage own_;
    PressHandler onPress_;
};

}  // namespace tovi
