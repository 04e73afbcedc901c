// The walk, one name at a time, as the kernel resolves a path: a link's target takes its place,
// and ".." goes to the parent of the folder actually reached.
#include "followed_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

FollowedPath FollowPath(const fs::path& name) {
    std::error_code ec;
    fs::path reached = name.is_absolute() ? name.root_path() : fs::current_path(ec);
    if (ec) return {};
    std::vector<fs::path> pending;
    PushNames(pending, name);
    int links = 0;
    bool lastFromLink = false;  // the last name is a link's target, not the name given
    while (!pending.empty()) {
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
            const PathEnd end =
                pending.empty() && lastFromLink ? PathEnd::DanglingLink : PathEnd::Missing;
            for (auto rest = pending.rbegin(); rest != pending.rend(); ++rest) next /= *rest;
            return {std::move(next), end};
        }
        if (!S_ISLNK(st.st_mode)) {
            reached = std::move(next);
            continue;
        }
        if (++links > MaxLinks || !Trusted(reached, st)) return {};
        const fs::path target = fs::read_symlink(next, ec);
        if (ec || target.empty()) return {};
        if (target.is_absolute()) reached = target.root_path();
        if (pending.empty()) lastFromLink = true;
        PushNames(pending, target);
    }
    return {std::move(reached), PathEnd::Found};
}

}  // namespace tovi
