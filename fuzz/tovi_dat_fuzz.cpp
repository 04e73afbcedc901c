// Fuzz target: an arbitrary byte string as "tovi.dat", loaded as the game loads it, every place
// read and shown, a result ranked and inserted on every board, then saved and loaded back.
#include "best_list_file.h"
#include "ranking.h"
#include "windows1252.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tovi;
    const auto file = fuzz::WriteScratchFile(BestListFileName, data, size);
    BestList list = LoadBestList(file);
    // The first 1616 bytes as they are, or a fresh list for anything shorter.
    BestList::Bytes expected = BestList::Fresh().Data();
    if (size >= BestListSize) std::copy_n(data, BestListSize, expected.begin());
    if (list.Data() != expected) std::abort();

    for (int row = 1; row < BestListRows; ++row) {
        for (int place = 1; place <= BestListPlaces; ++place) {
            const std::string name = list.Name(row, place);
            if (name.size() > NameCapacity) std::abort();
            // What is shown is stored back as the same bytes.
            if (Utf8ToWindows1252(Windows1252ToUtf8(name)) != name) std::abort();
        }
        // A result from the input's own bytes: any pair of counts, ranked against whatever the
        // file holds, sorted or not.
        const unsigned moves = size ? data[row % size] * 3u + 1 : 1;
        const unsigned seconds = size > 1 ? data[(row * 7) % size] : 0;
        if (ResultQualifies(list, row, moves, seconds)) {
            const int place =
                InsertResult(list, row, SaturatedCount(moves), SaturatedCount(seconds));
            if (place < 1 || place > BestListPlaces || list.Moves(row, place) != moves ||
                list.Seconds(row, place) != seconds)
                std::abort();
        }
    }
    if (!SaveBestList(list, file, false).Ok()) std::abort();
    if (LoadBestList(file).Data() != list.Data()) std::abort();
    return 0;
}
