// The guarded open and read.
#include "regular_file.h"

#include "followed_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovi {

// The constructor reports no error itself: every failure leaves fd_ at -1, and the flags set on
// the way choose the words NotOpen gives later.
RegularFile::RegularFile(const std::filesystem::path& path, std::size_t maxBytes)
    : path_(path.string()) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = OpenWithoutLinks(path, flags);
    if (fd_ < 0 && errno == ENOENT) {
        missing_ = true;
        return;
    }
    // Any other error, such as ELOOP for a link on the way or ENOSYS from a kernel without
    // openat2, leads to the slower walk, which judges each link.
    if (fd_ < 0) {
        // The links followed as a save follows them: what it would refuse to write is not read.
        const FollowedPath followed = FollowPath(path);
        if (followed.end != PathEnd::Found) {
            missing_ = followed.end == PathEnd::Missing || followed.end == PathEnd::DanglingLink;
            return;
        }
        // A link put there since the walk is not followed unchecked.
        fd_ = ::open(followed.path.c_str(), flags | O_NOFOLLOW);
        if (fd_ < 0) {
            missing_ = errno == ENOENT;
            return;
        }
    }
    struct stat st {};
    // Asked of the descriptor, not the name, so the answer holds for the very file that will be
    // read. A size of exactly maxBytes still passes.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > maxBytes) {
        ::close(fd_);
        fd_ = -1;
        tooLarge_ = true;
        return;
    }
    // The time is put into one number: 2 s and 5 ns become 2000000005.
    stamp_ = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
              std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

Failure RegularFile::NotOpen() const {
    return Fail(path_ + (missing_    ? ": no such file"
                         : tooLarge_ ? ": not a regular file, or too large"
                                     : ": cannot be opened"));
}

Failure RegularFile::ReadFailed(int error) const {
    return Fail(path_ + ": cannot be read: " + std::strerror(error));
}

Outcome<std::vector<std::uint8_t>> RegularFile::Read() {
    if (fd_ < 0) return NotOpen();
    // Sized by the stamp, so bytes appended since opening are left out; a file cut from 100 bytes
    // to 60 yields 60.
    std::vector<std::uint8_t> bytes(stamp_.size);
    const Filled filled = Fill(bytes.data(), bytes.size());
    if (filled.failed) return ReadFailed(filled.error);
    bytes.resize(filled.got);
    return bytes;
}

Outcome<> RegularFile::Close() {
    if (fd_ < 0) return NotOpen();
    const int fd = fd_;
    // Cleared before the close, so the destructor cannot close the same number again, even when
    // close reports an error.
    fd_ = -1;
    if (::close(fd) == 0) return {};
    return Fail(path_ + ": cannot be closed: " + std::strerror(errno));
}

RegularFile::Filled RegularFile::Fill(void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    Filled filled{0, false, 0};
    while (filled.got < size) {
        // An explicit offset leaves the descriptor's own position alone, so each call starts at
        // byte 0 and reads can be repeated.
        const ssize_t n = ::pread(fd_, bytes + filled.got, size - filled.got, off_t(filled.got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            filled.failed = true;
            filled.error = errno;
        }
        // Zero is the end of the file: a short count without failed set.
        if (n <= 0) break;
        filled.got += std::size_t(n);
    }
    return filled;
}

}  // namespace tovi
