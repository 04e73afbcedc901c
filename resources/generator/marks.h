// The symbols' glyphs: the numbers 1 to 9 and the gap's circle, as strokes on a 6 x 10 grid.
#pragma once

#include "board_lines.h"

namespace tovi::art {

// How much of each pixel of a width x height picture glyph `mark` covers, into coverage row by
// row, drawn with its grid's top-left at (left, top) and `scale` pixels a grid unit. Pixels
// outside the strokes are left as they are.
void GlyphCoverage(float* coverage, int mark, double left, double top, double scale,
                   double strokeWidth, int width, int height);

}  // namespace tovi::art
