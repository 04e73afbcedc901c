// Applying and choosing the language.
#include "language.h"

#include "help_file.h"
#include "string_table.h"

namespace tovi {

QString Language::Text(int id) const {
    const std::string_view t = LoadText(id, offset_);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

void Language::ApplyLanguage() {
    // A choice in memory exists only after SetLanguage on a CD-ROM start; otherwise the file is
    // read anew.
    offset_ = chosenInMemory_ ? *chosenInMemory_ : ReadStoredLanguage(env_.ProgramDir);
    helpFile_ = HelpFilePath(env_.ProgramDir, offset_);
    for (const auto& retranslate : windows_) retranslate();
}

Outcome<> Language::SetLanguage(int offset) {
    if (env_.StartedFromCd) {
        chosenInMemory_ = offset;
    } else if (Outcome<> stored = StoreLanguage(env_.ProgramDir, offset); !stored.Ok()) {
        return stored;
    }
    // Takes the offset back from memory or the file just written, so both cases share one path.
    ApplyLanguage();
    return {};
}

}  // namespace tovi
