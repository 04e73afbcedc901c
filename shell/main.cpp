// Start-up: the environment checks, the main window with a first game, then the event loop.
#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QTimer>

#include "about_box.h"
#include "asset_names.h"
#include "best_list_dialog.h"
#include "best_list_file.h"
#include "dib_image.h"
#include "environment.h"
#include "field_random.h"
#include "help_viewer.h"
#include "install_layout.h"
#include "language.h"
#include "main_window.h"
#include "message_dialog.h"
#include "placement.h"
#include "sound.h"
#include "startup.h"
#include "string_table.h"

using namespace tovi;

int main(int argc, char** argv) {
    NoDisplayGuard noDisplay;
    QApplication app(argc, argv);
    noDisplay.Done();
    QApplication::setApplicationName(QStringLiteral("Tovi"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);

    SoundEffects sound(SoundModulePath(QCoreApplication::applicationDirPath()));
    FieldRandom random(SeedFromTimeOfDay());

    TfrmMain* window = nullptr;
    // The environment is probed in full by the checks below; the language only needs to exist.
    Language language(Environment{});
    MainWindowServices services;
    services.text = [&language](int id) { return language.Text(id); };
    services.playSound = [&](const char* file) {
        sound.PlaySoundEffect(file, window->SoundSwitchOn());
    };
    services.submitResult = [&](Result r) { window->SubmitResult(r); };
    services.reportError = [&](const QString& message) {
        ShowMessageAt(message, MessageType::Error, -1, -1, window);
    };
    services.setLanguage = [&](int offset) {
        if (const auto error = language.SetLanguage(offset)) {
            const std::string text = SettingsErrorText(*error, language.LanguageOffset());
            ShowMessageAt(QString::fromStdString(text), MessageType::Error, -1, -1, window);
        }
    };
    services.informAt = [&](const QString& message, int x, int y) {
        ShowMessageAt(message, MessageType::Information, x, y, window);
    };
    // Turning the switch on gets the sound system ready once the menu has closed, so that no
    // press waits for it.
    services.soundSwitched = [&](bool on) {
        if (on) QTimer::singleShot(0, window, [&] { sound.Prepare(); });
    };
    HelpViewer help([&language](int id) { return language.Text(id); });
    services.showHelp = [&](const QString& file) { help.ShowContents(file, window); };
    TInfoBoxDlg* InfoBoxDlg = nullptr;
    services.showInfo = [&](const QRect& outer) { InfoBoxDlg->ExecuteOver(outer); };
    TfrmMain frmMain(services, random);
    window = &frmMain;
    InfoBoxDlg = new TInfoBoxDlg(&frmMain);

    // The requirements check asks for an orderly end; the rest of start-up still runs first.
    bool terminateRequested = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        terminateRequested = !CheckRequirements(
            screen->geometry().width(), screen->geometry().height(), DisplayBitsPerPixel(*screen));
    const Environment env = ProbeEnvironment();
    language = Language(env);
    frmMain.FormCreate();

    // Created hidden right after the main window, the best-list dialog loads the lists.
    TfrmBestenListe* bestList = nullptr;
    BestListServices bestListServices;
    bestListServices.text = [&language](int id) { return language.Text(id); };
    bestListServices.message = [&](const QString& message, MessageKind kind, int x, int y) {
        ShowMessageAt(message,
                      kind == MessageKind::Error ? MessageType::Error : MessageType::Information, x,
                      y, bestList);
    };
    bestListServices.outerCorner = [](const QWidget* w) { return OuterGeometry(w).topLeft(); };
    TfrmBestenListe frmBestenListe(
        bestListServices,
        {LoadResourcePicture(assets::Heading), LoadResourcePicture(assets::DeleteGlyph)},
        env.ProgramDir / BestListFileName, env.StartedFromCd, &frmMain);
    bestList = &frmBestenListe;
    frmMain.SetBestListDialog(&frmBestenListe);
    if (terminateRequested) return 0;

    language.OnApply([&] {
        InfoBoxDlg->FensterTitel = language.Text(100) + QStringLiteral("Tovi");
        InfoBoxDlg->ProgrammName = QStringLiteral("Tovi");
        InfoBoxDlg->Version = language.Text(101);
        InfoBoxDlg->Beschreibung = language.Text(110);
        InfoBoxDlg->Hinweis = language.Text(111);
    });
    language.OnApply([&] { frmBestenListe.Retranslate(); });
    language.OnApply([&] {
        frmMain.SetHelpFile(QString::fromStdString(language.HelpFile().string()));
        frmMain.Retranslate();
    });
    // FormActivate
    QObject::connect(&frmMain, &TfrmMain::activated, [&] {
        language.ApplyLanguage();
        frmMain.CheckLanguageItem(language.LanguageOffset());
        frmMain.setWindowTitle(QStringLiteral("Tovi"));
    });
    frmMain.show();
    CloseWhenDestroyedFromOutside(&frmMain);
    // Without a window manager nothing would ever activate the window.
    frmMain.activateWindow();
    return app.exec();
}
