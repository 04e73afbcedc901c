// Reading the game's sound files: the one place a WAV file is taken apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "outcome.h"
#include "regular_file.h"

namespace tovi {

// Interleaved PCM samples as the sound system takes them: unsigned 8-bit or signed 16-bit
// little-endian.
struct Pcm {
    unsigned rate = 0;
    unsigned channels = 0;
    unsigned bits = 0;
    std::vector<std::uint8_t> samples;

    unsigned FrameBytes() const { return channels * bits / 8; }
    bool operator==(const Pcm&) const = default;
};

// The largest sound file read: far above any effect, far below what would hurt.
inline constexpr std::size_t MaxWavBytes = 16u << 20;

// The samples of a RIFF WAVE image with 8- or 16-bit PCM, 1 to 8 channels; the reason for any
// other kind or a damaged file. A data chunk cut short keeps the whole frames it has.
Outcome<Pcm> ParseWav(const std::uint8_t* data, std::size_t size);

// A sound file as the game reads it: regular, at most MaxWavBytes, opened without waiting.
class SoundFile {
public:
    explicit SoundFile(const std::filesystem::path& path)
        : path_(path.string()), file_(path, MaxWavBytes) {}
    bool Open() const { return file_.Open(); }
    const FileStamp& Stamp() const { return file_.Stamp(); }
    // The samples, or the reason when the contents are no playable WAV or cannot be read.
    Outcome<Pcm> Read() {
        const Outcome<std::vector<std::uint8_t>> bytes = file_.Read();
        if (!bytes.Ok()) return Fail(bytes.Reason());
        Outcome<Pcm> pcm = ParseWav(bytes->data(), bytes->size());
        if (!pcm.Ok()) return Fail(path_ + ": " + pcm.Reason());
        return pcm;
    }

private:
    std::string path_;
    RegularFile file_;
};

}  // namespace tovi
