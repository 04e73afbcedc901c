// Reading a file the player may have replaced by anything: only regular files of bounded size,
// never waiting on what is behind the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tovi {

// The identity of a file as read, to tell whether it changed since.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// Opens a file only when it is a regular file of at most maxBytes (a FIFO or device of that
// name is refused at once, without blocking). The descriptor is closed with the object, or
// earlier by Close.
class RegularFile {
public:
    RegularFile(const std::filesystem::path& path, std::size_t maxBytes);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool Open() const { return fd_ >= 0; }
    // Not open because nothing has that name.
    bool Missing() const { return missing_; }
    const FileStamp& Stamp() const { return stamp_; }
    // The whole contents; what is there when the file shrinks meanwhile.
    std::vector<std::uint8_t> Read();
    // Up to count bytes from the start, whatever the size the file had when opened: fewer where
    // it ends first. Nothing when reading fails.
    std::optional<std::vector<std::uint8_t>> ReadFirst(std::size_t count);
    // Closes the descriptor now; false when the close reports an error (or nothing was open).
    bool Close();

private:
    // Fills bytes from the start until it is full or the file ends, then cuts it to what came;
    // false on a read error.
    bool Fill(std::vector<std::uint8_t>& bytes);

    int fd_ = -1;
    bool missing_ = false;
    FileStamp stamp_;
};

}  // namespace tovi
