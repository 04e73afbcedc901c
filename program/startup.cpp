// The requirements message comes before any language is read, so it is always the German one.
#include "startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "environment.h"
#include "message_dialog.h"
#include "string_table.h"

namespace tovi {

bool CheckRequirements(int screenWidth, int screenHeight, int bitsPerPixel) {
    // The width plays no part: 1920 by 1080 at 32 bits passes, 640 by 480 fails on its height at
    // any depth.
    if (RequirementsMet(screenHeight, bitsPerPixel)) return true;
    const std::string_view text = LoadText(800, GermanOffset);
    // A string_view need not end in a null character, so the length goes along as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    // On a 640 by 480 screen the corner lands at 320, 240.
    ShowMessageAt(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  MessageKind::Error, screenWidth / 2, screenHeight / 2);
    return false;
}

int DisplayBitsPerPixel(const QScreen& screen) {
    using X11 = QNativeInterface::QX11Application;
    // On another platform plugin, such as Wayland, the interface is null and the screen's depth is
    // returned.
    if (const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<X11>() : nullptr) {
        if (xcb_connection_t* connection = x11->connection()) {
            const xcb_setup_t* setup = xcb_get_setup(connection);
            const int depth = screen.depth();
            for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
                if (f.data->depth == depth) return f.data->bits_per_pixel;
        }
    }
    return screen.depth();
}

namespace {

QtMessageHandler previousHandler = nullptr;
bool guarding = false;
std::vector<std::pair<QtMsgType, std::string>> held;  // what Qt said meanwhile, for later

// Only a fatal message is acted on at once; the rest wait in held, in order of arrival.
void GuardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(
            "Tovi: no display to show the game on (DISPLAY is not set or cannot be "
            "reached).\n",
            stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    (void)context;
    held.emplace_back(type, message.toStdString());
}

}  // namespace

NoDisplayGuard::NoDisplayGuard() {
    guarding = true;
    // Keeps the handler that was in force, so that Done() can put it back.
    previousHandler = qInstallMessageHandler(GuardHandler);
}

void NoDisplayGuard::Done() {
    if (!guarding) return;
    guarding = false;
    // Must come before the loop: with GuardHandler still in place each repeated message would be
    // appended to held while the loop walks it.
    qInstallMessageHandler(previousHandler);
    for (const auto& [type, text] : held) {
        switch (type) {
            case QtDebugMsg:
                qDebug("%s", text.c_str());
                break;
            case QtInfoMsg:
                qInfo("%s", text.c_str());
                break;
            // Critical messages come out as warnings too; fatal ones never reach held.
            default:
                qWarning("%s", text.c_str());
                break;
        }
    }
    held.clear();
}

}  // namespace tovi
