// What the program asks of the X server its windows are on. All of it goes through the one
// connection Qt has made (XConnection); without one (Wayland, off-screen) each call does what the
// other platforms need. The message the X server draws itself keeps a connection of its own
// (core_x_message.h).
#pragma once

#include <functional>

class QScreen;
class QWidget;
struct xcb_connection_t;

namespace tovi {

// Qt's connection to the X server; null when the windows are not on X.
xcb_connection_t* XConnection();

// Bits per pixel of the display's pixels, as the display reports them: a 15-bit display stores
// 16. Where the display server cannot be asked, the screen's colour depth.
int DisplayBitsPerPixel(const QScreen& screen);

// Returns once the X server has done everything asked of it before: one request answered. At
// once without X.
void AwaitXServer();

// A window destroyed from outside (another X client) closes as if the player had closed it.
void CloseWhenDestroyedFromOutside(QWidget* window);

// Runs then, from the event loop, once another X client has destroyed the window.
void WhenDestroyedFromOutside(QWidget* window, std::function<void()> then);

}  // namespace tovi
