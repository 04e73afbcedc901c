// Reducing a true-colour picture to 16 or 256 palette entries.
#pragma once

#include "file_formats.h"

namespace tovi::art {

// Every pixel mapped to its nearest palette entry.
PaletteImage MapToPalette(const Image& image, const std::vector<Colour>& palette);
// Median cut, then nearest-entry mapping; entry 0 is black, for masked-out pixels.
PaletteImage Quantise(const Image& image, int colours);

}  // namespace tovi::art
