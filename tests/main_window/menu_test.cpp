// The menu bar as the player meets it: its tree in both languages, and the keyboard.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board_catalogue.h"
#include "main_window.h"
#include "string_table.h"

namespace tovi {
namespace {

// Tests a live main window's menu bar in two ways. The first flattens the bar into rows with Walk
// and compares them one by one with the table from Expected; the second sends key presses through
// Keys and reads what they did from the log, the move counter, the clock and the window's
// visibility. The fixture's services write to that log instead of doing real work. The text
// service looks up offset at each call, so a test changes language by setting offset and then
// calling Retranslate or building a new window with SetUp.
struct Row {
    std::string name, parent;
    QString german, english;  // empty for a separator
    bool submenu = false, visible = true, checkable = false, checked = false;
    int group = 0;  // 1: the language radio group
    // Stays an invalid QVariant unless a row sets it, so the comparison also shows that the other
    // actions carry no data.
    QVariant tag;
    QKeySequence shortcut;
};

// An empty parent marks an entry of the bar itself. Flags keep their defaults from Row, and
// callers change them on the returned copy.
Row R(std::string name, std::string parent, QString german = {}, QString english = {}) {
    Row r;
    r.name = std::move(name);
    r.parent = std::move(parent);
    r.german = std::move(german);
    r.english = std::move(english);
    return r;
}

// In display order, as a depth-first walk of the menu bar meets them.
std::vector<Row> Expected() {
    // Takes the row by value and returns the marked copy, so it can wrap a call to R inside the
    // list.
    auto sub = [](Row r) {
        r.submenu = true;
        return r;
    };
    Row sound = R("mnuTon", "mnuOptionen", "&Ton an", "So&und effects");
    sound.checkable = true;
    Row music = R("mnuMusik", "mnuOptionen", "&Musik", "&Music");
    // A hidden action still appears in its menu's actions(), so it needs a row here although the
    // player doesn't see it.
    music.visible = false;
    Row german = R("mnuDeutsch", "mnuSprache", "&Deutsch", "&Deutsch");
    // Checked in both languages: the tree test changes the texts by Retranslate and does not pick
    // another language in the menu.
    german.checkable = german.checked = true;
    german.group = 1;
    // A valid QVariant holding the int 0, which is not equal to the empty tag of the rows without
    // one.
    german.tag = 0;
    Row english = R("mnuEnglish", "mnuSprache", "&English", "&English");
    english.checkable = true;
    english.group = 1;
    english.tag = 1000;
    Row symbols = R("mnuSymbole", "mnuOptionen", "Sym&bole", "Sym&bols");
    symbols.checkable = true;
    Row help = R("mnuHilfe", "mnuProgInfos", "&Hilfe", "&Help");
    help.shortcut = QKeySequence(Qt::Key_F1);
    return {
        sub(R("mnuSpiel", "", "&Spiel", "&Game")),
        R("mnuNeuesSpiel", "mnuSpiel", "&Neues Spiel", "&New game"),
        R("mnuBestenliste", "mnuSpiel", "Besten&liste", "&Best results..."),
        R("-", "mnuSpiel"),
        R("mnuBeenden", "mnuSpiel", "&Beenden", "E&xit"),
        sub(R("mnuOptionen", "", "&Optionen", "&Options")),
        sound,
        music,
        R("-", "mnuOptionen"),
        sub(R("mnuSprache", "mnuOptionen", "S&prache", "Lan&guage")),
        german,
        english,
        R("-", "mnuOptionen"),
        symbols,
        sub(R("mnuProgInfos", "", "&?", "&?")),
        help,
        R("-", "mnuProgInfos"),
        R("mnuInfo", "mnuProgInfos", "Inf&o", "&About"),
    };
}

// NameOf searches this map by action, from value back to name, so an entry missing here shows up
// in the walk as "unknown".
const std::map<std::string, MenuItem> Items{
    {"mnuSpiel", MenuItem::Game},
    {"mnuNeuesSpiel", MenuItem::NewGame},
    {"mnuBestenliste", MenuItem::BestList},
    {"mnuBeenden", MenuItem::Quit},
    {"mnuOptionen", MenuItem::Options},
    {"mnuTon", MenuItem::Sound},
    {"mnuMusik", MenuItem::Music},
    {"mnuSprache", MenuItem::Language},
    {"mnuDeutsch", MenuItem::German},
    {"mnuEnglish", MenuItem::English},
    {"mnuSymbole", MenuItem::Symbols},
    {"mnuProgInfos", MenuItem::ProgramInfo},
    {"mnuHilfe", MenuItem::Help},
    {"mnuInfo", MenuItem::About},
};

class MenuTest : public testing::Test {
protected:
    // Also called directly by the tests to get a fresh window in the middle of a loop. It replaces
    // w but leaves log, offset and the state of random as they are, so a caller that needs an
    // empty log must clear it.
    void SetUp() override {
        MainWindowServices s;
        // Captures this rather than the value of offset, so a window already built gets the other
        // language's texts on its next lookup.
        s.text = [this](int id) {
            const std::string_view t = LoadText(id, offset);
            // The length is passed along because a string_view need not end in a null character.
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        };
        s.soundSwitched = [this](bool on) { log.push_back(on ? "sound on" : "sound off"); };
        s.symbolsSwitched = [this](bool on) { log.push_back(on ? "symbols on" : "symbols off"); };
        s.showHelp = [this](const QString& f) { log.push_back("help " + f.toStdString()); };
        s.showInfo = [this](const QRect&) { log.push_back("info"); };
        s.submitResult = [this](Result) { log.push_back("result"); };
        w = std::make_unique<TfrmMain>(s, random);
        w->FormCreate();
        w->show();
        w->activateWindow();
        // Window shortcuts such as F1 fire only in the active window, so no key may be sent before
        // this holds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Turns an action back into its table name. Separators share the name "-", so their place and
    // parent tell them apart.
    std::string NameOf(QAction* a) const {
        if (a->isSeparator()) return "-";
        for (auto& [name, item] : Items)
            if (w->Action(item) == a) return name;
        return "unknown";
    }
    // Appends one row per action and goes down into a submenu right after its own row, which gives
    // the depth-first order of Expected.
    void Walk(const QList<QAction*>& actions, const std::string& parent, std::vector<Row>& out) {
        for (QAction* a : actions) {
            // The caption shown goes where the table keeps the German one.
            Row r = R(NameOf(a), parent, a->isSeparator() ? QString() : a->text());
            r.submenu = a->menu() != nullptr;
            r.visible = a->isVisible();
            r.checkable = a->isCheckable();
            r.checked = a->isChecked();
            r.group = a->actionGroup() ? 1 : 0;
            if (a->actionGroup()) {
                // The row keeps just a 1 for any group, so the identity of the group is checked
                // here: each grouped action must share the one German belongs to.
                EXPECT_EQ(a->actionGroup(), w->Action(MenuItem::German)->actionGroup());
                EXPECT_EQ(a->actionGroup()->exclusionPolicy(),
                          QActionGroup::ExclusionPolicy::Exclusive);
            }
            r.tag = a->data();
            r.shortcut = a->shortcut();
            out.push_back(r);
            // Comes after push_back so that a menu's row precedes its children, which take its
            // name as their parent.
            if (a->menu()) Walk(a->menu()->actions(), r.name, out);
        }
    }

    // Keys as the keyboard delivers them, into whichever window has them: menus included.
    void Keys(const std::vector<std::pair<int, Qt::KeyboardModifiers>>& keys) {
        for (auto [key, mods] : keys) {
            // Looked up again for each key, because the key before may have opened or closed a
            // menu. With Alt+S, N the first key goes to the main window and the second to the
            // popup it opened.
            QWidget* target = QApplication::activePopupWidget();
            if (!target) target = w.get();
            QTest::keyClick(target->windowHandle(), Qt::Key(key), mods);
            // Lets pending events run, so that a menu has opened or closed before the next target
            // is chosen.
            QTest::qWait(0);
        }
    }

    int offset = GermanOffset;
    // Declared before w, so it is destroyed after the window that was built with it.
    FieldRandom random{17};
    std::unique_ptr<TfrmMain> w;
    std::vector<std::string> log;
};

TEST_F(MenuTest, TheTreeInBothLanguages) {
    for (int language : {GermanOffset, EnglishOffset}) {
        SCOPED_TRACE(language);
        offset = language;
        // Works on the same window in both rounds, so this also shows that a change of language
        // leaves the structure, the checks and the shortcuts alone.
        w->Retranslate();
        std::vector<Row> actual;
        Walk(w->menuBar()->actions(), "", actual);
        const std::vector<Row> expected = Expected();
        // Must stop the test on a mismatch, as the loop below indexes both lists with the same i.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Row &a = actual[i], &e = expected[i];
            SCOPED_TRACE(e.name + " at " + std::to_string(i));
            EXPECT_EQ(a.name, e.name);
            EXPECT_EQ(a.parent, e.parent);
            // The walked row holds the shown caption in german whatever the language, so only the
            // expected side switches.
            EXPECT_EQ(a.german, language == GermanOffset ? e.german : e.english);
            EXPECT_EQ(a.submenu, e.submenu);
            EXPECT_EQ(a.visible, e.visible);
            EXPECT_EQ(a.checkable, e.checkable);
            EXPECT_EQ(a.checked, e.checked);
            EXPECT_EQ(a.group, e.group);
            EXPECT_EQ(a.tag, e.tag);
            EXPECT_EQ(a.shortcut, e.shortcut);
        }
    }
}

TEST_F(MenuTest, AccessKeysDriveEveryCommand) {
    using K = std::vector<std::pair<int, Qt::KeyboardModifiers>>;
    constexpr auto Alt = Qt::AltModifier;
    // Copied into a string before the loop, since SetUp replaces the window it is read from.
    const std::string help = "help " + w->HelpFile().toStdString();
    struct Case {
        const char* what;
        K keys;
        std::vector<std::string> log;
        bool newGame = false;
    };
    // Each case starts from a new window with both switches off, so one press logs "on" and a
    // second one "off".
    const std::vector<Case> cases{
        {"Alt+S, N: new game", {{Qt::Key_S, Alt}, {Qt::Key_N, {}}}, {}, true},
        {"Alt+O, T: sound on", {{Qt::Key_O, Alt}, {Qt::Key_T, {}}}, {"sound on"}},
        {"twice: on and off",
         {{Qt::Key_O, Alt}, {Qt::Key_T, {}}, {Qt::Key_O, Alt}, {Qt::Key_T, {}}},
         {"sound on", "sound off"}},
        {"Alt+O, B: symbols on", {{Qt::Key_O, Alt}, {Qt::Key_B, {}}}, {"symbols on"}},
        {"Alt+O, B twice: on and off",
         {{Qt::Key_O, Alt}, {Qt::Key_B, {}}, {Qt::Key_O, Alt}, {Qt::Key_B, {}}},
         {"symbols on", "symbols off"}},
        {"Alt+?, H: help", {{Qt::Key_Question, Alt}, {Qt::Key_H, {}}}, {help}},
        {"F1: help", {{Qt::Key_F1, {}}}, {help}},
        {"Alt+?, O: about", {{Qt::Key_Question, Alt}, {Qt::Key_O, {}}}, {"info"}},
        {"Alt+S, Escape: nothing", {{Qt::Key_S, Alt}, {Qt::Key_Escape, {}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case keeps switches and moves from carrying over; the log outlives
        // it and is cleared separately.
        SetUp();
        log.clear();
        const Puzzle& p = w->Game().CurrentPuzzle();
        // The first neighbour of the gap holds a ball that can move, so pressing inside that field
        // counts as move 1. The counter then tells a new game, which sets it back to 0, from
        // commands that must leave the game alone.
        const Point o =
            BoardCatalogue::FieldOrigin(1, BoardCatalogue::Neighbours(1, p.GapField)[0]);
        w->ptbSpielfeldMouseDown(Qt::LeftButton, o.x + 26, o.y + 26);
        ASSERT_EQ(w->lblZugNr->text(), "1");
        Keys(c.keys);
        // Compares the whole log, so an extra call such as a submitted result fails the case too.
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(w->lblZugNr->text(), c.newGame ? "0" : "1");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu stayed open";
        EXPECT_TRUE(w->isVisible());
    }
    // Looks at the window of the last case, which touched no switch, after earlier windows had
    // turned the sound on.
    EXPECT_FALSE(w->SoundSwitchOn()) << "off at every start";
}

TEST_F(MenuTest, ExitEndsAtOnceAndLeavesNoTrace) {
    using K = std::vector<std::pair<int, Qt::KeyboardModifiers>>;
    struct Case {
        const char* what;
        int language;
        K keys;
    };
    // The letters follow the captions: &Spiel and &Beenden give S and B, &Game and E&xit give G
    // and X. Ctrl+Q is tested apart, as the table expects no shortcut on the exit action itself.
    const std::vector<Case> cases{
        {"Alt+S, B", GermanOffset, {{Qt::Key_S, Qt::AltModifier}, {Qt::Key_B, {}}}},
        {"Alt+G, X", EnglishOffset, {{Qt::Key_G, Qt::AltModifier}, {Qt::Key_X, {}}}},
        {"Ctrl+Q in German", GermanOffset, {{Qt::Key_Q, Qt::ControlModifier}}},
        {"Ctrl+Q in English", EnglishOffset, {{Qt::Key_Q, Qt::ControlModifier}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before SetUp, so the window is built in this language and needs no Retranslate.
        offset = c.language;
        SetUp();
        // Starts the clock without making a certain move, so that leaving happens in the middle of
        // a game.
        w->ptbSpielfeldMouseDown(Qt::LeftButton, 0, 0);
        ASSERT_TRUE(w->tmrUhr.isActive());
        Keys(c.keys);
        EXPECT_FALSE(w->isVisible());
        // The log is not cleared between cases, so one entry from any of them would fail this and
        // the later ones.
        EXPECT_TRUE(log.empty()) << "no result, no question";
    }
}

// Ctrl+N deals the board in play afresh, as Spiel > Neues Spiel does, in either language.
TEST_F(MenuTest, CtrlNStartsANewGameOnTheCurrentBoard) {
    for (int language : {GermanOffset, EnglishOffset}) {
        SCOPED_TRACE(language);
        offset = language;
        SetUp();
        // A board other than the first, so that a new game falling back to board 1 would be
        // noticed below.
        w->ChooseBoard(12);
        const Puzzle& p = w->Game().CurrentPuzzle();
        const Point o =
            BoardCatalogue::FieldOrigin(12, BoardCatalogue::Neighbours(12, p.GapField)[0]);
        w->ptbSpielfeldMouseDown(Qt::LeftButton, o.x + 26, o.y + 26);
        ASSERT_EQ(w->lblZugNr->text(), "1");
        ASSERT_TRUE(w->tmrUhr.isActive());
        Keys({{Qt::Key_N, Qt::ControlModifier}});
        EXPECT_EQ(w->lblZugNr->text(), "0");
        EXPECT_FALSE(w->tmrUhr.isActive()) << "the clock waits for the first press again";
        EXPECT_EQ(w->CurrentBoard(), 12);
        // Board 12 lies on the strip page that starts after board 9, and that page must stay in
        // view as well.
        EXPECT_EQ(w->StripPage(), 9);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        EXPECT_TRUE(log.empty());
    }
}

}  // namespace
}  // namespace tovi
