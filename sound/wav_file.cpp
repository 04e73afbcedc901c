// RIFF WAVE parsing.
#include "wav_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tovi {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
    // The bytes are put together one by one, so neither alignment nor the host's byte order
    // matters. The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of
    // an int.
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
unsigned U16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}

constexpr unsigned FormatPcm = 1, FormatExtensible = 0xFFFE;

}  // namespace

// Walks the chunks after the 12-byte header, skips unknown ones and returns at the first data
// chunk, which needs a format chunk before it.
Outcome<Pcm> ParseWav(const std::uint8_t* data, std::size_t size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4))
        return Fail("no RIFF WAVE file");
    std::optional<Pcm> pcm;
    // 64-bit offsets: a chunk size near 4 GiB must not wrap around.
    for (std::uint64_t at = 12; at + 8 <= size;) {
        const std::uint8_t* chunk = data + at;
        const std::uint64_t length = U32(chunk + 4), body = at + 8;
        // The loop condition keeps body within size, so the subtraction cannot wrap.
        const std::uint64_t inFile = std::min<std::uint64_t>(length, size - body);
        if (!std::memcmp(chunk, "fmt ", 4)) {
            if (length < 16 || inFile < 16) return Fail("format chunk cut short");
            // Sixteen bytes cover the reads up to f + 15; the extended fields need the 40 tested
            // below.
            const std::uint8_t* f = chunk + 8;
            unsigned format = U16(f);
            // The extended form names its real format in the first two bytes of a GUID.
            if (format == FormatExtensible && inFile >= 40 && U16(f + 16) >= 22) format = U16(f + 24);
            const unsigned channels = U16(f + 2), bits = U16(f + 14);
            const std::uint32_t rate = U32(f + 4);
            // These limits also keep FrameBytes() at 1 or more, so the remainder taken below never
            // divides by zero.
            if (format != FormatPcm || channels == 0 || channels > 8 || rate < 1000 ||
                rate > 384000 || (bits != 8 && bits != 16))
                return Fail("not 8- or 16-bit PCM of 1 to 8 channels");
            pcm = Pcm{rate, channels, bits, {}};
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (!pcm) return Fail("data before the format");
            // With 16-bit stereo a frame has 4 bytes, so 10 bytes present give 8.
            const std::uint64_t whole = inFile - inFile % pcm->FrameBytes();
            if (whole == 0) return Fail("no whole frame of samples");
            pcm->samples.assign(chunk + 8, chunk + 8 + whole);
            return std::move(*pcm);
        }
        // Chunks are padded to even length: a length of 5 moves on by 8 + 6 bytes. A length past
        // the end of the file ends the loop.
        at = body + length + (length & 1);
    }
    return Fail("no samples");
}

}  // namespace tovi
