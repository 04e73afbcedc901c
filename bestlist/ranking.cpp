// The ranking rule over the record's counts.
#include "ranking.h"

namespace tovi {

bool ResultQualifies(const BestList& list, int board, unsigned moves, unsigned seconds) {
    const std::uint16_t m = SaturatedCount(moves), s = SaturatedCount(seconds);
    const std::uint16_t m5 = list.Moves(board, 5), s5 = list.Seconds(board, 5);
    return m5 == 0 || m < m5 || (m == m5 && s < s5);
}

int InsertResult(BestList& list, int board, std::uint16_t moves, std::uint16_t seconds) {
    // Place 5 is not looked at: qualifying already put the result above it.
    int p = 4;
    while (p >= 1) {
        const std::uint16_t mp = list.Moves(board, p);
        const bool below =
            mp == 0 || mp > moves || (mp == moves && list.Seconds(board, p) > seconds);
        if (!below) break;
        --p;
    }
    const int place = p + 1;
    for (int i = BestListPlaces; i > place; --i) list.CopyPlace(board, i - 1, i);
    list.SetMoves(board, place, moves);
    list.SetSeconds(board, place, seconds);
    return place;
}

}  // namespace tovi
