// Whether the balls and rings carry their symbols: read from "options.ini" at start-up and at
// every activation, as the language is, and stored when the player switches them.
#pragma once

#include <optional>

#include "environment.h"
#include "settings.h"

namespace tovi {

class SymbolChoice {
public:
    explicit SymbolChoice(Environment env) : env_(std::move(env)) {}

    bool On() const { return on_; }

    // The stored choice, unless one is held in memory; the answer is also On() from now on.
    bool Read();

    // Stores on as the choice. Started from a CD-ROM nothing is written, and a file that cannot
    // be written gives the reason: either way the choice holds in memory for the rest of the
    // run, so the player keeps what they picked.
    Outcome<> Set(bool on);
    // The settings file's folder.
    const std::filesystem::path& ProgramDir() const { return env_.ProgramDir; }

private:
    Environment env_;
    bool on_ = false;
    std::optional<bool> chosenInMemory_;
};

}  // namespace tovi
