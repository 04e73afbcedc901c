// Start-up: the environment checks, the main window with a first game, then the event loop.
#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QTimer>

#include "about_box.h"
#include "environment.h"
#include "field_random.h"
#include "help_viewer.h"
#include "main_window.h"
#include "message_dialog.h"
#include "sound.h"
#include "startup.h"
#include "string_table.h"

using namespace tovi;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovi"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);

    int languageOffset = GermanOffset;
    auto text = [&languageOffset](int id) {
        const std::string_view t = LoadText(id, languageOffset);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    };
    SoundEffects sound(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/libtovi_sound.so"));
    Result lastResult{0, 0};  // until the best lists arrive, a finished game is only kept here
    FieldRandom random(SeedFromTimeOfDay());

    TfrmMain* window = nullptr;
    MainWindowServices services;
    services.text = text;
    services.playSound = [&](const char* file) {
        sound.PlaySoundEffect(file, window->SoundSwitchOn());
    };
    services.submitResult = [&](Result r) { lastResult = r; };
    services.reportError = [&](const QString& message) {
        ShowMessageAt(message, MessageType::Error, -1, -1, window);
    };
    // Turning the switch on gets the sound system ready once the menu has closed, so that no
    // press waits for it.
    services.soundSwitched = [&](bool on) {
        if (on) QTimer::singleShot(0, window, [&] { sound.Prepare(); });
    };
    HelpViewer help(text);
    services.showHelp = [&](const QString& file) { help.ShowContents(file, window); };
    TInfoBoxDlg* InfoBoxDlg = nullptr;
    services.showInfo = [&](const QRect& outer) { InfoBoxDlg->ExecuteOver(outer); };
    TfrmMain frmMain(services, random);
    window = &frmMain;
    InfoBoxDlg = new TInfoBoxDlg(&frmMain);

    // The requirements check asks for an orderly end; the rest of start-up still runs first.
    bool terminateRequested = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        terminateRequested = !CheckRequirements(screen->geometry().width(),
                                                screen->geometry().height(), screen->depth());
    const Environment env = ProbeEnvironment();
    frmMain.SetHelpFile(QString::fromStdString((env.ProgramDir / "tovi_de.hlp").string()));
    frmMain.FormCreate();
    if (terminateRequested) return 0;

    QObject::connect(&frmMain, &TfrmMain::activated, [&] {
        frmMain.Retranslate();
        InfoBoxDlg->FensterTitel = text(100) + QStringLiteral("Tovi");
        InfoBoxDlg->Version = text(101);
        InfoBoxDlg->Beschreibung = text(110);
        InfoBoxDlg->Hinweis = text(111);
        frmMain.setWindowTitle(QStringLiteral("Tovi"));
    });
    frmMain.show();
    // Without a window manager nothing would ever activate the window.
    frmMain.activateWindow();
    return app.exec();
}
