// The game's sound effects: one function plays them all, under one rule.
#pragma once

#include <optional>

namespace tovi {

class SoundEffects {
public:
    // At least one audio output. Asked once, at the first need: probing the sound system
    // costs more than the whole first frame, and nothing needs the answer before a sound.
    bool SoundAvailable();

    // Plays the WAV file (a bare name, looked up in the working directory) when there is an
    // output and the sound switch is on; returns at once.
    void PlaySoundEffect(const char* file, bool switchOn);

private:
    std::optional<bool> available_;
};

}  // namespace tovi
