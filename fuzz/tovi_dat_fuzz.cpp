// Fuzz target: an arbitrary byte string as "tovi.dat", loaded as the game loads it, every place
// read and shown, a result ranked and inserted on every board, then saved and loaded back.
#include "best_list_file.h"
#include "ranking.h"
#include "windows1252.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovi-dat-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tovi;
    const std::filesystem::path file = Folder() / BestListFileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    BestList list = LoadBestList(file);
    // The first 1616 bytes as they are, or a fresh list for anything shorter.
    const BestList::Bytes expected =
        size >= BestListSize ? [&] {
            BestList::Bytes b{};
            std::memcpy(b.data(), data, BestListSize);
            return b;
        }()
                             : BestList::Fresh().Data();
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
            const int place = InsertResult(list, row, SaturatedCount(moves), SaturatedCount(seconds));
            if (place < 1 || place > BestListPlaces || list.Moves(row, place) != moves ||
                list.Seconds(row, place) != seconds)
                std::abort();
        }
    }
    if (SaveBestList(list, file, false) != SaveOutcome::Saved) std::abort();
    if (LoadBestList(file).Data() != list.Data()) std::abort();
    return 0;
}
