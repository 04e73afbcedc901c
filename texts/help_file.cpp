// The help file's name, from the language's code.
#include "help_file.h"

#include <string>

#include "string_table.h"

namespace tovi {

std::string_view LanguageCode(int offset) {
    return offset == EnglishOffset ? "en" : "de";
}

std::filesystem::path HelpFilePath(const std::filesystem::path& programDir, int offset) {
    return programDir / ("tovi_" + std::string(LanguageCode(offset)) + ".hlp");
}

}  // namespace tovi
