// The start-up checks that may end the program before play.
#pragma once

namespace tovi {

// False when the screen is too small or too shallow; the German requirements message has then
// been shown with its corner at the screen's centre and the program should end.
bool CheckRequirements(int screenWidth, int screenHeight, int colourDepth);

}  // namespace tovi
