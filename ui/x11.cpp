// The X server's connection, its pixel formats, a round trip, and windows of ours destroyed by
// another X client.
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace tovi {

// Gives the rest of the program a few X services on Qt's own connection, and falls back when there
// is none. XConnection() is the gate the others pass first. Destruction watching runs through one
// shared native event filter: windows register with a callback, and a matching destroy event
// queues that callback on the application's event loop.
xcb_connection_t* XConnection() {
    using X11 = QNativeInterface::QX11Application;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<X11>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

int DisplayBitsPerPixel(const QScreen& screen) {
    if (xcb_connection_t* connection = XConnection()) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const int depth = screen.depth();
        // Depth and storage differ: a 24-bit depth is commonly stored in 32 bits, so the server's
        // format list is searched by depth.
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == depth) return f.data->bits_per_pixel;
    }
    return screen.depth();
}

void AwaitXServer() {
    // The server answers a connection's requests in order, so this reply means earlier ones are
    // done. The caller owns the reply, hence the free.
    if (xcb_connection_t* connection = XConnection())
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

namespace {

// One filter for every watched window: the X server's note that a window of ours is gone.
class DestroyWatch : public QAbstractNativeEventFilter {
public:
    void Add(QWidget* window, std::function<void()> then) {
        // Entries whose widget has been deleted are dropped here, so the list does not keep
        // growing.
        std::erase_if(watched_, [](const Watched& w) { return !w.window; });
        watched_.push_back({window, static_cast<xcb_window_t>(window->winId()), std::move(then)});
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        for (const Watched& w : watched_) {
            if (!w.window || destroyed->window != w.id) continue;
            // Queued: the event is still being handled, and closing would touch the window.
            QMetaObject::invokeMethod(qApp, w.then, Qt::QueuedConnection);
        }
        // False lets Qt go on to handle the event itself.
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> window;
        xcb_window_t id;
        std::function<void()> then;
    };
    std::vector<Watched> watched_;
};

}  // namespace

void WhenDestroyedFromOutside(QWidget* window, std::function<void()> then) {
    // Without X, then is dropped and never runs. Past this line the application object exists,
    // which installing the filter needs.
    if (!XConnection()) return;
    static DestroyWatch* watch = nullptr;
    if (!watch) {
        watch = new DestroyWatch;
        QCoreApplication::instance()->installNativeEventFilter(watch);
    }
    watch->Add(window, std::move(then));
}

void CloseWhenDestroyedFromOutside(QWidget* window) {
    WhenDestroyedFromOutside(window, [] { QCoreApplication::exit(0); });
}

}  // namespace tovi
