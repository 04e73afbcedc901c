// What every cell of the ball sheets shares: the opaque disc, its rim and the ring's shading.
#pragma once

#include "raster.h"

#include "board_catalogue.h"

#include <cmath>

namespace tovi::art {

inline constexpr double CellRadius = BallSize / 2.0;  // the opaque disc
// The disc's rim blends towards this instead of the key colour, so no red fringe shows.
inline constexpr Colour RimTone{56, 34, 24};

// The ring at (dx, dy) from the centre, r away: a flat band with a rounded outer lip lit from the
// upper left, and the ball's shadow falling on its lower right inside. Times the ring's colour.
inline double RingShade(double dx, double dy, double r, double ballRadius) {
    const double facing = -(dx + dy) / (r * std::sqrt(2.0));
    const double lip = SmoothStep(CellRadius - 2.2, CellRadius, r);
    const double groove = 1 - SmoothStep(ballRadius, ballRadius + 1.6, r);
    const double shadowDistance = std::hypot(dx - 2.2, dy - 2.2);
    const double shadow = 1 - SmoothStep(ballRadius + 0.5, ballRadius + 3, shadowDistance);
    return 1 + 0.22 * facing * lip - 0.18 * groove - 0.3 * shadow - 0.25 * lip * lip;
}

}  // namespace tovi::art
