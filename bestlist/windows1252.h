// Names are stored as Windows-1252 bytes and shown as Unicode: one byte per character.
#pragma once

#include <string>
#include <string_view>

namespace tovi {

// Every byte has a character; the five bytes Windows-1252 leaves unassigned read as the C1
// controls of the same number, as Windows reads them, so any stored name survives a round trip.
std::string Windows1252ToUtf8(std::string_view bytes);

// One byte per character; a character without a Windows-1252 byte, and every byte of malformed
// UTF-8, becomes "?".
std::string Utf8ToWindows1252(std::string_view utf8);

}  // namespace tovi
