// Sizes of the pictures the build stores as ready rows; the build fails when a picture differs.
#pragma once

#include <QSize>

#include "board_catalogue.h"

namespace tovi::ready {

inline constexpr QSize BackgroundSize(BoardAreaSize, BoardAreaSize);
inline constexpr QSize BallSheetSize(10 * BallSize, 10 * BallSize);
inline constexpr QSize StripSize(420, 53);

// The pictures of twice the size are stored as zstd frames of their red, green and blue bytes
// (no alpha, so the bytes are the same on any byte order), laid out as packs each one smallest.
enum class PackedLayout {
    Interleaved,  // R G B a pixel: the strips
    Planar,       // all red bytes, then green, then blue: the ball sheet
};

}  // namespace tovi::ready
