/*
 * Builds one fixed palette and sets it for the whole application, or turns just the window and
 * button colours of a single dialog silver, leaving the other roles of that dialog's palette as
 * they are.
 */
#include "classic_palette.h"

#include <QApplication>
#include <QColor>
#include <QWidget>

namespace tovi {

QPalette ClassicPalette() {
    const QColor silver(192, 192, 192), grey(128, 128, 128), white(Qt::white), black(Qt::black);
    // By position: window text, button, light, dark, mid, text, bright text, base, window.
    QPalette p(black, silver, white, grey, QColor(160, 160, 160), black, white, white, silver);
    p.setColor(QPalette::Shadow, black);
    p.setColor(QPalette::AlternateBase, silver);
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, black);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    p.setColor(QPalette::PlaceholderText, grey);
    // Must follow the constructor, which sets these roles black in every colour group; only the
    // disabled group is changed here.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    p.setColor(QPalette::Disabled, QPalette::Highlight, grey);
    return p;
}

void UseClassicPalette() {
    QApplication::setPalette(ClassicPalette());
}

void UseSilverFace(QWidget* dialog) {
    dialog->setAutoFillBackground(true);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, Silver);
    pal.setColor(QPalette::Button, Silver);
    dialog->setPalette(pal);
}

}  // namespace tovi
