// The settings file "options.ini": the stored language and whether the balls show symbols, read
// at every activation and written only when the player picks a language or switches the symbols.
// The player may edit the file too, so a write changes the one line that holds the value and
// leaves every other byte as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "outcome.h"

namespace tovi {

inline constexpr char SettingsFileName[] = "options.ini";
inline constexpr char LanguageSection[] = "Sprache";
inline constexpr char LanguageKey[] = "Aktuell";
inline constexpr char DisplaySection[] = "Anzeige";
inline constexpr char SymbolsKey[] = "Symbole";


// The game writes a few dozen bytes, but the player may keep much more in the file. Only a file
// beyond this is not to be trusted: it reads as German and is never rewritten, so no activation
// reads or parses more than this.
inline constexpr std::size_t MaxSettingsFileSize = 4 * 1024 * 1024;

std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir);

// Key "Aktuell" of section "Sprache", both matched without regard to case: 0 or 1000. Anything
// else (no file, section or key, not a decimal integer, another number, a file that is not a
// regular file, unreadable or larger than MaxSettingsFileSize) is German, 0.
int ReadStoredLanguage(const std::filesystem::path& programDir);

// Stores offset (0 or 1000) as the decimal value of "Aktuell" in "Sprache". An existing value
// is replaced in its line; a missing key is added after the section's last key, a missing
// section (or file) appended as "[Sprache]" and "Aktuell=<offset>". The write is SaveWhole's:
// a read-only file is made writable first, and a failure or a crash leaves either the old or the
// new file (in a folder the player may not write to, the file is rewritten in place). The reason,
// naming the file, when it is not stored.
Outcome<> StoreLanguage(const std::filesystem::path& programDir, int offset);

// The error message for a failed write, in the language of offset, naming the file.
std::string SettingsErrorText(const std::filesystem::path& file, int offset);

// Key "Symbole" of section "Anzeige", read as the language is: on only for the integer 1; off for
// 0, anything else, and whatever reads as German above.
bool ReadStoredSymbols(const std::filesystem::path& programDir);

// Stores 1 (on) or 0 (off) as "Symbole" in "Anzeige", written as StoreLanguage writes.
Outcome<> StoreSymbols(const std::filesystem::path& programDir, bool on);

// The error message for a failed write of the symbols' switch, as SettingsErrorText.
std::string SymbolsErrorText(const std::filesystem::path& file, int offset);

}  // namespace tovi
