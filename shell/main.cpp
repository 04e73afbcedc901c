// Start-up: the environment checks, the main window with a first game, then the event loop.
#include <QApplication>
#include <QFont>
#include <QScreen>

#include "environment.h"
#include "field_random.h"
#include "install_layout.h"
#include "program.h"
#include "single_game.h"
#include "startup.h"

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

    // A game already running in this folder comes to the front instead: two would each save
    // the list they loaded, and the later save would drop the earlier one's results.
    const Environment env = ProbeEnvironment();
    if (!env.StartedFromCd && ClaimFolder(env.ProgramDir) == FolderClaim::ElsewhereUp) return 0;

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
    return app.exec();
}
