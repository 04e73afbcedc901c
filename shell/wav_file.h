// Reading the game's sound files: the one place a WAV file is taken apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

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

// The samples of a RIFF WAVE image with 8- or 16-bit PCM, 1 to 8 channels; nothing for any
// other kind or a damaged file. A data chunk cut short keeps the whole frames it has.
std::optional<Pcm> ParseWav(const std::uint8_t* data, std::size_t size);

// The identity of a file as read, to tell whether it changed since.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// Opens a file only when it is a regular file of at most MaxWavBytes, without ever waiting on
// it (a FIFO or device of that name is refused at once). The descriptor is closed on return.
class SoundFile {
public:
    explicit SoundFile(const std::filesystem::path& path);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    bool Open() const { return fd_ >= 0; }
    const FileStamp& Stamp() const { return stamp_; }
    // The samples, or nothing when the contents are no playable WAV or cannot be read.
    std::optional<Pcm> Read();

private:
    int fd_ = -1;
    FileStamp stamp_;
};

}  // namespace tovi
