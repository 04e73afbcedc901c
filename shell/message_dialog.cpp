// QMessageBox sizes itself when shown, so the corner is placed then, not before.
#include "message_dialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace tovi {
namespace {

// Shows a modal message whose place on the screen is settled only in the show event. ShowMessageAt
// builds the box on the stack and runs it. exec() leads to showEvent, where the base class goes
// first and the stored coordinates are then applied.
class PositionedBox : public QMessageBox {
public:
    PositionedBox(Icon icon, const QString& title, const QString& text, QWidget* parent, int x,
                  int y)
        : QMessageBox(icon, title, text, NoButton, parent), x_(x), y_(y) {}

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        QPoint pos = this->pos();
        if (x_ < 0 && y_ < 0) {
            // The centre of a 1920 by 1080 screen at the origin is (959, 539), so a 300 by 100 box
            // goes to (809, 489).
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                pos = screen->geometry().center() - QPoint(width() / 2, height() / 2);
        } else {
            // Reached when at least one coordinate is given; a negative one keeps the position Qt
            // chose on that axis.
            if (x_ >= 0) pos.setX(x_);
            if (y_ >= 0) pos.setY(y_);
        }
        move(pos);
    }

private:
    int x_, y_;
};

}  // namespace

void ShowMessageAt(const QString& text, MessageType type, int x, int y, QWidget* parent) {
    const bool error = type == MessageType::Error;
    PositionedBox box(error ? QMessageBox::Critical : QMessageBox::Information,
                      error ? QStringLiteral("Fehler") : QStringLiteral("Information"), text,
                      parent, x, y);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace tovi
