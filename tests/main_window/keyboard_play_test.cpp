// The window from the keyboard, and what it tells assistive technology, in both languages.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessible_parts.h"
#include "board_catalogue.h"
#include "cursor_way.h"
#include "first_game.h"
#include "main_window.h"
#include "string_table.h"
#include "window_events.h"

namespace tovi {
namespace {

using BoardCatalogue::FieldOrigin;

QImage Rgb32(const QPixmap& p) {
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

class KeyboardPlayTest : public testing::Test {
protected:
    static constexpr std::uint32_t Seed = 4711;

    void SetUp() override {
        MainWindowServices s;
        s.text = [this](int id) {
            const std::string_view t = LoadText(id, offset);
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        };
        s.playSound = [this](const char* file) { sounds.emplace_back(file); };
        s.submitResult = [this](Result r) { results.push_back(r); };
        w = std::make_unique<TfrmMain>(s, random);
        w->FormCreate();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // A key as the system delivers it: to whichever widget has the keyboard.
    void Key(Qt::Key key) {
        QTest::keyClick(w->windowHandle(), key);
        QTest::qWait(0);
    }
    // Arrow keys along a shortest way of cursor steps to field, the cursor already shown.
    void CursorTo(int field) {
        // In the order of CursorStep.
        constexpr Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        for (CursorStep step : CursorWay(w->CurrentBoard(), w->CursorField(), field))
            Key(arrows[int(step)]);
        ASSERT_EQ(w->CursorField(), field);
    }
    void PressWithMouse(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint p = w->ptbSpielfeld->mapTo(w.get(), at);
        QTest::mousePress(w->windowHandle(), button, {}, p);
        QTest::mouseRelease(w->windowHandle(), button, {}, p);
        QTest::qWait(0);
    }
    QString Name(QWidget* widget) const {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }
    QString Description(QWidget* widget) const {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    }
    // The language the activation would apply, applied.
    void SwitchLanguage(int languageOffset) {
        offset = languageOffset;
        w->Retranslate();
    }

    // Hears the announcements into heard, until the test ends.
    void Listen() {
        SetAnnouncementListener([this](const Announcement& a) { heard.push_back(a); });
    }
    void TearDown() override { SetAnnouncementListener({}); }
    // What a screen reader says unasked: the item or widget a focus goes to, and every message.
    std::vector<QString> Spoken() const {
        std::vector<QString> said;
        for (const Announcement& a : heard)
            if (a.what == QAccessible::Focus || a.what == QAccessible::ObjectShow)
                said.push_back(a.text);
        return said;
    }
    QString Text(int id) const {
        const std::string_view t = LoadText(id, offset);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    // Field f of the game in play, as the string table words it.
    QString FieldWords(int f) const {
        const Puzzle& p = w->Game().CurrentPuzzle();
        const QString n = QString::number(f + 1), ring = Text(620 + p.Rings[f]);
        return p.Balls[f] == 0 ? Text(606).arg(n, ring)
                               : Text(605).arg(n, Text(620 + p.Balls[f]), ring);
    }

    int offset = GermanOffset;
    std::vector<Announcement> heard;
    FieldRandom random{Seed};
    std::unique_ptr<TfrmMain> w;
    std::vector<std::string> sounds;
    std::vector<Result> results;
};

// At start, and when the window is active again after a dialog of its own: the board has the
// keyboard.
TEST_F(KeyboardPlayTest, TheBoardHasTheKeyboardFromTheStartAndAfterADialog) {
    EXPECT_EQ(QApplication::focusWidget(), w->ptbSpielfeld);
    EXPECT_FALSE(w->CursorShown());

    QDialog dialog(w.get());
    auto* edit = new QLineEdit(&dialog);
    QTimer::singleShot(0, &dialog, [&] {
        edit->setFocus();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(w->focusWidget(), w->ptbSpielfeld) << "what the window gives the keyboard to";
    // As a window manager, or the program, makes it active again.
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->ptbSpielfeld; }));
    Key(Qt::Key_Down);
    EXPECT_TRUE(w->CursorShown());
}

// Without a key the window is exactly as mouse play has it; a key adds the cursor inside its
// field's square only, and the next press on the board takes it away to the last pixel.
TEST_F(KeyboardPlayTest, TheCursorShowsOnlyAfterAKeyAndGoesWithTheMouse) {
    const QImage window = Rgb32(w->grab());
    EXPECT_EQ(Rgb32(w->ptbSpielfeld->grab()), w->Renderer().Picture());
    EXPECT_EQ(Rgb32(w->imgAuswahl1->grab()),
              w->StripPicture(0).convertToFormat(QImage::Format_RGB32))
        << "the thumbnails' stand-ins draw nothing";

    for (Qt::KeyboardModifier m : {Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(w->windowHandle(), Qt::Key_Right, m);
        EXPECT_FALSE(w->CursorShown()) << "with " << m;
    }
    Key(Qt::Key_Right);
    ASSERT_TRUE(w->CursorShown());
    EXPECT_EQ(w->CursorField(), 0) << "the first key shows the cursor where it is";
    const QImage withCursor = Rgb32(w->ptbSpielfeld->grab());
    const Point o = FieldOrigin(1, 0);
    const QRect square(o.x, o.y, BallSize, BallSize);
    int changed = 0;
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 420; ++x)
            if (withCursor.pixel(x, y) != w->Renderer().Picture().pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(square.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(changed, 4 * (BallSize - 4)) << "a ring all round the square";

    Key(Qt::Key_Down);
    EXPECT_NE(w->CursorField(), 0);
    // A right press outside every field: it only starts the clock.
    PressWithMouse({2, 2}, Qt::RightButton);
    EXPECT_FALSE(w->CursorShown());
    EXPECT_TRUE(w->tmrUhr.isActive());
    EXPECT_EQ(Rgb32(w->grab()), window);
}

// Space and Return go down the mouse's own way: the same sounds, counts, clock and moves.
TEST_F(KeyboardPlayTest, SpaceAndReturnPressTheFieldAsTheMouseDoes) {
    const Puzzle start = w->Game().CurrentPuzzle();
    Key(Qt::Key_Space);
    EXPECT_TRUE(w->CursorShown());
    EXPECT_FALSE(w->tmrUhr.isActive()) << "the first key only shows the cursor";
    EXPECT_TRUE(sounds.empty());

    CursorTo(start.GapField);
    Key(Qt::Key_Space);
    EXPECT_TRUE(w->tmrUhr.isActive());
    EXPECT_EQ(sounds, std::vector<std::string>{"ton2.wav"});
    EXPECT_EQ(w->lblZugNr->text(), "0");

    const int ball = BoardCatalogue::Neighbours(1, start.GapField)[0];
    CursorTo(ball);
    Key(Qt::Key_Return);
    EXPECT_EQ(w->lblZugNr->text(), "1");
    EXPECT_EQ(w->Game().CurrentPuzzle().GapField, ball);
    EXPECT_EQ(sounds, (std::vector<std::string>{"ton2.wav", "ton1.wav"}));
    EXPECT_EQ(Rgb32(w->ptbSpielfeld->grab()).copy(0, 0, 1, 1),
              w->Renderer().Picture().copy(0, 0, 1, 1));
    Key(Qt::Key_Enter);
    EXPECT_EQ(sounds.back(), "ton2.wav") << "the field is the gap now";
}

// The window's first game replayed backwards from the keyboard alone; then a new game from F2
// while the solved board is disabled, and the board has the keyboard again.
TEST_F(KeyboardPlayTest, AWholeGameFromTheKeyboard) {
    QString saidBeforeResult;
    SetAnnouncementListener([&](const Announcement& a) {
        if (a.what == QAccessible::ObjectShow && results.empty()) saidBeforeResult = a.text;
    });
    const FirstGame replay = ReplayFirstGame(Seed);
    ASSERT_EQ(replay.dealt.Balls, w->Game().CurrentPuzzle().Balls);
    Key(Qt::Key_Up);
    for (int field : replay.presses) {
        CursorTo(field);
        Key(Qt::Key_Space);
    }
    EXPECT_TRUE(w->Game().CurrentPuzzle().IsSolved());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].moves, 201u);
    EXPECT_EQ(saidBeforeResult, "201 Züge, gelöst") << "the last message before the best list";
    EXPECT_FALSE(w->ptbSpielfeld->isEnabled());
    Key(Qt::Key_F2);
    EXPECT_TRUE(w->ptbSpielfeld->isEnabled());
    EXPECT_EQ(w->lblZugNr->text(), "0");
    EXPECT_EQ(w->CurrentBoard(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->ptbSpielfeld);
}

TEST_F(KeyboardPlayTest, PageKeysStepThroughTheBoardsAndFlipAsTheLeverDoes) {
    struct Step {
        Qt::Key key;
        int board, page;
        bool lever;  // the lever's sound
    };
    const Step steps[] = {
        {Qt::Key_PageUp, 18, 9, true},
        {Qt::Key_PageDown, 1, 0, true},
        {Qt::Key_PageDown, 2, 0, false},
        {Qt::Key_PageUp, 1, 0, false},
    };
    for (const Step& s : steps) {
        sounds.clear();
        Key(s.key);
        EXPECT_EQ(w->CurrentBoard(), s.board);
        EXPECT_EQ(w->StripPage(), s.page);
        EXPECT_EQ(w->imgAuswahl2->isVisible(), s.page == 9);
        EXPECT_EQ(w->shpAuswahl->x(), BoardCatalogue::StripOffset(s.board) + 5);
        EXPECT_EQ(sounds,
                  s.lever ? std::vector<std::string>{"ton3.wav"} : std::vector<std::string>{});
    }
    for (int n = 2; n <= 9; ++n) Key(Qt::Key_PageDown);
    EXPECT_EQ(w->CurrentBoard(), 9);
    sounds.clear();
    Key(Qt::Key_PageDown);
    EXPECT_EQ(w->CurrentBoard(), 10);
    EXPECT_EQ(w->StripPage(), 9);
    EXPECT_EQ(sounds, std::vector<std::string>{"ton3.wav"});

    // F2 is the frame: the same board dealt afresh, the counters back at 0.
    Key(Qt::Key_Right);
    CursorTo(BoardCatalogue::Neighbours(10, w->Game().CurrentPuzzle().GapField)[0]);
    Key(Qt::Key_Space);
    ASSERT_EQ(w->lblZugNr->text(), "1");
    Key(Qt::Key_F2);
    EXPECT_EQ(w->CurrentBoard(), 10);
    EXPECT_EQ(w->lblZugNr->text(), "0");
    EXPECT_FALSE(w->tmrUhr.isActive());
}

TEST_F(KeyboardPlayTest, NamesCarryTheValuesAndFollowTheLanguage) {
    struct Texts {
        int offset;
        QString board, moves, seconds, thumbnail, current, lever, leverShows, page2;
    };
    w->ChooseBoard(7);
    Key(Qt::Key_Right);
    CursorTo(BoardCatalogue::Neighbours(7, w->Game().CurrentPuzzle().GapField)[0]);
    Key(Qt::Key_Space);
    for (int i = 0; i < 41; ++i) w->tmrUhrTimer();
    const Texts languages[] = {
        {GermanOffset, "Brett 7, 1 Zug, 41 Sekunden", "1 Zug", "41 Sekunden", "Brett 12",
         "aktuelles Brett", "Seitenhebel", "zeigt die Bretter 10 bis 18", "Bretter 10 bis 18"},
        {EnglishOffset, "board 7, 1 move, 41 seconds", "1 move", "41 seconds", "board 12",
         "current board", "page lever", "shows boards 10 to 18", "boards 10 to 18"},
    };
    for (const Texts& t : languages) {
        SwitchLanguage(t.offset);
        EXPECT_EQ(Name(w->ptbSpielfeld), t.board);
        EXPECT_EQ(Name(w->lblZugNr), t.moves);
        EXPECT_EQ(Name(w->lblSekunden), t.seconds);
        EXPECT_EQ(Name(w->Thumbnail(12)), t.thumbnail);
        EXPECT_EQ(Description(w->Thumbnail(7)), t.current);
        EXPECT_EQ(Description(w->Thumbnail(6)), "");
        EXPECT_EQ(Name(w->Lever(0)), t.lever);
        EXPECT_EQ(Description(w->Lever(0)), t.leverShows);
        EXPECT_EQ(Name(w->imgAuswahl2), t.page2);
    }
    for (int n = 1; n <= BoardCount; ++n) {
        QAccessibleInterface* thumb = QAccessible::queryAccessibleInterface(w->Thumbnail(n));
        EXPECT_EQ(thumb->role(), QAccessible::RadioButton);
        EXPECT_EQ(bool(thumb->state().checked), n == 7) << n;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w->lblZugNr)->role(), QAccessible::StaticText);
}

// The field under the cursor, by its number, its ball's and its ring's colour.
TEST_F(KeyboardPlayTest, TheBoardDescribesTheFieldUnderTheCursor) {
    struct Language {
        int offset;
        const char *field, *gap;
        const char* colours[10];
    };
    const Language languages[] = {
        {GermanOffset,
         "Feld %1: Kugel %2, Ring %3",
         "Feld %1: frei, Ring %2",
         {"weiß", "grün", "rot", "orange", "blau", "dunkelgrün", "petrol", "lila", "magenta",
          "beige"}},
        {EnglishOffset,
         "field %1: ball %2, ring %3",
         "field %1: empty, ring %2",
         {"white", "green", "red", "orange", "blue", "dark green", "teal", "purple", "magenta",
          "beige"}},
    };
    Key(Qt::Key_Right);
    for (int f = 0; f < FieldCount; ++f) {
        CursorTo(f);
        const Puzzle& p = w->Game().CurrentPuzzle();
        const QString n = QString::number(f + 1);
        for (const Language& l : languages) {
            SwitchLanguage(l.offset);
            const QString ring = l.colours[p.Rings[f]];
            EXPECT_EQ(Description(w->ptbSpielfeld),
                      p.Balls[f] == 0 ? QString(l.gap).arg(n, ring)
                                      : QString(l.field).arg(n, l.colours[p.Balls[f]], ring));
        }
    }
}

// What a screen reader is told unasked: every move, the clock only at each tenth second.
TEST_F(KeyboardPlayTest, TheClockIsAnnouncedOnlyEveryTenSeconds) {
    Listen();
    auto count = [&](QObject* o) {
        int n = 0;
        for (const Announcement& a : heard)
            n += a.widget == o && a.what == QAccessible::NameChanged;
        return n;
    };
    Key(Qt::Key_Right);
    CursorTo(BoardCatalogue::Neighbours(1, w->Game().CurrentPuzzle().GapField)[0]);
    heard.clear();
    Key(Qt::Key_Space);
    EXPECT_EQ(count(w->lblZugNr), 1);
    const std::size_t saidOnTheMove = Spoken().size();
    for (int i = 0; i < 25; ++i) w->tmrUhrTimer();
    EXPECT_EQ(count(w->lblSekunden), 2) << "at 10 and 20";
    EXPECT_EQ(count(w->ptbSpielfeld), 3) << "the move, 10 and 20";
    EXPECT_EQ(Spoken().size(), saidOnTheMove) << "no tick is said as a message";
}

// A screen reader follows the keyboard from field to field, as over any grid of buttons: an
// arrow moves the focus to the field's button, a step that stays on its field says the field
// again; a press says the count or that it was refused; a new board says the board. In the
// language in force.
TEST_F(KeyboardPlayTest, AScreenReaderHearsTheFieldsTheMovesAndTheBoards) {
    struct Language {
        int offset;
        const char *refused, *oneMove, *board2, *board1;
    };
    const Language languages[] = {
        {GermanOffset, "nicht möglich", "1 Zug", "Brett 2, 0 Züge, 0 Sekunden",
         "Brett 1, 0 Züge, 0 Sekunden"},
        {EnglishOffset, "not possible", "1 move", "board 2, 0 moves, 0 seconds",
         "board 1, 0 moves, 0 seconds"},
    };
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w->ptbSpielfeld);
    ASSERT_EQ(board->childCount(), FieldCount);
    Listen();
    for (const Language& l : languages) {
        SwitchLanguage(l.offset);
        heard.clear();
        Key(Qt::Key_PageDown);
        Key(Qt::Key_PageUp);
        Key(Qt::Key_F2);
        EXPECT_EQ(Spoken(), (std::vector<QString>{l.board2, l.board1, l.board1}));

        // Every field from every side: a focus where the cursor moves, the field said where not.
        std::optional<std::pair<int, Qt::Key>> edge;
        for (int f = 0; f < FieldCount; ++f)
            for (int k = 0; k < 4; ++k) {
                constexpr Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                                              Qt::Key_Down};
                if (!w->CursorShown()) Key(Qt::Key_Right);
                CursorTo(f);
                heard.clear();
                Key(arrows[k]);
                const int at = w->CursorField();
                ASSERT_EQ(heard.size(), 1u) << "field " << f << ", arrow " << k;
                EXPECT_EQ(heard[0].text, FieldWords(at));
                if (at == f) {
                    if (!edge) edge = {f, arrows[k]};
                    EXPECT_EQ(heard[0].what, QAccessible::ObjectShow) << "a message";
                } else {
                    EXPECT_EQ(heard[0].what, QAccessible::Focus);
                    EXPECT_EQ(heard[0].widget, w->Field(at));
                }
                for (int g = 0; g < FieldCount; ++g)
                    EXPECT_EQ(bool(board->child(g)->state().focused), g == at) << g;
            }

        const int gap = w->Game().CurrentPuzzle().GapField;
        CursorTo(gap);
        heard.clear();
        Key(Qt::Key_Space);
        CursorTo(BoardCatalogue::Neighbours(w->CurrentBoard(), gap)[0]);
        heard.clear();
        Key(Qt::Key_Space);
        Key(Qt::Key_Return);
        EXPECT_EQ(Spoken(), (std::vector<QString>{l.oneMove, l.refused}))
            << "the field pressed is the gap now";

        // The mouse takes the cursor away: the keyboard's place is the board again, so the next
        // arrow, showing the cursor where it was, is news to the screen reader.
        heard.clear();
        PressWithMouse({2, 2}, Qt::RightButton);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].what, QAccessible::Focus);
        EXPECT_EQ(heard[0].widget, w->ptbSpielfeld);
        EXPECT_EQ(heard[0].text, Name(w->ptbSpielfeld));
        heard.clear();
        Key(Qt::Key_Up);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].what, QAccessible::Focus);
        EXPECT_EQ(heard[0].widget, w->Field(w->CursorField()));

        // The board takes the keyboard back from elsewhere (a closed menu, say): the screen
        // reader is on the board then, so even a step against the edge gives the field the focus.
        ASSERT_TRUE(edge);
        CursorTo(edge->first);
        w->menuBar()->setFocus();
        w->ptbSpielfeld->setFocus();
        ASSERT_TRUE(w->ptbSpielfeld->hasFocus());
        heard.clear();
        Key(edge->second);
        ASSERT_EQ(w->CursorField(), edge->first);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].what, QAccessible::Focus);
        EXPECT_EQ(heard[0].widget, w->Field(edge->first));
    }
}

// The ten fields are the board's children for a client: buttons named by their field, where
// their squares are, the cursor's one focused, each pressed as a click on it.
TEST_F(KeyboardPlayTest, TheFieldsAreButtonsOfTheBoard) {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w->ptbSpielfeld);
    ASSERT_EQ(board->childCount(), FieldCount);
    for (int n : {1, 7}) {
        w->ChooseBoard(n);
        for (int f = 0; f < FieldCount; ++f) {
            QAccessibleInterface* field = board->child(f);
            ASSERT_TRUE(field) << f;
            EXPECT_EQ(field->role(), QAccessible::Button);
            EXPECT_EQ(field->text(QAccessible::Name), FieldWords(f));
            const Point o = FieldOrigin(n, f);
            const QRect square(w->ptbSpielfeld->mapToGlobal(QPoint(o.x, o.y)),
                               QSize(BallSize, BallSize));
            EXPECT_EQ(field->rect(), square) << "board " << n << ", field " << f;
            EXPECT_EQ(board->childAt(square.center().x(), square.center().y()), field);
            EXPECT_EQ(field->parent(), board);
            EXPECT_EQ(board->indexOfChild(field), f);
            EXPECT_FALSE(field->state().focused) << "no cursor yet";
            EXPECT_FALSE(field->state().invisible) << "seen where the board is";
            EXPECT_TRUE(field->state().focusable);
        }
    }
    Key(Qt::Key_Down);
    EXPECT_TRUE(board->child(0)->state().focused);

    const int ball = BoardCatalogue::Neighbours(7, w->Game().CurrentPuzzle().GapField)[0];
    QAccessibleActionInterface* press = board->child(ball)->actionInterface();
    ASSERT_TRUE(press);
    sounds.clear();
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w->lblZugNr->text(), "1");
    EXPECT_EQ(w->Game().CurrentPuzzle().GapField, ball);
    EXPECT_EQ(sounds, std::vector<std::string>{"ton1.wav"});
}

// A client reads a message after it was said, maybe after the next one: each keeps its own
// text, in a notification of a status bar.
TEST_F(KeyboardPlayTest, MessagesSaidInARowKeepTheirOwnText) {
    Listen();
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_F2);
    std::vector<QString> read;
    for (const Announcement& a : heard) {
        if (a.what != QAccessible::ObjectShow) continue;
        QAccessibleInterface* note = QAccessible::queryAccessibleInterface(a.widget);
        EXPECT_EQ(note->role(), QAccessible::Notification);
        EXPECT_EQ(note->parent()->role(), QAccessible::StatusBar);
        read.push_back(note->text(QAccessible::Name));
    }
    EXPECT_EQ(read,
              (std::vector<QString>{"Brett 2, 0 Züge, 0 Sekunden", "Brett 3, 0 Züge, 0 Sekunden",
                                    "Brett 3, 0 Züge, 0 Sekunden"}));
}

TEST_F(KeyboardPlayTest, AClientMayPressAThumbnailAndTheLever) {
    auto press = [](QWidget* widget) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(i->actionInterface());
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    press(w->Thumbnail(5));
    EXPECT_EQ(w->CurrentBoard(), 5);
    EXPECT_TRUE(sounds.empty());
    press(w->Lever(0));
    EXPECT_EQ(w->CurrentBoard(), 14);
    EXPECT_EQ(sounds, std::vector<std::string>{"ton3.wav"});
    press(w->Thumbnail(2));
    EXPECT_EQ(w->CurrentBoard(), 2);
    EXPECT_EQ(w->StripPage(), 0);
}

// A strip page is told one way: by the boards before its first, 0 or 9. Each page's picture is
// what its strip shows and its lever names and reaches the other page's boards; no other number
// is a page.
TEST_F(KeyboardPlayTest, EachStripPageHasItsPictureAndItsLever) {
    struct Page {
        int page;
        PictureBox* strip;
        int board, afterLever;
        const char* leverShows;
    };
    const Page pages[] = {{0, w->imgAuswahl1, 5, 14, "zeigt die Bretter 10 bis 18"},
                          {9, w->imgAuswahl2, 14, 5, "zeigt die Bretter 1 bis 9"}};
    for (const Page& c : pages) {
        SCOPED_TRACE(c.page);
        w->ChooseBoard(c.board);
        ASSERT_EQ(w->StripPage(), c.page);
        ASSERT_TRUE(c.strip->isVisible());
        EXPECT_EQ(Rgb32(c.strip->grab()),
                  w->StripPicture(c.page).convertToFormat(QImage::Format_RGB32));
        QWidget* lever = w->Lever(c.page);
        ASSERT_NE(lever, nullptr);
        EXPECT_EQ(lever->parentWidget(), c.strip);
        EXPECT_EQ(Description(lever), c.leverShows);
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(lever);
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(w->CurrentBoard(), c.afterLever);
    }
    EXPECT_NE(w->StripPicture(0).constBits(), w->StripPicture(9).constBits());
    for (int notAPage : {1, 2, 8, 10, 18}) {
        SCOPED_TRACE(notAPage);
        EXPECT_EQ(w->Lever(notAPage), nullptr);
        EXPECT_TRUE(w->StripPicture(notAPage).isNull());
    }
}

// The board shows no focus mark: the keyboard leaving and coming back repaints none of it.
TEST_F(KeyboardPlayTest, AFocusChangeRepaintsNothingOfTheBoard) {
    EventCounter paints(QEvent::Paint);
    QTest::qWait(20);
    w->ptbSpielfeld->installEventFilter(&paints);
    ASSERT_TRUE(ActivateAnotherWindowAndComeBack(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->ptbSpielfeld);
    QTest::qWait(20);
    EXPECT_EQ(paints.count, 0);
}

}  // namespace
}  // namespace tovi
