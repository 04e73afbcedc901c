// "tovi.dat": the best-list record read once at start-up and written whole after each change.
#pragma once

#include <filesystem>

#include "best_list.h"

namespace tovi {

inline constexpr const char* BestListFileName = "tovi.dat";

// The file's first 1616 bytes; a fresh list when it is missing, shorter or unreadable.
BestList LoadBestList(const std::filesystem::path& file);

enum class SaveOutcome { Saved, StartedFromCd, Failed };

// Writes the whole record. Run from a CD-ROM it writes nothing. The bytes reach the file through
// a temporary file renamed over it, so a failed save leaves the old file as it was.
SaveOutcome SaveBestList(const BestList& list, const std::filesystem::path& file,
                         bool startedFromCd);

}  // namespace tovi
