// Start-up: the environment checks, the main window with a first game, then the event loop.
#include <QApplication>
#include <QFont>
#include <QScreen>

#include "asset_names.h"
#include "best_list_dialog.h"
#include "best_list_file.h"
#include "dib_image.h"
#include "environment.h"
#include "field_random.h"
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
    TfrmMain frmMain(services, random);
    window = &frmMain;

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

    language.OnApply([&] { frmBestenListe.Retranslate(); });
    language.OnApply([&] { frmMain.Retranslate(); });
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
