// Outer-corner placement of top-level windows.
#include "placement.h"

#include <QWidget>

namespace tovi {

QRect OuterGeometry(const QWidget* window) {
    return window->frameGeometry();
}

void MoveOuterTo(QWidget* window, QPoint point) {
    window->move(point);
}

}  // namespace tovi
