// Fuzz target: an arbitrary byte string as "options.ini", read as the game reads it at every
// activation, then written with each language and read back.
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
        if (!tovi::StoreLanguage(folder, offset) && tovi::ReadStoredLanguage(folder) != offset)
            std::abort();
    }
    return 0;
}
