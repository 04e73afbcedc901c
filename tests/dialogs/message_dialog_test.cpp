// The positioned message: where it opens, its title and its single button.
#include "message_dialog.h"
#include "requirements.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace tovi {
namespace {

// Opens real message boxes and checks what was on screen. Answering queues a timer before it calls
// the blocking function; the timer fires inside the box's event loop, copies position, texts,
// buttons and size into Seen, then clicks the first button so the call can return.
struct Seen {
    QPoint pos;
    QString title;
    QString text;
    QStringList buttons;
    QSize size;
};

// Runs show, answering the message it opens from a timer and recording what was on screen.
template <class Show>
Seen Answering(Show show) {
    Seen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Seen then keeps its default values, and the position and title checks fail.
        if (!box) return;
        // Copied before the click, because the box may be gone once show returns.
        seen = {box->pos(), box->windowTitle(), box->text(), {}, box->size()};
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
        box->buttons().first()->click();
    });
    show();
    return seen;
}

Seen ShowAndAnswer(const QString& text, MessageKind kind, int x, int y) {
    return Answering([&] { ShowMessageAt(text, kind, x, y); });
}

TEST(MessageDialog, OpensWithItsCornerWhereAsked) {
    const Seen e = ShowAndAnswer(QStringLiteral("eins\n\nzwei"), MessageKind::Error, 400, 299);
    EXPECT_EQ(e.pos, QPoint(400, 299));
    EXPECT_EQ(e.title, "Fehler");
    EXPECT_EQ(e.text, "eins\n\nzwei");
    EXPECT_EQ(e.buttons, QStringList{"OK"});

    const Seen i = ShowAndAnswer(QStringLiteral("x"), MessageKind::Information, 100, 50);
    EXPECT_EQ(i.pos, QPoint(100, 50));
    EXPECT_EQ(i.title, "Information");
}

TEST(MessageDialog, BothCoordinatesNegativeCentresIt) {
    const Seen s = ShowAndAnswer(QStringLiteral("mitte"), MessageKind::Information, -1, -1);
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    // Corner plus half the size gives the box's middle; the 2 pixels absorb halves lost in integer
    // division.
    EXPECT_NEAR(s.pos.x() + s.size.width() / 2, centre.x(), 2);
    EXPECT_NEAR(s.pos.y() + s.size.height() / 2, centre.y(), 2);
}

TEST(Startup, ATooSmallScreenShowsTheGermanRequirementsAtTheCentre) {
    // The expected corner is half the size passed in: 800 / 2 = 400 and 599 / 2 = 299 in whole
    // numbers. A height of 599 fails while 600 passes below.
    const Seen s = Answering([] { EXPECT_FALSE(CheckRequirements(800, 599, 32)); });
    EXPECT_EQ(s.pos, QPoint(400, 299));
    EXPECT_EQ(s.title, "Fehler");
    EXPECT_TRUE(
        s.text.startsWith("Eine der folgenden Systemanforderungen ist nicht erf\u00fcllt.\n\n"));
    EXPECT_TRUE(CheckRequirements(640, 600, 32)) << "only the height is compared";
    EXPECT_TRUE(CheckRequirements(1024, 600, 16));
}

}  // namespace
}  // namespace tovi
