// Outer-corner placement of top-level windows.
//
// Qt takes a position given before the native window exists as the frame's corner (the window
// manager is told so through the window's gravity); once the native window exists, QWidget::move
// places the client, using frame margins that are only known after framing. So a created window
// gets its client position from move() and the frame position from its QWindow as well: the
// window manager then applies whichever it understands, and both agree.
#include "placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tovi {
namespace {

// The frame a window manager put around windows of ours so far: the guess for the next one.
QMargins lastFrameMargins;

QMargins FrameMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->handle() || !window->isVisible()) return {};
    return handle->frameMargins();
}

QPoint CentredCorner(QSize outer) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect s = screen->geometry();
    return {s.x() + (s.width() - outer.width()) / 2, s.y() + (s.height() - outer.height()) / 2};
}

QSize OuterSize(const QWidget* window, const QMargins& frame) {
    const QSize client = window->isVisible() || window->testAttribute(Qt::WA_Resized)
                             ? window->size()
                             : window->sizeHint().expandedTo(window->minimumSize());
    return client.grownBy(frame);
}

// Watches a window until its frame is known, then centres it again if the guess was off.
class Recentre : public QObject {
public:
    Recentre(QWidget* window, QMargins guess) : QObject(window), window_(window), guess_(guess) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const auto t = e->type();
        // Exposure is told to the native window, which exists from the show on.
        if (t == QEvent::Show && window_->windowHandle())
            window_->windowHandle()->installEventFilter(this);
        if (t != QEvent::Move && t != QEvent::Expose && t != QEvent::UpdateRequest) return false;
        const QWindow* handle = window_->windowHandle();
        // A window manager frames a window before it maps it, so by its first exposure the frame
        // is known, or there is none.
        if (!handle || !handle->isExposed()) return false;
        const QMargins frame = FrameMargins(window_);
        if (!frame.isNull()) lastFrameMargins = frame;
        if (frame != guess_) MoveOuterTo(window_, CentredCorner(OuterSize(window_, frame)));
        window_->removeEventFilter(this);
        if (handle) const_cast<QWindow*>(handle)->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget* window_;
    QMargins guess_;
};

}  // namespace

QRect OuterGeometry(const QWidget* window) {
    return window->frameGeometry();
}

void MoveOuterTo(QWidget* window, QPoint point) {
    window->move(point);
    QWindow* handle = window->windowHandle();
    if (handle && handle->handle()) handle->setFramePosition(point);
}

void CentreOuterOnScreen(QWidget* window) {
    QMargins guess = FrameMargins(window);
    const bool framed = !guess.isNull();
    if (!framed) guess = lastFrameMargins;
    MoveOuterTo(window, CentredCorner(OuterSize(window, guess)));
    if (!framed) new Recentre(window, guess);
}

}  // namespace tovi
