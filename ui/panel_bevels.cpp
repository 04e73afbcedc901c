// Panel bevels as the classic desktop drew them: light top and left, dark bottom and right.
#include "panel_bevels.h"

#include <QPainter>
#include <QRect>

namespace tovi {

void PaintPanel(QPainter& p, const QRect& rect, const QColor& face) {
    p.fillRect(rect, face);
    auto bevel = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
        const int l = rect.left() + inset, t = rect.top() + inset;
        const int r = rect.right() - inset, b = rect.bottom() - inset;
        p.setPen(topLeft);
        p.drawLine(l, t, r - 1, t);
        p.drawLine(l, t, l, b - 1);
        p.setPen(bottomRight);
        p.drawLine(r, t, r, b);
        p.drawLine(l, b, r, b);
    };
    bevel(0, BevelHighlight, BevelShadow);  // raised
    bevel(1, BevelShadow, BevelHighlight);  // lowered
}

}  // namespace tovi
