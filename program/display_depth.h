// The display's bits per pixel, asked of the X server.
#pragma once

class QScreen;

namespace tovi {

// Bits per pixel of the display's pixels, as the display reports them: a 15-bit display stores
// 16. Where the display server cannot be asked, the screen's colour depth.
int DisplayBitsPerPixel(const QScreen& screen);

}  // namespace tovi
