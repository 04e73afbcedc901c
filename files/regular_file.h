// Reading a file the player may have replaced by anything: only regular files of bounded size,
// never waiting on what is behind the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "outcome.h"

namespace tovi {

// The identity of a file as read, to tell whether it changed since.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// Opens a file only when it is a regular file of at most maxBytes (a FIFO or device of that
// name is refused at once, without blocking), reached through trusted links only (FollowPath).
// The descriptor is closed with the object, or earlier by Close.
class RegularFile {
public:
    RegularFile(const std::filesystem::path& path, std::size_t maxBytes);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool Open() const { return fd_ >= 0; }
    // Not open because nothing has that name (or it is a link to nothing).
    bool Missing() const { return missing_; }
    const FileStamp& Stamp() const { return stamp_; }
    // The whole contents, up to what is there when the file shrinks meanwhile; the reason when
    // it is not open or reading fails.
    Outcome<std::vector<std::uint8_t>> Read();
    // Up to count bytes from the start, whatever the size the file had when opened: fewer where
    // it ends first. Bytes is a byte vector or, for text, a string, so a large file is never
    // copied from one into the other.
    template <class Bytes = std::vector<std::uint8_t>>
    Outcome<Bytes> ReadFirst(std::size_t count) {
        if (fd_ < 0) return NotOpen();
        Bytes bytes;
        bytes.resize(count);
        const Filled filled = Fill(bytes.data(), count);
        if (filled.failed) return ReadFailed(filled.error);
        bytes.resize(filled.got);
        return bytes;
    }
    // Closes the descriptor now; the reason when the close reports an error (or nothing was
    // open).
    Outcome<> Close();

private:
    struct Filled {
        std::size_t got;  // bytes read before the end of the file, a full buffer or an error
        bool failed;      // a read error
        int error;        // its errno
    };
    Failure NotOpen() const;
    Failure ReadFailed(int error) const;
    // Reads from the start into size bytes at data until they are full or the file ends.
    Filled Fill(void* data, std::size_t size);

    std::string path_;
    int fd_ = -1;
    bool missing_ = false;
    bool tooLarge_ = false;  // or no regular file
    FileStamp stamp_;
};

}  // namespace tovi
