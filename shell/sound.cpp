// Sound availability from Qt Multimedia's list of audio outputs.
#include "sound.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace tovi {

bool SoundEffects::SoundAvailable() {
    if (!available_) available_ = !QMediaDevices::audioOutputs().isEmpty();
    return *available_;
}

void SoundEffects::PlaySoundEffect(const char* file, bool switchOn) {
    if (!switchOn || !SoundAvailable()) return;
    // Playback itself comes with the sound effects; the rule above is already the real one.
    (void)file;
}

}  // namespace tovi
