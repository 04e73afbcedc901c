// The game's sound effects: one function plays them all, under one rule.
#pragma once

#include <QLibrary>
#include <QString>

#include <optional>

namespace tovi {

class SoundEffects {
public:
    // modulePath: the sound module beside the program. Without it the game is silent.
    explicit SoundEffects(const QString& modulePath) : module_(modulePath) {}

    // At least one audio output. Asked once, at the first need: loading and probing the sound
    // system costs more than the whole first frame, and nothing needs the answer before a sound.
    bool SoundAvailable();

    // Plays the WAV file (a bare name, looked up in the working directory) when there is an
    // output and the sound switch is on; returns at once.
    void PlaySoundEffect(const char* file, bool switchOn);

private:
    QLibrary module_;
    std::optional<bool> available_;
};

}  // namespace tovi
