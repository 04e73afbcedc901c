// Start-up: the environment checks, the main window with a first game, then the event loop.
#include <QApplication>
#include <QFont>
#include <QScreen>

#include "environment.h"
#include "field_random.h"
#include "install_layout.h"
#include "language.h"
#include "main_window.h"
#include "message_dialog.h"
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
    Result lastResult{0, 0};  // until the best lists arrive, a finished game is only kept here
    FieldRandom random(SeedFromTimeOfDay());

    TfrmMain* window = nullptr;
    // The environment is probed in full by the checks below; the language only needs to exist.
    Language language(Environment{});
    MainWindowServices services;
    services.text = [&language](int id) { return language.Text(id); };
    services.playSound = [&](const char* file) {
        sound.PlaySoundEffect(file, window->SoundSwitchOn());
    };
    services.submitResult = [&](Result r) { lastResult = r; };
    services.reportError = [&](const QString& message) {
        ShowMessageAt(message, MessageType::Error, -1, -1, window);
    };
    services.setLanguage = [&](int offset) {
        if (const auto error = language.SetLanguage(offset)) {
            const std::string text = SettingsErrorText(*error, language.LanguageOffset());
            ShowMessageAt(QString::fromStdString(text), MessageType::Error, -1, -1, window);
        }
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
    if (terminateRequested) return 0;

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
