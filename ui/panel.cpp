/*
 * Draws a bevelled panel anew at each paint event, over the widget's whole rectangle, whatever its
 * size.
 */
#include "panel.h"

#include <QPainter>

#include "panel_bevels.h"

namespace tovi {

Panel::Panel(QWidget* parent, const QRect& geometry, const QColor& face)
    : QWidget(parent), face_(face) {
    setGeometry(geometry);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPanel(p, rect(), face_);
}

}  // namespace tovi
