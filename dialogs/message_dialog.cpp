// A window manager honours a corner given before the box is mapped, while a move after that lands
// a frame off. QMessageBox settles its size only while it is being shown, so a twin is shown
// off screen first to learn that size, and the real box is placed before it is shown.
#include "message_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

#include "placement.h"

namespace tovi {

namespace {

// QMessageBox wraps its text once it is wider than half the screen in logical pixels, so at 200 %
// a screen just too small for the game broke the message's lines mid-sentence. The lines stay as
// written as long as they fit on the screen.
void KeepLinesUnwrapped(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (!label || !box.layout() || !screen) return;
    label->setWordWrap(false);
    box.layout()->activate();
    const int unwrapped = label->sizeHint().width();
    const int rest = box.layout()->totalMinimumSize().width() - label->minimumSizeHint().width();
    label->setMinimumWidth(std::min(unwrapped, screen->availableGeometry().width() - rest));
}

void Fill(QMessageBox& box, MessageKind kind, const QString& text) {
    const bool error = kind == MessageKind::Error;
    box.setIcon(error ? QMessageBox::Critical : QMessageBox::Information);
    box.setWindowTitle(error ? QStringLiteral("Fehler") : QStringLiteral("Information"));
    box.setText(text);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    KeepLinesUnwrapped(box);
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
