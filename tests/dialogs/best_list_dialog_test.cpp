// The real best-list dialog in both modes: layout, name entry, delete, and the save messages.
#include "best_list_dialog.h"

#include "test_files.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "asset_names.h"
#include "best_list_file.h"
#include "dib_image.h"
#include "save_came.h"
#include "string_table.h"

namespace tovi {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The expected text stays German whatever languageOffset says.
QString German(int id) {
    const std::string_view t = LoadText(id, GermanOffset);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// Typing as a keyboard layout would, also for letters QTest has no key for.
void Type(QWidget* w, const QString& text) {
    // One event goes out per UTF-16 unit, so an emoji would arrive as two halves; the tests put
    // those in with insert() instead.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), {});
}

// One call of the dialog's message service, kept so that a test can check the wording, the kind
// and the screen position without a real message box.
struct Message {
    QString text;
    MessageKind kind;
    QPoint at;
};

// Board 2 with four results; places are (name bytes, moves, seconds).
BestList FourResults() {
    // Names are Windows-1252 bytes, so \xf6 is the o with two dots. Place 5 stays as Fresh()
    // leaves it, which gives the tests an empty place, and the entry on board 3 shows whether work
    // on board 2 spills over to its neighbour.
    BestList list = BestList::Fresh();
    const struct {
        const char* name;
        std::uint16_t moves, seconds;
    } places[] = {{"J\xf6rg", 30, 40}, {"Anne", 45, 61}, {"Carl", 58, 102}, {"Dora", 201, 999}};
    for (int p = 1; p <= 4; ++p) {
        list.SetName(2, p, places[p - 1].name);
        list.SetMoves(2, p, places[p - 1].moves);
        list.SetSeconds(2, p, places[p - 1].seconds);
    }
    list.SetName(3, 1, "Nachbar");
    list.SetMoves(3, 1, 7);
    return list;
}

// Each test starts with a dialog over a saved file with four results for board 2. A test that
// needs another list, mode or path calls Create again, which replaces the dialog; Pending must
// come after that, since it writes into the current dialog's list, and before Open.
class BestListDialogTest : public testing::Test {
protected:
    void SetUp() override { Create(FourResults()); }

    // A dialog over a file that holds list (or a file path of our choosing).
    void Create(const BestList& list, bool startedFromCd = false,
                const fs::path& file = fs::path()) {
        // With a path of the test's own nothing is saved beforehand, as such a path may not be
        // writable. The list is then put straight into the dialog further down.
        path = file.empty() ? dir / BestListFileName : file;
        if (file.empty()) {
            ASSERT_EQ(Came(SaveBestList(list, path, false)), SaveCame::Written);
        }
        // The bytes as they were before the dialog did anything; tests compare against them to
        // prove that nothing was written.
        stored = files::ReadBytes(path);
        BestListServices s;
        // The offset is read at each call, so a test can change languageOffset and have
        // Retranslate fetch the other language.
        s.text = [this](int id) {
            const std::string_view t = LoadText(id, languageOffset);
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        };
        // Recording the message and returning at once keeps a save from waiting for someone to
        // press a button.
        s.message = [this](const QString& text, MessageKind kind, int x, int y) {
            messages.push_back({text, kind, {x, y}});
        };
        dialog = std::make_unique<TfrmBestenListe>(
            s,
            BestListPictures{*LoadResourcePicture(assets::Heading),
                             *LoadResourcePicture(assets::DeleteGlyph)},
            path, startedFromCd);
        if (!file.empty()) dialog->List() = list;
        dialog->SetCurrentBoard(2, icon);
        // Away from the screen's corner, a message placed without regard to the dialog's position
        // would show up as wrong.
        dialog->move(120, 90);
    }

    // Opens the dialog modally and runs act once it is on screen; act must close it.
    void Open(bool entry, std::function<void()> act) {
        // The mode has to be set before exec, because the dialog opens either for viewing or with
        // the name box. It is set back at the end so that it does not carry over.
        dialog->SetNewEntryPending(entry);
        bool acted = false;
        // exec blocks until the dialog closes, so act runs from a timer inside its event loop. The
        // timer waits until the dialog is the active modal window.
        auto* poll = new QTimer(dialog.get());
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            if (QApplication::activeModalWidget() != dialog.get()) return;
            // Stopped before anything else, because waiting for the window handles events, and
            // another tick would run act a second time.
            poll->stop();
            acted = true;
            // Focus shows only once the window is active, which may come a moment later.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
            act();
            // If act fails to close the dialog, it is closed here, so that the test fails instead
            // of hanging in exec.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->done(QDialog::Rejected);
            }
        });
        poll->start(5);
        dialog->exec();
        delete poll;
        EXPECT_TRUE(acted);
        dialog->SetNewEntryPending(false);
    }

    // A result for board 2 as the game hands it over.
    void Pending(unsigned moves, unsigned seconds) {
        dialog->List().SetPendingResult(moves, seconds);
    }

    int languageOffset = GermanOffset;
    // Must stand before dir, which takes its path from it; members are initialised in the order of
    // their declaration. The folder goes away with the fixture.
    QTemporaryDir scratch;
    fs::path dir{scratch.path().toStdString()};
    fs::path path;
    Bytes stored;
    // As large as the dialog's icon field and in a colour of its own, so the layout test can find
    // its first and last pixel.
    QImage icon = [] {
        QImage i(43, 43, QImage::Format_RGB32);
        i.fill(QColor(10, 200, 30));
        return i;
    }();
    std::unique_ptr<TfrmBestenListe> dialog;
    std::vector<Message> messages;
};

TEST_F(BestListDialogTest, TheLayoutOfTheDesign) {
    Open(false, [&] {
        EXPECT_EQ(dialog->size(), QSize(337, 307));
        EXPECT_EQ(dialog->windowTitle(), "Hier sind die Besten");
        const Qt::WindowFlags f = dialog->windowFlags();
        EXPECT_FALSE(f & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(f & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(f & Qt::WindowTitleHint);
        EXPECT_EQ(dialog->pnlHintergrund->geometry(), QRect(9, 8, 320, 241));
        EXPECT_EQ(dialog->imgForm->geometry(), QRect(8, 10, 43, 43));
        EXPECT_EQ(dialog->imgUeberschrift->geometry(), QRect(62, 30, 250, 25));
        EXPECT_EQ(dialog->lblUeberschrift->geometry(), QRect(70, 34, 231, 16));
        EXPECT_EQ(dialog->lblUeberschrift->text(), German(201));
        EXPECT_EQ(dialog->Label1->geometry(), QRect(25, 69, 19, 154));
        for (int n = 1; n <= 5; ++n) {
            // Rows are 34 pixels apart: 70, 104, 138, 172 and 206, measured inside the panel.
            // Places count from 1, while the label arrays start at 0.
            const int top = 70 + 34 * (n - 1);
            EXPECT_EQ(dialog->Name[n - 1]->pos(), QPoint(70, top));
            EXPECT_EQ(dialog->S[n - 1]->geometry(), QRect(225, top, 30, 13));
            EXPECT_EQ(dialog->Z[n - 1]->geometry(), QRect(275, top, 30, 13));
            EXPECT_TRUE(dialog->S[n - 1]->alignment() & Qt::AlignRight);
            EXPECT_EQ(dialog->Name[n - 1]->palette().color(QPalette::WindowText),
                      QColor(255, 255, 0));
        }
        EXPECT_FALSE(dialog->Eintrag->isVisible());
        EXPECT_EQ(dialog->btnOK->geometry(), QRect(58, 265, 100, 28));
        EXPECT_EQ(dialog->btnLoeschen->geometry(), QRect(178, 265, 100, 28));
        EXPECT_EQ(dialog->btnOK->text(), "&OK");
        EXPECT_EQ(dialog->btnLoeschen->text(), "&L\u00f6schen");
        EXPECT_TRUE(dialog->btnOK->isDefault());
        EXPECT_TRUE(dialog->btnOK->hasFocus()) << "viewing puts the focus on OK";
        EXPECT_EQ(dialog->Eintrag->nextInFocusChain(), dialog->btnOK);
        EXPECT_EQ(dialog->btnOK->nextInFocusChain(), dialog->btnLoeschen);

        // Pixels: silver window, the panel's two bevels, the heading bar, icon and glyphs.
        const QImage shot = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
        struct Pixel {
            int x, y;
            QColor colour;
        };
        // Positions are in the window. The panel starts at (9, 8) and ends at (328, 248), with a
        // white and grey bevel outside and the reverse one pixel further in. The icon lies at 9 +
        // 8 = 17 to 17 + 42 = 59 across. The heading bar starts at 9 + 62 = 71 and ends at 71 +
        // 249 = 320, so columns 70 and 321 must already be black.
        const Pixel pixels[] = {
            {0, 0, {192, 192, 192}},   {8, 7, {192, 192, 192}},     {9, 8, {255, 255, 255}},
            {327, 8, {255, 255, 255}}, {328, 8, {128, 128, 128}},   {9, 248, {128, 128, 128}},
            {10, 9, {128, 128, 128}},  {327, 247, {255, 255, 255}}, {11, 10, {0, 0, 0}},
            {17, 18, {10, 200, 30}},   {59, 60, {10, 200, 30}},     {60, 61, {0, 0, 0}},
            {70, 38, {0, 0, 0}},       {71, 38, {216, 216, 216}},   {320, 38, {195, 195, 195}},
            {321, 38, {0, 0, 0}},      {300, 62, {45, 45, 45}},     {321, 62, {0, 0, 0}},
        };
        for (const Pixel& p : pixels)
            EXPECT_EQ(shot.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
        // Counts clearly green pixels rather than comparing pictures; more than 20 on a button
        // mean that its glyph was drawn.
        auto greens = [&](QRect r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    n += c.green() > 100 && c.red() < 60 && c.blue() < 60;
                }
            return n;
        };
        EXPECT_GT(greens(dialog->btnOK->geometry()), 20) << "the check mark";
        EXPECT_GT(greens(dialog->btnLoeschen->geometry()), 20) << "the two arrows";

        // The heading's blanks are 4 pixels wide, so "Züge" starts 108 pixels after "Name".
        const QRect heading = dialog->lblUeberschrift->geometry().translated(9, 8);
        // Goes column by column from the left, so the first hit is the left edge of a letter.
        // Without a hit it returns -1, which fails the comparison below.
        auto firstMaroonColumn = [&](int from) {
            for (int x = from; x <= heading.right(); ++x)
                for (int y = heading.top(); y <= heading.bottom(); ++y) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.red() > 90 && c.green() < 40 && c.blue() < 40) return x;
                }
            return -1;
        };
        const QFontMetricsF metrics(dialog->lblUeberschrift->font());
        // 27 blanks of 4 pixels make the 108. The search starts 60 pixels in, to pass over the
        // letters of "Name", and one pixel of tolerance covers the rounding of the text width.
        const int movesColumn = heading.left() + int(metrics.horizontalAdvance("Name")) + 27 * 4;
        EXPECT_NEAR(firstMaroonColumn(heading.left() + 60), movesColumn, 1);
        dialog->btnOK->click();
    });
}

// A screen reader reads each row as one line, in the language in force, the empty place too.
TEST_F(BestListDialogTest, RowsReadAsOneLineInEitherLanguage) {
    const struct {
        int offset;
        const char* rows[5];
        const char* nameBox;
    } languages[] = {
        {GermanOffset,
         {"1. Jörg, 30 Züge, 40 Sekunden", "2. Anne, 45 Züge, 61 Sekunden",
          "3. Carl, 58 Züge, 102 Sekunden", "4. Dora, 201 Züge, 999 Sekunden", "5. frei"},
         "Name für Platz 1"},
        {EnglishOffset,
         {"1. Jörg, 30 moves, 40 seconds", "2. Anne, 45 moves, 61 seconds",
          "3. Carl, 58 moves, 102 seconds", "4. Dora, 201 moves, 999 seconds", "5. empty"},
         "name for place 1"},
    };
    // The labels are filled without opening the dialog, and Retranslate alone must then renew the
    // spoken rows.
    dialog->ShowListe();
    for (const auto& language : languages) {
        languageOffset = language.offset;
        dialog->Retranslate();
        for (int n = 1; n <= BestListPlaces; ++n)
            EXPECT_EQ(dialog->Name[n - 1]->accessibleName(), QString(language.rows[n - 1]));
        EXPECT_EQ(dialog->Eintrag->accessibleName(), QString(language.nameBox));
    }
    // One of each count reads in the singular.
    dialog->List().SetMoves(2, 5, 1);
    dialog->List().SetSeconds(2, 5, 1);
    // The name looks like a placeholder on purpose: it must be read out as it stands and not be
    // replaced by one of the numbers. The language is still English from the last round of the
    // loop.
    dialog->List().SetName(2, 5, "%2");
    dialog->ShowListe();
    EXPECT_EQ(dialog->Name[4]->accessibleName(), "5. %2, 1 move, 1 second");
}

TEST_F(BestListDialogTest, ViewingShowsTheBoardAndWritesNothing) {
    // The same dialog is opened three times, so each way of closing must also leave it fit to open
    // again.
    for (const char* close : {"ok", "enter", "escape"}) {
        SCOPED_TRACE(close);
        Open(false, [&] {
            const QString names[] = {"J\u00f6rg", "Anne", "Carl", "Dora", ""};
            const char* moves[] = {"30", "45", "58", "201", "0"};
            const char* seconds[] = {"40", "61", "102", "999", "0"};
            for (int n = 0; n < 5; ++n) {
                EXPECT_EQ(dialog->Name[n]->text(), names[n]);
                EXPECT_EQ(dialog->S[n]->text(), moves[n]);
                EXPECT_EQ(dialog->Z[n]->text(), seconds[n]);
            }
            // Compared as std::string, since two char pointers would be compared by address.
            if (close == std::string("ok")) dialog->btnOK->click();
            if (close == std::string("enter")) QTest::keyClick(dialog->btnOK, Qt::Key_Return);
            if (close == std::string("escape")) QTest::keyClick(dialog->btnOK, Qt::Key_Escape);
        });
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(files::ReadBytes(path), stored);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(BestListDialogTest, EntryModeTakesTheNameAtItsPlace) {
    struct Case {
        const char* what;
        unsigned moves, seconds;
        int place;
        std::function<void(QLineEdit*)> type;
        const char* stored;  // the name's bytes in the file
    };
    // Fewer moves rank first, and seconds settle a tie: 45 moves in 60 seconds beats Anne's 45 in
    // 61 and takes place 2. 50 falls between 45 and 58, 200 just before 201, and 300 after all
    // four. Each function also has to close the dialog with its last key.
    const std::vector<Case> cases = {
        {"best result, Enter presses OK", 10, 5, 1,
         [](QLineEdit* e) {
             Type(e, QStringLiteral("Zo\u00eb"));
             QTest::keyClick(e, Qt::Key_Return);
         },
         "Zo\xeb"},
        {"place 2, at most 12 characters", 45, 60, 2,
         [](QLineEdit* e) {
             // The name has 16 characters; the first twelve, up to the H, are kept and the rest
             // refused.
             QTest::keyClicks(e, QStringLiteral("Maximilian Huber"));
             QTest::keyClick(e, Qt::Key_Enter);
         },
         "Maximilian H"},
        {"place 3, an empty name stays empty", 50, 1, 3,
         [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }, ""},
        {"place 4, Escape stores the name like OK", 200, 1, 4,
         [](QLineEdit* e) {
             QTest::keyClicks(e, QStringLiteral("Esc"));
             QTest::keyClick(e, Qt::Key_Escape);
         },
         "Esc"},
        {"place 5, letters without a Windows-1252 byte become ?", 300, 1, 5,
         [](QLineEdit* e) {
             // The Cyrillic letter has no byte and becomes a question mark, the euro sign is byte
             // 80 hex, and the e with its separate accent is joined into the single byte E9 hex.
             e->insert(QStringLiteral("\u0416\u20ac\u0065\u0301"));
             QTest::keyClick(e, Qt::Key_Return);
         },
         "?\x80\xe9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh file and dialog for each case, or the result saved by the case before would
        // shift the places.
        Create(FourResults());
        Pending(c.moves, c.seconds);
        Open(true, [&] {
            EXPECT_EQ(dialog->EntryPlace(), c.place);
            QLineEdit* e = dialog->Eintrag;
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(e->geometry(), QRect(70, 70 + 34 * (c.place - 1), 137, 13));
            EXPECT_TRUE(e->text().isEmpty());
            EXPECT_TRUE(e->hasFocus());
            EXPECT_EQ(dialog->S[c.place - 1]->text(), QString::number(c.moves));
            EXPECT_EQ(files::ReadBytes(path), stored) << "nothing is saved before OK";
            c.type(e);
        });
        const Bytes saved = files::ReadBytes(path);
        // Read back from the file, so the checks cover what was really stored. Comparing it with
        // the dialog's list as a whole also covers the other places and boards.
        const BestList list = LoadBestList(path);
        EXPECT_EQ(list.Name(2, c.place), std::string(c.stored));
        EXPECT_EQ(list.Moves(2, c.place), c.moves);
        EXPECT_EQ(list.Seconds(2, c.place), c.seconds);
        EXPECT_EQ(list.PendingMoves(), c.moves);
        EXPECT_EQ(list.Name(3, 1), "Nachbar");
        EXPECT_EQ(list, dialog->List());
        EXPECT_TRUE(messages.empty());
    }
}

// While typed, the box shows what OK will store: no control characters, "?" for a character
// without a Windows-1252 byte, at most 12 characters as the player sees them.
TEST_F(BestListDialogTest, TheNameBoxShowsWhatWillBeStored) {
    // 24 UTF-16 units but twelve characters to the player; a limit that counts units would cut it
    // in half.
    const QString twelveDecomposed = QString(QStringLiteral("e\u0301")).repeated(12);
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> type;
        QString shown;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"pasted TAB and line breaks are dropped",
         [](QLineEdit* e) { e->insert(QStringLiteral("An\tna\r\nB\u2028e")); }, "AnnaBe", "AnnaBe"},
        {"a letter without a byte shows as ? at once",
         [](QLineEdit* e) { Type(e, QStringLiteral("\u0416a")); }, "?a", "?a"},
        {"an emoji is one character, shown as ?",
         [](QLineEdit* e) { e->insert(QStringLiteral("Zw\U0001F600lf")); }, "Zw?lf", "Zw?lf"},
        {"an emoji of several code points is one ?",
         [](QLineEdit* e) {
             // Three emoji between a and b: a heart with its variation mark, a flag made of two
             // letters, and a family of three joined people. Each must give one question mark, not
             // one for each code point.
             e->insert(
                 QStringLiteral("a\u2764\uFE0F\U0001F1E9\U0001F1EA"
                                "\U0001F468\u200D\U0001F469\u200D\U0001F467b"));
         },
         "a???b", "a???b"},
        {"an invisible mark alone is dropped",
         [](QLineEdit* e) { e->insert(QStringLiteral("x\u200By\u00ADz")); }, "xyz", "xyz"},
        {"the twelfth character may be an emoji",
         [](QLineEdit* e) {
             // Eleven letters leave room for one character, and the emoji must fit although it
             // takes two UTF-16 units.
             QTest::keyClicks(e, QStringLiteral("abcdefghijk"));
             e->insert(QStringLiteral("\U0001F600"));
         },
         "abcdefghijk?", "abcdefghijk?"},
        {"twelve letters with combining accents are twelve",
         [&](QLineEdit* e) { e->insert(twelveDecomposed); }, QString(QChar(0xE9)).repeated(12),
         std::string(12, '\xe9')},
        {"a thirteenth character is refused",
         [](QLineEdit* e) {
             // Eleven letters and the accented one make twelve, so x and y no longer get in.
             QTest::keyClicks(e, QStringLiteral("Maximiliane"));
             Type(e, QStringLiteral("\u00e9"));
             QTest::keyClicks(e, QStringLiteral("xy"));
         },
         "Maximiliane\u00e9", "Maximiliane\xe9"},
        {"the cursor stays where the player types",
         [](QLineEdit* e) {
             // The cursor stands between A and a. The pasted text loses its TAB and leaves the
             // cursor after the second n, where the exclamation mark goes. A cursor thrown to the
             // end would give "Anna!".
             QTest::keyClicks(e, QStringLiteral("Aa"));
             QTest::keyClick(e, Qt::Key_Left);
             e->insert(QStringLiteral("n\tn"));
             Type(e, QStringLiteral("!"));
         },
         "Ann!a", "Ann!a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Create(FourResults());
        Pending(10, 5);
        Open(true, [&] {
            QLineEdit* e = dialog->Eintrag;
            c.type(e);
            // Checked before Enter, so the box itself must already show the cleaned name; the file
            // is compared after the dialog has closed.
            EXPECT_EQ(e->text(), c.shown);
            QTest::keyClick(e, Qt::Key_Return);
        });
        EXPECT_EQ(LoadBestList(path).Name(2, 1), c.stored);
    }
}

// Whatever an empty place's slot still holds in the file, it shows no name and zeros.
TEST_F(BestListDialogTest, AnEmptyPlaceShowsNoNameAndZeros) {
    // Place 5 gets a name and seconds but no moves, and so still counts as empty.
    BestList list = FourResults();
    list.SetName(2, 5, "Geist");
    list.SetSeconds(2, 5, 77);
    Create(list);
    Open(false, [&] {
        EXPECT_EQ(dialog->Name[4]->text(), "");
        EXPECT_EQ(dialog->S[4]->text(), "0");
        EXPECT_EQ(dialog->Z[4]->text(), "0");
        EXPECT_EQ(dialog->Name[3]->text(), "Dora");
        dialog->btnOK->click();
    });
}

TEST_F(BestListDialogTest, TheTypedNameStandsWhereItsLabelWillShowIt) {
    BestList list = FourResults();
    // Places 1 and 2 must show the same name, so that their pixels can be compared.
    list.SetName(2, 1, "Anna");
    Create(list);
    Pending(40, 1);  // place 2, right under place 1's "Anna"
    Open(true, [&] {
        ASSERT_EQ(dialog->EntryPlace(), 2);
        Type(dialog->Eintrag, QStringLiteral("Anna"));
        // Taken from the panel, so the rows lie at 70, 104 and 138. The first two must match pixel
        // for pixel. The third holds a different name and must differ, which proves that the
        // strips show letters at all.
        const QImage shot = dialog->pnlHintergrund->grab().toImage();
        // Up to just before the cursor, after the last letter.
        const int width = dialog->Name[0]->fontMetrics().horizontalAdvance("Anna") - 1;
        EXPECT_EQ(shot.copy(70, 70, width, 13), shot.copy(70, 104, width, 13));
        EXPECT_NE(shot.copy(70, 70, width, 13), shot.copy(70, 138, width, 13)) << "not blank";
        dialog->btnOK->click();
    });
}

TEST_F(BestListDialogTest, DeleteClearsTheBoardSavesAndStaysOpen) {
    Open(false, [&] {
        dialog->btnLoeschen->click();
        EXPECT_TRUE(dialog->isVisible());
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(dialog->Name[n]->text(), "");
            EXPECT_EQ(dialog->S[n]->text(), "0");
            EXPECT_EQ(dialog->Z[n]->text(), "0");
        }
        // Read while the dialog is still open, which shows that the click itself saved and not the
        // closing. The neighbouring board and the text kept under board 0 must survive.
        const BestList saved = LoadBestList(path);
        for (int p = 1; p <= 5; ++p) EXPECT_TRUE(saved.IsEmpty(2, p));
        EXPECT_EQ(saved.Name(3, 1), "Nachbar");
        EXPECT_EQ(saved.Name(0, 1), "Tovi 2.0");
        dialog->btnOK->click();
    });

    // In entry mode the deletion takes the new result too; OK then stores an empty name there.
    Create(FourResults());
    // 20 moves beat Jörg's 30, so the new result stands at place 1 when the deletion clears it.
    // The typed name has to go as well, or OK would store it in an empty place.
    Pending(20, 20);
    Open(true, [&] {
        QTest::keyClicks(dialog->Eintrag, QStringLiteral("Weg"));
        dialog->btnLoeschen->click();
        EXPECT_FALSE(dialog->Eintrag->isVisible());
        EXPECT_TRUE(dialog->Eintrag->text().isEmpty());
        dialog->btnOK->click();
    });
    const BestList list = LoadBestList(path);
    for (int p = 1; p <= 5; ++p) EXPECT_TRUE(list.IsEmpty(2, p));
    EXPECT_EQ(list.Name(2, 1), "");
}

TEST_F(BestListDialogTest, StartedFromCdEverySaveSaysSoAndTheListChangesInMemory) {
    // Create itself writes the file in the normal way; only the dialog is told that it was started
    // from a CD.
    Create(FourResults(), true);
    Pending(1, 1);
    Open(true, [&] {
        QTest::keyClicks(dialog->Eintrag, QStringLiteral("Rom"));
        QTest::keyClick(dialog->Eintrag, Qt::Key_Return);
    });
    Open(false, [&] {
        EXPECT_EQ(dialog->Name[0]->text(), "Rom") << "the change stays in memory";
        dialog->btnLoeschen->click();
        EXPECT_EQ(dialog->S[0]->text(), "0");
        dialog->btnOK->click();
    });
    // One message comes from storing the name and one from the deletion. Closing the second,
    // viewing dialog with OK saves nothing and adds none.
    ASSERT_EQ(messages.size(), 2u);
    const QPoint corner = dialog->frameGeometry().topLeft();
    for (const Message& m : messages) {
        EXPECT_EQ(m.text, German(802));
        EXPECT_EQ(m.kind, MessageKind::Information);
        EXPECT_EQ(m.at, corner + QPoint(15, 100));
    }
    EXPECT_EQ(files::ReadBytes(path), stored);
}

// A folder where not even root can create a file, and a link to nothing, which a save does not
// follow into making its target.
TEST_F(BestListDialogTest, AFailedSaveSaysSoBeforeTheDialogGoesOn) {
    // The link's target is never created, so any file of that name at the end would be the work of
    // a save.
    fs::create_symlink("absent.dat", dir / "linked.dat");
    for (const fs::path& file : {fs::path("/proc/self") / BestListFileName, dir / "linked.dat"}) {
        SCOPED_TRACE(file);
        messages.clear();
        // The list goes straight into the dialog, since neither path can be filled beforehand.
        Create(FourResults(), false, file);
        Pending(1, 1);
        Open(true, [&] {
            QTest::keyClicks(dialog->Eintrag, QStringLiteral("Pech"));
            dialog->btnLoeschen->click();
            EXPECT_TRUE(dialog->isVisible()) << "Delete leaves it open";
            QTest::keyClick(dialog->Eintrag, Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible()) << "OK closes it";
        });
        // Deleting and confirming each try to save, so each must report its own failure, and
        // neither failure may keep the dialog from going on.
        ASSERT_EQ(messages.size(), 2u);
        const QPoint corner = dialog->frameGeometry().topLeft();
        for (const Message& m : messages) {
            EXPECT_EQ(m.text, German(801));
            EXPECT_EQ(m.kind, MessageKind::Error);
            EXPECT_EQ(m.at, corner + QPoint(20, 60));
        }
    }
    EXPECT_FALSE(fs::exists(dir / "absent.dat"));
}

TEST_F(BestListDialogTest, RetranslateSetsEveryTextInTheLanguageInForce) {
    // The dialog is built in German and the offset changed afterwards, so an English text can only
    // come from Retranslate or from a later request.
    int offset = GermanOffset;
    BestListServices s;
    s.text = [&](int id) {
        const std::string_view t = LoadText(id, offset);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    };
    std::vector<Message> seen;
    s.message = [&](const QString& text, MessageKind kind, int x, int y) {
        seen.push_back({text, kind, {x, y}});
    };
    // Empty pictures will do, as only texts are checked. Started from a CD, SaveListe answers with
    // a message, which shows that message texts follow the language too.
    TfrmBestenListe other(s, {}, dir / BestListFileName, true);
    offset = EnglishOffset;
    other.Retranslate();
    EXPECT_EQ(other.windowTitle(), "Hall of fame");
    EXPECT_EQ(other.lblUeberschrift->text(), "Name                         Moves    Time");
    EXPECT_EQ(other.btnLoeschen->text(), "&Delete");
    EXPECT_EQ(other.btnOK->text(), "&OK");
    other.SaveListe();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].text.startsWith("The list with the best results cannot be stored"));
}

}  // namespace
}  // namespace tovi
