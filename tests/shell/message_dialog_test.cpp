// The positioned message: where it opens, its title and its single button.
#include "message_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace tovi {
namespace {

// Shows a message box through ShowMessageAt and checks what was on screen. The call does not
// return until the box is answered, so ShowAndAnswer queues a timer beforehand; it fires while the
// box is open, copies the box's state into a Seen and clicks its first button. The tests then
// compare that copy, since the box itself is no longer there to ask.
struct Seen {
    QPoint pos;
    QString title;
    QString text;
    QStringList buttons;
    QSize size;
};

// Shows the message and answers it from a timer, recording what was on screen.
Seen ShowAndAnswer(const QString& text, MessageType type, int x, int y) {
    Seen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without a message box the record stays empty, and the title checks in the tests fail.
        if (!box) return;
        seen = {box->pos(), box->windowTitle(), box->text(), {}, box->size()};
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
        box->buttons().first()->click();
    });
    ShowMessageAt(text, type, x, y);
    return seen;
}

TEST(MessageDialog, OpensWithItsCornerWhereAsked) {
    const Seen e = ShowAndAnswer(QStringLiteral("eins\n\nzwei"), MessageType::Error, 400, 299);
    EXPECT_EQ(e.pos, QPoint(400, 299));
    EXPECT_EQ(e.title, "Fehler");
    EXPECT_EQ(e.text, "eins\n\nzwei");
    EXPECT_EQ(e.buttons, QStringList{"OK"});

    const Seen i = ShowAndAnswer(QStringLiteral("x"), MessageType::Information, 100, 50);
    EXPECT_EQ(i.pos, QPoint(100, 50));
    EXPECT_EQ(i.title, "Information");
}

TEST(MessageDialog, BothCoordinatesNegativeCentresIt) {
    const Seen s = ShowAndAnswer(QStringLiteral("mitte"), MessageType::Information, -1, -1);
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    // Corner plus half the size is the middle of the box; 2 pixels allow for the rounding of
    // halves.
    EXPECT_NEAR(s.pos.x() + s.size.width() / 2, centre.x(), 2);
    EXPECT_NEAR(s.pos.y() + s.size.height() / 2, centre.y(), 2);
}

}  // namespace
}  // namespace tovi
