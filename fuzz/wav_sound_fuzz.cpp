// Fuzz target: an arbitrary byte string as a sound file, parsed from memory and read from disk
// as the game reads it; whatever is accepted must be whole frames of a format the player takes.
#include "wav_file.h"

#include <cstdlib>

#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<tovi::Pcm> pcm = tovi::ParseWav(data, size);
    if (pcm) {
        if (pcm->channels < 1 || pcm->channels > 8 || (pcm->bits != 8 && pcm->bits != 16) ||
            pcm->samples.empty() || pcm->samples.size() % pcm->FrameBytes() != 0 ||
            pcm->samples.size() > size)
            std::abort();
    }
    if (size > tovi::MaxWavBytes) return 0;
    tovi::SoundFile file(tovi::fuzz::WriteScratchFile("ton1.wav", data, size));
    if (!file.Open() || file.Read() != pcm) std::abort();
    return 0;
}
