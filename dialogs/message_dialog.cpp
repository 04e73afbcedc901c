// A window manager honours a corner given before the box is mapped, while a move after that lands
// a frame off. QMessageBox settles its size only while it is being shown, so a twin is shown
// off screen first to learn that size, and the real box is placed before it is shown.
#include "message_dialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "placement.h"

namespace tovi {

namespace {

void Fill(QMessageBox& box, MessageKind kind, const QString& text) {
    const bool error = kind == MessageKind::Error;
    box.setIcon(error ? QMessageBox::Critical : QMessageBox::Information);
    box.setWindowTitle(error ? QStringLiteral("Fehler") : QStringLiteral("Information"));
    box.setText(text);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
}

QSize SettledSize(MessageKind kind, const QString& text, QWidget* parent) {
    QMessageBox twin(parent);
    Fill(twin, kind, text);
    twin.setAttribute(Qt::WA_DontShowOnScreen);
    twin.show();
    const QSize size = twin.size();
    twin.hide();
    return size;
}

}  // namespace

void ShowMessageAt(const QString& text, MessageKind kind, int x, int y, QWidget* parent) {
    QMessageBox box(parent);
    Fill(box, kind, text);
    box.resize(SettledSize(kind, text, parent));
    if (x < 0 && y < 0) {
        CentreOuterOnScreen(&box);
    } else {
        QPoint corner(x, y);
        if (x < 0 || y < 0) {
            // The coordinate not given keeps the centred place on its axis.
            const QRect s = QGuiApplication::primaryScreen()->geometry();
            if (x < 0) corner.setX(s.x() + (s.width() - box.width()) / 2);
            if (y < 0) corner.setY(s.y() + (s.height() - box.height()) / 2);
        }
        MoveOuterTo(&box, corner);
    }
    box.exec();
}

}  // namespace tovi
