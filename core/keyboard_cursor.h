// Where the keyboard cursor on the board goes: arrow keys step between the fields' centres, so the
// same rule serves every board's drawing, however its fields are spread.
#pragma once

#include <cstdint>

#include "board_catalogue.h"

namespace tovi {

enum class CursorStep { Left, Right, Up, Down };

// The centre of a field's square in board-area pixels; a press there is a press on the field.
constexpr Point FieldCentre(int board, int field) {
    const Point o = BoardCatalogue::FieldOrigin(board, field);
    return {o.x + BallSize / 2, o.y + BallSize / 2};
}

// The field the cursor steps to from field 'from': of the fields whose centre lies ahead within
// 45 degrees of the direction, the nearest; when there is none, of those further aside the one
// with the least distance ahead plus twice its distance aside. Ties go to the lower field. When
// no field lies ahead at all the cursor stays.
std::uint8_t NearestField(int board, int from, CursorStep step);

}  // namespace tovi
