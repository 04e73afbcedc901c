// Reducing a true-colour picture to 16 or 256 palette entries.
#pragma once

#include "file_formats.h"

namespace tovi::art {

// Every pixel mapped to its nearest palette entry.
PaletteImage MapToPalette(const Image& image, const std::vector<Colour>& palette);
// Median cut over the opaque pixels, then nearest-entry mapping.
PaletteImage Quantise(const Image& image, int colours);

}  // namespace tovi::art
