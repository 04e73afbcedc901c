// The compiled-in string table: German texts by id, their English texts at id + 1000.
#pragma once

#include <string_view>

namespace tovi {

inline constexpr int GermanOffset = 0;
inline constexpr int EnglishOffset = 1000;

// Text id + offset as UTF-8, or an empty text when the table has no such entry.
std::string_view LoadText(int id, int offset);

}  // namespace tovi
