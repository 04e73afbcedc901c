// The positioned message on a screen of two device pixels a logical pixel: the offscreen screen
// of 800 x 600 at 200 % is 400 x 300 logical pixels, and the message keeps the lines it was given.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string_view>

#include "fonts.h"
#include "message_dialog.h"
#include "requirements.h"
#include "string_table.h"

namespace tovi {
namespace {

// Measures message boxes on an offscreen screen at scale 2 and compares their text, label and box
// widths in logical pixels. ShowAndMeasure queues a timer and then calls show, which blocks in the
// box's own event loop; the timer fires there, takes the widths and clicks a button so that show
// returns. main sets the platform and the scale before it creates the QApplication, because Qt
// reads both at that point.
struct Seen {
    int widestLine = 0;  // of the label's own lines, in its font
    int labelWidth = 0;
    int boxWidth = 0;
};

Seen ShowAndMeasure(const std::function<void()>& show) {
    Seen seen;
    // Must be queued before show(), which does not return until the box is answered. Capturing by
    // reference works because the timer fires while this function is still waiting.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without a box the widths stay 0, which the tests' ASSERT_GT on widestLine reports.
        if (!box) return;
        // Qt's own object name for the text label of a message box.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const QFontMetrics fm(label->font());
            // Splits at the written line breaks only, so wrapping by the label does not shorten
            // the measured width.
            for (const QString& line : label->text().split(u'\n'))
                seen.widestLine = std::max(seen.widestLine, fm.horizontalAdvance(line));
            seen.labelWidth = label->contentsRect().width();
        }
        seen.boxWidth = box->width();
        box->buttons().first()->click();
    });
    show();
    return seen;
}

QString Text(int id, int offset) {
    const std::string_view t = LoadText(id, offset);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

TEST(MessageAt200Percent, LinesStayAsWrittenWhileTheyFitOnTheScreen) {
    // The width checks mean little unless the scale set in main took effect.
    ASSERT_EQ(qApp->devicePixelRatio(), 2);
    // The program's own font, as its main sets it.
    QApplication::setFont(SansFont(11));
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"requirements at start-up", [] { CheckRequirements(400, 299, 8); }},
        {"English requirements",
         [] { ShowMessageAt(Text(800, EnglishOffset), MessageKind::Error, 10, 10); }},
        {"information from the best list",
         [] { ShowMessageAt(Text(802, GermanOffset), MessageKind::Information, 10, 10); }},
        {"English information",
         [] { ShowMessageAt(Text(503, EnglishOffset), MessageKind::Information, -1, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen s = ShowAndMeasure(c.show);
        ASSERT_GT(s.widestLine, 0) << "no message label seen";
        EXPECT_GE(s.labelWidth, s.widestLine) << "a line of the message was wrapped";
        EXPECT_LE(s.boxWidth, screenWidth);
    }
}

TEST(MessageAt200Percent, ALineWiderThanTheScreenIsWrappedWithinIt) {
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    const Seen s = ShowAndMeasure([] {
        ShowMessageAt(QStringLiteral("Der Ordner /home/spieler/.local/share/tovi geh\u00f6rt "
                                     "einem anderen Benutzer und kann nicht benutzt werden."),
                      MessageKind::Error, -1, -1);
    });
    // Makes sure the sentence really is too wide, otherwise the box would fit without any
    // wrapping.
    ASSERT_GT(s.widestLine, screenWidth);
    EXPECT_LE(s.boxWidth, screenWidth);
}

}  // namespace
}  // namespace tovi

int main(int argc, char** argv) {
    // The final 1 replaces a value already in the environment, so the test does not depend on the
    // caller's display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
