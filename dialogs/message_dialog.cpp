// A window manager honours a corner given before the box is mapped, while a move after that lands
// a frame off. QMessageBox settles its size only while it is being shown, so a twin is shown
// off screen first to learn that size, and the real box is placed before it is shown.
#include "message_dialog.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "core_x_message.h"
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

QString Title(MessageKind kind) {
    return kind == MessageKind::Error ? QStringLiteral("Fehler") : QStringLiteral("Information");
}

void Fill(QMessageBox& box, MessageKind kind, const QString& text) {
    box.setIcon(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information);
    box.setWindowTitle(Title(kind));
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

// Qt paints its windows into an image of the display's pixel format and has none for the visuals
// of an 8-bit X display: each of its windows stays one black rectangle there. Asked once of a
// backing store, the thing that fails; its complaints while it fails are the answer, not news.
bool QtPaintsOnThisDisplay() {
    static const bool paints = [] {
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QWindow probe;
        QBackingStore store(&probe);
        store.resize(QSize(1, 1));
        store.beginPaint(QRegion(0, 0, 1, 1));
        const QPaintDevice* device = store.paintDevice();
        const bool engine = device && device->paintEngine();
        store.endPaint();
        qInstallMessageHandler(previous);
        return engine;
    }();
    return paints;
}

int DevicePixels(int logical, qreal ratio) {
    return logical < 0 ? logical : static_cast<int>(std::lround(logical * ratio));
}

}  // namespace

void ShowMessageAt(const QString& text, MessageKind kind, int x, int y, QWidget* parent) {
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !QtPaintsOnThisDisplay()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen ? screen->devicePixelRatio() : 1;
        if (ShowCoreXMessage(text, Title(kind), kind, DevicePixels(x, ratio),
                             DevicePixels(y, ratio)))
            return;
    }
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
