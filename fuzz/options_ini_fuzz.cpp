// Fuzz target: an arbitrary byte string as "options.ini", read as the game reads it at every
// activation, then written with each language and each state of the symbols and read back: a
// write changes its own value only.
#include "settings.h"

#include <cstdlib>

#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder =
        tovi::fuzz::WriteScratchFile(tovi::SettingsFileName, data, size).parent_path();
    const int stored = tovi::ReadStoredLanguage(folder);
    if (stored != 0 && stored != 1000) std::abort();
    for (int offset : {1000, 0}) {
        // What is written is what the next activation reads back.
        if (tovi::StoreLanguage(folder, offset).Ok() && tovi::ReadStoredLanguage(folder) != offset)
            std::abort();
    }
    const int language = tovi::ReadStoredLanguage(folder);
    for (bool on : {true, false}) {
        if (tovi::StoreSymbols(folder, on).Ok() &&
            (tovi::ReadStoredSymbols(folder) != on || tovi::ReadStoredLanguage(folder) != language))
            std::abort();
    }
    return 0;
}
