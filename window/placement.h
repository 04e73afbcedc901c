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

}  // namespace tovi
