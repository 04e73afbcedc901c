// The language in force: read from "options.ini" at every activation, chosen from the menu, and
// the texts every window and message takes from the string table in that language.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "environment.h"
#include "settings.h"

namespace tovi {

class Language {
public:
    explicit Language(Environment env) : env_(std::move(env)) {}

    int LanguageOffset() const { return offset_; }
    // LoadText(id, LanguageOffset) as a QString.
    QString Text(int id) const;
    // The help file of the language in force; the bare German name until the first ApplyLanguage.
    const std::filesystem::path& HelpFile() const { return helpFile_; }

    // Windows register how they put their texts in place; ApplyLanguage runs them in this order.
    void OnApply(std::function<void()> retranslate) { windows_.push_back(std::move(retranslate)); }

    // Reads the stored language (the stored value always wins over the one in memory), sets the
    // help file and has every window put its texts in place.
    void ApplyLanguage();

    // Stores offset as the chosen language and applies it. Started from a CD-ROM nothing is
    // written: the choice then holds in memory for the rest of the run. A file that cannot be
    // written gives the reason and nothing is applied.
    Outcome<> SetLanguage(int offset);
    // The settings file's folder.
    const std::filesystem::path& ProgramDir() const { return env_.ProgramDir; }

private:
    Environment env_;
    int offset_ = 0;
    std::optional<int> chosenInMemory_;
    std::filesystem::path helpFile_ = "tovi_de.hlp";
    std::vector<std::function<void()>> windows_;
};

}  // namespace tovi
