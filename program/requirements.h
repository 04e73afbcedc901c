// The screen the game needs, checked before play.
#pragma once

namespace tovi {

// False when the screen is too small or too shallow; the German requirements message has then
// been shown with its corner at the screen's centre (and written to standard error, in case the
// display is too poor to show it legibly) and the program should end.
bool CheckRequirements(int screenWidth, int screenHeight, int bitsPerPixel);

}  // namespace tovi
