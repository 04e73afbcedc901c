// Writing a file whole so that no failure or crash can leave it half written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "outcome.h"

namespace tovi {

// Replaces file with bytes. The bytes go to a new file beside it (under SaveLeftoverName),
// flushed to the disk and renamed over it, the folder flushed after: afterwards the file holds
// either its old or its new bytes, and nothing else in the folder is touched. A link is followed
// to the file it names as FollowPath follows it (not one another user may have planted in a
// sticky folder); a link to nothing fails, as does anything but a regular file at the end, which
// is never written or replaced. A file's other names (hard links) keep the old bytes. A
// read-only file is made writable first; the file keeps its other permission bits, its extended
// attributes and access list where the file system has them and, where the process may set it,
// its owner. Where no new file can be made beside it (a folder the player may not write to),
// the file is rewritten in place and flushed. Two programs saving the same file at once take
// turns. The reason when anything fails; a failed write beside the file leaves the old one as it
// was.
Outcome<> SaveWhole(const std::filesystem::path& file, std::string_view bytes);

// The one name a save's new file has before its rename; a save killed in between leaves it, and
// the next save of the same file removes or reuses exactly that name.
std::string SaveLeftoverName(std::string_view fileName);

}  // namespace tovi
