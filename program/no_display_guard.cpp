/*
 * Swaps in a message handler that ends the process on a fatal Qt message and stores the others
 * until Done() repeats them through the earlier handler. The state is at file scope because a Qt
 * handler is a plain function with no object passed to it.
 */
#include "no_display_guard.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tovi {

namespace {

QtMessageHandler previousHandler = nullptr;
bool guarding = false;
std::vector<std::pair<QtMsgType, std::string>> held;  // what Qt said meanwhile, for later

void GuardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(
            "Tovi: no display to show the game on (DISPLAY is not set or cannot be "
            "reached).\n",
            stderr);
        std::fflush(stderr);
        // Ends the process before control returns to Qt, which would abort; no destructors run.
        std::_Exit(1);
    }
    (void)context;
    held.emplace_back(type, message.toStdString());
}

}  // namespace

NoDisplayGuard::NoDisplayGuard() {
    guarding = true;
    previousHandler = qInstallMessageHandler(GuardHandler);
}

void NoDisplayGuard::Done() {
    // The destructor calls Done() again after an explicit call; the second finds nothing to do.
    if (!guarding) return;
    guarding = false;
    qInstallMessageHandler(previousHandler);
    for (const auto& [type, text] : held) {
        switch (type) {
            case QtDebugMsg:
                qDebug("%s", text.c_str());
                break;
            case QtInfoMsg:
                qInfo("%s", text.c_str());
                break;
            default:
                qWarning("%s", text.c_str());
                break;
        }
    }
    held.clear();
}

}  // namespace tovi
