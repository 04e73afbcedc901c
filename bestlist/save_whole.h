// Writing a file whole so that no failure or crash can leave it half written.
#pragma once

#include <filesystem>
#include <string_view>

namespace tovi {

// Replaces file with bytes: written to a new file beside it, flushed to the disk and renamed over
// it, so afterwards the file holds either its old or its new bytes. A read-only file is made
// writable first (its other permission bits stay). What an earlier write killed half-way left
// behind is cleared first. False, with the old file as it was, when anything fails.
bool SaveWhole(const std::filesystem::path& file, std::string_view bytes);

// QSaveFile's new file before its rename: the file's name, a dot and six letters or digits.
bool IsSaveLeftover(std::string_view name, std::string_view fileName);

}  // namespace tovi
