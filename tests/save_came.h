// A best list's save as one value a test compares: written, nothing (started from a CD) or not
// written, with its reason.
#pragma once

#include <ostream>

#include "best_list_file.h"

namespace tovi {

enum class SaveCame { Written, NotFromCd, NotWritten };

inline SaveCame Came(const Outcome<Stored>& saved) {
    if (!saved.Ok()) return SaveCame::NotWritten;
    return *saved == Stored::Written ? SaveCame::Written : SaveCame::NotFromCd;
}

inline std::ostream& operator<<(std::ostream& out, SaveCame came) {
    return out << (came == SaveCame::Written     ? "written"
                   : came == SaveCame::NotFromCd ? "nothing, from a CD"
                                                 : "not written");
}

}  // namespace tovi
