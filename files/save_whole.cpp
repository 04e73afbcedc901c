// POSIX calls rather than QSaveFile: its new file takes a random name that a killed save leaves
// behind, and it can neither write in place nor keep the owner.
#include "save_whole.h"

#include "followed_path.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace tovi {
namespace fs = std::filesystem;

namespace {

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

// Attribute names and values come in buffers whose size is asked first; one that grows in
// between is asked again.
template <class Get>
std::optional<std::string> AskSized(Get get) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string buffer(std::size_t(size), '\0');
        const ssize_t got = get(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(std::size_t(got));
            return buffer;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

constexpr const char* AccessList = "system.posix_acl_access";

// A new file carries none of the old one's extended attributes: the player's own, its access
// list (named users and groups), a security label. Each is copied where the file system has it
// and lets this process set it; one it refuses is left out, and the save goes on. An access list
// the folder's default gave the new file goes where the old file had none.
void CopyAttributes(const fs::path& file, const struct stat& old, int to) {
    Descriptor from(
        ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!from || ::fstat(from.get(), &st) != 0 || st.st_dev != old.st_dev ||
        st.st_ino != old.st_ino)
        return;
    const auto names = AskSized(
        [&](char* list, std::size_t size) { return ::flistxattr(from.get(), list, size); });
    bool hadList = false;
    for (std::size_t at = 0; names && at < names->size();) {
        const std::string name(names->c_str() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        hadList = hadList || name == AccessList;
        const auto value = AskSized([&](char* data, std::size_t size) {
            return ::fgetxattr(from.get(), name.c_str(), data, size);
        });
        if (value) ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0);
    }
    if (!hadList) ::fremovexattr(to, AccessList);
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

// The reason, naming the file, with the system's word for the last error where there is one.
Failure NotSaved(const fs::path& file, const char* why, int error = 0) {
    std::string reason = file.string() + ": " + why;
    if (error != 0) reason.append(": ").append(std::strerror(error));
    return Fail(std::move(reason));
}

}  // namespace

std::string SaveLeftoverName(std::string_view fileName) {
    return std::string(fileName) + ".tovi-unfinished-save";
}

Outcome<> SaveWhole(const fs::path& given, std::string_view bytes) {
    // The player's own link stays and the file it names is saved; a link to nothing is not
    // followed into making its target.
    const FollowedPath followed = FollowPath(given);
    if (followed.end == PathEnd::DanglingLink) return NotSaved(given, "a link to nothing");
    if (followed.end == PathEnd::Refused)
        return NotSaved(given,
                        "refused on the way (a link not to be trusted, too many links or an "
                        "unreadable folder)");
    const fs::path& file = followed.path;
    if (given.filename().empty() || file.filename().empty()) return NotSaved(given, "no file name");
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");

    Existing old;
    if (::lstat(file.c_str(), &old.st) == 0) {
        if (!S_ISREG(old.st.st_mode)) return NotSaved(given, "not a regular file");
        old.exists = true;
    } else if (errno != ENOENT) {
        return NotSaved(given, "cannot be looked at", errno);
    }
    // The read-only attribute cleared, every other bit kept.
    const mode_t mode = old.exists ? (old.st.st_mode & 07777) | S_IWUSR : 0;
    const mode_t createMode = old.exists ? 0600 : 0666;
    const fs::path temp = dir / SaveLeftoverName(file.filename().native());
    const auto inPlace = [&]() -> Outcome<> {
        if (!old.exists) return NotSaved(given, "no new file can be made in its folder", errno);
        if (RewriteInPlace(file, old, mode, bytes)) return {};
        return NotSaved(given, "cannot be rewritten in place", errno);
    };

    // Unnamed until it is whole and locked: a kill before then leaves nothing behind.
    Descriptor fd(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode));
    const bool unnamed = bool(fd);
    // No new file in this folder (not ours to write): the file itself may still be writable.
    if (!fd && (errno == EACCES || errno == EPERM || errno == EROFS)) return inPlace();
    Name named = Name::Given;
    if (!fd) fd.Reset(CreateUnderName(temp, createMode, named));
    if (named == Name::Unavailable) return inPlace();
    if (!fd) return NotSaved(given, "no new file can be made beside it", errno);
    if (unnamed) ::flock(fd.get(), LOCK_EX);

    const char* failed = nullptr;
    int error = 0;
    // The first step that fails gives the reason; with the system's error where a call failed.
    const auto check = [&](bool done, const char* what, bool systemError = true) {
        if (!done && !failed) {
            failed = what;
            error = systemError ? errno : 0;
        }
        return done;
    };
    bool ok = check(WriteAll(fd.get(), bytes), "cannot be written");
    if (ok && old.exists) {
        // The owner only where the process may give it away (root); the group where it may.
        // First, as a change of owner drops a file's capabilities and set-ID bits.
        if ((old.st.st_uid != ::geteuid() || old.st.st_gid != ::getegid()) &&
            ::fchown(fd.get(), old.st.st_uid, old.st.st_gid) != 0)
            ::fchown(fd.get(), uid_t(-1), old.st.st_gid);
        // Before the mode: an access list sets the group bits (its mask) and the owner's bits,
        // and the mode set after it writes the owner's write bit back into the list.
        CopyAttributes(file, old.st, fd.get());
        ok = check(::fchmod(fd.get(), mode) == 0, "cannot be given its permissions");
    }
    ok = ok && check(::fsync(fd.get()) == 0, "cannot be flushed to the disk");
    if (ok && unnamed) {
        named = LinkUnderName(fd.get(), temp);
        if (named == Name::Unavailable) return inPlace();
        ok = check(named == Name::Given, "its new file cannot be named");
    }
    // Something other than a regular file put there meanwhile is not replaced either.
    struct stat now {};
    if (ok && ::lstat(file.c_str(), &now) == 0 && !S_ISREG(now.st_mode))
        ok = check(false, "replaced meanwhile by something that is not a regular file", false);
    // The name still ours, renamed while the lock is held.
    ok = ok && check(SameFile(fd.get(), temp), "its new file was taken away meanwhile", false);
    if (ok && check(::rename(temp.c_str(), file.c_str()) == 0, "cannot be replaced")) {
        // fsync has already said the bytes are on the disk; close() only drops the lock.
        SyncFolder(dir);
        return {};
    }
    // Only our own new file goes, never one another save has put under the name.
    if (SameFile(fd.get(), temp)) ::unlink(temp.c_str());
    return NotSaved(given, failed ? failed : "cannot be saved", error);
}

}  // namespace tovi
