#include "board_box.h"

#include <QColor>
#include <QKeyEvent>
#include <QPainter>

namespace tovi {

BoardBox::BoardBox(QWidget* parent, const QRect& geometry, PressHandler onPress, KeyHandler onKey)
    : PictureBox(parent, geometry, std::move(onPress)), onKey_(std::move(onKey)) {
    // It has the keyboard from the start; a click giving focus anew would only slow every press.
    setFocusPolicy(Qt::TabFocus);
}

void BoardBox::SetCursorSquare(const QRect& square) {
    if (square == cursor_) return;
    update(cursor_);
    cursor_ = square;
    update(cursor_);
}

// Black, yellow, yellow, black rings from the square's edge inwards: seen on any ball and wood.
void BoardBox::paintEvent(QPaintEvent* e) {
    PictureBox::paintEvent(e);
    if (cursor_.isEmpty()) return;
    QPainter p(this);
    const QColor rings[] = {Qt::black, QColor(255, 255, 0), QColor(255, 255, 0), Qt::black};
    QRect r = cursor_;
    for (const QColor& c : rings) {
        p.fillRect(r.x(), r.y(), r.width(), 1, c);
        p.fillRect(r.x(), r.bottom(), r.width(), 1, c);
        p.fillRect(r.x(), r.y(), 1, r.height(), c);
        p.fillRect(r.right(), r.y(), 1, r.height(), c);
        r.adjust(1, 1, -1, -1);
    }
}

void BoardBox::keyPressEvent(QKeyEvent* e) {
    // Combinations with Ctrl, Alt or the logo key belong to the menus and the desktop.
    const bool plain =
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && onKey_ && onKey_(e->key()))
        e->accept();
    else
        PictureBox::keyPressEvent(e);
}

}  // namespace tovi
