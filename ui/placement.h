// Window positions as a player sees them: by the outer frame's top-left corner.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace tovi {

// The window's outer rectangle in screen coordinates: its frame when a window manager frames
// it, else its client area.
QRect OuterGeometry(const QWidget* window);

// Places a top-level window so that its outer top-left corner lands at point, whether it is
// shown yet or not, framed or not. Call it once the window has its final size.
void MoveOuterTo(QWidget* window, QPoint point);

// Centres the window's outer rectangle on the primary screen. The frame's size is known only
// once a window manager has framed the window, so a window not yet framed is centred by the
// best guess and put right once, as soon as its frame is known.
void CentreOuterOnScreen(QWidget* window);

}  // namespace tovi
