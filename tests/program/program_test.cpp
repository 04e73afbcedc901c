// The whole program on its real windows: a language choice changes every text at once and is
// stored, a hand edit shows at the next activation, and an unwritable file changes nothing.
#include "program.h"

#include "test_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tovi {
namespace {

// Members are destroyed in reverse order: program goes first, while random and the temporary
// folder still exist. Keep program declared after them.
class ProgramTest : public testing::Test {
protected:
    // The folder given here plays the program's own folder, where options.ini and the help pages
    // are looked for. A test that needs either from the start must write it before calling this.
    void Start(const std::filesystem::path& dir, bool fromCd = false) {
        // There is no module at this path, so the tests run without the game's sound module.
        program =
            std::make_unique<Program>(random, QStringLiteral("/nonexistent/libtovi_sound.so"));
        program->Create(Environment{dir, fromCd});
        // Taken between Create and Show, so a test can tell whether the stored setting was already
        // in force before the window first appeared.
        symbolsBeforeShowing = Main().SymbolsShown();
        program->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }
    TfrmMain& Main() { return program->frmMain(); }
    QString Menu(MenuItem m) { return Main().Action(m)->text(); }
    // The one help viewer on screen; none when there is none or more than one.
    static HelpWindow* ShownHelp() {
        HelpWindow* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* help = dynamic_cast<HelpWindow*>(w);
            if (!help || !help->isVisible()) continue;
            // A second visible viewer gives null as well, so comparing the result with the known
            // viewer also proves that no other was opened.
            if (shown) return nullptr;
            shown = help;
        }
        return shown;
    }
    // Focus to a window of our own and back: the activation that puts the texts in place.
    void ReturnFromOwnWindow() {
        QWidget other;
        other.show();
        other.activateWindow();
        // Activation arrives through the event loop, so the change to the other window must be
        // waited for before going back; otherwise the main window might never have lost the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }

    QTemporaryDir tmp;
    // Built from tmp, so it has to be declared after it.
    std::filesystem::path dir{tmp.path().toStdString()};
    bool Symbols() {
        // Each reading also checks that the menu's check mark agrees with what the window shows.
        EXPECT_EQ(Main().Action(MenuItem::Symbols)->isChecked(), Main().SymbolsShown());
        return Main().SymbolsShown();
    }
    // The text of the message the action shows, answered with OK; empty when none shows.
    QString MessageOf(QAction* action) {
        QString shown;
        // The timer has to be set before the trigger, which does not return while a message is
        // open. It then fires in the message's own event loop, notes the text and presses the
        // button, and that lets the trigger return.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->buttons().first()->click();
            }
        });
        action->trigger();
        return shown;
    }

    FieldRandom random{7};
    std::unique_ptr<Program> program;
    bool symbolsBeforeShowing = false;
};

// A help page of this title, long enough to scroll.
void WriteHelpPages(const std::filesystem::path& dir) {
    for (const char* name : {"tovi_de.hlp", "tovi_en.hlp"}) {
        std::ofstream page(dir / name);
        // The title is the file's own name, so a test can tell from the window title which
        // language's page is loaded.
        page << "<html><head><title>" << name << "</title></head><body><p>Contents</p>";
        for (int i = 0; i < 300; ++i) page << "<p>line " << i << "</p>";
        page << "</body></html>";
    }
}

TEST_F(ProgramTest, F1InTheOpenHelpShowsTheContentsOfTheCurrentLanguage) {
    WriteHelpPages(dir);
    Start(dir);
    Main().Action(MenuItem::Help)->trigger();
    HelpWindow* help = ShownHelp();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_EQ(help->windowTitle(), "tovi_de.hlp");
    Main().Action(MenuItem::English)->trigger();
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    // The switch to English has already loaded the new page, so the view is moved to the end
    // first. The 0 checked below can then only come from F1.
    help->verticalScrollBar()->setValue(help->verticalScrollBar()->maximum());
    QTest::keyClick(help, Qt::Key_F1);
    EXPECT_EQ(ShownHelp(), help) << "the open viewer, not a second one";
    EXPECT_EQ(help->windowTitle(), "tovi_en.hlp");
    EXPECT_EQ(help->verticalScrollBar()->value(), 0) << "at the contents";
}

TEST_F(ProgramTest, TheOpenHelpFollowsALanguageSwitchAtOnce) {
    WriteHelpPages(dir);
    Start(dir);
    Main().Action(MenuItem::Help)->trigger();
    HelpWindow* help = ShownHelp();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QScrollBar* bar = help->verticalScrollBar();
    // Scrolled away from the top, so a needless reload on activation would show as a jump back.
    bar->setValue(bar->maximum());
    ReturnFromOwnWindow();
    EXPECT_EQ(bar->value(), bar->maximum()) << "an activation without a new language moved it";

    // One switch away from the starting language and one back, so the viewer has to follow in both
    // directions.
    const std::pair<MenuItem, const char*> switches[] = {{MenuItem::English, "tovi_en.hlp"},
                                                         {MenuItem::German, "tovi_de.hlp"}};
    for (const auto& [language, page] : switches) {
        SCOPED_TRACE(page);
        Main().Action(language)->trigger();
        EXPECT_EQ(ShownHelp(), help) << "the open viewer, not a second one";
        EXPECT_EQ(help->windowTitle(), page);
        EXPECT_EQ(help->File().toStdString(), (dir / page).string());
        EXPECT_EQ(bar->value(), 0) << "at the contents";
        EXPECT_EQ(QApplication::activeWindow(), &Main()) << "the keyboard stays with the game";
        // Back to the end for the next round, whose check for 0 would otherwise pass without any
        // movement.
        bar->setValue(bar->maximum());
    }
}

// The context menus Qt makes for the name box and the help viewer, without the keys after a tab.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    // A text such as "&Copy", a tab and "Ctrl+C" is cut to "&Copy", so the check does not depend
    // on the platform's keys.
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0);
    // Qt leaves the menu made by createStandardContextMenu to the caller, so it is deleted here
    // and must not be used after this call.
    delete menu;
    return texts;
}

TEST_F(ProgramTest, QtsOwnTextsAreInTheGamesLanguage) {
    WriteHelpPages(dir);
    Start(dir);
    Main().Action(MenuItem::Help)->trigger();
    HelpWindow* help = ShownHelp();
    ASSERT_NE(help, nullptr);
    QLineEdit* nameBox = program->frmBestenListe().Eintrag;
    struct Case {
        MenuItem language;
        QStringList copyAndSelectAll;
    };
    // German comes a second time to show that Qt's texts also change back after English, and not
    // just on the first choice.
    const std::vector<Case> cases{
        {MenuItem::German, {"&Kopieren", "Alles ausw\u00e4hlen"}},
        {MenuItem::English, {"&Copy", "Select All"}},
        {MenuItem::German, {"&Kopieren", "Alles ausw\u00e4hlen"}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copyAndSelectAll.join(", ").toStdString());
        // German from the start, without a choice.
        if (!first) Main().Action(c.language)->trigger();
        first = false;
        // Both menus are made anew in each round, because Qt translates the entries when it
        // creates the menu; one kept from before would still have the old language.
        const QStringList name = MenuTexts(nameBox->createStandardContextMenu());
        const QStringList page = MenuTexts(help->createStandardContextMenu());
        for (const QString& text : c.copyAndSelectAll) {
            EXPECT_TRUE(name.contains(text)) << "name box: " << name.join(", ").toStdString();
            EXPECT_TRUE(page.contains(text)) << "help: " << page.join(", ").toStdString();
        }
    }
}

TEST_F(ProgramTest, EnglishChangesEveryTextAtOnceAndIsStored) {
    // The comment line and the foreign section are there to be kept: the whole file is compared
    // after each switch, and only the value of Aktuell may differ.
    std::ofstream(dir / "options.ini") << "; mine\n[Grafik]\nModus=hell\n\n[Sprache]\nAktuell=0\n";
    Start(dir);
    TfrmBestenListe& list = program->frmBestenListe();
    EXPECT_EQ(Menu(MenuItem::Game), "&Spiel");
    EXPECT_EQ(list.windowTitle(), "Hier sind die Besten");
    EXPECT_EQ(program->InfoBoxDlg().FensterTitel, "Info \u00fcber Tovi");
    EXPECT_TRUE(Main().Action(MenuItem::German)->isChecked());

    Main().Action(MenuItem::English)->trigger();
    EXPECT_EQ(files::ReadText(dir / "options.ini"),
              "; mine\n[Grafik]\nModus=hell\n\n[Sprache]\nAktuell=1000\n");
    const std::pair<MenuItem, const char*> menu[] = {{MenuItem::Game, "&Game"},
                                                     {MenuItem::NewGame, "&New game"},
                                                     {MenuItem::BestList, "&Best results..."},
                                                     {MenuItem::Quit, "E&xit"},
                                                     {MenuItem::Options, "&Options"},
                                                     {MenuItem::Sound, "So&und effects"},
                                                     {MenuItem::Language, "Lan&guage"},
                                                     {MenuItem::Help, "&Help"},
                                                     {MenuItem::About, "&About"}};
    for (const auto& [item, text] : menu) EXPECT_EQ(Menu(item), text);
    EXPECT_TRUE(Main().Action(MenuItem::English)->isChecked());
    EXPECT_EQ(Main().lblZugNummer->text(), "Move :");
    EXPECT_EQ(Main().lblZeit->text(), "Time :              seconds");
    EXPECT_EQ(list.windowTitle(), "Hall of fame");
    // Counted from 0, "Moves" starts at column 4 + 25 = 29 and "Time" at 29 + 5 + 4 = 38, so the
    // number of spaces is part of the expected text.
    EXPECT_EQ(list.lblUeberschrift->text(),
              "Name" + QString(25, ' ') + "Moves" + QString(4, ' ') + "Time");
    EXPECT_EQ(list.btnLoeschen->text(), "&Delete");
    EXPECT_EQ(list.btnOK->text(), "&OK");
    EXPECT_EQ(program->InfoBoxDlg().FensterTitel, "Info about Tovi");
    EXPECT_EQ(program->InfoBoxDlg().Version, "Version :");
    EXPECT_EQ(program->Languages().Text(503),
              "Sorry, but this is not enough to enter the\n\nhall of fame.");
    EXPECT_EQ(Main().HelpFile().toStdString(), (dir / "tovi_en.hlp").string());

    // The way back is tested too: the stored value returns to 0 and the help file to the German
    // one.
    Main().Action(MenuItem::German)->trigger();
    EXPECT_EQ(files::ReadText(dir / "options.ini"),
              "; mine\n[Grafik]\nModus=hell\n\n[Sprache]\nAktuell=0\n");
    EXPECT_EQ(Menu(MenuItem::Game), "&Spiel");
    EXPECT_EQ(Main().HelpFile().toStdString(), (dir / "tovi_de.hlp").string());
}

TEST_F(ProgramTest, TheTimeCaptionAfterASwitchFollowsTheSeconds) {
    Start(dir);
    struct Case {
        int seconds;
        const char* caption;
    };
    // Only exactly 1 takes the singular; 0 and 2 stand on either side of it.
    for (const Case& c :
         {Case{0, "Time :              seconds"}, Case{1, "Time :              second"},
          Case{2, "Time :              seconds"}}) {
        SCOPED_TRACE(c.seconds);
        // A new game for each case, so the seconds of the case before are not carried over.
        Main().mnuNeuesSpielClick();
        Main().ptbSpielfeldMouseDown(Qt::RightButton, 0, 0);  // starts the clock
        // The timer's handler is called directly, once for each second wanted, so the test need
        // not wait for real time to pass.
        for (int i = 0; i < c.seconds; ++i) Main().tmrUhrTimer();
        Main().Action(MenuItem::English)->trigger();
        EXPECT_EQ(Main().lblZeit->text(), c.caption);
        // Back to German, so that the next case's choice of English is a real switch again.
        Main().Action(MenuItem::German)->trigger();
    }
}

TEST_F(ProgramTest, AHandEditShowsAtTheNextActivation) {
    Start(dir);
    // Written after the start, so the game is still in German. Section and key are in other letter
    // case than the game writes them, and must be found all the same.
    std::ofstream(dir / "options.ini") << "[sprache]\nAKTUELL=1000\n";
    // No window of the program being active stands for the player working in another program.
    // Coming back from there leaves the file unread, unlike the return from one of the program's
    // own windows below.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&Main());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    EXPECT_EQ(Menu(MenuItem::Game), "&Spiel") << "back from another program: nothing is read";
    ReturnFromOwnWindow();
    EXPECT_EQ(Menu(MenuItem::Game), "&Game");
    EXPECT_TRUE(Main().Action(MenuItem::English)->isChecked());
}

TEST_F(ProgramTest, AFileThatCannotBeWrittenIsNamedAndChangesNoText) {
    // Nothing, not even root, can create a file here.
    Start("/proc/self");
    QString shown;
    // Set before the trigger below, which returns only after the message has been answered.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->buttons().first()->click();
        }
    });
    Main().Action(MenuItem::English)->trigger();
    EXPECT_TRUE(shown.contains("/proc/self/options.ini")) << shown.toStdString();
    EXPECT_EQ(Menu(MenuItem::Game), "&Spiel");
    // Choosing English moved the check mark although the language stayed German; this activation
    // puts the mark back on the language in force.
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    EXPECT_TRUE(Main().Action(MenuItem::German)->isChecked()) << "the check goes back";
}

TEST_F(ProgramTest, TheSymbolsAreStoredAndReadBackAtStartAndAtActivation) {
    const std::filesystem::path ini = dir / "options.ini";
    std::ofstream(ini) << "; mine\n[Sprache]\nAktuell=1000\n";
    Start(dir);
    EXPECT_FALSE(Symbols()) << "off by default";
    QAction* item = Main().Action(MenuItem::Symbols);
    // An empty text means that no message came up, so the value was stored without complaint.
    EXPECT_EQ(MessageOf(item), "");
    EXPECT_TRUE(Symbols());
    // The section did not exist yet: it is added at the end, and the lines before it stay as they
    // were.
    EXPECT_EQ(files::ReadText(ini), "; mine\n[Sprache]\nAktuell=1000\n[Anzeige]\nSymbole=1\n");
    EXPECT_EQ(Menu(MenuItem::Game), "&Game") << "the language is untouched";

    // The next start shows them from its first picture on.
    program.reset();
    // The same folder again, so the second program finds what the first one stored. This also sets
    // symbolsBeforeShowing afresh.
    Start(dir);
    EXPECT_TRUE(symbolsBeforeShowing);
    EXPECT_TRUE(Symbols());
    // The action must be fetched again, since the earlier one was destroyed with the first
    // program.
    item = Main().Action(MenuItem::Symbols);
    item->trigger();
    EXPECT_FALSE(Symbols());
    EXPECT_EQ(files::ReadText(ini), "; mine\n[Sprache]\nAktuell=1000\n[Anzeige]\nSymbole=0\n");

    // A hand edit shows at the next activation, as the language's does.
    std::ofstream(ini) << "[Anzeige]\nSymbole=1\n";
    // The stream in the line above was a temporary and is closed by now, so the edit is fully on
    // disk before the activation reads it.
    ReturnFromOwnWindow();
    EXPECT_TRUE(Symbols());
}

TEST_F(ProgramTest, FromACdRomTheSymbolsHoldWithoutAWrite) {
    Start(dir, true);
    Main().Action(MenuItem::Symbols)->trigger();
    EXPECT_TRUE(Symbols());
    // The activation is the risk here: there is no options file, and taking the missing value for
    // the default would switch the symbols off again.
    ReturnFromOwnWindow();
    EXPECT_TRUE(Symbols()) << "the choice holds for the run";
    EXPECT_FALSE(std::filesystem::exists(dir / "options.ini"));
}

TEST_F(ProgramTest, AFileThatCannotBeWrittenIsNamedAndTheSymbolsStay) {
    Start("/proc/self");
    const QString shown = MessageOf(Main().Action(MenuItem::Symbols));
    EXPECT_TRUE(shown.contains("/proc/self/options.ini")) << shown.toStdString();
    // With no options file to read, the program runs in German, so the message starts with the
    // German text.
    EXPECT_TRUE(shown.startsWith("Die Einstellung der Symbole")) << shown.toStdString();
    // Once the message has handed the keyboard back, an activation reads the file, which holds
    // nothing.
    QTest::qWait(50);
    ReturnFromOwnWindow();
    // Unlike a language that could not be stored, the symbols take effect even though the write
    // failed, and a later reading that finds no value must not undo them.
    EXPECT_TRUE(Symbols()) << "the player keeps what they chose";
}

// Under a dark desktop palette the windows keep their own colours: a message's OK caption and
// text dark on its light face, the menu bar light. Before, the captions came out light on silver.
TEST_F(ProgramTest, ADarkDesktopPaletteLeavesTheWindowsTheirColours) {
    QPalette dark;
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        dark.setColor(role, QColor(0x30, 0x30, 0x30));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(role, QColor(0xee, 0xee, 0xee));
    // The palette applies to the whole application and is set before Start, so the windows are
    // created under it.
    QApplication::setPalette(dark);
    Start("/proc/self");
    // The darkest pixel inside a rectangle of a widget's picture (its bevel left out).
    const auto darkest = [](QWidget* w, QRect r) {
        const QImage img = w->grab().toImage();
        int least = 255;
        // QRect's bottom and right are the last row and column inside the rectangle, hence the <=.
        // With top 4 and height 10 the rows run from 4 to 13.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                least = std::min(least, qGray(img.pixel(x, y)));
        return least;
    };
    // If no message appears, both stay at -1. The caption check would then pass, but the face
    // check fails, so a missing message cannot go unnoticed.
    int caption = -1, face = -1;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QAbstractButton* ok = box->buttons().first();
            // Leaving out 4 pixels on each side keeps the dark edge lines of the button from being
            // taken for the caption.
            caption = darkest(ok, ok->rect().adjusted(4, 4, -4, -4));
            // Near the left edge at half height, inside the bevel and beside the centred caption.
            // Both values must be taken before the click, which closes the message.
            face = qGray(ok->grab().toImage().pixel(5, ok->height() / 2));
            ok->click();
        }
    });
    Main().Action(MenuItem::English)->trigger();
    EXPECT_LT(caption, 80) << "the OK caption is not dark";
    // A face in the desktop's button colour would have a grey value of 0x30, which is 48, and fail
    // here.
    EXPECT_GT(face, 150) << "the button face is not light";
    const QImage bar = Main().menuBar()->grab().toImage();
    // Measured 3 pixels from the right end at half height, away from the menu titles that begin at
    // the left, so it is the background that counts.
    EXPECT_GT(qGray(bar.pixel(bar.width() - 3, bar.height() / 2)), 150) << "the menu bar went dark";
}

}  // namespace
}  // namespace tovi
