// The help viewer: the file's page and title, working links, one window, and a missing file.
#include "help_viewer.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tovi {
namespace {

// Opens pages from a temporary folder in a HelpViewer and checks the window a player would get.
// Text stands in for the language table and supplies the two captions these tests expect.
// WritePage makes a page long enough to scroll, and ClickLink follows its links with real mouse
// clicks. The tests call ShowContents first and then ask Window() for the result, which is null
// once the window has been closed and pending events have run.
QString Text(int id) {
    switch (id) {
        case 112:
            return QStringLiteral("Cannot open\n%1\n.");
        case 113:
            return QStringLiteral("Help");
        default:
            return QString();
    }
}

class HelpViewerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        owner.show();
    }
    // A page with a contents list at the top and its sections far below.
    QString WritePage(const char* name, const char* title) {
        const QString path = dir.filePath(QLatin1String(name));
        std::ofstream out(path.toStdString());
        out << "<html><head><title>" << title << "</title></head><body>"
            << "<h2><a name=\"inhalt\">Contents</a></h2><p><a href=\"#ende\">To the end</a></p>";
        // The filler pushes the last heading far down; the link test counts on a scroll value
        // above 1000 after the jump.
        for (int i = 0; i < 200; ++i) out << "<p>Filler line " << i << "</p>";
        out << "<h2><a name=\"ende\">The end</a></h2><p><a href=\"#inhalt\">Back</a></p>"
            << "</body></html>";
        // The stream closes as the function returns, so the page is completely on disk before a
        // viewer opens it.
        return path;
    }
    // Clicks the link with this text as a player would.
    void ClickLink(HelpWindow* w, const QString& text) {
        const QTextCursor found = w->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(w->document());
        // One character into the link, so the point clicked lies within its text and not on its
        // leading edge.
        inside.setPosition(found.selectionStart() + 1);
        const QPoint at = w->cursorRect(inside).center();
        // cursorRect is in viewport coordinates, so the click goes to the viewport. The link has
        // to be scrolled into view already: "Back" can be clicked only after the jump to the end.
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(0);
    }

    QTemporaryDir dir;
    QWidget owner;
    // Declared after owner and so destroyed before it, while the parent of its window still
    // exists.
    HelpViewer viewer{Text};
};

TEST_F(HelpViewerTest, ShowsTheContentsPageWithItsTitleAndFollowsLinks) {
    const QString file = WritePage("tovi_de.hlp", "Tovi &ndash; Hilfe");
    viewer.ShowContents(file, &owner);
    HelpWindow* w = viewer.Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->Readable());
    // The page writes the dash as an entity; the title must show the character itself.
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Tovi – Hilfe"));
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), &owner) << "stays above the main window";
    EXPECT_TRUE(w->toPlainText().startsWith("Contents"));
    EXPECT_EQ(w->verticalScrollBar()->value(), 0) << "opens at the contents";
    EXPECT_LT(w->minimumWidth(), w->maximumWidth()) << "resizable";

    ClickLink(w, QStringLiteral("To the end"));
    EXPECT_GT(w->verticalScrollBar()->value(), 1000);
    ClickLink(w, QStringLiteral("Back"));
    // Not exactly 0, because the jump goes to the heading's anchor, which may sit a little below
    // the top of the page.
    EXPECT_LT(w->verticalScrollBar()->value(), 50) << "back at the contents heading";
}

TEST_F(HelpViewerTest, ASecondRequestRaisesTheOpenViewer) {
    const QString de = WritePage("tovi_de.hlp", "Hilfe");
    const QString en = WritePage("tovi_en.hlp", "Help page");
    // Counts visible help windows among all top-level widgets, so a second window would be noticed
    // even if Window() still returned the first.
    auto viewers = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (dynamic_cast<HelpWindow*>(t) && t->isVisible()) ++n;
        return n;
    };
    viewer.ShowContents(de, &owner);
    HelpWindow* first = viewer.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    // Away from the top, so that reloading the page would show as a jump back to 0.
    first->verticalScrollBar()->setValue(500);
    // The owner takes the activation first; otherwise the later check that the viewer is active
    // would pass without it being raised.
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

    viewer.ShowContents(de, &owner);
    EXPECT_EQ(viewer.Window(), first);
    EXPECT_EQ(viewers(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(first)) << "brought to the front";
    EXPECT_EQ(first->verticalScrollBar()->value(), 500) << "the reader keeps the place";

    viewer.ShowContents(en, &owner);  // the language changed meanwhile
    EXPECT_EQ(viewer.Window(), first);
    EXPECT_EQ(first->windowTitle(), "Help page");
    EXPECT_EQ(first->verticalScrollBar()->value(), 0);

    first->close();
    // Lets pending events run, so that any clean-up put off by close() is done before Window() is
    // asked.
    QTest::qWait(0);
    EXPECT_EQ(viewer.Window(), nullptr) << "closed is gone";
    viewer.ShowContents(de, &owner);
    ASSERT_NE(viewer.Window(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.Window()));
    EXPECT_EQ(viewers(), 1);
}

TEST_F(HelpViewerTest, AFileThatCannotBeReadIsNamed) {
    // Four kinds of failure: a file that does not exist, a folder in place of a file, a path under
    // /proc, and a name with markup characters. The last must appear literally, which fails if the
    // message is parsed as HTML.
    const std::vector<QString> files{dir.filePath("missing.hlp"), dir.path(),
                                     QStringLiteral("/proc/self/no_such_help.hlp"),
                                     dir.filePath("<odd & name>.hlp")};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        viewer.ShowContents(file, &owner);
        HelpWindow* w = viewer.Window();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->Readable());
        EXPECT_EQ(w->toPlainText(), "Cannot open\n" + file + "\n.");
        EXPECT_EQ(w->windowTitle(), "Help");
        w->close();
        // Lets the closed window go, so the next file is not shown in this one.
        QTest::qWait(0);
    }
}

}  // namespace
}  // namespace tovi
