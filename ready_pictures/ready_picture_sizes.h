// Sizes of the pictures the build stores as ready rows; the build fails when a picture differs.
#pragma once

#include <QSize>

#include "board_catalogue.h"

namespace tovi::ready {

inline constexpr QSize BackgroundSize(BoardAreaSize, BoardAreaSize);
inline constexpr QSize BallSheetSize(10 * BallSize, 10 * BallSize);
inline constexpr QSize StripSize(420, 53);

}  // namespace tovi::ready
