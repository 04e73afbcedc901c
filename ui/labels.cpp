/*
 * Recolours a widget by editing a copy of its palette, so the roles not named here survive.
 */
#include "labels.h"

namespace tovi {

void SetColours(QWidget* w, const QColor& background, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

}  // namespace tovi
