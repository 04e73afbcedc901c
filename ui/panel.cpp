#include "panel.h"

#include <QPainter>

#include "panel_bevels.h"

namespace tovi {

Panel::Panel(QWidget* parent, const QRect& geometry) : QWidget(parent) {
    setGeometry(geometry);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPanel(p, rect(), Qt::black);
}

}  // namespace tovi
