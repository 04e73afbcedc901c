// RIFF WAVE parsing and the guarded file read behind it.
#include "wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovi {
namespace {

// Turns a WAV file into PCM samples and refuses other input. The SoundFile constructor opens the
// path, checks the descriptor and records the stamp; Read then fetches that many bytes and passes
// them to ParseWav, which works on memory alone. A refused file leaves fd_ at -1, so Read returns
// nothing and the destructor has nothing to close.
std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
unsigned U16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}

constexpr unsigned FormatPcm = 1, FormatExtensible = 0xFFFE;

}  // namespace

std::optional<Pcm> ParseWav(const std::uint8_t* data, std::size_t size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4))
        return std::nullopt;
    std::optional<Pcm> pcm;
    // 64-bit offsets: a chunk size near 4 GiB must not wrap around.
    for (std::uint64_t at = 12; at + 8 <= size;) {
        const std::uint8_t* chunk = data + at;
        const std::uint64_t length = U32(chunk + 4), body = at + 8;
        // The loop condition guarantees body <= size, so the subtraction cannot wrap. A chunk
        // claiming 1000 bytes with 600 left gives 600.
        const std::uint64_t inFile = std::min<std::uint64_t>(length, size - body);
        if (!std::memcmp(chunk, "fmt ", 4)) {
            if (length < 16 || inFile < 16) return std::nullopt;
            const std::uint8_t* f = chunk + 8;
            unsigned format = U16(f);
            // The extended form names its real format in the first two bytes of a GUID.
            if (format == FormatExtensible && inFile >= 40 && U16(f + 16) >= 22) format = U16(f + 24);
            const unsigned channels = U16(f + 2), bits = U16(f + 14);
            const std::uint32_t rate = U32(f + 4);
            if (format != FormatPcm || channels == 0 || channels > 8 || rate < 1000 ||
                rate > 384000 || (bits != 8 && bits != 16))
                return std::nullopt;
            pcm = Pcm{rate, channels, bits, {}};
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (!pcm) return std::nullopt;
            // A 16-bit stereo frame has 4 bytes, so 1003 bytes keep 1000. The checks on channels
            // and bits make a frame at least 1 byte, so the remainder never divides by zero.
            const std::uint64_t whole = inFile - inFile % pcm->FrameBytes();
            if (whole == 0) return std::nullopt;
            pcm->samples.assign(chunk + 8, chunk + 8 + whole);
            return pcm;
        }
        // Chunks are padded to even length: body 20 with length 5 leads to 26. The offset grows by
        // at least 8 each round, so the loop ends.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

SoundFile::SoundFile(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st {};
    // fstat asks about the open descriptor, not the path, so the checks hold for the very file
    // Read will use.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > MaxWavBytes) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    stamp_ = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
              std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

SoundFile::~SoundFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<Pcm> SoundFile::Read() {
    if (fd_ < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(stamp_.size);
    std::size_t got = 0;
    while (got < bytes.size()) {
        // pread takes its own offset and leaves the descriptor's position alone, so each Read
        // starts from the beginning.
        const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // shrunk meanwhile: parse what is there
        got += std::size_t(n);
    }
    return ParseWav(bytes.data(), got);
}

}  // namespace tovi
