// Every picture and sound of the game, drawn from the board catalogue.
#pragma once

#include "file_formats.h"
#include "raster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovi::art {

// Every picture is drawn at scale 1 or 2: at 2 the same drawing with twice the pixels on each
// axis, for screens of twice the density.

// 10 x 10 cells of 52 px: row = ring colour, column = ball colour, key colour outside the discs.
Image BallSheet(int scale = 1);
// The same cells with symbols: the ball's number on it, the ring's beside it (mark_layout.h). As
// 0xffRRGGBB words, stride words a row, the key colour outside the discs: the game draws it for
// itself (the generator's files hold the same pixels).
void DrawSymbolBallSheet(int scale, std::uint32_t* pixels, std::ptrdiff_t stride);
Image SymbolBallSheet(int scale = 1);
// 420 x 420 wood panel inside a moulding.
Image Background(int scale = 1);
// The board's rods on wood, at the board's own picture size.
Image BoardPicture(int board, int scale = 1);
// The strip page, as the game counts it (the boards before its first): 0, boards 1..9 with the
// lever up; 9, boards 10..18 with the lever down.
Image Strip(int page, int scale = 1);

struct Icon {
    Image picture;                    // 32 x 32 true colour
    std::vector<std::uint8_t> alpha;  // per pixel, for the PNG
    PaletteImage colours16;
    PaletteImage colours256;
};
Icon MainIcon();
// The same picture drawn at size x size for the desktop's icon theme, with its alpha.
Image ThemeIcon(int size, std::vector<std::uint8_t>& alpha);
inline constexpr int ThemeIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The best-list dialog's heading bar and its delete button glyph (normal and disabled).
Image HeadingBar(int scale = 1);
PaletteImage DeleteGlyph(int scale = 1);

inline constexpr int SoundRate = 44100;
inline constexpr int SoundCount = 5;
// Sound n (1..5): move, refused press, page switch, new best entry, not enough.
std::vector<std::int16_t> Sound(int number);

}  // namespace tovi::art
