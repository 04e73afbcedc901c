// Whole games through the main window: a solved puzzle's result reaches "tovi.dat" with a name,
// or a short message at its place; the menu opens the list while the clock runs.
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_names.h"

#include "best_list_dialog.h"
#include "best_list_file.h"
#include "board_catalogue.h"
#include "dib_image.h"
#include "main_window.h"
#include "message_dialog.h"
#include "placement.h"
#include "save_came.h"
#include "string_table.h"
#include "test_files.h"

namespace tovi {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Plays whole games with mouse presses and checks the best list afterwards, both in the dialog and
// as raw bytes on disk, where numbers are read low byte first. Two generators with the same seed
// keep a mirror puzzle in step with the window's, and the mirror's scramble log gives Solve the
// presses that undo the deal. The last press opens a modal window and does not return until that
// closes, so a test hands its reaction to WhenModal before it calls Solve.
std::uint16_t At16(const Bytes& b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

QString German(int id) {
    const std::string_view t = LoadText(id, GermanOffset);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// Runs act on the first modal window to appear, once.
void WhenModal(std::function<void(QWidget*)> act) {
    // A modal window runs its own event loop inside the call that opened it, so the test can act
    // on it only from a timer in that loop. The poll goes on until a modal window appears.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped before act, which handles events itself while typing or waiting and would
        // otherwise be started again by the next timeout.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(5);
}

class WholeGameTest : public testing::Test {
protected:
    static constexpr std::uint32_t Seed = 4711;

    // The main window and the best-list dialog, wired as the program wires them.
    void Start(const BestList* stored = nullptr) {
        if (stored) {
            // Written before the dialog is built on this file, so the dialog finds the stored
            // list.
            ASSERT_EQ(Came(SaveBestList(*stored, file, false)), SaveCame::Written);
        }
        MainWindowServices s;
        s.text = German;
        s.playSound = [this](const char* f) { sounds.emplace_back(f); };
        // Reads w when called, not when the lambda is made, since the window does not exist yet at
        // this point.
        s.submitResult = [this](Result r) { w->SubmitResult(r); };
        s.informAt = [this](const QString& m, int x, int y) {
            ShowMessageAt(m, MessageKind::Information, x, y, w.get());
        };
        w = std::make_unique<TfrmMain>(s, random);
        w->FormCreate();
        // Repeats the window's first deal on board 1. From here on both generators must be drawn
        // from equally often, or Solve finds different balls.
        mirror.ShuffleBoard(1, same, &log);
        BestListServices b;
        b.text = German;
        dialog = std::make_unique<TfrmBestenListe>(
            b,
            BestListPictures{*LoadResourcePicture(assets::Heading),
                             *LoadResourcePicture(assets::DeleteGlyph)},
            file, false, w.get());
        w->SetBestListDialog(dialog.get());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        // The dialog was built with a pointer to the window, so it goes first.
        dialog.reset();
        w.reset();
    }

    void PressField(int field) {
        const Point o = BoardCatalogue::FieldOrigin(w->CurrentBoard(), field);
        // The event is sent to the window, so the point inside the field is translated from the
        // board widget's coordinates.
        const QPoint p = w->ptbSpielfeld->mapTo(w.get(), QPoint(o.x + 26, o.y + 26));
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, p);
    }
    // Plays the dealt scramble backwards, with ticks of the clock on the way: 201 moves.
    void Solve(int ticks) {
        // Checks that the mirror was dealt the same game; otherwise the logged presses would not
        // solve it.
        ASSERT_EQ(mirror.Balls, w->Game().CurrentPuzzle().Balls);
        const auto& rings = mirror.Rings;
        // The place of 0 in Rings is where the gap stands in the solved puzzle, and so where the
        // scramble began.
        const int white = int(std::find(rings.begin(), rings.end(), 0) - rings.begin());
        for (int m = ScrambleMoves - 1; m >= 0; --m) {
            // In the middle of the game, after 100 presses. Calling the handler directly counts
            // the seconds without waiting for them.
            if (m == 100)
                for (int t = 0; t < ticks; ++t) w->tmrUhrTimer();
            // Undoing step m sends the gap back to where step m - 1 had left it. With 201 steps
            // the presses are log[199] down to log[0], and then the starting place, which the log
            // does not hold.
            PressField(m > 0 ? log[m - 1] : white);
        }
    }
    void NewGame() {
        w->mnuNeuesSpielClick();
        // Deals the same board from the second generator, so that Solve also works for later
        // games.
        mirror.ShuffleBoard(w->CurrentBoard(), same, &log);
    }

    QTemporaryDir scratch;
    // Uses scratch, so it must be declared after it.
    fs::path file{fs::path(scratch.path().toStdString()) / BestListFileName};
    FieldRandom random{Seed};
    FieldRandom same{Seed};  // deals the same games, so they can be replayed backwards
    Puzzle mirror;
    ScrambleLog log{};
    std::unique_ptr<TfrmMain> w;
    std::unique_ptr<TfrmBestenListe> dialog;
    std::vector<std::string> sounds;
};

TEST_F(WholeGameTest, ASolvedGameEntersTheListWithItsName) {
    Start();
    QPoint dialogAt, entryAt;
    bool entryMode = false;
    // Runs while the last press of Solve is still waiting. The positions are copied out here, as
    // the dialog is closed by the time they are checked.
    WhenModal([&](QWidget* modal) {
        ASSERT_EQ(modal, dialog.get());
        entryMode = dialog->Eintrag->isVisible();
        dialogAt = OuterGeometry(dialog.get()).topLeft();
        entryAt = dialog->Eintrag->pos();
        EXPECT_FALSE(w->tmrUhr.isActive());
        QTest::keyClicks(dialog->Eintrag, QStringLiteral("Anna"));
        // Return confirms the name and closes the dialog, which lets Solve come back.
        QTest::keyClick(dialog->Eintrag, Qt::Key_Return);
    });
    Solve(7);
    EXPECT_TRUE(entryMode);
    EXPECT_EQ(dialogAt, OuterGeometry(w.get()).topLeft() + QPoint(53, 150));
    EXPECT_EQ(entryAt, QPoint(70, 70));
    EXPECT_EQ(sounds.back(), "ton4.wav");
    EXPECT_FALSE(dialog->NewEntryPending()) << "cleared once the dialog closed";

    const Bytes b = files::ReadBytes(file);
    ASSERT_EQ(b.size(), 1616u);
    // A length byte of 4 and then the name. The literal is split because \x would otherwise take
    // the A of "Anna" as another hex digit.
    EXPECT_EQ(std::string(b.begin() + 65, b.begin() + 70), std::string("\x04"
                                                                       "Anna"));
    // Moves are two bytes each: the pending result at 1244, place 1 at 1246, place 2 at 1248. The
    // matching seconds lie 190 bytes further on, so place 1 has its time at 1436.
    EXPECT_EQ(At16(b, 1246), 201);  // board 1, place 1
    EXPECT_EQ(At16(b, 1436), 7);
    EXPECT_EQ(At16(b, 1244), 201);  // the pending result
    EXPECT_EQ(At16(b, 1434), 7);
    EXPECT_EQ(At16(b, 1248), 0) << "place 2 still empty";

    // A second, slower game goes below it; the first name moves nowhere.
    NewGame();
    WhenModal([&](QWidget*) {
        entryAt = dialog->Eintrag->pos();
        QTest::keyClicks(dialog->Eintrag, QStringLiteral("Bert"));
        QTest::keyClick(dialog->Eintrag, Qt::Key_Return);
    });
    Solve(9);
    // One place further down is 34 pixels: 70 + 34 = 104.
    EXPECT_EQ(entryAt, QPoint(70, 104));
    const BestList list = LoadBestList(file);
    EXPECT_EQ(list.Name(1, 1), "Anna");
    EXPECT_EQ(list.Name(1, 2), "Bert");
    EXPECT_EQ(list.Seconds(1, 2), 9);

    // From the menu the dialog only shows the list, and the clock of a running game runs on.
    NewGame();
    PressField(0);  // any press starts the clock
    ASSERT_TRUE(w->tmrUhr.isActive());
    const Bytes before = files::ReadBytes(file);
    w->tmrUhr.setInterval(10);  // a quicker clock, to see it tick behind the dialog
    WhenModal([&](QWidget*) {
        EXPECT_FALSE(dialog->Eintrag->isVisible());
        EXPECT_EQ(dialog->Name[0]->text(), "Anna");
        // Waiting this way keeps handling events, which the clock's timer needs in order to fire.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->lblSekunden->text() == "2"; }, 5000))
            << "the clock ticks while the list is open";
        dialog->btnOK->click();
    });
    // Returns once the dialog has been closed, so the file can be compared right after it.
    w->Action(MenuItem::BestList)->trigger();
    EXPECT_EQ(files::ReadBytes(file), before);
}

TEST_F(WholeGameTest, AResultThatDoesNotQualifyShowsTheMessageAndChangesNothing) {
    BestList full = BestList::Fresh();
    // Fills all five places with 10 to 50 moves, each better than the 201 that Solve needs.
    for (int p = 1; p <= 5; ++p) {
        full.SetName(1, p, "Profi");
        full.SetMoves(1, p, std::uint16_t(10 * p));
        full.SetSeconds(1, p, 3);
    }
    Start(&full);
    const Bytes before = files::ReadBytes(file);
    QPoint at;
    QString text, title;
    WhenModal([&](QWidget* modal) {
        // The cast tells the message from the best-list dialog, which must not open here.
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        at = box->frameGeometry().topLeft();
        text = box->text();
        title = box->windowTitle();
        box->buttons().first()->click();
    });
    Solve(0);
    EXPECT_EQ(sounds.back(), "ton5.wav");
    EXPECT_EQ(text, German(503));
    EXPECT_EQ(title, "Information");
    EXPECT_EQ(at, OuterGeometry(w.get()).topLeft() + QPoint(95, 250));
    // Rebuilds a list from the bytes saved before, to show that the dialog's copy in memory has
    // not changed either.
    EXPECT_EQ(dialog->List(), BestList::FromBytes([&] {
                  BestList::Bytes b{};
                  std::copy(before.begin(), before.end(), b.begin());
                  return b;
              }()));
    EXPECT_EQ(files::ReadBytes(file), before);
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "ton4.wav") == sounds.end());
}

TEST_F(WholeGameTest, TheIconIsTheThumbnailOfTheStripPageShown) {
    Start();
    struct Case {
        int flipsThenX;  // a press on the strip at this x after flipping to page 2
        int board;
    };
    w->imgAuswahlMouseDown(400);  // page 2, board 10
    for (const Case c : {Case{0, 10}, Case{200, 14}, Case{391, 18}}) {
        // 0 means no further press, which keeps the board chosen by flipping the page.
        if (c.flipsThenX) w->imgAuswahlMouseDown(c.flipsThenX);
        ASSERT_EQ(w->CurrentBoard(), c.board);
        QImage shown;
        WhenModal([&](QWidget*) {
            shown = dialog->imgForm->Picture();
            dialog->btnOK->click();
        });
        w->mnuBestenlisteClick();
        // Thumbnails are 43 wide and start at 5. Board 14 is the fifth on its page, so x = 5 + 43
        // * 4 = 177, and the press at 200 falls inside it. Board 18 covers 349 to 391, so its
        // press hits the last column.
        const int x = 5 + 43 * (c.board - 9 - 1);
        EXPECT_EQ(shown, w->StripPicture(9).copy(x, 5, 43, 43)) << c.board;
        // The same spot on the first page shows another board, so this fails if the page is
        // ignored.
        EXPECT_NE(shown, w->StripPicture(0).copy(x, 5, 43, 43)) << c.board;
        EXPECT_EQ(dialog->CurrentBoard(), c.board);
    }
}

TEST_F(WholeGameTest, ANewGameClearsAPendingEntry) {
    Start();
    // Set by hand, so the test needs no solved game to have an entry waiting.
    dialog->SetNewEntryPending(true);
    w->Action(MenuItem::NewGame)->trigger();
    EXPECT_FALSE(dialog->NewEntryPending());
}

}  // namespace
}  // namespace tovi
