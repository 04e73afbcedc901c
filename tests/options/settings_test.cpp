// The settings file: what reads as which language, what a write keeps byte for byte, and that a
// failed or killed write never costs the file.
#include "settings.h"

#include "killed_writer.h"
#include "save_whole.h"
#include "string_table.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Runs the settings functions against real files, mostly in throwaway folders, and compares the
// results byte for byte. Much of it is driven by tables: a case lays out its file, calls a Read or
// Store function and then looks at the value, the bytes or the folder's names. The table of bad
// files serves the language and the symbols alike, and a Snapshot taken before a store and again
// after it shows that a failed write touched nothing. Two tests disturb the writing itself, one
// through the process's file size limit, which it must put back, and one by killing a helper
// program.
extern char** environ;

namespace tovi {
namespace {

namespace fs = std::filesystem;

// Owns a new, empty folder for as long as it lives. The tables make one inside their loop, so that
// no case sees the file of the case before.
class TempDir {
public:
    TempDir() {
        std::string name = (fs::temp_directory_path() / "tovi-settings-XXXXXX").string();
        // mkdtemp overwrites the six X in place with the name it chose, hence the writable string;
        // path_ may be taken from it only after the call.
        if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp");
        path_ = name;
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Replaces whatever the file held. Binary mode and the explicit length let line ends, NULs and
// bytes of any encoding through unchanged.
void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // A directory is listed in no particular order; sorting makes two lists comparable with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// What a failed write must leave exactly as it was: the folder's names and the file's bytes.
struct Snapshot {
    std::vector<std::string> names;
    // Empty when there is no regular file, which is thus told apart from a file of no bytes.
    std::optional<std::string> bytes;
    bool operator==(const Snapshot&) const = default;
};

// The file is read only if it is a regular one, links followed. Opening a FIFO here would block,
// and a directory has no bytes to read; for those the names alone are compared. The error code
// keeps a path that cannot be examined from throwing.
Snapshot Take(const fs::path& dir) {
    const fs::path file = SettingsFilePath(dir);
    std::error_code ec;
    return {Names(dir),
            fs::is_regular_file(file, ec) ? std::optional(files::ReadText(file)) : std::nullopt};
}

// The seed is fixed, so every run gets the same 4096 bytes and a failure can be repeated.
std::string Blob() {
    std::mt19937 random(1616);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
}

// Begins with a valid entry for English. That this file still reads as German therefore shows that
// its size alone rules it out, not a missing key.
std::string TenMegabytes() {
    std::string bytes = "[Sprache]\nAktuell=1000\n";
    while (bytes.size() < 10 * 1024 * 1024) bytes += "; Kommentar, der nie endet\n";
    return bytes;
}

TEST(Settings, StoredValuesThatCount) {
    using namespace std::literals;
    struct Case {
        const char* what;
        std::string_view file;
        int offset;
    };
    // The cases with a NUL inside need the sv suffix: a plain literal turned into a string_view
    // ends at the first NUL, and the bytes behind it would not reach the file. An expected 0 is
    // also what a missing key gives, so those cases show that the 1000 in the text was not taken.
    const std::array cases{
        Case{"English", "[Sprache]\nAktuell=1000\n", 1000},
        Case{"German", "[Sprache]\nAktuell=0\n", 0},
        Case{"names in any case", "[SPRACHE]\naktuell=1000", 1000},
        Case{"blanks around names and value", " [ sprache ] \n\tAKTUELL = 1000 \n", 1000},
        Case{"CR LF line ends", "[Sprache]\r\nAktuell=1000\r\n", 1000},
        Case{"lone CR line ends", "[Sprache]\rAktuell=1000\r", 1000},
        Case{"UTF-8 mark", "\xEF\xBB\xBF[Sprache]\nAktuell=1000\n", 1000},
        Case{"leading zero, still 1000", "[Sprache]\nAktuell=01000\n", 1000},
        Case{"the first of two keys", "[Sprache]\nAktuell=1000\nAktuell=0\n", 1000},
        Case{"the section again further down",
             "[Sprache]\nx=1\n[Grafik]\n[sprache]\nAktuell=1000\n", 1000},
        Case{"among other sections", "; von Hand\n[Grafik]\nAktuell=0\n\n[Sprache]\nAktuell=1000\n",
             1000},
        Case{"the key before any section", "Aktuell=1000\n[Sprache]\n", 0},
        Case{"a section in a comment", "; [Sprache]\n; Aktuell=1000\n", 0},
        Case{"a comment after blanks", "[Sprache]\n \t;Aktuell=1000\n", 0},
        Case{"UTF-8 mark at a later line's start",
             "[Grafik]\n\xEF\xBB\xBF[Sprache]\nAktuell=1000\n", 1000},
        Case{"a NUL ends the value", "[Sprache]\nAktuell=1000\0 x\n"sv, 1000},
        Case{"a NUL before the bracket: no header", "[Sprache]\n[Grafik\0]\nAktuell=1000\n"sv,
             1000},
        Case{"a header without its bracket", "[Sprache\nAktuell=1000\n", 0},
        Case{"text behind the header", "[Sprache] ; x\nAktuell=1000\n", 1000},
        Case{"a line without a name is skipped", "[Sprache]\n = 0\nAktuell=1000\n", 1000},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(SettingsFilePath(dir.path()), c.file);
        EXPECT_EQ(ReadStoredLanguage(dir.path()), c.offset) << c.what;
    }
}

// A player's file of any reasonable size: the key is read, and a write changes only its value.
TEST(Settings, ALargeFileIsReadAndWritten) {
    // The second size stays just under the limit. Filler lines are 40 bytes long, so text ends
    // between size - 40 and size - 1, and the 23 bytes of the language's section bring the file to
    // at most size + 22. For 100000 that is 9 + 2499 * 40 = 99969, then 99992 in all.
    for (const std::size_t size : {std::size_t(100 * 1000), MaxSettingsFileSize - 100}) {
        TempDir dir;
        std::string text = "[Grafik]\n";
        while (text.size() < size - 40) text += "Eintrag=ein Wert, den jemand hier liess\n";
        const std::string before = text + "[Sprache]\nAktuell=1000\n";
        WriteFile(SettingsFilePath(dir.path()), before);
        EXPECT_EQ(ReadStoredLanguage(dir.path()), EnglishOffset) << size;
        ASSERT_TRUE(StoreLanguage(dir.path(), GermanOffset).Ok()) << size;
        // The new value is three bytes shorter than the old one, so the end of the file has to
        // move up as well.
        EXPECT_EQ(files::ReadText(SettingsFilePath(dir.path())), text + "[Sprache]\nAktuell=0\n");
    }
}

// Each of these reads as German. A write then either stores English, or, where the file cannot
// be kept whole, fails naming the file and leaves everything as it was.
struct BadFile {
    const char* what;
    std::function<fs::path(const fs::path& dir)> make;  // returns the program folder
    // True where a store must succeed, false where it must fail and change nothing.
    bool writable;
};

// Hands the folder back so that a case that only needs certain bytes can be a single expression.
fs::path Holding(const fs::path& dir, std::string_view bytes) {
    WriteFile(SettingsFilePath(dir), bytes);
    return dir;
}

const std::vector<BadFile>& BadFiles() {
    // The list is built once, but it holds functions, so each test makes its files afresh in its
    // own folder. The number too large for an int is 2^32 + 1000: cut to 32 bits it would be 1000
    // and pass for English. The last case ignores the folder it is given and returns /proc/self,
    // which is why callers must go on with the returned path and not with their own.
    static const std::vector<BadFile> cases{
        {"missing file", [](const fs::path& d) { return d; }, true},
        {"missing section", [](auto& d) { return Holding(d, "[Grafik]\nAktuell=1000\n"); }, true},
        {"missing key", [](auto& d) { return Holding(d, "[Sprache]\nVorher=1000\n"); }, true},
        {"abc", [](auto& d) { return Holding(d, "[Sprache]\nAktuell=abc\n"); }, true},
        {"2000", [](auto& d) { return Holding(d, "[Sprache]\nAktuell=2000\n"); }, true},
        {"-5", [](auto& d) { return Holding(d, "[Sprache]\nAktuell=-5\n"); }, true},
        {"1000x", [](auto& d) { return Holding(d, "[Sprache]\nAktuell=1000x\n"); }, true},
        {"+1000", [](auto& d) { return Holding(d, "[Sprache]\nAktuell=+1000\n"); }, true},
        {"empty value", [](auto& d) { return Holding(d, "[Sprache]\nAktuell=\n"); }, true},
        {"inline comment, part of the value",
         [](auto& d) { return Holding(d, "[Sprache]\nAktuell=1000 ; English\n"); }, true},
        {"too large for an int",
         [](auto& d) { return Holding(d, "[Sprache]\nAktuell=4294968296\n"); }, true},
        {"binary blob", [](auto& d) { return Holding(d, Blob()); }, true},
        {"empty file", [](auto& d) { return Holding(d, ""); }, true},
        {"read-only file",
         [](auto& d) {
             Holding(d, "[Sprache]\nAktuell=0\n");
             // Taken away only after the file is written, since WriteFile could not open it
             // afterwards without special rights. The case still counts as writable: a store has
             // to get past the missing write bit.
             fs::permissions(SettingsFilePath(d), fs::perms(0444));
             return d;
         },
         true},
        {"10 MB file", [](auto& d) { return Holding(d, TenMegabytes()); }, false},
        {"directory named options.ini",
         [](auto& d) {
             // A folder under the file's name can be neither read as text nor replaced by a file.
             fs::create_directory(SettingsFilePath(d));
             return d;
         },
         false},
        {"FIFO named options.ini",
         [](auto& d) {
             ::mkfifo(SettingsFilePath(d).c_str(), 0644);
             // Nothing writes into this FIFO, so a plain blocking open for reading would hang the
             // test here; the settings code has to look at the kind of file first.
             return d;
         },
         false},
        {"options.ini a link to /dev/null",
         [](auto& d) {
             // Reads like an empty file, but a store must refuse it. Replacing the link with a
             // regular file would show up in the Snapshot, whose bytes are absent before the
             // store.
             fs::create_symlink("/dev/null", SettingsFilePath(d));
             return d;
         },
         false},
        {"options.ini a link to nothing beside it",
         [](auto& d) {
             // The target is relative to the link's own folder. Writing through the link would
             // create absent.ini there, and the Snapshot's list of names would show it.
             fs::create_symlink("absent.ini", SettingsFilePath(d));
             return d;
         },
         false},
        {"folder where nothing can be created", [](auto&) { return fs::path("/proc/self"); },
         false},
    };
    return cases;
}

TEST(Settings, BadFilesReadAsGerman) {
    for (const BadFile& c : BadFiles()) {
        TempDir dir;
        // The comparison also requires the call to return at all, with no exception, for the FIFO,
        // the folder and the dangling link.
        EXPECT_EQ(ReadStoredLanguage(c.make(dir.path())), GermanOffset) << c.what;
    }
}

TEST(Settings, BadFilesTakeEnglishOrFailNamingTheFile) {
    for (const BadFile& c : BadFiles()) {
        TempDir dir;
        const fs::path programDir = c.make(dir.path());
        // Must come after make, which creates the bad file, and before the store, so that any
        // difference found later is the store's doing.
        const Snapshot before = Take(programDir);
        const Outcome<> error = StoreLanguage(programDir, EnglishOffset);
        if (c.writable) {
            EXPECT_TRUE(error.Ok()) << c.what;
            EXPECT_EQ(ReadStoredLanguage(programDir), EnglishOffset) << c.what;
            // The file alone in its folder: a store that succeeds leaves no temporary file behind.
            EXPECT_EQ(Names(programDir), std::vector<std::string>{"options.ini"}) << c.what;
        } else {
            // Stops here on an unexpected success, because the lines below ask the error for its
            // file.
            ASSERT_FALSE(error.Ok()) << c.what;
            EXPECT_EQ(files::FileNamed(error), SettingsFilePath(programDir)) << c.what;
            // The message has to contain the path as it stands, so that the player can find the
            // file.
            EXPECT_NE(SettingsErrorText(files::FileNamed(error), GermanOffset)
                          .find(files::FileNamed(error).string()),
                      std::string::npos)
                << c.what;
            EXPECT_TRUE(Take(programDir) == before) << c.what;
        }
    }
}

// Only the value changes, or the key or the section is added; every other byte stays.
TEST(Settings, WritesChangeOnlyTheLanguage) {
    struct Case {
        const char* what;
        // An empty string is a file of no bytes, which is a different case from no file at all.
        const char* before;  // nullptr: no file
        int offset;
        const char* after;
    };
    // Bytes such as \xFC alone or \xFF\xFE are not valid UTF-8, so a write that decoded and
    // encoded the text again would fail here. Added lines take the file's own line end. A key
    // added behind a last line without an end gets none either: "[Sprache]" becomes
    // "[Sprache]\nAktuell=1000". A section appended behind such a line first ends that line and
    // then ends its own.
    const std::array cases{
        Case{"new file", nullptr, 1000, "[Sprache]\nAktuell=1000\n"},
        Case{"a file of many things",
             "; Einstellungen, von Hand\n"
             "\n"
             "[Grafik]\n"
             "Modus = hell\n"
             "Farbe=Gr\xFCn\n"
             "\n"
             "\n"
             "[Sprache]\n"
             "Vorher=1\n"
             "Aktuell=0\n"
             "Nachher=2\n"
             "\n"
             "[Andere]  ; nach dem Kopf\n"
             "Wert=\xE4\xF6\xFC \xC3\xA4 \xFF\xFE\n"
             "# anders kommentiert\n"
             "; am Ende",
             1000,
             "; Einstellungen, von Hand\n"
             "\n"
             "[Grafik]\n"
             "Modus = hell\n"
             "Farbe=Gr\xFCn\n"
             "\n"
             "\n"
             "[Sprache]\n"
             "Vorher=1\n"
             "Aktuell=1000\n"
             "Nachher=2\n"
             "\n"
             "[Andere]  ; nach dem Kopf\n"
             "Wert=\xE4\xF6\xFC \xC3\xA4 \xFF\xFE\n"
             "# anders kommentiert\n"
             "; am Ende"},
        Case{"back to German", "[Sprache]\nAktuell=1000\n", 0, "[Sprache]\nAktuell=0\n"},
        Case{"names in another case, blanks kept", "[SPRACHE]\naktuell = 0  \n", 1000,
             "[SPRACHE]\naktuell = 1000  \n"},
        Case{"indented, tabs", "\t[ sprache ]\n  AKTUELL\t=\t0\n", 1000,
             "\t[ sprache ]\n  AKTUELL\t=\t1000\n"},
        Case{"empty value", "[Sprache]\nAktuell=\n", 1000, "[Sprache]\nAktuell=1000\n"},
        Case{"inline comment is value", "[Sprache]\nAktuell=0 ; Deutsch\n", 1000,
             "[Sprache]\nAktuell=1000\n"},
        Case{"first of two keys", "[Sprache]\nAktuell=0\nAktuell=0\n", 1000,
             "[Sprache]\nAktuell=1000\nAktuell=0\n"},
        Case{"key in the section's second part", "[Sprache]\nx=1\n[Grafik]\n[Sprache]\nAktuell=0\n",
             1000, "[Sprache]\nx=1\n[Grafik]\n[Sprache]\nAktuell=1000\n"},
        Case{"key added after the section's last key",
             "[Sprache]\nVorher=1\n\n; zu Grafik\n[Grafik]\nx=1\n", 1000,
             "[Sprache]\nVorher=1\nAktuell=1000\n\n; zu Grafik\n[Grafik]\nx=1\n"},
        Case{"key added to an empty last section", "[Sprache]", 1000, "[Sprache]\nAktuell=1000"},
        Case{"key outside the section is not ours", "Aktuell=0\n[Sprache]\n", 1000,
             "Aktuell=0\n[Sprache]\nAktuell=1000\n"},
        Case{"section appended", "[Grafik]\nx=1\n", 1000,
             "[Grafik]\nx=1\n[Sprache]\nAktuell=1000\n"},
        Case{"section appended after a last line without end", "[Grafik]\nx=1", 1000,
             "[Grafik]\nx=1\n[Sprache]\nAktuell=1000\n"},
        Case{"section appended after a comment that looks like it", "; [Sprache]\n", 1000,
             "; [Sprache]\n[Sprache]\nAktuell=1000\n"},
        Case{"CR LF kept for a new section", "[Grafik]\r\nx=1\r\n", 1000,
             "[Grafik]\r\nx=1\r\n[Sprache]\r\nAktuell=1000\r\n"},
        Case{"CR LF kept for a new key", "[Sprache]\r\nVorher=1\r\n", 1000,
             "[Sprache]\r\nVorher=1\r\nAktuell=1000\r\n"},
        Case{"lone CR", "[Sprache]\rAktuell=0\r", 1000, "[Sprache]\rAktuell=1000\r"},
        Case{"UTF-8 mark kept", "\xEF\xBB\xBF[Sprache]\nAktuell=0\n", 1000,
             "\xEF\xBB\xBF[Sprache]\nAktuell=1000\n"},
        Case{"empty file", "", 1000, "[Sprache]\nAktuell=1000\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = SettingsFilePath(dir.path());
        if (c.before) WriteFile(file, c.before);
        ASSERT_TRUE(StoreLanguage(dir.path(), c.offset).Ok()) << c.what;
        EXPECT_EQ(files::ReadText(file), c.after) << c.what;
        // The bytes being right is not enough: the reader must also find the value where the
        // writer put it, for instance in the second part of a split section.
        EXPECT_EQ(ReadStoredLanguage(dir.path()), c.offset) << c.what;
        // The language already in force is written again, to the same bytes.
        ASSERT_TRUE(StoreLanguage(dir.path(), c.offset).Ok()) << c.what;
        EXPECT_EQ(files::ReadText(file), c.after) << c.what;
    }
}

TEST(Settings, ReadOnlyFileIsMadeWritableAndKeepsItsOtherBits) {
    struct Case {
        unsigned before, after;
    };
    // The result is the old mode with the owner's write bit 0200 added: 0444 | 0200 = 0644 and
    // 0555 | 0200 = 0755. Group and others gain nothing, and 0640, which already has the bit,
    // stays as it is.
    constexpr std::array cases{Case{0444, 0644}, Case{0400, 0600}, Case{0440, 0640},
                               Case{0555, 0755}, Case{0640, 0640}};
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = SettingsFilePath(dir.path());
        WriteFile(file, "[Sprache]\nAktuell=0\n");
        fs::permissions(file, fs::perms(c.before));
        ASSERT_TRUE(StoreLanguage(dir.path(), EnglishOffset).Ok()) << std::oct << c.before;
        // The whole mode is compared, so a replacement file that kept the default mode of a new
        // file would be noticed.
        EXPECT_EQ(unsigned(fs::status(file).permissions()), c.after) << std::oct << c.before;
        EXPECT_EQ(files::ReadText(file), "[Sprache]\nAktuell=1000\n");
    }
}

// The disk takes no byte (as a full one would): the old file stays, and no new one is left.
TEST(Settings, WriteTheDiskRefusesKeepsTheOldFile) {
    TempDir dir;
    WriteFile(SettingsFilePath(dir.path()), "[Sprache]\nAktuell=0\n; von Hand\n");
    const Snapshot before = Take(dir.path());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit drops to 0. The hard limit stays, since without it an unprivileged
    // process could not raise the soft one again.
    const rlimit none{0, saved.rlim_max};
    // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets the
    // write fail with an error, which is what the store has to handle.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    // Between the two setrlimit calls no regular file can grow for the whole process, the test's
    // own report included. So the result is only kept here and checked once the limit and the
    // handler are back.
    const Outcome<> error = StoreLanguage(dir.path(), EnglishOffset);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(error.Ok());
    EXPECT_EQ(files::FileNamed(error), SettingsFilePath(dir.path()));
    // Equal names show that no half-made file is left, and equal bytes that the old file was not
    // cut short before the write failed.
    EXPECT_TRUE(Take(dir.path()) == before);
}

// A write killed between making its new file and the rename leaves that one name; the next
// write removes it, and nothing else, however much a name looks like it.
TEST(Settings, NextWriteRemovesWhatAKilledWriteLeft) {
    const std::string leftover = SaveLeftoverName(SettingsFileName);
    struct Case {
        std::string name;
        bool removed;
    };
    // The near misses vary one thing each: another ending of six characters, a longer or shorter
    // ending, something in front of the right name, or the name of a different file. Only the
    // exact name may go.
    const std::array cases{
        Case{leftover, true},
        Case{"options.ini.Ab12Cd", false},
        Case{"options.ini.backup", false},
        Case{"options.ini.KOPIE1", false},
        Case{"options.ini.bak", false},
        Case{"x" + leftover, false},
        Case{"tovi.dat." + leftover, false},
        Case{"tovi.dat", false},
    };
    TempDir dir;
    // Each file holds its own name, so the check below also notices one that was overwritten or
    // mixed up with another.
    for (const Case& c : cases) WriteFile(dir.path() / c.name, c.name);
    // There is no options.ini yet, so the cleaning up must also happen on a write that creates the
    // file.
    ASSERT_TRUE(StoreLanguage(dir.path(), EnglishOffset).Ok());
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(dir.path() / c.name), !c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(files::ReadText(dir.path() / c.name), c.name);
        }
    }
}

// Where no new file can be made beside it, the file is written in place: in a folder the player
// may not write to, or (here, for root too) with the new file's name taken by a folder.
TEST(Settings, WithoutANewFileTheFileIsWrittenInPlace) {
    TempDir dir;
    const fs::path blocker = dir.path() / SaveLeftoverName(SettingsFileName);
    // A file cannot be created under a name a folder holds, whatever rights the process has. The
    // folder is empty, so a careless clean-up could delete it; the last check makes sure that it
    // is still there.
    fs::create_directory(blocker);
    WriteFile(SettingsFilePath(dir.path()), "; lang\n[Sprache]\nAktuell=0\n; Ende");
    ASSERT_TRUE(StoreLanguage(dir.path(), EnglishOffset).Ok());
    EXPECT_EQ(files::ReadText(SettingsFilePath(dir.path())),
              "; lang\n[Sprache]\nAktuell=1000\n; Ende");
    // The second store makes the text three bytes shorter. Writing in place must cut the file to
    // its new length; with the old tail left, it would end in "; Endende".
    ASSERT_TRUE(StoreLanguage(dir.path(), GermanOffset).Ok());
    EXPECT_EQ(files::ReadText(SettingsFilePath(dir.path())),
              "; lang\n[Sprache]\nAktuell=0\n; Ende");
    EXPECT_TRUE(fs::is_directory(blocker));
}

// A helper stores the language in a loop and is killed at random moments: each time the file
// is whole, the old or the new, and at most the one kill's new file lies beside it.
TEST(Settings, KilledWritesLeaveTheOldOrTheNewFile) {
    const std::string german = "; von Hand\n[Grafik]\nModus = hell\n\n[Sprache]\nAktuell=0\n; Ende";
    std::string english = german;
    // 9 is the length of "Aktuell=0". The two texts differ in length by three bytes, so a file cut
    // short or mixed from both equals neither.
    english.replace(english.find("Aktuell=0"), 9, "Aktuell=1000");

    TempDir dir;
    const fs::path file = SettingsFilePath(dir.path());
    WriteFile(file, german);
    // The player's own files beside it, one of them of the shape a temporary file might take.
    const std::map<std::string, std::string> players = {
        {"options.ini.backup", "[Sprache]\nAktuell=1000\n"},
        {"options.ini.KOPIE1", "Kopie"},
        {"options.ini.Ab12Cd", "sechs"},
        {"tovi.dat.backup", "Liste"}};
    // The names that must be present after each kill: the settings file and the player's own.
    std::vector<std::string> kept = {"options.ini"};
    for (const auto& [name, text] : players) {
        WriteFile(dir.path() / name, text);
        kept.push_back(name);
    }
    // Names returns a sorted list, and the comparison at the end needs the same order.
    std::sort(kept.begin(), kept.end());
    std::mt19937 random(801);
    int killsLeavingANewFile = 0;
    for (int kill = 0; kill < 300; ++kill) {
        // The helper gets the folder as its argument and works on the same file in every round, so
        // each round starts from whatever the last kill left.
        ASSERT_TRUE(crash::KillWhileWriting(TOVI_SETTINGS_WRITER, {dir.path().string()}, random))
            << "the helper stopped by itself, kill " << kill;

        const std::string now = files::ReadText(file);
        ASSERT_TRUE(now == german || now == english) << "kill " << kill << ":\n" << now;
        std::vector<std::string> others = Names(dir.path());
        // erase returns how many entries it removed: 1 means that the file is still there. What
        // remains in others afterwards is what the helper left.
        for (const std::string& name : kept)
            ASSERT_EQ(std::erase(others, name), 1u) << "kill " << kill << " took " << name;
        // Leftovers do not pile up over the 300 rounds, because the next write reuses or removes
        // the one fixed name. A helper killed before it gets that far leaves the earlier file,
        // which is still just one.
        ASSERT_LE(others.size(), 1u) << "kill " << kill;
        for (const std::string& name : others) ASSERT_EQ(name, SaveLeftoverName(SettingsFileName));
        for (const auto& [name, text] : players)
            ASSERT_EQ(files::ReadText(dir.path() / name), text) << "kill " << kill << ": " << name;
        killsLeavingANewFile += int(others.size());
    }
    // One undisturbed store ends the test: it must clear a leftover of the last kill and bring
    // back the first text, whichever of the two the file held.
    ASSERT_TRUE(StoreLanguage(dir.path(), GermanOffset).Ok());
    EXPECT_EQ(files::ReadText(file), german);
    EXPECT_EQ(Names(dir.path()), kept);
    // Recorded and not checked, since how many kills fall between creating the file and renaming
    // it depends on timing.
    RecordProperty("kills_leaving_a_new_file", killsLeavingANewFile);
}

TEST(Settings, ErrorTextNamesTheFileInEitherLanguage) {
    // The path need not exist; the text is made from its name alone.
    const fs::path error{"/home/spieler/tovi/options.ini"};
    EXPECT_EQ(SettingsErrorText(error, GermanOffset),
              "Die Spracheinstellung konnte nicht gespeichert werden.\n\nDie Datei "
              "/home/spieler/tovi/options.ini lie\u00df sich nicht schreiben.");
    EXPECT_EQ(SettingsErrorText(error, EnglishOffset),
              "The language setting could not be stored.\n\nThe file "
              "/home/spieler/tovi/options.ini could not be written.");
}

// The symbols' switch is read as the language is, in a section of its own: on for the integer 1
// only, off for whatever else, however the file is laid out.
TEST(Settings, SymbolsAreOnFor1Only) {
    using namespace std::literals;
    struct Case {
        const char* what;
        std::string_view file;
        bool on;
    };
    // The keys and sections are placed wrongly on purpose in some cases: a Symbole under [Sprache]
    // or [Grafik] does not count, just as Aktuell counts only under [Sprache]. The sv suffix again
    // carries the bytes behind the NUL into the file.
    const std::array cases{
        Case{"on", "[Anzeige]\nSymbole=1\n", true},
        Case{"off", "[Anzeige]\nSymbole=0\n", false},
        Case{"names in any case, blanks", " [ ANZEIGE ]\n\tsymbole = 1 \r\n", true},
        Case{"leading zero, still 1", "[Anzeige]\nSymbole=01\n", true},
        Case{"after the language", "[Sprache]\nAktuell=1000\n[Anzeige]\nSymbole=1\n", true},
        Case{"the first of two keys", "[Anzeige]\nSymbole=1\nSymbole=0\n", true},
        Case{"in the language's section", "[Sprache]\nSymbole=1\n", false},
        Case{"the key before any section", "Symbole=1\n[Anzeige]\n", false},
        Case{"in a comment", "[Anzeige]\n; Symbole=1\n", false},
        Case{"2", "[Anzeige]\nSymbole=2\n", false},
        Case{"-1", "[Anzeige]\nSymbole=-1\n", false},
        Case{"yes", "[Anzeige]\nSymbole=ja\n", false},
        Case{"1 and a comment", "[Anzeige]\nSymbole=1 ; an\n", false},
        Case{"empty value", "[Anzeige]\nSymbole=\n", false},
        Case{"a NUL ends the value", "[Anzeige]\nSymbole=1\0 x\n"sv, true},
        Case{"no section", "[Grafik]\nSymbole=1\n", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(SettingsFilePath(dir.path()), c.file);
        EXPECT_EQ(ReadStoredSymbols(dir.path()), c.on) << c.what;
    }
    // The bad files of the language must read as off too, without blocking or throwing, whatever
    // stands in the place of options.ini.
    for (const BadFile& c : BadFiles()) {
        TempDir dir;
        EXPECT_FALSE(ReadStoredSymbols(c.make(dir.path()))) << c.what;
    }
}

// A switch of the symbols changes their one value, adds the key or appends the section, and
// leaves every other byte, the language's among them; the language's write leaves theirs.
TEST(Settings, SymbolsAndLanguageEachChangeOnlyTheirOwnValue) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file
        bool on;
        const char* after;
    };
    // Both directions are covered, on and off. A value that reads as off, such as "ja ; an", is
    // replaced whole, with the comment behind it, since that text is part of the value.
    const std::array cases{
        Case{"new file", nullptr, true, "[Anzeige]\nSymbole=1\n"},
        Case{"off", "[Anzeige]\nSymbole=1\n", false, "[Anzeige]\nSymbole=0\n"},
        Case{"after the language's section", "; mine\n[Sprache]\nAktuell=1000\n", true,
             "; mine\n[Sprache]\nAktuell=1000\n[Anzeige]\nSymbole=1\n"},
        Case{"a last line without end", "[Sprache]\nAktuell=0", true,
             "[Sprache]\nAktuell=0\n[Anzeige]\nSymbole=1\n"},
        Case{"key added after the section's last key",
             "[Anzeige]\nModus = hell\n\n[Sprache]\nAktuell=0\n", true,
             "[Anzeige]\nModus = hell\nSymbole=1\n\n[Sprache]\nAktuell=0\n"},
        Case{"names in another case, blanks kept", "[ANZEIGE]\r\n  symbole = 0  \r\n", true,
             "[ANZEIGE]\r\n  symbole = 1  \r\n"},
        Case{"CR LF kept for a new section", "[Sprache]\r\nAktuell=0\r\n", true,
             "[Sprache]\r\nAktuell=0\r\n[Anzeige]\r\nSymbole=1\r\n"},
        Case{"a value that reads as off", "[Anzeige]\nSymbole=ja ; an\n", true,
             "[Anzeige]\nSymbole=1\n"},
        Case{"other bytes of any encoding", "[Anzeige]\nFarbe=Gr\xFCn\nSymbole=1\n; \xE4\xFF",
             false, "[Anzeige]\nFarbe=Gr\xFCn\nSymbole=0\n; \xE4\xFF"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = SettingsFilePath(dir.path());
        if (c.before) WriteFile(file, c.before);
        // Read before the symbols are stored, so that the value can be compared afterwards. With
        // no file or no key it is the default, German.
        const int language = ReadStoredLanguage(dir.path());
        ASSERT_TRUE(StoreSymbols(dir.path(), c.on).Ok()) << c.what;
        EXPECT_EQ(files::ReadText(file), c.after) << c.what;
        EXPECT_EQ(ReadStoredSymbols(dir.path()), c.on) << c.what;
        EXPECT_EQ(ReadStoredLanguage(dir.path()), language) << c.what;
        // The language written next, and back, changes its own value only.
        ASSERT_TRUE(StoreLanguage(dir.path(), EnglishOffset).Ok()) << c.what;
        EXPECT_EQ(ReadStoredSymbols(dir.path()), c.on) << c.what;
        ASSERT_TRUE(StoreLanguage(dir.path(), language).Ok()) << c.what;
        // Only a file that already had the language's key returns to the same bytes. In the others
        // the first StoreLanguage added a section, and going back to the old language changes the
        // value but does not take the section out again.
        if (c.before && std::string_view(c.before).find("Aktuell") != std::string_view::npos) {
            EXPECT_EQ(files::ReadText(file), c.after) << c.what;
        }
    }
}

// As for the language: a file that cannot be kept whole is left alone and named.
TEST(Settings, BadFilesTakeTheSymbolsOrFailNamingTheFile) {
    for (const BadFile& c : BadFiles()) {
        TempDir dir;
        const fs::path programDir = c.make(dir.path());
        // Taken from the folder make returned, which for the last case is not the temporary one.
        const Snapshot before = Take(programDir);
        const Outcome<> error = StoreSymbols(programDir, true);
        if (c.writable) {
            EXPECT_TRUE(error.Ok()) << c.what;
            // Reads the switch back from the file just written, so a store that reports success
            // without a usable entry fails here.
            EXPECT_TRUE(ReadStoredSymbols(programDir)) << c.what;
        } else {
            ASSERT_FALSE(error.Ok()) << c.what;
            EXPECT_EQ(files::FileNamed(error), SettingsFilePath(programDir)) << c.what;
            EXPECT_TRUE(Take(programDir) == before) << c.what;
        }
    }
    const fs::path error{"/home/spieler/tovi/options.ini"};
    // Has a third paragraph that the language's message lacks: the choice holds until the program
    // ends although it was not saved.
    EXPECT_EQ(SymbolsErrorText(error, GermanOffset),
              "Die Einstellung der Symbole konnte nicht gespeichert werden.\n\nDie Datei "
              "/home/spieler/tovi/options.ini lie\u00df sich nicht schreiben.\n\nBis zum "
              "Beenden bleiben die Symbole, wie gew\u00e4hlt.");
    EXPECT_EQ(SymbolsErrorText(error, EnglishOffset),
              "The symbols setting could not be stored.\n\nThe file "
              "/home/spieler/tovi/options.ini could not be written.\n\nThe symbols stay as "
              "chosen until you exit.");
}

TEST(Settings, TheFileLiesInTheProgramFolder) {
    // The folder does not exist here and need not: the path is joined without looking at the disk.
    EXPECT_EQ(SettingsFilePath("/spiele/tovi"), "/spiele/tovi/options.ini");
}

}  // namespace
}  // namespace tovi
