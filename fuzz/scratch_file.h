// For fuzz targets that read files: the input written to a file in a folder of this process's own.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tovi::fuzz {

// The input as the file name in a scratch folder made once per process (TMPDIR; a tmpfs such as
// /dev/shm keeps the runs fast). Returns the file's path.
inline std::filesystem::path WriteScratchFile(const char* name, const std::uint8_t* data,
                                              std::size_t size) {
    // Made by this process, so it goes with it.
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "tovi-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    const std::filesystem::path file = folder.path / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace tovi::fuzz
