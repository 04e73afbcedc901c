// Reading and storing the symbols' switch.
#include "symbol_choice.h"

namespace tovi {

bool SymbolChoice::Read() {
    // A choice held in memory wins, because the file does not have it.
    on_ = chosenInMemory_ ? *chosenInMemory_ : ReadStoredSymbols(env_.ProgramDir);
    return on_;
}

Outcome<> SymbolChoice::Set(bool on) {
    on_ = on;
    if (env_.StartedFromCd) {
        chosenInMemory_ = on;
        return {};
    }
    Outcome<> stored = StoreSymbols(env_.ProgramDir, on);
    if (!stored.Ok()) {
        chosenInMemory_ = on;
        return stored;
    }
    // The file now has the choice, so later reads follow the file again.
    chosenInMemory_.reset();
    return {};
}

}  // namespace tovi
