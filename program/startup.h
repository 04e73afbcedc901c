// The start-up checks that may end the program before play.
#pragma once

class QScreen;

namespace tovi {

// False when the screen is too small or too shallow; the German requirements message has then
// been shown with its corner at the screen's centre (and written to standard error, in case the
// display is too poor to show it legibly) and the program should end.
bool CheckRequirements(int screenWidth, int screenHeight, int bitsPerPixel);

// Bits per pixel of the display's pixels, as the display reports them: a 15-bit display stores
// 16. Where the display server cannot be asked, the screen's colour depth.
int DisplayBitsPerPixel(const QScreen& screen);

// Turns Qt's abort when no display can be reached into one line on standard error and the exit
// status 1. Active while the application object is being made; Done() restores Qt's messages.
class NoDisplayGuard {
public:
    NoDisplayGuard();
    ~NoDisplayGuard() { Done(); }
    void Done();
};

}  // namespace tovi
