// Sound availability from the sound module's count of audio outputs.
#include "sound.h"

#include "sound_backend.h"

namespace tovi {

bool SoundEffects::SoundAvailable() {
    if (!available_) {
        using Count = decltype(&tovi_sound_output_count);
        auto count = reinterpret_cast<Count>(module_.resolve("tovi_sound_output_count"));
        available_ = count && count() > 0;
    }
    return *available_;
}

void SoundEffects::PlaySoundEffect(const char* file, bool switchOn) {
    if (!switchOn || !SoundAvailable()) return;
    // Playback itself comes with the sound effects; the rule above is already the real one.
    (void)file;
}

}  // namespace tovi
