// When the main window's activation handler runs.
#pragma once

namespace tovi {

// When the main window's activation handler runs: at its first activation, and when it is
// activated after another window of this program was (a message or dialog closing). Coming back
// from another application changes nothing.
class ActivationRule {
public:
    void OwnWindowActivated() { ownWindowSince_ = true; }
    bool MainWindowActivated() {
        const bool run = first_ || ownWindowSince_;
        first_ = ownWindowSince_ = false;
        return run;
    }

private:
    bool first_ = true;
    bool ownWindowSince_ = false;
};

}  // namespace tovi
