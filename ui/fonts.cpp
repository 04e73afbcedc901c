/*
 * Makes Liberation Sans fonts sized in pixels, so the screen's DPI setting does not change them.
 */
#include "fonts.h"

#include <QString>

namespace tovi {

QFont SansFont(int pixels) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    return f;
}

QFont SansFont(int pixels, bool bold) {
    QFont f = SansFont(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace tovi
