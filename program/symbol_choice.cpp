// Reading and storing the symbols' switch.
#include "symbol_choice.h"

namespace tovi {

bool SymbolChoice::Read() {
    on_ = chosenInMemory_ ? *chosenInMemory_ : ReadStoredSymbols(env_.ProgramDir);
    return on_;
}

std::optional<SettingsError> SymbolChoice::Set(bool on) {
    on_ = on;
    if (env_.StartedFromCd) {
        chosenInMemory_ = on;
        return std::nullopt;
    }
    if (auto error = StoreSymbols(env_.ProgramDir, on)) {
        chosenInMemory_ = on;
        return error;
    }
    chosenInMemory_.reset();
    return std::nullopt;
}

}  // namespace tovi
