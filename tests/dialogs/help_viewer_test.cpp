// The help viewer: the file's page and title, working links, one window, and a missing file.
#include "help_viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tovi {
namespace {

// Drives a HelpViewer through real windows: tests write HTML pages into a temporary folder, or
// leave a path unreadable, pass it to ShowContents with owner as parent, and inspect the
// HelpWindow that Window() returns. The texts 112 and 113 handed to the viewer come back as body
// and title when a page is refused, so the expectations spell them out literally. A close is
// finished by the event loop, which is why tests spin it before asking for Window() again. The
// last test opens no window and puts the shipped pages straight to HelpPageLaysOut.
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
        // A fatal failure here keeps the test body from running, so no test writes into a folder
        // that does not exist.
        ASSERT_TRUE(dir.isValid());
        owner.show();
    }
    // A page with a contents list at the top and its sections far below.
    QString WritePage(const char* name, const char* title) {
        const QString path = dir.filePath(QLatin1String(name));
        // The stream closes when the function returns, so the page is complete on disk before the
        // viewer opens it.
        std::ofstream out(path.toStdString());
        out << "<html><head><title>" << title << "</title></head><body>"
            << "<h2><a name=\"inhalt\">Contents</a></h2><p><a href=\"#ende\">To the end</a></p>";
        // Two hundred paragraphs make the page far taller than the window, so a jump to "ende"
        // shows up as a large scroll value.
        for (int i = 0; i < 200; ++i) out << "<p>Filler line " << i << "</p>";
        out << "<h2><a name=\"ende\">The end</a></h2><p><a href=\"#inhalt\">Back</a></p>"
            << "</body></html>";
        return path;
    }
    // Clicks the link with this text as a player would.
    void ClickLink(HelpWindow* w, const QString& text) {
        const QTextCursor found = w->document()->find(text);
        // A fatal failure leaves only this helper; the calling test goes on to its next line.
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(w->document());
        // One character past the start puts the point inside the link instead of on its edge.
        inside.setPosition(found.selectionStart() + 1);
        // cursorRect gives viewport coordinates, hence the click on viewport(). The link has to be
        // scrolled into view beforehand.
        const QPoint at = w->cursorRect(inside).center();
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(0);
    }

    // Members go in reverse order: the viewer first, then owner, which as parent deletes a window
    // still open, and the folder last, once no window needs its files.
    QTemporaryDir dir;
    QWidget owner;
    HelpViewer viewer{Text};
};

TEST_F(HelpViewerTest, ShowsTheContentsPageWithItsTitleAndFollowsLinks) {
    // The entity in the title has to arrive in the window title as a real dash, not as its HTML
    // spelling.
    const QString file = WritePage("tovi_de.hlp", "Tovi &ndash; Hilfe");
    viewer.ShowContents(file, &owner);
    HelpWindow* w = viewer.Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->Readable());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Tovi – Hilfe"));
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), &owner) << "stays above the main window";
    EXPECT_TRUE(w->toPlainText().startsWith("Contents"));
    EXPECT_EQ(w->verticalScrollBar()->value(), 0) << "opens at the contents";
    EXPECT_LT(w->minimumWidth(), w->maximumWidth()) << "resizable";

    ClickLink(w, QStringLiteral("To the end"));
    EXPECT_GT(w->verticalScrollBar()->value(), 1000);
    ClickLink(w, QStringLiteral("Back"));
    EXPECT_LT(w->verticalScrollBar()->value(), 50) << "back at the contents heading";
}

TEST_F(HelpViewerTest, ASecondRequestRaisesTheOpenViewer) {
    const QString de = WritePage("tovi_de.hlp", "Hilfe");
    const QString en = WritePage("tovi_en.hlp", "Help page");
    // Counts visible help windows only; a second request that opened its own window would give 2.
    auto viewers = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (dynamic_cast<HelpWindow*>(t) && t->isVisible()) ++n;
        return n;
    };
    viewer.ShowContents(de, &owner);
    HelpWindow* first = viewer.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    // Scrolled away first, so that the 0 expected below can only come from the new request.
    first->verticalScrollBar()->setValue(500);
    // The main window takes the focus, otherwise the later check that the viewer is active would
    // pass without it being raised.
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

    viewer.ShowContents(de, &owner);
    EXPECT_EQ(viewer.Window(), first);
    EXPECT_EQ(viewers(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(first)) << "brought to the front";
    EXPECT_EQ(first->verticalScrollBar()->value(), 0) << "back at the contents page";
    EXPECT_TRUE(first->toPlainText().startsWith("Contents")) << "the same file shown again";
    EXPECT_EQ(first->windowTitle(), "Hilfe");
    first->verticalScrollBar()->setValue(500);
    QTest::keyClick(first, Qt::Key_F1);
    EXPECT_EQ(first->verticalScrollBar()->value(), 0) << "F1 in the viewer shows the contents";
    EXPECT_TRUE(first->toPlainText().startsWith("Contents"));

    viewer.ShowContents(en, &owner);  // the language changed meanwhile
    EXPECT_EQ(viewer.Window(), first);
    EXPECT_EQ(first->windowTitle(), "Help page");
    EXPECT_EQ(first->verticalScrollBar()->value(), 0);

    first->close();
    // Lets the event loop complete the close before Window() is expected to be null.
    QTest::qWait(0);
    EXPECT_EQ(viewer.Window(), nullptr) << "closed is gone";
    viewer.ShowContents(de, &owner);
    ASSERT_NE(viewer.Window(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.Window()));
    EXPECT_EQ(viewers(), 1);
}

TEST_F(HelpViewerTest, AFileThatCannotBeReadIsNamed) {
    // An absent file, a folder, an absent path under /proc, and an absent name whose <, > and &
    // must appear in the note as written instead of being taken for markup.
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
        // Closed each round, so the next path is tried in a newly opened window.
        w->close();
        QTest::qWait(0);
    }
}

TEST_F(HelpViewerTest, TheNoteGoesOnceTheFileIsThere) {
    const QString file = dir.filePath("tovi_en.hlp");
    viewer.ShowContents(file, &owner);
    HelpWindow* w = viewer.Window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Readable());
    // The file appears under the very path that has just failed; the window already open must swap
    // its note for the page.
    WritePage("tovi_en.hlp", "Help page");
    viewer.ShowContents(file, &owner);
    EXPECT_EQ(viewer.Window(), w);
    EXPECT_TRUE(w->Readable());
    EXPECT_TRUE(w->toPlainText().startsWith("Contents"));
    EXPECT_EQ(w->windowTitle(), "Help page");
}

// Pictures a page refers to, by where they are.
TEST_F(HelpViewerTest, APageGetsOnlyRegularFilesOfItsOwnFolder) {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("here.png")));
    QTemporaryDir outside;
    ASSERT_TRUE(picture.save(outside.filePath("there.png")));
    // The link lies in the page's folder but its target does not, which is enough for refusal.
    ASSERT_TRUE(QFile::link(outside.filePath("there.png"), dir.filePath("link.png")));
    // Opening a pipe that has no writer normally blocks the reader, so this picture also tests
    // that ShowContents returns.
    ASSERT_EQ(mkfifo(dir.filePath("fifo.png").toLocal8Bit().constData(), 0600), 0);
    struct Case {
        QString src;
        bool loads;
    };
    // The first two name the same file, once relative and once as a file URL. The "../" case works
    // because both temporary folders share a parent: it climbs out of one and into the other by
    // its last path component.
    const std::vector<Case> cases{
        {"here.png", true},
        {QUrl::fromLocalFile(dir.filePath("here.png")).toString(), true},
        {"/dev/zero", false},
        {"file:///dev/zero", false},
        {outside.filePath("there.png"), false},
        {"../" + QFileInfo(outside.path()).fileName() + "/there.png", false},
        {"link.png", false},
        {"fifo.png", false},
        {"http://example.invalid/x.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src.toStdString());
        const QString file = dir.filePath("tovi_de.hlp");
        // The unnamed stream is destroyed at the end of this statement, so the page is flushed
        // before ShowContents reads it. Each case overwrites the same file.
        std::ofstream(file.toStdString()) << "<html><body><p>Bild: <img src=\"" << c.src.toStdString()
                                          << "\"></p></body></html>";
        QElapsedTimer t;
        t.start();
        viewer.ShowContents(file, &owner);
        ASSERT_LT(t.elapsed(), 5000) << "waited on the picture";
        HelpWindow* w = viewer.Window();
        ASSERT_TRUE(w->Readable());
        // The name is resolved against the page's own address, so "here.png" becomes a path in the
        // page's folder.
        const QVariant image = w->document()->resource(
            QTextDocument::ImageResource, w->source().resolved(QUrl(c.src)));
        // A resource may be held as an image, a pixmap or raw file bytes. Each form is tried in
        // turn, and the picture counts as not loaded only when all three come out null.
        QImage shown = qvariant_cast<QImage>(image);
        if (shown.isNull()) shown = qvariant_cast<QPixmap>(image).toImage();
        if (shown.isNull()) shown.loadFromData(image.toByteArray());
        EXPECT_EQ(!shown.isNull(), c.loads);
    }
}

TEST_F(HelpViewerTest, APageTooDeepToLayOutIsRefusedAtOnce) {
    // Puts each table into the cell of the one before: depth 2 gives two opening runs of table,
    // row and cell, then "x", then two closing runs.
    auto nested = [](int depth) {
        std::string html = "<html><body>";
        for (int i = 0; i < depth; ++i) html += "<table><tr><td>";
        html += "x";
        for (int i = 0; i < depth; ++i) html += "</td></tr></table>";
        return html + "</body></html>";
    };
    std::string list = "<html><body>";
    // These lists are never closed, so the depth must be noticed from opening tags alone.
    for (int i = 0; i < 3000; ++i) list += "<ul><li>";
    struct Case {
        const char* what;
        std::string html;
        bool shown;
    };
    const std::vector<Case> cases{
        {"a table in a table", nested(2), true},
        {"tables 40 deep", nested(40), false},
        {"tables 3000 deep", nested(3000), false},
        {"lists 3000 deep", list, false},
        {"upper-case tags", "<HTML><BODY>" + nested(40).substr(12), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath("tovi_de.hlp");
        std::ofstream(file.toStdString()) << c.html;
        QElapsedTimer t;
        t.start();
        viewer.ShowContents(file, &owner);
        // The limit applies to refused pages too: 3000 levels must be turned down without a long
        // attempt at layout.
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(viewer.Window()->Readable(), c.shown);
        if (!c.shown) {
            // A page refused for its depth gives the same note as a file that cannot be opened.
            EXPECT_EQ(viewer.Window()->toPlainText(), "Cannot open\n" + file + "\n.");
        }
    }
}

TEST(HelpPage, ShippedPagesLayOut) {
    for (const char* page : {"tovi_de.html", "tovi_en.html"}) {
        // The folder macro must be a string literal, since the preprocessor joins it with the "/"
        // that follows.
        QFile f(QStringLiteral(TOVI_HELP_SOURCE_DIR "/") + page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page;
        // Ties the depth limit to the real pages: tightening it too far, or nesting a page deeper,
        // fails here.
        EXPECT_TRUE(HelpPageLaysOut(f.readAll())) << page;
    }
}

}  // namespace
}  // namespace tovi
