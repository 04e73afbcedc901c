// "tovi.dat": the best-list record read once at start-up and written whole after each change.
#pragma once

#include <filesystem>
#include "best_list.h"
#include "outcome.h"

namespace tovi {

inline constexpr const char* BestListFileName = "tovi.dat";

// The file's first 1616 bytes; a fresh list when it is missing, shorter, unreadable or not a
// regular file (a FIFO or a device is never waited for).
BestList LoadBestList(const std::filesystem::path& file);

// What a save did: stored the record, or, run from a CD-ROM, nothing, which the player is told.
enum class Stored { Written, NotFromCd };

// Writes the whole record through SaveWhole; the reason when it is not stored. Run from a CD-ROM
// it writes nothing.
Outcome<Stored> SaveBestList(const BestList& list, const std::filesystem::path& file,
                             bool startedFromCd);

}  // namespace tovi
