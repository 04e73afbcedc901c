// The desktop colours the game's windows are drawn in, whatever palette the desktop has chosen.
#pragma once

#include <QPalette>

namespace tovi {

// Silver buttons and panels with black captions, white fields with black text, navy selection;
// disabled text grey.
QPalette ClassicPalette();

// For the whole application, so a dark desktop theme never pairs light captions with the
// windows' own silver.
void UseClassicPalette();

}  // namespace tovi
