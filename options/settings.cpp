// Reading and editing "options.ini": the language and the symbols' switch.
//
// The file is read once, line by line, in the grammar of the common INI libraries (SimpleIni's:
// no multi-line values, no quotes, names without regard to ASCII case). A library's own save
// would re-lay the file (blank lines moved, "key = value", line ends made "\n"), so the write
// changes only the value in the one line that holds it, or inserts the key, or appends the
// section. Every other byte stays, whatever its encoding.
#include "settings.h"

#include "regular_file.h"
#include "save_whole.h"
#include "string_table.h"
#include "text_ids.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

namespace tovi {
namespace {

namespace fs = std::filesystem;

enum class FileState { Missing, Read, Unusable };

struct FileBytes {
    FileState state = FileState::Unusable;
    std::string bytes;
};

// Only a regular file, and no more than MaxSettingsFileSize of it: a directory, a FIFO or a
// device under that name neither blocks nor floods an activation.
FileBytes ReadSettingsFile(const fs::path& path) {
    RegularFile file(path, MaxSettingsFileSize);
    if (!file.Open()) return {file.Missing() ? FileState::Missing : FileState::Unusable, {}};
    // One byte more than the file had when opened tells one that grew meanwhile: not to be
    // trusted.
    const std::size_t size = file.Stamp().size;
    Outcome<std::string> bytes = file.ReadFirst<std::string>(size + 1);
    if (!bytes.Ok() || bytes->size() > size) return {};
    return {FileState::Read, std::move(*bytes)};
}

// One line's content, without its line end: a line ends at "\r\n", "\n" or "\r".
struct Line {
    std::size_t begin, end;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
        lines.push_back({begin, end});
        begin = end;
        if (begin < text.size())
            begin +=
                text[begin] == '\r' && begin + 1 < text.size() && text[begin + 1] == '\n' ? 2 : 1;
    }
    return lines;
}

enum class LineKind { Other, Section, Key };

// One value of the file: its section and key, both matched without regard to case.
struct Entry {
    std::string_view section, key;
};

struct ParsedLine {
    LineKind kind = LineKind::Other;
    bool ours = false;                          // the entry's section or key, in any case
    std::size_t valueBegin = 0, valueSize = 0;  // of a key, in the line: blanks around it trimmed
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// A UTF-8 signature at the line's start is skipped and a NUL ends it, as those libraries read
// a line. A '[' without its ']' and a line without '=' or with nothing before it are ignored.
ParsedLine ParseLine(std::string_view line, Entry entry) {
    std::size_t at = line.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    line = line.substr(0, line.find('\0', at));
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] == ';' || line[at] == '#') return {};
    if (line[at] == '[') {
        const std::size_t close = line.find(']', at + 1);
        if (close == std::string_view::npos) return {};
        return {LineKind::Section,
                SameName(Trimmed(line.substr(at + 1, close - at - 1)), entry.section)};
    }
    const std::size_t equals = line.find('=', at);
    if (equals == std::string_view::npos || equals == at) return {};
    const std::string_view value = Trimmed(line.substr(equals + 1));
    return {LineKind::Key, SameName(Trimmed(line.substr(at, equals - at)), entry.key),
            std::size_t(value.data() - line.data()), value.size()};
}

// Where a value is, or would go. Like the profile functions, the first of its keys counts; like
// the INI libraries, a section that appears twice is one section.
struct Location {
    std::vector<Line> lines;
    std::optional<std::size_t> section;  // header of the section's first appearance
    std::size_t lastOfSection = 0;       // its last key line, or the header: a new key goes after
    std::optional<std::size_t> key;      // the first line of the key in that section
    std::size_t valueBegin = 0;          // in the text
    std::string value;
};

Location Locate(std::string_view text, Entry entry) {
    Location at;
    at.lines = SplitLines(text);
    bool inOurs = false, inFirst = false;
    for (std::size_t i = 0; i < at.lines.size() && !at.key; ++i) {
        const Line& l = at.lines[i];
        const ParsedLine p = ParseLine(text.substr(l.begin, l.end - l.begin), entry);
        if (p.kind == LineKind::Section) {
            inOurs = p.ours;
            inFirst = p.ours && !at.section;
            if (inFirst) at.section = at.lastOfSection = i;
        } else if (p.kind == LineKind::Key && inOurs) {
            if (inFirst) at.lastOfSection = i;
            if (p.ours) {
                at.key = i;
                at.valueBegin = l.begin + p.valueBegin;
                at.value = text.substr(at.valueBegin, p.valueSize);
            }
        }
    }
    return at;
}

// A decimal integer, an optional minus and digits only, as the profile functions read one.
std::optional<int> IntegerValue(std::string_view value) {
    int n = 0;
    const char* end = value.data() + value.size();
    const auto [stop, ec] = std::from_chars(value.data(), end, n);
    if (ec != std::errc{} || stop != end) return std::nullopt;
    return n;
}

constexpr Entry Language{LanguageSection, LanguageKey};
constexpr Entry Symbols{DisplaySection, SymbolsKey};

// The integer stored under entry; none when the file, section or key is missing or unusable.
std::optional<int> ReadInteger(const fs::path& programDir, Entry entry) {
    const FileBytes file = ReadSettingsFile(SettingsFilePath(programDir));
    if (file.state != FileState::Read) return std::nullopt;
    const Location at = Locate(file.bytes, entry);
    return at.key ? IntegerValue(at.value) : std::nullopt;
}

// The file's own line end, so a line added to a CR LF file ends like the others.
std::string_view LineEndOf(std::string_view text) {
    const std::size_t i = text.find_first_of("\r\n");
    if (i == std::string_view::npos || text[i] == '\n') return "\n";
    return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
}

std::string WithValue(std::string text, Entry entry, int number) {
    const std::string value = std::to_string(number);
    const Location at = Locate(text, entry);
    if (at.key) return text.replace(at.valueBegin, at.value.size(), value);
    const std::string_view nl = LineEndOf(text);
    std::string added;
    if (!at.section) {
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') added += nl;
        added.append("[").append(entry.section).append("]");
    }
    added.append(nl).append(entry.key).append("=").append(value);
    if (at.section) return text.insert(at.lines[at.lastOfSection].end, added);
    return text.append(added).append(nl);
}

Outcome<> StoreInteger(const fs::path& programDir, Entry entry, int number) {
    const fs::path path = SettingsFilePath(programDir);

    // What cannot be read whole cannot be kept whole: leave it alone.
    FileBytes old = ReadSettingsFile(path);
    if (old.state == FileState::Unusable)
        return Fail(path.string() + ": cannot be read whole, so it is left as it is");
    return SaveWhole(path, WithValue(std::move(old.bytes), entry, number));
}

std::string ErrorText(int id, const fs::path& file, int offset) {
    std::string text(LoadText(id, offset));
    const std::size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, file.string());
    return text;
}

}  // namespace

fs::path SettingsFilePath(const fs::path& programDir) {
    return programDir / SettingsFileName;
}

int ReadStoredLanguage(const fs::path& programDir) {
    return ReadInteger(programDir, Language) == EnglishOffset ? EnglishOffset : GermanOffset;
}

Outcome<> StoreLanguage(const fs::path& programDir, int offset) {
    return StoreInteger(programDir, Language, offset);
}

std::string SettingsErrorText(const fs::path& file, int offset) {
    return ErrorText(TextSettingsNotWritten, file, offset);
}

bool ReadStoredSymbols(const fs::path& programDir) {
    return ReadInteger(programDir, Symbols) == 1;
}

Outcome<> StoreSymbols(const fs::path& programDir, bool on) {
    return StoreInteger(programDir, Symbols, on ? 1 : 0);
}

std::string SymbolsErrorText(const fs::path& file, int offset) {
    return ErrorText(TextSymbolsNotWritten, file, offset);
}

}  // namespace tovi
