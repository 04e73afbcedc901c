// The about box: where it opens, what it shows and how it closes.
#include "about_box.h"

#include <QApplication>
#include <QLabel>
#include <QTextLayout>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <string>
#include <vector>

#include "button_glyphs.h"
#include "placement.h"
#include "string_table.h"

namespace tovi {
namespace {

// The two axes are judged apart. The box, 285 by 320 with its frame, is centred over the main
// window, and an axis on which it would start below zero or end past the screen is centred on the
// screen instead.
TEST(InfoBoxPlacement, OverTheMainWindowUnlessTheScreenSaysOtherwise) {
    struct Case {
        const char* what;
        QRect main;  // outer frame
        QSize screen;
        QPoint box;
    };
    // Design size: 100 + (448 - 285) / 2 = 181 and 50 + (572 - 320) / 2 = 176, halves cut off. At
    // 781 the box ends at 781 + 285 = 1066 and just fits; on a screen of 1065 it goes to (1065 -
    // 285) / 2 = 390. The last case shows that halves are cut towards zero: (200 - 285) / 2 gives
    // -42, not -43.
    const std::vector<Case> cases{
        {"design size", {100, 50, 448, 572}, {1024, 768}, {181, 176}},
        {"odd sizes truncate", {10, 20, 290, 331}, {1024, 768}, {12, 25}},
        {"just fits on the right", {700, 50, 448, 572}, {1066, 768}, {781, 176}},
        {"too far right: centred across", {700, 50, 448, 572}, {1065, 768}, {390, 176}},
        {"left edge negative: centred across", {-200, 50, 448, 572}, {1024, 768}, {369, 176}},
        {"just fits at the bottom", {100, 300, 448, 572}, {1024, 746}, {181, 426}},
        {"too low: centred down", {100, 300, 448, 572}, {1024, 745}, {181, 212}},
        {"top negative: centred down", {100, -200, 448, 572}, {1024, 768}, {181, 224}},
        {"both at once", {-300, -250, 448, 572}, {800, 600}, {257, 140}},
        {"a screen smaller than the box", {0, 0, 448, 572}, {200, 300}, {-42, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InfoBoxPlace(InfoBoxRequest(c.main), c.screen), c.box);
    }
}

// Runs check on the box once it is up, then closes it with a key or the title-bar button.
void WhileOpen(TInfoBoxDlg& dlg, const std::function<void(TfrmInfoBox&)>& check,
               Qt::Key close = Qt::Key_Return) {
    // Execute does not return before the box closes, so the check has to run from a timer started
    // ahead of it. The flag keeps a later tick from running the check twice, for instance when the
    // check itself handles events.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = dynamic_cast<TfrmInfoBox*>(QApplication::activeModalWidget());
        if (!box || seen) return;
        seen = true;
        EXPECT_EQ(box, dlg.Form());
        check(*box);
        // Key_unknown stands for closing the window without a key. A real key goes to the window
        // and not to a chosen widget, so the box's own focus and default button decide what it
        // does.
        if (close == Qt::Key_unknown)
            box->close();
        else
            QTest::keyClick(box->windowHandle(), close);
    });
    poll.start(10);
    dlg.Execute();
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg.Form(), nullptr) << "the window is gone after Execute";
}

TEST(InfoBox, LayoutAndTexts) {
    // The values checked first are those a caller gets without setting anything. The title,
    // description and hint must be set before Execute to be seen in the box.
    TInfoBoxDlg dlg;
    EXPECT_EQ(dlg.FensterTitel, "Info über");
    EXPECT_EQ(dlg.ProgrammName, "Tovi");
    EXPECT_EQ(dlg.Version, "Version :");
    EXPECT_EQ(dlg.VersionsNr, "2.0.0.1");
    EXPECT_EQ(dlg.iLeft, 100);
    EXPECT_EQ(dlg.iTop, 100);
    dlg.FensterTitel = QStringLiteral("Info about Tovi");
    dlg.Description = QStringLiteral("A sliding puzzle.");
    dlg.Hint = QStringLiteral("Press F1.");
    WhileOpen(dlg, [](TfrmInfoBox& box) {
        EXPECT_EQ(box.windowTitle(), "Info about Tovi");
        EXPECT_EQ(box.size(), QSize(277, 293));
        EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "not resizable";
        EXPECT_FALSE(box.windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_EQ(box.palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_EQ(box.panMain->geometry(), QRect(9, 7, 260, 250));
        EXPECT_EQ(box.imgProgrammIcon->geometry(), QRect(20, 11, 32, 32));
        EXPECT_FALSE(box.imgProgrammIcon->pixmap().isNull());
        EXPECT_TRUE(box.imgProgrammIcon->hasScaledContents());
        EXPECT_EQ(box.labProgrammName->geometry(), QRect(75, 9, 170, 16));
        EXPECT_EQ(box.labProgrammName->text(), "Tovi");
        EXPECT_TRUE(box.labProgrammName->font().bold());
        EXPECT_EQ(box.labProgrammName->font().pixelSize(), 13);
        EXPECT_EQ(box.labProgrammName->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        // Only the corner is fixed here, because the label is as wide as its text in the font in
        // use.
        EXPECT_EQ(box.labVersion->pos(), QPoint(75, 31));
        EXPECT_EQ(box.labVersion->text(), "Version :");
        EXPECT_EQ(box.labVersion->width(),
                  box.labVersion->fontMetrics().horizontalAdvance("Version :"));
        EXPECT_EQ(box.labVersion->font().pixelSize(), 11);
        EXPECT_EQ(box.labVersionsNr->geometry(), QRect(125, 31, 43, 13));
        EXPECT_EQ(box.labVersionsNr->text(), "2.0.0.1");
        EXPECT_EQ(box.bevOben->geometry(), QRect(13, 80, 234, 5));
        EXPECT_EQ(box.labDescription->text(), "A sliding puzzle.");
        EXPECT_EQ(box.labHint->text(), "Press F1.");
        for (QLabel* l : {box.labDescription, box.labHint}) {
            EXPECT_GE(l->y(), 95) << "below the bevel";
            EXPECT_LE(l->geometry().bottom(), 250) << "inside the panel";
        }
        EXPECT_EQ(box.btnOK->geometry(), QRect(98, 263, 80, 25));
        EXPECT_EQ(box.btnOK->text(), "OK");
        EXPECT_TRUE(box.btnOK->isDefault());
    });
}

// The OK button wears the check mark the best-list dialog's OK button wears, its strokes
// 15 pixels before the caption and the pair centred on the button.
TEST(InfoBox, OkButtonShowsTheSharedCheckMark) {
    // The bottom left pixel serves as the background colour, and each pixel that differs from it
    // counts as a stroke. The rectangle around the strokes proves the margin at the left and
    // right, on which the position worked out below rests.
    const QImage glyph = CheckGlyph(1);
    const QRgb face = glyph.pixel(0, glyph.height() - 1);
    QRect strokes;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixel(x, y) != face) strokes |= QRect(x, y, 1, 1);
    EXPECT_EQ(strokes.left(), CheckGlyphMargin);
    EXPECT_EQ(strokes.right(), CheckGlyphSize - 1 - CheckGlyphMargin);

    TInfoBoxDlg dlg;
    WhileOpen(dlg, [&](TfrmInfoBox& box) {
        const QImage shot = box.btnOK->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int textWidth = box.btnOK->fontMetrics().horizontalAdvance("OK");
        const int strokesWidth = CheckGlyphSize - 2 * CheckGlyphMargin;
        // Strokes, gap and caption are centred as one block. That gives the place of the strokes,
        // so the margin is taken off to reach the corner of the whole glyph picture.
        const QPoint at((shot.width() - strokesWidth - 15 - textWidth) / 2 - CheckGlyphMargin,
                        (shot.height() - strokesWidth) / 2 - CheckGlyphMargin);
        // Only stroke pixels are compared, as the button's own face may differ from the picture's
        // background.
        int differ = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (glyph.pixel(x, y) != face)
                    differ += shot.pixel(at.x() + x, at.y() + y) != glyph.pixel(x, y);
        EXPECT_EQ(differ, 0) << "the check mark at " << at.x() << "," << at.y();
    });
}

TEST(InfoBox, PlacedByItsOuterCorner) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    struct Case {
        QPoint request, box;
    };
    // The axis that leaves the screen is centred and the other keeps its requested value. The
    // frame makes the box 285 by 320 outside, 8 wider and 27 higher than its inner 277 by 293.
    const std::vector<Case> cases{
        {{181, 176}, {181, 176}},
        {{-1, 176}, {(screen.width() - 285) / 2, 176}},
        {{181, screen.height()}, {181, (screen.height() - 320) / 2}},
    };
    for (const Case& c : cases) {
        TInfoBoxDlg dlg;
        dlg.iLeft = c.request.x();
        dlg.iTop = c.request.y();
        WhileOpen(dlg, [&](TfrmInfoBox& box) { EXPECT_EQ(OuterGeometry(&box).topLeft(), c.box); });
    }
}

TEST(InfoBox, ClosesByEnterEscapeTheButtonOrTheTitleBar) {
    for (Qt::Key key :
         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space, Qt::Key_unknown}) {
        TInfoBoxDlg dlg;
        WhileOpen(
            dlg, [](TfrmInfoBox&) {}, key);
    }
    TInfoBoxDlg dlg;
    bool clicked = false;
    // The shot must be set before Execute, whose event loop is what lets it fire.
    QTimer::singleShot(50, [&] {
        if (auto* box = dynamic_cast<TfrmInfoBox*>(QApplication::activeModalWidget())) {
            clicked = true;
            QTest::mouseClick(box->btnOK, Qt::LeftButton);
        }
    });
    dlg.Execute();
    EXPECT_TRUE(clicked);
}

TEST(InfoBox, ModalOverItsOwner) {
    QWidget owner;
    owner.show();
    TInfoBoxDlg dlg(&owner);
    WhileOpen(dlg, [&](TfrmInfoBox& box) {
        EXPECT_EQ(box.parentWidget(), &owner);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal) << "the main window takes no input";
    });
}

// The length is passed along because a string_view need not end in a zero byte.
QString Text(int id, int offset) {
    const std::string_view t = LoadText(id, offset);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// The lines a word-wrapping label breaks its text into.
QStringList WrappedLines(const QLabel& label) {
    // QLabel does not tell where it breaks its text, so the same text is laid out again with the
    // label's font, wrap mode and width. A line's length is known only after its width is set, and
    // trimming drops the blank left at a break.
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

TEST(InfoBox, TheHintKeepsTheMenuNameWithItsMenu) {
    // Each language has its own wording and so its own breaks. The test needs at least two lines,
    // since a hint on one line could not tear anything apart.
    for (int offset : {0, 1000}) {
        TInfoBoxDlg dlg;
        dlg.Hint = Text(111, offset);
        WhileOpen(dlg, [&](TfrmInfoBox& box) {
            const QStringList lines = WrappedLines(*box.labHint);
            SCOPED_TRACE(lines.join(" | ").toStdString());
            EXPECT_GE(lines.size(), 2) << "the hint wraps";
            for (const QString& line : lines) {
                EXPECT_FALSE(line.startsWith('?')) << "a lone ? at a line's start";
                EXPECT_FALSE(line.startsWith("F1")) << "F1 torn from its key";
            }
        });
    }
}

// Bytes the allocator has handed out and not got back.
std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

TEST(InfoBox, OpeningItAgainAndAgainKeepsMemoryFlat) {
    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    TInfoBoxDlg dlg(&owner);
    dlg.Description = Text(110, 0);
    dlg.Hint = Text(111, 0);
    // Objects given to deleteLater are freed only when their event is handled, so those events are
    // sent at once; otherwise windows already closed would still count as memory in use.
    auto open = [&](int times) {
        for (int i = 0; i < times; ++i) WhileOpen(dlg, [](TfrmInfoBox&) {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    open(30);  // caches of fonts, styles and pictures fill here
    const std::size_t before = HeapInUse();
    constexpr int openings = 300;
    open(openings);
    // Both sizes are made signed first, since the heap may have shrunk and an unsigned difference
    // would wrap to a huge number. The limit of 1048576 bytes over 300 openings allows about 3495
    // bytes each.
    const std::ptrdiff_t grown = std::ptrdiff_t(HeapInUse()) - std::ptrdiff_t(before);
    RecordProperty("grown_bytes", int(grown));
    // A leak the size of the box's picture would be several megabytes by now.
    EXPECT_LT(grown, 1 << 20) << grown / openings << " bytes per opening";
}

}  // namespace
}  // namespace tovi
