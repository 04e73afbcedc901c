// "tovi.dat": the best-list record read once at start-up and written whole after each change.
#pragma once

#include <filesystem>
#include <optional>

#include "best_list.h"

namespace tovi {

inline constexpr const char* BestListFileName = "tovi.dat";

// The file's first 1616 bytes; a fresh list when it is missing, shorter, unreadable or not a
// regular file (a FIFO or a device is never waited for).
BestList LoadBestList(const std::filesystem::path& file);

// Why a save stored nothing.
enum class SaveFailure { StartedFromCd, NotWritten };

// Writes the whole record through SaveWhole; nothing when it is stored. Run from a CD-ROM it
// writes nothing.
std::optional<SaveFailure> SaveBestList(const BestList& list, const std::filesystem::path& file,
                                        bool startedFromCd);

}  // namespace tovi
