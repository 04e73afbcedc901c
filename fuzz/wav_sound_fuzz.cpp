// Fuzz target: an arbitrary byte string as a sound file, parsed from memory and read from disk
// as the game reads it; whatever is accepted must be whole frames of a format the player takes.
#include "wav_file.h"

#include <cstdlib>

#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tovi::Outcome<tovi::Pcm> pcm = tovi::ParseWav(data, size);
    if (pcm.Ok()) {
        if (pcm->channels < 1 || pcm->channels > 8 || (pcm->bits != 8 && pcm->bits != 16) ||
            pcm->samples.empty() || pcm->samples.size() % pcm->FrameBytes() != 0 ||
            pcm->samples.size() > size)
            std::abort();
    }
    if (size > tovi::MaxWavBytes) return 0;
    tovi::SoundFile file(tovi::fuzz::WriteScratchFile("ton1.wav", data, size));
    if (!file.Open()) std::abort();
    // The file reads as the bytes parse: the same samples, or a refusal with its reason.
    const tovi::Outcome<tovi::Pcm> read = file.Read();
    if (read.Ok() != pcm.Ok() || (read.Ok() && *read != *pcm)) std::abort();
    if (!read.Ok() && (pcm.Reason().empty() || read.Reason().empty())) std::abort();
    return 0;
}
