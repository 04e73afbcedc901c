// The walk, one name at a time, as the kernel resolves a path: a link's target takes its place,
// and ".." goes to the parent of the folder actually reached.
#include "followed_path.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace tovi {
namespace fs = std::filesystem;

namespace {

// As many links as the kernel itself follows.
constexpr int MaxLinks = 40;

// Pushes the names of path so that the first comes off the back first.
void PushNames(std::vector<fs::path>& pending, const fs::path& path) {
    std::vector<fs::path> names;
    for (const fs::path& part : path.relative_path())
        if (!part.empty() && part != ".") names.push_back(part);
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

// A sticky folder that anyone may write lets anyone add a name, but only its owner and the
// name's owner can have put a link there.
bool Trusted(const fs::path& folder, const struct stat& link) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    if ((st.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
}

// Empty when it cannot be read. A full buffer may have cut it short (lstat gives the kernel's
// own links under /proc the size 0): read again into a larger one.
std::string LinkTarget(const fs::path& link) {
    for (std::size_t size = 256; size <= (std::size_t(1) << 20); size *= 4) {
        std::string target(size, '\0');
        const ssize_t got = ::readlink(link.c_str(), target.data(), target.size());
        if (got < 0) return {};
        if (std::size_t(got) < size) {
            target.resize(std::size_t(got));
            return target;
        }
    }
    return {};
}

// True when folder is reached without a single link: the kernel walks those names in one call
// instead of one call per name.
bool WithoutLinks(const fs::path& folder) {
    const int fd = OpenWithoutLinks(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The folders before the last pending name, where none is "..": reached in one step when no
// link is among them.
void SkipFoldersWithoutLinks(fs::path& reached, std::vector<fs::path>& pending) {
    if (pending.size() < 2) return;
    fs::path folder = reached;
    for (auto name = pending.rbegin(); name + 1 != pending.rend(); ++name) {
        if (*name == "..") return;
        folder /= *name;
    }
    if (!WithoutLinks(folder)) return;
    reached = std::move(folder);
    pending.erase(pending.begin() + 1, pending.end());
}

}  // namespace

int OpenWithoutLinks(const fs::path& path, int flags) {
    open_how how{};
    how.flags = std::uint64_t(flags);
    how.resolve = RESOLVE_NO_SYMLINKS;
    return int(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
}

FollowedPath FollowPath(const fs::path& name) {
    std::error_code ec;
    fs::path reached = name.is_absolute() ? name.root_path() : fs::current_path(ec);
    if (ec) return {};
    std::vector<fs::path> pending;
    PushNames(pending, name);
    int links = 0;
    bool lastFromLink = false;  // the last name is a link's target, not the name given
    bool newNames = true;       // pushed since the last skip was tried
    while (!pending.empty()) {
        if (newNames) {
            newNames = false;
            SkipFoldersWithoutLinks(reached, pending);
        }
        const fs::path part = std::move(pending.back());
        pending.pop_back();
        if (part == "..") {
            reached = reached.parent_path();
            continue;
        }
        fs::path next = reached / part;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) {
            if (errno != ENOENT) return {};
            // A link to a name in a missing folder leads to nothing too.
            const PathEnd end = lastFromLink ? PathEnd::DanglingLink : PathEnd::Missing;
            for (auto rest = pending.rbegin(); rest != pending.rend(); ++rest) next /= *rest;
            return {std::move(next), end};
        }
        if (!S_ISLNK(st.st_mode)) {
            reached = std::move(next);
            continue;
        }
        if (++links > MaxLinks || !Trusted(reached, st)) return {};
        const std::string target = LinkTarget(next);
        if (target.empty()) return {};
        if (target.front() == '/') reached = "/";
        if (pending.empty()) lastFromLink = true;
        PushNames(pending, target);
        newNames = true;
    }
    return {std::move(reached), PathEnd::Found};
}

}  // namespace tovi
