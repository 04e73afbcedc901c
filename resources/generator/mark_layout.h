// Where the symbols sit in a cell of the ball sheet with symbols: the ball's number on a light
// spot in its middle, the ring's number on the ring, clear of any ball on it. In
// pixels of a cell at its ordinary size (52 x 52), measured from the cell's top-left corner.
#pragma once

namespace tovi::art {

struct MarkBox {
    double x0, y0, x1, y1;
    constexpr bool Contains(double x, double y) const {
        return x0 <= x && x < x1 && y0 <= y && y < y1;
    }
};

inline constexpr double CellCentre = 26;
// The ball is a little smaller than without symbols, which widens the ring enough for a number
// that stays readable at the ordinary size.
inline constexpr double SymbolBallRadius = 17;
inline constexpr double SpotRadius = 9.2;

// Mark 0 is the gap's and the white ring's circle, 1 to 9 the numbers of the colours.
inline constexpr int MarkCount = 10;
// Glyphs are drawn on a 6 x 10 grid: the ball's is 10 pixels tall, the ring's 6.
inline constexpr double GlyphWidth = 6, GlyphHeight = 10;
inline constexpr double BallGlyphScale = 1.0;
inline constexpr double RingGlyphScale = 0.7;
inline constexpr double BallGlyphLeft = CellCentre - GlyphWidth * BallGlyphScale / 2;
inline constexpr double BallGlyphTop = CellCentre - GlyphHeight * BallGlyphScale / 2;
// The ring's number stands at its lower left, where the ring is neither lit nor in the ball's
// shadow, and clear of the keyboard cursor's frame along the cell's edges.
inline constexpr double RingGlyphCentreX = 10.8, RingGlyphCentreY = 41.2;
inline constexpr double RingGlyphLeft = RingGlyphCentreX - GlyphWidth * RingGlyphScale / 2;
inline constexpr double RingGlyphTop = RingGlyphCentreY - GlyphHeight * RingGlyphScale / 2;

// The regions a reader compares: each number with a pixel of its ground around it; the ring's
// leaves out what lies next to the ball, the ball's rim antialiased into the ring.
inline constexpr MarkBox BallMarkBox{BallGlyphLeft - 1, BallGlyphTop - 1,
                                     BallGlyphLeft + (GlyphWidth * BallGlyphScale) + 1,
                                     BallGlyphTop + (GlyphHeight * BallGlyphScale) + 1};
inline constexpr MarkBox RingMarkBox{RingGlyphLeft - 1, RingGlyphTop - 0.5,
                                     RingGlyphLeft + (GlyphWidth * RingGlyphScale) + 1,
                                     RingGlyphTop + (GlyphHeight * RingGlyphScale) + 0.5};
constexpr bool InRingMark(double x, double y) {
    const double dx = x - CellCentre, dy = y - CellCentre;
    const double reach = SymbolBallRadius + 1;
    return RingMarkBox.Contains(x, y) && dx * dx + dy * dy > reach * reach;
}

}  // namespace tovi::art
