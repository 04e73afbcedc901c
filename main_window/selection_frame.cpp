/*
 * Paints only an outline in place of PictureBox's picture; presses still reach the inherited
 * handler.
 */
#include "selection_frame.h"

#include <QColor>
#include <QPainter>

namespace tovi {

void SelectionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(255, 255, 0));
    // The outline spans one pixel more than the size given: width 10 passes 9, covering columns 0
    // to 9.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

}  // namespace tovi
