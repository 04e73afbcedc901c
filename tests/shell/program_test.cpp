// The whole program on its real windows: a language choice changes every text at once and is
// stored, a hand edit shows at the next activation, and an unwritable file changes nothing.
#include "program.h"

#include "test_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tovi {
namespace {

// Runs the whole Program against an options.ini in a temporary folder and reads the results from
// its real windows and from that file. Start must come first in each test: it builds the program,
// shows it and waits until the main window is active, and only then do Main() and Menu() have
// something to work on. From there a test triggers a language action as the menu would, or edits
// the file by hand and moves the activation away and back.
class ProgramTest : public testing::Test {
protected:
    void Start(const std::filesystem::path& dir) {
        // The library path names no existing file, so the tests run without a sound library.
        program =
            std::make_unique<Program>(random, QStringLiteral("/nonexistent/libtovi_sound.so"));
        program->Create(Environment{dir, false});
        program->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }
    TfrmMain& Main() { return program->frmMain(); }
    QString Menu(MenuItem m) { return Main().Action(m)->text(); }
    // Focus to a window of our own and back: the activation that puts the texts in place.
    void ReturnFromOwnWindow() {
        // Destroyed only when the function ends, by which time the main window has the activation
        // again.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }

    QTemporaryDir tmp;
    // Built from tmp, so it has to stay declared after it.
    std::filesystem::path dir{tmp.path().toStdString()};
    FieldRandom random{7};
    // Declared last and so destroyed first, while the random source and the folder still exist.
    std::unique_ptr<Program> program;
};

TEST_F(ProgramTest, EnglishChangesEveryTextAtOnceAndIsStored) {
    // The comment, the foreign section and the blank line are there to show that saving a language
    // leaves the rest of the file alone. The unnamed stream closes at the end of the statement, so
    // the file is complete before Start.
    std::ofstream(dir / "options.ini") << "; mine\n[Grafik]\nModus=hell\n\n[Sprache]\nAktuell=0\n";
    Start(dir);
    TfrmBestenListe& list = program->frmBestenListe();
    EXPECT_EQ(Menu(MenuItem::Spiel), "&Spiel");
    EXPECT_EQ(list.windowTitle(), "Hier sind die Besten");
    EXPECT_EQ(program->InfoBoxDlg().FensterTitel, "Info \u00fcber Tovi");
    EXPECT_TRUE(Main().Action(MenuItem::Deutsch)->isChecked());

    Main().Action(MenuItem::English)->trigger();
    // Compares the whole text: nothing but the value of Aktuell may differ, 1000 in place of 0.
    EXPECT_EQ(files::ReadText(dir / "options.ini"),
              "; mine\n[Grafik]\nModus=hell\n\n[Sprache]\nAktuell=1000\n");
    const std::pair<MenuItem, const char*> menu[] = {{MenuItem::Spiel, "&Game"},
                                                     {MenuItem::NeuesSpiel, "&New game"},
                                                     {MenuItem::Bestenliste, "&Best results..."},
                                                     {MenuItem::Beenden, "E&xit"},
                                                     {MenuItem::Optionen, "&Options"},
                                                     {MenuItem::Ton, "So&und effects"},
                                                     {MenuItem::Sprache, "Lan&guage"},
                                                     {MenuItem::Hilfe, "&Help"},
                                                     {MenuItem::Info, "&About"}};
    // These are checked straight after the trigger, with no wait and no new activation, because
    // the switch itself has to change the texts.
    for (const auto& [item, text] : menu) EXPECT_EQ(Menu(item), text);
    EXPECT_TRUE(Main().Action(MenuItem::English)->isChecked());
    EXPECT_EQ(Main().lblZugNummer->text(), "Move :");
    EXPECT_EQ(Main().lblZeit->text(), "Time :              seconds");
    EXPECT_EQ(list.windowTitle(), "Hall of fame");
    EXPECT_EQ(list.lblUeberschrift->text(),
              "Name" + QString(25, ' ') + "Moves" + QString(4, ' ') + "Time");
    EXPECT_EQ(list.btnLoeschen->text(), "&Delete");
    EXPECT_EQ(list.btnOK->text(), "&OK");
    EXPECT_EQ(program->InfoBoxDlg().FensterTitel, "Info about Tovi");
    EXPECT_EQ(program->InfoBoxDlg().Version, "Version :");
    EXPECT_EQ(program->Languages().Text(503),
              "Sorry, but this is not enough to enter the\n\nhall of fame.");
    EXPECT_EQ(Main().HelpFile().toStdString(), (dir / "tovi_en.hlp").string());

    Main().Action(MenuItem::Deutsch)->trigger();
    // The way back restores the file to exactly what the test wrote at the start.
    EXPECT_EQ(files::ReadText(dir / "options.ini"),
              "; mine\n[Grafik]\nModus=hell\n\n[Sprache]\nAktuell=0\n");
    EXPECT_EQ(Menu(MenuItem::Spiel), "&Spiel");
    EXPECT_EQ(Main().HelpFile().toStdString(), (dir / "tovi_de.hlp").string());
}

TEST_F(ProgramTest, TheTimeCaptionAfterASwitchFollowsTheSeconds) {
    Start(dir);
    struct Case {
        int seconds;
        const char* caption;
    };
    // The number of seconds picks the word: only 1 takes "second", while 0 and 2 take the plural.
    for (const Case& c :
         {Case{0, "Time :              seconds"}, Case{1, "Time :              second"},
          Case{2, "Time :              seconds"}}) {
        SCOPED_TRACE(c.seconds);
        Main().mnuNeuesSpielClick();
        Main().ptbSpielfeldMouseDown(Qt::RightButton, 0, 0);  // starts the clock
        // Calls the timer's handler directly, once for each second, so no real time has to pass.
        for (int i = 0; i < c.seconds; ++i) Main().tmrUhrTimer();
        Main().Action(MenuItem::English)->trigger();
        EXPECT_EQ(Main().lblZeit->text(), c.caption);
        // Back to German, so that the next round's choice of English is again a real change.
        Main().Action(MenuItem::Deutsch)->trigger();
    }
}

TEST_F(ProgramTest, AHandEditShowsAtTheNextActivation) {
    Start(dir);
    // Section and key are written in another case than the program's own "[Sprache]" and
    // "Aktuell", so the test also needs names to be matched without regard to case.
    std::ofstream(dir / "options.ini") << "[sprache]\nAKTUELL=1000\n";
    // No active window and then the main one looks like a return from another program. The edit
    // must stay unnoticed here and show only after ReturnFromOwnWindow.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&Main());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    EXPECT_EQ(Menu(MenuItem::Spiel), "&Spiel") << "back from another program: nothing is read";
    ReturnFromOwnWindow();
    EXPECT_EQ(Menu(MenuItem::Spiel), "&Game");
    EXPECT_TRUE(Main().Action(MenuItem::English)->isChecked());
}

TEST_F(ProgramTest, AFileThatCannotBeWrittenIsNamedAndChangesNoText) {
    // Nothing, not even root, can create a file here.
    Start("/proc/self");
    QString shown;
    // Queued before the trigger, because the error message holds up that call until its button is
    // clicked. If no message box appears, shown stays empty and the check for the path fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->buttons().first()->click();
        }
    });
    Main().Action(MenuItem::English)->trigger();
    EXPECT_TRUE(shown.contains("/proc/self/options.ini")) << shown.toStdString();
    EXPECT_EQ(Menu(MenuItem::Spiel), "&Spiel");
    Main().activateWindow();
    // The check mark is looked at only once the main window is active again, since activation is
    // what puts it back to the language still in force.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    EXPECT_TRUE(Main().Action(MenuItem::Deutsch)->isChecked()) << "the check goes back";
}

}  // namespace
}  // namespace tovi
