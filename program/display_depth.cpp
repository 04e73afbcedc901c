/*
 * Searches the pixmap formats in the X server's connection setup for the one with the screen's
 * depth.
 */
#include "display_depth.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

namespace tovi {

int DisplayBitsPerPixel(const QScreen& screen) {
    using X11 = QNativeInterface::QX11Application;
    if (const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<X11>() : nullptr) {
        if (xcb_connection_t* connection = x11->connection()) {
            const xcb_setup_t* setup = xcb_get_setup(connection);
            const int depth = screen.depth();
            // Depth and storage differ: a format of depth 24 with 32 bits per pixel returns 32.
            for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
                if (f.data->depth == depth) return f.data->bits_per_pixel;
        }
    }
    return screen.depth();
}

}  // namespace tovi
