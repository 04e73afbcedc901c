// The guarded open and read.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tovi {

RegularFile::RegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        missing_ = errno == ENOENT;
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > maxBytes) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    stamp_ = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
              std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::vector<std::uint8_t> RegularFile::Read() {
    if (fd_ < 0) return {};
    std::vector<std::uint8_t> bytes(stamp_.size);
    Fill(bytes);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> RegularFile::ReadFirst(std::size_t count) {
    if (fd_ < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(count);
    if (!Fill(bytes)) return std::nullopt;
    return bytes;
}

bool RegularFile::Close() {
    if (fd_ < 0) return false;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

bool RegularFile::Fill(std::vector<std::uint8_t>& bytes) {
    std::size_t got = 0;
    bool failed = false;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return !failed;
}

}  // namespace tovi
