// Where a name leads once its links are followed, by the rule the kernel's protected_symlinks
// applies: both the guarded reads and the saves go by it, so the game never reads what it would
// refuse to write, nor the other way round.
#pragma once

#include <filesystem>

namespace tovi {

enum class PathEnd {
    Found,         // something of that name exists (of any type)
    Missing,       // nothing has the name, or a folder on the way is missing
    DanglingLink,  // the name is a link to nothing: a save must not create its target
    Refused,       // a link not to be trusted, too many links, or a folder that cannot be read
};

struct FollowedPath {
    // Absolute, and free of links, "." and ".." up to the first name that is missing; empty
    // when Refused.
    std::filesystem::path path;
    PathEnd end = PathEnd::Refused;
};

// Follows every link on the way. A link in a folder that anyone may write and that has the
// sticky bit (like /tmp) is followed only when it belongs to this process's user or to the
// folder's owner: anyone else may have planted it there.
FollowedPath FollowPath(const std::filesystem::path& name);

// open() that fails with ELOOP where a link is on the way, for one call where there is none.
// Fails with ENOSYS (or EPERM under some sandboxes) where the kernel cannot tell.
int OpenWithoutLinks(const std::filesystem::path& path, int flags);

}  // namespace tovi
