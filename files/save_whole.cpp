// POSIX calls rather than QSaveFile: its new file takes a random name that a killed save leaves
// behind, and it can neither write in place nor keep the owner.
#include "save_whole.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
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
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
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
bool RewriteInPlace(const fs::path& file, const Existing& old, mode_t mode,
                    std::string_view bytes) {
    if (!old.exists) return false;
    if ((old.st.st_mode & 07777) != mode) ::chmod(file.c_str(), mode);  // a failure shows below
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Written first and cut after, so a write that fails at once leaves the old bytes.
    return WriteAll(fd.get(), bytes) && ::ftruncate(fd.get(), off_t(bytes.size())) == 0 &&
           ::fsync(fd.get()) == 0 && fd.Close();
}

// Unavailable: the name cannot be this save's here, held by something no save made (a folder, a
// link, another user's file) or in a folder the process may not write to.
enum class Name { Given, Unavailable, Failed };

// A save holds its lock for milliseconds; one held longer belongs to a stopped program, and a
// save must not hang the game behind it.
bool LockWithin(int fd, int tries = 200) {
    for (int i = 0; i < tries; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        ::usleep(10000);
    }
    return false;
}

// Frees the leftover name for this save. A dead save's file goes; a live one's new file (another
// program saving the same list) is locked while it has the name, so this waits for its rename.
Name FreeLeftoverName(const fs::path& temp) {
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0) return errno == ENOENT ? Name::Given : Name::Failed;
    if (!S_ISREG(st.st_mode)) return Name::Unavailable;
    Descriptor fd(::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd && errno == ENOENT) return Name::Given;
    if (!fd) return errno == EACCES ? Name::Unavailable : Name::Failed;
    struct stat locked {};
    if (!LockWithin(fd.get()) || ::fstat(fd.get(), &locked) != 0) return Name::Failed;
    // Still the same file under the name once the lock is ours: no save holds it any more.
    struct stat now {};
    if (::lstat(temp.c_str(), &now) == 0 && now.st_dev == locked.st_dev &&
        now.st_ino == locked.st_ino && ::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return Name::Failed;
    return Name::Given;
}

// Links the finished, locked, unnamed file under the leftover name.
Name LinkUnderName(int fd, const fs::path& temp) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (const Name freed = FreeLeftoverName(temp); freed != Name::Given) return freed;
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0)
            return Name::Given;
        if (errno != EEXIST) return Name::Failed;  // another save took the name meanwhile: again
    }
    return Name::Failed;
}

// Where the file system has no unnamed files: made under the name, locked right after.
int CreateUnderName(const fs::path& temp, mode_t mode, Name& outcome) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if ((outcome = FreeLeftoverName(temp)) != Name::Given) return -1;
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    outcome =
        errno == EACCES || errno == EPERM || errno == EROFS ? Name::Unavailable : Name::Failed;
    return -1;
}

bool SameFile(int fd, const fs::path& path) {
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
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
    const mode_t createMode = old.exists ? 0600 : 0666;
    const fs::path temp = dir / SaveLeftoverName(file->filename().native());

    // Unnamed until it is whole and locked: a kill before then leaves nothing behind.
    Descriptor fd(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode));
    const bool unnamed = bool(fd);
    // No new file in this folder (not ours to write): the file itself may still be writable.
    if (!fd && (errno == EACCES || errno == EPERM || errno == EROFS))
        return RewriteInPlace(*file, old, mode, bytes);
    Name named = Name::Given;
    if (!fd) fd.Reset(CreateUnderName(temp, createMode, named));
    if (named == Name::Unavailable) return RewriteInPlace(*file, old, mode, bytes);
    if (!fd) return false;
    if (unnamed) ::flock(fd.get(), LOCK_EX);

    bool ok = WriteAll(fd.get(), bytes);
    if (ok && old.exists) {
        ok = ::fchmod(fd.get(), mode) == 0;
        // The owner only where the process may give it away (root); the group where it may.
        if (ok && (old.st.st_uid != ::geteuid() || old.st.st_gid != ::getegid()) &&
            ::fchown(fd.get(), old.st.st_uid, old.st.st_gid) != 0)
            ::fchown(fd.get(), uid_t(-1), old.st.st_gid);
    }
    ok = ok && ::fsync(fd.get()) == 0;
    if (ok && unnamed) {
        named = LinkUnderName(fd.get(), temp);
        if (named == Name::Unavailable) return RewriteInPlace(*file, old, mode, bytes);
        ok = named == Name::Given;
    }
    // Something other than a regular file put there meanwhile is not replaced either.
    struct stat now {};
    if (ok && ::lstat(file->c_str(), &now) == 0 && !S_ISREG(now.st_mode)) ok = false;
    // The name still ours, renamed while the lock is held.
    ok = ok && SameFile(fd.get(), temp);
    if (ok && ::rename(temp.c_str(), file->c_str()) == 0) {
        // fsync has already said the bytes are on the disk; close() only drops the lock.
        SyncFolder(dir);
        return true;
    }
    // Only our own new file goes, never one another save has put under the name.
    if (SameFile(fd.get(), temp)) ::unlink(temp.c_str());
    return false;
}

}  // namespace tovi
