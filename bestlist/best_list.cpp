// The record's name slots and the operations that move whole places.
#include "best_list.h"

#include <algorithm>

namespace tovi {

// Treats a name slot as a length byte followed by characters, and builds copying and clearing on
// the same name and count accessors, so row and place are turned into offsets by the header's
// functions.
BestList BestList::Fresh() {
    BestList list;
    list.SetName(0, 1, HeaderText);
    return list;
}

std::string BestList::Name(int row, int place) const {
    const std::size_t at = NameOffset(row, place);
    const std::size_t length = std::min<std::size_t>(bytes_[at], NameCapacity);
    return std::string(reinterpret_cast<const char*>(&bytes_[at + 1]), length);
}

void BestList::SetName(int row, int place, std::string_view bytes) {
    const std::size_t at = NameOffset(row, place);
    const std::size_t length = std::min<std::size_t>(bytes.size(), NameCapacity);
    bytes_[at] = std::uint8_t(length);
    std::copy_n(bytes.begin(), length, bytes_.begin() + std::ptrdiff_t(at + 1));
}

void BestList::CopyPlace(int row, int from, int to) {
    SetName(row, to, Name(row, from));
    SetMoves(row, to, Moves(row, from));
    SetSeconds(row, to, Seconds(row, from));
}

void BestList::ClearRow(int row) {
    for (int p = 1; p <= BestListPlaces; ++p) {
        // Only the length byte becomes 0 and the old characters remain, so a cleared row can still
        // differ from a fresh one under ==.
        SetName(row, p, {});
        SetMoves(row, p, 0);
        SetSeconds(row, p, 0);
    }
}

}  // namespace tovi
