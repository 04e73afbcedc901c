// Fuzz target: an arbitrary byte string as "options.ini", read as the game reads it at every
// activation, then written with each language and read back.
#include "settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovi-ini-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = tovi::SettingsFilePath(Folder());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const int stored = tovi::ReadStoredLanguage(Folder());
    if (stored != 0 && stored != 1000) std::abort();
    for (int offset : {1000, 0}) {
        // What is written is what the next activation reads back.
        if (!tovi::StoreLanguage(Folder(), offset) && tovi::ReadStoredLanguage(Folder()) != offset)
            std::abort();
    }
    return 0;
}
