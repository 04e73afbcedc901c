// One clear line instead of Qt's abort when no display can be reached.
#pragma once

namespace tovi {

// Turns Qt's abort when no display can be reached into one line on standard error and the exit
// status 1. Active while the application object is being made; Done() restores Qt's messages.
class NoDisplayGuard {
public:
    NoDisplayGuard();
    ~NoDisplayGuard() { Done(); }
    void Done();
};

}  // namespace tovi
