// Which results enter a board's list, and where a new one goes.
#pragma once

#include <cstdint>

#include "best_list.h"

namespace tovi {

// Fewer moves first, then fewer seconds; an empty place (0 moves) below every result.
// Counts are compared as the record stores them, saturated at 65535.
bool ResultQualifies(const BestList& list, int board, unsigned moves, unsigned seconds);

// Inserts the result into the board's places 1..5 and returns its place. The places below move
// down one and the last drops out; the new place keeps its old name until a name is stored.
// Of two equal results the one already listed stays above. The caller has checked that the
// result qualifies.
int InsertResult(BestList& list, int board, std::uint16_t moves, std::uint16_t seconds);

}  // namespace tovi
