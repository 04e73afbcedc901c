// The board's picture box, with the keyboard cursor.
#pragma once

#include <QRect>

#include <functional>

#include "picture_box.h"

namespace tovi {

// The board: a picture box that also takes the keyboard. The keyboard cursor is drawn over the
// picture, never into it, and only while a key has put it there.
class BoardBox : public PictureBox {
public:
    // Answers whether the key was the board's.
    using KeyHandler = std::function<bool(int key)>;
    BoardBox(QWidget* parent, const QRect& geometry, PressHandler onPress, KeyHandler onKey);
    // The square the cursor marks; an empty one hides it.
    void SetCursorSquare(const QRect& square);
    const QRect& CursorSquare() const { return cursor_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // It shows no focus mark: the repaint a focus change would ask for draws the same pixels, and
    // at the window's first activation it came after the first showing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    QRect cursor_;
    KeyHandler onKey_;
};

}  // namespace tovi
