// The real main window, driven by mouse events through its native window so stacking counts.
#include "main_window.h"

#include <QApplication>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board_catalogue.h"
#include "cursor_way.h"
#include "first_game.h"
#include "mark_layout.h"
#include "store_pixels.h"
#include "window_events.h"

namespace tovi {
namespace {

using BoardCatalogue::FieldOrigin;

QString FakeText(int id) {
    switch (id) {
        case 500:
            return QStringLiteral("Zug Nr.:");
        case 501:
            return QStringLiteral("Zeit :              Sekunde");
        case 502:
            return QStringLiteral("Zeit :              Sekunden");
        default:
            return QStringLiteral("text %1").arg(id);
    }
}

class MainWindowTest : public testing::Test {
protected:
    static constexpr std::uint32_t Seed = 4711;

    void SetUp() override {
        MainWindowServices s;
        s.text = FakeText;
        s.playSound = [this](const char* file) { sounds.emplace_back(file); };
        s.submitResult = [this](Result r) { results.push_back(r); };
        s.reportError = [this](const QString& e) { errors.push_back(e); };
        w = std::make_unique<TfrmMain>(s, random);
        w->FormCreate();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }

    // A press (and release) at a point of a component, delivered to the window as the system
    // would, so the widget on top at that point receives it.
    void Press(QWidget* component, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint p = component->mapTo(w.get(), at);
        QTest::mousePress(w->windowHandle(), button, {}, p);
        QTest::mouseRelease(w->windowHandle(), button, {}, p);
        QTest::qWait(0);
    }
    void PressField(int field, Qt::MouseButton button = Qt::LeftButton) {
        const Point o = FieldOrigin(w->CurrentBoard(), field);
        Press(w->ptbSpielfeld, {o.x + 26, o.y + 26}, button);
    }
    void PressStrip(int x, int y = 20) {
        Press(w->StripPage() == 0 ? w->imgAuswahl1 : w->imgAuswahl2, {x, y});
    }
    // A legal move, so that a new game shows by the move counter going back to 0.
    void MakeAMove() {
        const auto& p = w->Game().CurrentPuzzle();
        PressField(BoardCatalogue::Neighbours(w->CurrentBoard(), p.GapField)[0]);
        ASSERT_EQ(w->lblZugNr->text(), "1");
    }

    FieldRandom random{Seed};
    std::unique_ptr<TfrmMain> w;
    std::vector<std::string> sounds;
    std::vector<Result> results;
    std::vector<QString> errors;
};

TEST_F(MainWindowTest, StartsOnBoardOneWithTheLayoutOfTheDesign) {
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(w->centralWidget()->size(), QSize(440, 526));
    EXPECT_EQ(w->height(), 526 + w->menuBar()->height());
    QWidget* client = w->centralWidget();
    EXPECT_EQ(w->imgAuswahl1->mapTo(client, QPoint()), QPoint(10, 11));
    EXPECT_EQ(w->ptbSpielfeld->mapTo(client, QPoint()), QPoint(10, 65));
    EXPECT_EQ(w->shpAuswahl->geometry(), QRect(10, 11, 43, 44));
    EXPECT_EQ(w->lblZugNr->parentWidget()->mapTo(client, QPoint()), QPoint(5, 491));
    EXPECT_EQ(w->lblSekunden->parentWidget()->mapTo(client, QPoint()), QPoint(219, 491));
    EXPECT_EQ(w->CurrentBoard(), 1);
    EXPECT_EQ(w->StripPage(), 0);
    EXPECT_FALSE(w->imgAuswahl2->isVisible());
    EXPECT_EQ(w->lblZugNr->text(), "0");
    EXPECT_EQ(w->lblSekunden->text(), "0");
    EXPECT_EQ(w->lblZeit->text(), FakeText(502));
    EXPECT_EQ(w->lblZugNr->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(w->lblZugNr->alignment() & Qt::AlignRight);
    EXPECT_EQ(w->lblZugNummer->font().pixelSize(), 13);
    EXPECT_FALSE(w->Action(MenuItem::Music)->isVisible());
    EXPECT_FALSE(w->SoundSwitchOn());
    EXPECT_TRUE(w->Action(MenuItem::German)->isChecked());
    EXPECT_FALSE(w->tmrUhr.isActive());
    EXPECT_EQ(w->tmrUhr.interval(), 1000);
}

TEST_F(MainWindowTest, ActivationRunsBackFromOwnWindowsNotFromOtherApplications) {
    QObject::connect(w.get(), &TfrmMain::activated, w.get(), &TfrmMain::Retranslate);
    PressField(0, Qt::RightButton);
    for (int i = 0; i < 401; ++i) w->tmrUhrTimer();
    ASSERT_EQ(w->lblZeit->text(), FakeText(501)) << "401 ends in 01";
    QSignalSpy spy(w.get(), &TfrmMain::activated);

    // The focus goes to another application and comes back: no relabelling.
    QApplication::setActiveWindow(nullptr);
    ASSERT_FALSE(w->isActiveWindow());
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(w->lblZeit->text(), FakeText(501));

    // Back from a window of our own (a dialog closing): every text is put in place again.
    ASSERT_TRUE(ActivateAnotherWindowAndComeBack(w.get()));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(w->lblZeit->text(), FakeText(502));
}

TEST_F(MainWindowTest, TheClientAreaStaysAtItsSizeAndThereIsNoMaximise) {
    const QSize size = w->size();
    w->resize(600, 700);
    QTest::qWait(0);
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->centralWidget()->size(), QSize(440, 526));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w->windowTitle(), "Tovi");
}

TEST_F(MainWindowTest, StripPressesChooseFlipOrDoNothing) {
    enum class Effect { Nothing, Choose, Flip, Restart };
    struct Case {
        int x, y;
        Effect effect;
        int board;  // current board afterwards
    };
    constexpr std::array cases{
        Case{0, 20, Effect::Nothing, 1},   Case{3, 2, Effect::Nothing, 1},
        Case{5, 2, Effect::Nothing, 1},    Case{5, 20, Effect::Restart, 1},  // inside the frame
        Case{6, 2, Effect::Choose, 1},     Case{47, 52, Effect::Choose, 1},
        Case{48, 20, Effect::Choose, 2},   Case{48, 0, Effect::Choose, 2},
        Case{200, 52, Effect::Choose, 5},  Case{391, 20, Effect::Choose, 9},
        Case{392, 20, Effect::Flip, 10},   Case{415, 40, Effect::Flip, 10},
        Case{416, 20, Effect::Nothing, 1}, Case{419, 20, Effect::Nothing, 1},
        Case{20, 30, Effect::Restart, 1},  // the frame's inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(c.y));
        SetUp();
        MakeAMove();
        sounds.clear();
        PressStrip(c.x, c.y);
        EXPECT_EQ(w->CurrentBoard(), c.board);
        EXPECT_EQ(w->lblZugNr->text(), c.effect == Effect::Nothing ? "1" : "0");
        EXPECT_EQ(w->tmrUhr.isActive(), c.effect == Effect::Nothing)
            << "a new game stops the clock";
        EXPECT_EQ(w->StripPage(), c.effect == Effect::Flip ? 9 : 0);
        EXPECT_EQ(w->imgAuswahl2->isVisible(), c.effect == Effect::Flip);
        EXPECT_EQ(w->shpAuswahl->x(), BoardCatalogue::StripOffset(c.board) + 5);
        EXPECT_EQ(sounds, c.effect == Effect::Flip ? std::vector<std::string>{"ton3.wav"}
                                                   : std::vector<std::string>{});
    }
}

TEST_F(MainWindowTest, FlippingKeepsThePlaceAndEveryButtonActsAlike) {
    PressStrip(150);  // fourth thumbnail
    ASSERT_EQ(w->CurrentBoard(), 4);
    PressStrip(400);
    EXPECT_EQ(w->CurrentBoard(), 13);
    EXPECT_EQ(w->shpAuswahl->x(), 134 + 5);
    Press(w->imgAuswahl2, {200, 20}, Qt::RightButton);
    EXPECT_EQ(w->CurrentBoard(), 14);
    MakeAMove();
    Press(w->shpAuswahl, {20, 20}, Qt::MiddleButton);
    EXPECT_EQ(w->CurrentBoard(), 14);
    EXPECT_EQ(w->lblZugNr->text(), "0") << "a press on the frame restarts";
    Press(w->imgAuswahl2, {400, 5}, Qt::RightButton);
    EXPECT_EQ(w->CurrentBoard(), 5);
    EXPECT_EQ(w->StripPage(), 0);
    EXPECT_FALSE(w->imgAuswahl2->isVisible());
}

TEST_F(MainWindowTest, BoardPresses) {
    const Puzzle start = w->Game().CurrentPuzzle();
    PressField(0, Qt::RightButton);
    EXPECT_TRUE(w->tmrUhr.isActive()) << "any press starts the clock";
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(w->lblZugNr->text(), "0");

    // The border line of a square belongs to no field.
    const std::uint8_t ball = BoardCatalogue::Neighbours(1, start.GapField)[0];
    const Point o = FieldOrigin(1, ball);
    Press(w->ptbSpielfeld, {o.x, o.y + 26});
    Press(w->ptbSpielfeld, {o.x + 26, o.y + 52});
    EXPECT_EQ(w->Game().CurrentPuzzle().Balls, start.Balls);
    EXPECT_TRUE(sounds.empty());

    PressField(start.GapField);
    for (int f = 0; f < FieldCount; ++f)
        if (f != start.GapField && !BoardCatalogue::IsNeighbour(1, f, start.GapField)) {
            PressField(f);
            break;
        }
    EXPECT_EQ(sounds, (std::vector<std::string>{"ton2.wav", "ton2.wav"}));
    EXPECT_EQ(w->lblZugNr->text(), "0");
    EXPECT_EQ(w->Game().CurrentPuzzle().Balls, start.Balls);

    sounds.clear();
    PressField(ball);
    EXPECT_EQ(w->lblZugNr->text(), "1");
    PressField(ball);
    EXPECT_EQ(w->lblZugNr->text(), "1") << "the old spot is the gap now";
    PressField(start.GapField);
    EXPECT_EQ(w->lblZugNr->text(), "2");
    EXPECT_EQ(w->Game().CurrentPuzzle().Balls, start.Balls);
    EXPECT_EQ(sounds, (std::vector<std::string>{"ton1.wav", "ton2.wav", "ton1.wav"}));
}

TEST_F(MainWindowTest, ADoubleClickIsTwoPressesNotThree) {
    const Puzzle start = w->Game().CurrentPuzzle();
    const std::uint8_t ball = BoardCatalogue::Neighbours(1, start.GapField)[0];
    const Point o = FieldOrigin(1, ball);
    const QPoint p = w->ptbSpielfeld->mapTo(w.get(), QPoint(o.x + 26, o.y + 26));
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, p);
    QTest::qWait(0);
    EXPECT_EQ(w->lblZugNr->text(), "1") << "second press hits the gap";
    EXPECT_EQ(sounds, (std::vector<std::string>{"ton1.wav", "ton2.wav"}));
}

TEST_F(MainWindowTest, AWholeGameSolvedByPresses) {
    // The window dealt its first game from the same seed: replay that scramble backwards.
    const FirstGame replay = ReplayFirstGame(Seed);
    ASSERT_EQ(replay.dealt.Balls, w->Game().CurrentPuzzle().Balls);
    const int white = replay.presses.back();
    for (std::size_t i = 0; i < replay.presses.size(); ++i) {
        if (i == 100) w->tmrUhrTimer();
        PressField(replay.presses[i]);
    }
    EXPECT_EQ(w->lblZugNr->text(), "201");
    EXPECT_TRUE(w->Game().CurrentPuzzle().IsSolved());
    EXPECT_FALSE(w->tmrUhr.isActive());
    EXPECT_FALSE(w->ptbSpielfeld->isEnabled());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].moves, 201u);
    EXPECT_EQ(results[0].seconds, 1u);

    sounds.clear();
    PressField(0, Qt::RightButton);
    PressField(white);
    EXPECT_FALSE(w->tmrUhr.isActive()) << "a finished board takes no presses";
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(w->lblZugNr->text(), "201");

    w->Action(MenuItem::NewGame)->trigger();
    EXPECT_TRUE(w->ptbSpielfeld->isEnabled());
    EXPECT_EQ(w->lblZugNr->text(), "0");
    EXPECT_EQ(w->lblSekunden->text(), "0");
}

TEST_F(MainWindowTest, TheClockCaptionFollowsTheCount) {
    PressField(0, Qt::RightButton);
    struct Case {
        unsigned seconds;
        int caption;
    };
    constexpr std::array cases{Case{1, 501},   Case{2, 502},   Case{11, 502},  Case{101, 501},
                               Case{102, 502}, Case{111, 502}, Case{1001, 501}};
    unsigned now = 0;
    for (const Case& c : cases) {
        while (now < c.seconds) {
            w->tmrUhrTimer();
            ++now;
        }
        EXPECT_EQ(w->lblSekunden->text(), QString::number(c.seconds));
        EXPECT_EQ(w->lblZeit->text(), FakeText(c.caption)) << c.seconds;
    }
    w->mnuNeuesSpielClick();
    EXPECT_FALSE(w->tmrUhr.isActive());
    EXPECT_EQ(w->lblSekunden->text(), "0");
    EXPECT_EQ(w->lblZeit->text(), FakeText(502));
}

// Whether a, a widget of the window that neither holds nor is held by b, stacks above it: at their
// nearest common parent, a's branch comes later among the children.
bool StacksAbove(const QWidget* a, const QWidget* b) {
    for (const QWidget* up = b; up; up = up->parentWidget()) {
        const QWidget* branchA = a;
        while (branchA->parentWidget() && branchA->parentWidget() != up->parentWidget())
            branchA = branchA->parentWidget();
        if (branchA->parentWidget() != up->parentWidget() || !up->parentWidget()) continue;
        const QObjectList& children = up->parentWidget()->children();
        return children.indexOf(branchA) > children.indexOf(up);
    }
    return false;
}

// The board and the move counter are seen whole, and every press on the board reaches it: nothing
// else in the window stacks over them.
TEST_F(MainWindowTest, NothingShowsOverTheBoardOrTheMoveCounter) {
    for (const QWidget* shown :
         std::initializer_list<const QWidget*>{w->ptbSpielfeld, w->lblZugNr}) {
        const QRect area(shown->mapTo(w.get(), QPoint()), shown->size());
        for (const QWidget* other : w->findChildren<QWidget*>()) {
            if (other == shown || other->isWindow() || !other->isVisible() ||
                other->isAncestorOf(shown) || shown->isAncestorOf(other))
                continue;
            const QRect at(other->mapTo(w.get(), QPoint()), other->size());
            EXPECT_FALSE(at.intersects(area) && StacksAbove(other, shown))
                << "a widget at " << at.x() << "," << at.y() << " over the one at " << area.x()
                << "," << area.y();
        }
    }
}

// The board and the counter as the press left them in the window's backing store, and as a grab
// paints them anew.
TEST_F(MainWindowTest, TheBoardOnScreenIsTheComposedBoard) {
    MakeAMove();
    const QImage shown = w->ptbSpielfeld->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, w->Renderer().Picture());
    EXPECT_EQ(StorePixels(w->ptbSpielfeld).convertToFormat(QImage::Format_RGB32), shown);
    EXPECT_EQ(StorePixels(w->lblZugNr).convertToFormat(QImage::Format_RGB32),
              w->lblZugNr->grab().toImage().convertToFormat(QImage::Format_RGB32));
    w->hide();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->ptbSpielfeld->grab().toImage().convertToFormat(QImage::Format_RGB32), shown);
}

// The menu item switches the symbols on the screen at once, its check mark with them, and tells
// the program; moves show them; switched off, the board is the plain composition again.
TEST_F(MainWindowTest, SymbolsShowOnTheScreenAtOnceAndGoAgain) {
    std::vector<bool> told;
    MainWindowServices s;
    s.text = FakeText;
    s.symbolsSwitched = [&](bool on) { told.push_back(on); };
    w = std::make_unique<TfrmMain>(s, random);
    w->FormCreate();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const auto screen = [&] {
        return w->ptbSpielfeld->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto plainComposition = [&] {
        BoardRenderer r;
        r.DrawBackground();
        (void)r.LoadBoardImage(w->CurrentBoard());
        r.ZeigeKugeln(w->CurrentBoard(), w->Game().CurrentPuzzle());
        return r.Picture();
    };
    const QImage plain = screen();
    EXPECT_EQ(plain, plainComposition());
    QAction* item = w->Action(MenuItem::Symbols);
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(w->SymbolsShown());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(screen(), w->Renderer().Picture());
    EXPECT_NE(screen(), plain);
    MakeAMove();
    EXPECT_EQ(screen(), w->Renderer().Picture());
    EXPECT_EQ(StorePixels(w->ptbSpielfeld).convertToFormat(QImage::Format_RGB32), screen());

    // The keyboard cursor's frame leaves the ring's number of its field as it is.
    ASSERT_TRUE(w->BoardKeyDown(Qt::Key_Right));
    ASSERT_TRUE(w->CursorShown());
    const QImage framed = screen();
    const Point o = FieldOrigin(w->CurrentBoard(), w->CursorField());
    int covered = 0, framePixels = 0;
    for (int y = 0; y < BallSize; ++y)
        for (int x = 0; x < BallSize; ++x) {
            const bool changed =
                framed.pixel(o.x + x, o.y + y) != w->Renderer().Picture().pixel(o.x + x, o.y + y);
            framePixels += changed;
            covered += changed && art::InRingMark(x + 0.5, y + 0.5);
        }
    EXPECT_GT(framePixels, 100) << "no cursor frame";
    EXPECT_EQ(covered, 0) << "the frame covers the ring's number";
    Press(w->ptbSpielfeld, {2, 2}, Qt::RightButton);
    ASSERT_FALSE(w->CursorShown());

    // The program's word puts them off without a word back.
    w->ShowSymbols(false);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(screen(), plainComposition());
    w->mnuNeuesSpielClick();
    EXPECT_EQ(screen(), plainComposition());
}

// A move, by the mouse or by the keyboard with the cursor drawn over its cell, is painted in one
// pass, a change queued before it (the clock's tick) with it, not lost; the window then holds the
// pixels a grab paints anew. The passes come when the platform has them come (a Wayland one at
// the compositor's frames): waited for, not assumed within one turn of the event loop.
TEST_F(MainWindowTest, AMoveIsPaintedInOnePass) {
    const auto shownAsPainted = [&] {
        for (QWidget* shown :
             std::initializer_list<QWidget*>{w->ptbSpielfeld, w->lblZugNr, w->lblSekunden})
            if (StorePixels(shown).convertToFormat(QImage::Format_RGB32) !=
                shown->grab().toImage().convertToFormat(QImage::Format_RGB32))
                return false;
        return true;
    };
    PressField(0, Qt::RightButton);
    // The clock's own ticks would bring passes of their own: a tick comes by hand here.
    ASSERT_TRUE(w->tmrUhr.isActive());
    w->tmrUhr.stop();
    struct Case {
        bool byKey, tickFirst;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        const auto& p = w->Game().CurrentPuzzle();
        const int field = BoardCatalogue::Neighbours(w->CurrentBoard(), p.GapField)[0];
        if (c.byKey) {
            constexpr Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            w->BoardKeyDown(Qt::Key_Space);
            for (CursorStep step : CursorWay(w->CurrentBoard(), w->CursorField(), field))
                w->BoardKeyDown(arrows[int(step)]);
            ASSERT_EQ(w->CursorField(), field);
            ASSERT_TRUE(QTest::qWaitFor(shownAsPainted)) << "the cursor is not shown";
        }
        const Point o = FieldOrigin(w->CurrentBoard(), field);
        const QPoint at = w->ptbSpielfeld->mapTo(w.get(), QPoint(o.x + 26, o.y + 26));
        const QString moves = QString::number(w->Game().Moves() + 1);
        EventCounter passes(QEvent::UpdateRequest);  // one per pass that paints the window
        w->installEventFilter(&passes);
        if (c.tickFirst) w->tmrUhrTimer();
        if (c.byKey) {
            w->BoardKeyDown(Qt::Key_Space);
        } else {
            QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, at);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return passes.count > 0; })) << "no pass";
        // A second pass, were one queued, would come in this turn.
        QTest::qWait(0);
        w->removeEventFilter(&passes);
        ASSERT_EQ(w->lblZugNr->text(), moves);
        EXPECT_EQ(passes.count, 1) << c.byKey << c.tickFirst;
        EXPECT_TRUE(shownAsPainted()) << c.byKey << c.tickFirst;
    }
}

}  // namespace
}  // namespace tovi
