// A table for the 32 bytes where Windows-1252 differs from Latin-1; the rest map to themselves.
#include "windows1252.h"

#include <array>
#include <cstdint>

namespace tovi {
namespace {

// Bytes 0x80..0x9F. The unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own number.
constexpr std::array<char32_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes are looked up only in 0x80..0x9F: 0x80 gives U+20AC, while 0xE4 is already U+00E4.
constexpr char32_t CharacterOf(std::uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? High[byte - 0x80] : char32_t(byte);
}

// The reverse of CharacterOf. U+0080..U+009F may not pass straight through, as most of those bytes
// mean other characters: U+0081 is found in the table and gives 0x81, U+0080 is not and gives -1.
int ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (High[i] == c) return 0x80 + i;
    return -1;
}

// Three bytes are enough because no character in the table lies above U+FFFF. U+20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) AppendUtf8(out, CharacterOf(std::uint8_t(b)));
    return out;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::uint8_t lead = std::uint8_t(utf8[i]);
        // Stays 0 for a byte that cannot begin a sequence, such as a stray 0x80, and so marks it
        // malformed.
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        }
        // The length is tested first, so the loop never reads past the end of a cut-off sequence.
        bool valid = length > 0 && i + std::size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const std::uint8_t b = std::uint8_t(utf8[i + std::size_t(k)]);
            valid = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (valid && ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) ||
                      (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
            valid = false;
        if (!valid) {
            out += '?';
            // One byte only, so that decoding picks up again at the next one: E2 41 42 gives
            // "?AB".
            ++i;
            continue;
        }
        const int byte = ByteOf(c);
        // A well-formed character without a byte costs a single "?", however many UTF-8 bytes it
        // took.
        out += byte < 0 ? '?' : char(byte);
        i += std::size_t(length);
    }
    return out;
}

}  // namespace tovi
