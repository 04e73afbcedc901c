// The pictures on the bitmap buttons: the OK check mark, and glyphs drawn transparently.
#pragma once

#include <QImage>
#include <QPixmap>

namespace tovi {

// The check mark's bitmap is this square; its strokes leave one pixel free on every side, so
// they are CheckGlyphSize - 2 pixels wide.
inline constexpr int CheckGlyphSize = 18;
inline constexpr int CheckGlyphMargin = 1;

// The OK check mark: a short and a long stroke, lime with a dark green edge, on silver; at
// scale 2 the same strokes in twice the pixels, for a screen of twice the density.
QImage CheckGlyph(int scale);

// A glyph drawn transparently: the colour of its bottom-left pixel is the background.
QPixmap KeyedGlyph(const QImage& glyph);

}  // namespace tovi
