// QMessageBox placed by hand before exec(): the window manager may still nudge it on screen.
#include "message_dialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace tovi {

void ShowMessageAt(const QString& text, MessageType type, int x, int y, QWidget* parent) {
    const bool error = type == MessageType::Error;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information,
                    error ? QStringLiteral("Fehler") : QStringLiteral("Information"), text,
                    QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.adjustSize();
    QPoint pos = box.pos();
    if (x < 0 && y < 0) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            pos = screen->geometry().center() - QPoint(box.width() / 2, box.height() / 2);
    } else {
        if (x >= 0) pos.setX(x);
        if (y >= 0) pos.setY(y);
    }
    box.move(pos);
    box.exec();
}

}  // namespace tovi
