// Start-up: the environment checks, the main window with a first game, then the event loop.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QScreen>

#include <cstdio>
#include <cstring>

#include "environment.h"
#include "field_random.h"
#include "fonts.h"
#include "install_layout.h"
#include "message_dialog.h"
#include "no_display_guard.h"
#include "pictures_2x.h"
#include "program.h"
#include "ready_pictures.h"
#include "requirements.h"
#include "screen_pictures.h"
#include "single_game.h"
#include "termination_signals.h"
#include "x11.h"

using namespace tovi;

int main(int argc, char** argv) {
    NoDisplayGuard noDisplay;
    // Our menu bar is never the desktop's: without this, making it asks the session bus for a
    // global menu first.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    noDisplay.Done();
    QApplication::setApplicationName(QStringLiteral("Tovi"));
    // The app id a Wayland dock matches against the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVI_APP_ID));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QApplication::setFont(SansFont(11));

    // The launcher's complaint about the data folder, shown where a player started from a menu
    // sees it.
    if (argc == 3 && std::strcmp(argv[1], "--launcher-error") == 0) {
        ShowMessageAt(QString::fromLocal8Bit(argv[2]), MessageKind::Error, -1, -1);
        return 0;
    }

    // A game already running in this folder comes to the front instead: two would each save
    // the list they loaded, and the later save would drop the earlier one's results.
    const Environment env = ProbeEnvironment();
    if (!env.StartedFromCd && ClaimFolder(env.ProgramDir) == FolderClaim::ElsewhereUp) return 0;
    // Now that this start is the game: on a dense screen the pictures of twice the size are
    // mapped from their file and unpack while the rest starts up. Without them the ordinary
    // pictures are shown enlarged.
    if (ScreenIsDense()) {
        const QString file = Pictures2xPath(QCoreApplication::applicationDirPath());
        if (!assets::OpenPictures2x(file).Ok())
            std::fprintf(stderr,
                         "Tovi: %s: no pictures for screens of twice the density; showing the "
                         "ordinary ones enlarged.\n",
                         QFile::encodeName(file).constData());
    }
    if (ScreenPictureScale() == 2) ready::Prepare2x();

    FieldRandom random(SeedFromTimeOfDay());
    Program program(random, SoundModulePath(QCoreApplication::applicationDirPath()));

    // The requirements check asks for an orderly end; the rest of start-up still runs first.
    bool terminateRequested = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        terminateRequested = !CheckRequirements(
            screen->geometry().width(), screen->geometry().height(), DisplayBitsPerPixel(*screen));
    program.Create(env);
    if (terminateRequested) return 0;

    if (!env.StartedFromCd)
        AnswerLaterStarts(env.ProgramDir, [&program] { BringToFront(program.frmMain()); });
    program.Show();
    CloseWhenDestroyedFromOutside(&program.frmMain());
    EndOnTerminationSignals();
    return app.exec();
}
