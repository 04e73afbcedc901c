// The help file of each language: one page per language in the program's folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace tovi {

// "de" or "en": the language code of the help file's name.
std::string_view LanguageCode(int offset);

// ProgramDir / "tovi_<code>.hlp".
std::filesystem::path HelpFilePath(const std::filesystem::path& programDir, int offset);

}  // namespace tovi
