// A self-pipe: the handler may call nothing but async-signal-safe functions, so the work is done
// where the byte arrives, in the event loop.
#include "termination_signals.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tovi {

namespace {

volatile sig_atomic_t wakeUp = -1;

extern "C" void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a byte for the event loop.
    [[maybe_unused]] const ssize_t written = ::write(wakeUp, &byte, 1);
    errno = saved;
}

}  // namespace

void EndOnTerminationSignals() {
    if (wakeUp >= 0) return;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    wakeUp = pipe[1];
    auto* notifier = new QSocketNotifier(pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = pipe[0]] {
        char bytes[64];
        while (::read(fd, bytes, sizeof bytes) > 0) {
        }
        // Closed as the player would close them: a dialog over the main window ends as its close
        // button ends it (a name being entered is stored), then the main window goes.
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace tovi
