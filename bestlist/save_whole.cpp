// POSIX calls rather than QSaveFile: its new file takes a random name that a killed save leaves
// behind, and it can neither write in place nor keep the owner.
#include "save_whole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

namespace tovi {
namespace fs = std::filesystem;

namespace {

// As many links as the kernel itself follows.
constexpr int MaxLinks = 40;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // close() reports errors of a network file system's delayed write.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The name the save ends at: links followed, so the player's own link stays and its target
// changes. Nothing when a link cannot be read or the chain is too long.
std::optional<fs::path> FollowLinks(fs::path file) {
    for (int hop = 0; hop <= MaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0) {
            if (errno == ENOENT) return file;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return file;
        std::error_code ec;
        const fs::path target = fs::read_symlink(file, ec);
        if (ec) return std::nullopt;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// The rename itself is only on the disk once the folder is.
void SyncFolder(const fs::path& dir) {
    Descriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d) ::fsync(d.get());
}

struct Existing {
    bool exists = false;
    struct stat st {};
};

// Cutting the file and writing it again: no new name is needed, only the file's own write
// permission. A crash may leave it half written, so this is the last resort.
bool RewriteInPlace(const fs::path& file, const Existing& old, mode_t mode, std::string_view bytes) {
    if (!old.exists) return false;
    if ((old.st.st_mode & 07777) != mode) ::chmod(file.c_str(), mode);  // a failure shows below
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Written first and cut after, so a write that fails at once leaves the old bytes.
    return WriteAll(fd.get(), bytes) && ::ftruncate(fd.get(), off_t(bytes.size())) == 0 &&
           ::fsync(fd.get()) == 0 && fd.Close();
}

}  // namespace

std::string SaveLeftoverName(std::string_view fileName) {
    return std::string(fileName) + ".tovi-unfinished-save";
}

bool SaveWhole(const fs::path& given, std::string_view bytes) {
    const std::optional<fs::path> file = FollowLinks(given);
    if (!file || file->filename().empty()) return false;
    const fs::path dir = file->has_parent_path() ? file->parent_path() : fs::path(".");

    Existing old;
    if (::lstat(file->c_str(), &old.st) == 0) {
        if (!S_ISREG(old.st.st_mode)) return false;
        old.exists = true;
    } else if (errno != ENOENT) {
        return false;
    }
    // The read-only attribute cleared, every other bit kept.
    const mode_t mode = old.exists ? (old.st.st_mode & 07777) | S_IWUSR : 0;

    const fs::path temp = dir / SaveLeftoverName(file->filename().native());
    struct stat left {};
    if (::lstat(temp.c_str(), &left) == 0 && S_ISREG(left.st_mode)) ::unlink(temp.c_str());
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         old.exists ? 0600 : 0666));
    if (!fd) {
        // No new name in this folder (not ours to write, or the name taken by something that is
        // not a leftover): the file itself may still be writable.
        if (errno == EACCES || errno == EPERM || errno == EEXIST || errno == EROFS)
            return RewriteInPlace(*file, old, mode, bytes);
        return false;
    }
    bool ok = WriteAll(fd.get(), bytes);
    if (ok && old.exists) {
        ok = ::fchmod(fd.get(), mode) == 0;
        // The owner only where the process may give it away (root); the group where it may.
        if (ok && (old.st.st_uid != ::geteuid() || old.st.st_gid != ::getegid()) &&
            ::fchown(fd.get(), old.st.st_uid, old.st.st_gid) != 0)
            ::fchown(fd.get(), uid_t(-1), old.st.st_gid);
    }
    ok = ok && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    // Something other than a regular file put there meanwhile is not replaced either.
    struct stat now {};
    if (ok && ::lstat(file->c_str(), &now) == 0 && !S_ISREG(now.st_mode)) ok = false;
    if (!ok || ::rename(temp.c_str(), file->c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(dir);
    return true;
}

}  // namespace tovi
