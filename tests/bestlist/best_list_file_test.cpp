// Loading and saving "tovi.dat": what every stored file loads as, and that a save never loses it.
#include "best_list_file.h"
#include "save_came.h"

#include "test_files.h"

#include "killed_writer.h"
#include "regular_file.h"
#include "save_whole.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tovi {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void WriteAll(const fs::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Recognisable bytes everywhere: header, gap byte, reserved row 0 and name tails included.
Bytes Pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = std::uint8_t(i * 7 + 3);
    return b;
}

Bytes AsBytes(const BestList& list) {
    return Bytes(list.Data().begin(), list.Data().end());
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    return names;
}

class BestListFile : public testing::Test {
protected:
    QTemporaryDir scratch;
    fs::path dir{scratch.path().toStdString()};
    fs::path file{dir / BestListFileName};
};

TEST_F(BestListFile, WhatEachFileLoadsAs) {
    const Bytes fresh = AsBytes(BestList::Fresh());
    const Bytes full = Pattern(1700);
    struct Case {
        const char* what;
        std::optional<Bytes> content;  // none: no file at all
        Bytes loads;
    };
    const std::vector<Case> cases = {
        {"no file", std::nullopt, fresh},
        {"empty file", Bytes{}, fresh},
        {"1615 bytes", Pattern(1615), fresh},
        {"1616 bytes, any content", Pattern(1616), Pattern(1616)},
        {"1700 bytes: the first 1616", full, Bytes(full.begin(), full.begin() + 1616)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        if (c.content) WriteAll(file, *c.content);
        EXPECT_EQ(AsBytes(LoadBestList(file)), c.loads);
    }
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(AsBytes(LoadBestList(file)), fresh) << "a folder in the file's place";
}

// The guarded read both files load through: what it opens, and how much of what it reads.
TEST_F(BestListFile, TheGuardedReadOpensRegularFilesAndReadsAsMuchAsAsked) {
    WriteAll(file, Pattern(100));
    fs::create_directory(dir / "folder");
    struct Case {
        const char* what;
        fs::path path;
        bool open, missing;
        std::size_t ask;
        std::optional<std::size_t> got;  // none: the read fails
    };
    const std::vector<Case> cases = {
        {"nothing of that name", dir / "none", false, true, 10, std::nullopt},
        {"a folder", dir / "folder", false, false, 10, std::nullopt},
        {"the first 10 of 100 bytes", file, true, false, 10, 10},
        {"all 100 bytes when asked for more", file, true, false, 200, 100},
        {"what is there past the size it had", "/proc/self/status", true, false, 1, 1},
        {"a read that fails", "/proc/self/mem", true, false, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegularFile f(c.path, 1000);
        EXPECT_EQ(f.Open(), c.open);
        EXPECT_EQ(f.Missing(), c.missing);
        const auto bytes = f.ReadFirst(c.ask);
        ASSERT_EQ(bytes.Ok(), c.got.has_value());
        if (bytes.Ok()) {
            EXPECT_EQ(bytes->size(), *c.got);
            if (c.path == file) {
                EXPECT_EQ(*bytes, Pattern(*c.got)) << "from the start";
            }
        } else {
            EXPECT_EQ(bytes.Reason().rfind(c.path.string() + ": ", 0), 0u)
                << "the reason names the file: " << bytes.Reason();
        }
        EXPECT_EQ(f.Close().Ok(), c.open) << "a close reports whether there was one to make";
        EXPECT_FALSE(f.Close().Ok()) << "and happens once";
    }
    EXPECT_FALSE(RegularFile(file, 99).Open()) << "larger than allowed";
    EXPECT_EQ(*RegularFile(file, 100).Read(), Pattern(100));
}

TEST_F(BestListFile, TheFirstSaveWritesTheFreshRecord) {
    BestList list = LoadBestList(file);
    ASSERT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);
    const Bytes saved = files::ReadBytes(file);
    ASSERT_EQ(saved.size(), 1616u);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 9), std::string("\x08Tovi 2.0"));
    EXPECT_EQ(saved, AsBytes(BestList::Fresh()));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{BestListFileName});
}

TEST_F(BestListFile, EveryStoredByteIsKeptAndOnlyChangesAreWritten) {
    // A foreign header, a gap byte, reserved bytes and name tails: all carried as read.
    Bytes stored = Pattern(1700);
    WriteAll(file, stored);
    BestList list = LoadBestList(file);
    EXPECT_EQ(list.GapByte(), stored[1235]);
    list.SetMoves(2, 3, 0x0102);
    list.SetPendingResult(0x0A0B, 0x0C0D);
    ASSERT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);

    Bytes expected(stored.begin(), stored.begin() + 1616);
    expected[MovesOffset(2, 3)] = 0x02;
    expected[MovesOffset(2, 3) + 1] = 0x01;
    expected[1244] = 0x0B;
    expected[1245] = 0x0A;
    expected[1434] = 0x0D;
    expected[1435] = 0x0C;
    EXPECT_EQ(files::ReadBytes(file), expected) << "1700 bytes become 1616, the rest byte for byte";
}

TEST_F(BestListFile, AReadOnlyFileIsReplacedAndNoLongerReadOnly) {
    WriteAll(file, Pattern(1616));
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    BestList list = LoadBestList(file);
    EXPECT_EQ(AsBytes(list), Pattern(1616)) << "a read-only file loads normally";
    list.SetName(1, 1, "Neu");
    ASSERT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);
    EXPECT_EQ(files::ReadBytes(file), AsBytes(list));
    const fs::perms p = fs::status(file).permissions();
    EXPECT_NE(p & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(p & fs::perms::group_read, fs::perms::none) << "the other bits stay";
    EXPECT_EQ(p & fs::perms::others_write, fs::perms::none);
}

TEST_F(BestListFile, StartedFromCdWritesNothing) {
    BestList list = BestList::Fresh();
    list.SetName(1, 1, "CD");
    EXPECT_EQ(Came(SaveBestList(list, file, true)), SaveCame::NotFromCd);
    EXPECT_FALSE(fs::exists(file));
    WriteAll(file, Pattern(1616));
    EXPECT_EQ(Came(SaveBestList(list, file, true)), SaveCame::NotFromCd);
    EXPECT_EQ(files::ReadBytes(file), Pattern(1616));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{BestListFileName});
}

// Writes past this many bytes fail with EFBIG, for root too: a disk that fills up mid-write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

TEST_F(BestListFile, AFailedSaveKeepsTheOldFileByteForByte) {
    BestList list = BestList::Fresh();
    list.SetName(3, 1, "Verloren?");

    // A folder where not even root can create a file.
    const fs::path proc = fs::path("/proc/self") / BestListFileName;
    EXPECT_EQ(Came(SaveBestList(list, proc, false)), SaveCame::NotWritten);
    EXPECT_FALSE(fs::exists(proc));

    // The disk fills up while the new bytes are written.
    const Bytes old = Pattern(1616);
    WriteAll(file, old);
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(Came(SaveBestList(list, file, false)), SaveCame::NotWritten);
    }
    EXPECT_EQ(files::ReadBytes(file), old);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{BestListFileName}) << "no temporary file";

    // The record stayed in memory: the next save writes it whole.
    EXPECT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);
    EXPECT_EQ(files::ReadBytes(file), AsBytes(list));
}

// A failed save says why, naming the file it was given; the best list's save hands that on.
TEST_F(BestListFile, AFailedSaveSaysWhyNamingTheFile) {
    fs::create_directory(dir / "folder.dat");
    fs::create_symlink("absent.dat", dir / "link.dat");
    WriteAll(file, Pattern(1616));
    struct Case {
        const char* what;
        fs::path path;
        std::string why;       // how the reason goes on after the file's name
        rlim_t sizeLimit = 0;  // a disk that fills up at this size
    };
    const Case cases[] = {
        {"a folder of that name", dir / "folder.dat", "not a regular file"},
        {"a link to nothing", dir / "link.dat", "a link to nothing"},
        {"a folder not even root can write", "/proc/self/tovi.dat", "no new file can be made"},
        {"a disk that fills up", file, "cannot be written: File too large", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FileSizeLimit> limit;
        if (c.sizeLimit) limit.emplace(c.sizeLimit);
        const Outcome<> saved = SaveWhole(c.path, std::string(1616, 'x'));
        const Outcome<Stored> stored = SaveBestList(BestList::Fresh(), c.path, false);
        limit.reset();
        ASSERT_FALSE(saved.Ok());
        EXPECT_EQ(saved.Reason().rfind(c.path.string() + ": " + c.why, 0), 0u) << saved.Reason();
        ASSERT_FALSE(stored.Ok());
        EXPECT_EQ(stored.Reason(), saved.Reason());
    }
    EXPECT_EQ(files::ReadBytes(file), Pattern(1616));
}

// Files of the player's own beside the list, some of a shape a save's new file might take.
const std::vector<std::pair<std::string, std::string>>& PlayersFiles() {
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"tovi.dat.backup", "Sicherung vom Montag"},
        {"tovi.dat.Sicher", "zweite Kopie"},
        {"tovi.dat.old123", "alt"},
        {"tovi.dat.Ab12Cd", "sechs Zeichen"},
        {"options.ini.backup", "[Sprache]\nAktuell=1000\n"},
    };
    return files;
}

void PutPlayersFiles(const fs::path& dir) {
    for (const auto& [name, text] : PlayersFiles())
        WriteAll(dir / name, Bytes(text.begin(), text.end()));
}

void ExpectPlayersFilesUntouched(const fs::path& dir) {
    for (const auto& [name, text] : PlayersFiles())
        EXPECT_EQ(files::ReadText(dir / name), text) << name;
}

// The two lists the writer saves in turn: a fresh one and this.
BestList WritersAnna() {
    BestList anna = BestList::Fresh();
    anna.SetName(1, 1, "Anna");
    anna.SetMoves(1, 1, 31);
    anna.SetSeconds(1, 1, 40);
    return anna;
}

TEST_F(BestListFile, KilledSavesLeaveTheOldOrTheNewList) {
    const BestList anna = WritersAnna();
    const Bytes lists[2] = {AsBytes(BestList::Fresh()), AsBytes(anna)};
    PutPlayersFiles(dir);
    std::vector<std::string> expected = {BestListFileName};
    for (const auto& f : PlayersFiles()) expected.push_back(f.first);
    std::sort(expected.begin(), expected.end());
    const auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    std::mt19937 random(1616);
    for (int kill = 0; kill < 300; ++kill) {
        ASSERT_TRUE(crash::KillWhileWriting(TOVI_BEST_LIST_WRITER, {dir.string()}, random))
            << "the writer stopped by itself, kill " << kill;
        const Bytes now = files::ReadBytes(file);
        ASSERT_TRUE(now == lists[0] || now == lists[1]) << "kill " << kill << ": " << now.size();
        // At most the one new file that the kill caught before its rename, under its one name.
        std::vector<std::string> others = Entries(dir);
        for (const std::string& name : expected) {
            ASSERT_EQ(std::erase(others, name), 1u) << "kill " << kill << " took " << name;
        }
        ASSERT_LE(others.size(), 1u) << "kill " << kill;
        for (const std::string& name : others) ASSERT_EQ(name, SaveLeftoverName(BestListFileName));
        for (const auto& [name, text] : PlayersFiles())
            ASSERT_EQ(files::ReadText(dir / name), text) << "kill " << kill << ": " << name;
    }
    ASSERT_EQ(Came(SaveBestList(anna, file, false)), SaveCame::Written);
    EXPECT_EQ(files::ReadBytes(file), lists[1]);
    EXPECT_EQ(sorted(Entries(dir)), expected);
}

// Two programs saving the same list side by side (the game guards its folder, but a list may be
// linked from two folders): every save succeeds, and the file is always one whole list.
TEST_F(BestListFile, SavesSideBySideNeitherFailNorTear) {
    const BestList anna = WritersAnna();
    const Bytes lists[2] = {AsBytes(BestList::Fresh()), AsBytes(anna)};
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        std::string program = TOVI_BEST_LIST_WRITER, folder = dir.string();
        char* argv[] = {program.data(), folder.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        writers.push_back(pid);
    }
    for (int check = 0; check < 100; ++check) {
        ::usleep(10000);
        const Bytes now = files::ReadBytes(file);
        if (!now.empty()) {
            EXPECT_TRUE(now == lists[0] || now == lists[1]) << now.size();
        }
    }
    for (const pid_t pid : writers) {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0)
            << "a writer ended (a save failed): status " << WEXITSTATUS(status);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

TEST_F(BestListFile, ASaveTouchesNoOtherFile) {
    PutPlayersFiles(dir);
    BestList list = BestList::Fresh();
    list.SetName(2, 1, "Bert");
    list.SetMoves(2, 1, 27);
    for (int save = 0; save < 2; ++save) {  // creating the file, then replacing it
        ASSERT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);
        EXPECT_EQ(files::ReadBytes(file), AsBytes(list));
        ExpectPlayersFilesUntouched(dir);
        EXPECT_EQ(Entries(dir).size(), PlayersFiles().size() + 1) << "nothing left beside them";
    }
    // What a killed save left is removed by the next one, and only that name.
    WriteAll(dir / SaveLeftoverName(BestListFileName), Pattern(100));
    ASSERT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);
    EXPECT_FALSE(fs::exists(dir / SaveLeftoverName(BestListFileName)));
    ExpectPlayersFilesUntouched(dir);
}

// Without a new file beside it (here its name is taken by a folder that is no leftover), the
// list is written in place; the folder under that name stays.
TEST_F(BestListFile, WhereNoNewFileCanBeMadeTheFileIsRewrittenInPlace) {
    const fs::path blocker = dir / SaveLeftoverName(BestListFileName);
    fs::create_directory(blocker);
    WriteAll(blocker / "inside", Pattern(3));
    WriteAll(file, Pattern(1700));
    fs::permissions(file, fs::perms(0444));
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    BestList list = LoadBestList(file);
    list.SetName(4, 2, "Platzlos");
    ASSERT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);
    EXPECT_EQ(files::ReadBytes(file), AsBytes(list)) << "1616 bytes, cut to size";
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_TRUE(fs::is_directory(blocker));
    EXPECT_EQ(files::ReadBytes(blocker / "inside"), Pattern(3));
}

// A player's link to a list kept elsewhere stays a link, and the list it names is saved.
TEST_F(BestListFile, ALinkToARegularFileIsFollowed) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directory(elsewhere);
    WriteAll(elsewhere / "liste.dat", Pattern(1616));
    fs::create_symlink("elsewhere/liste.dat", dir / "hop");
    fs::create_symlink("hop", file);
    BestList list = LoadBestList(file);
    EXPECT_EQ(AsBytes(list), Pattern(1616));
    list.SetName(5, 1, "Verlinkt");
    ASSERT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dir / "hop"));
    EXPECT_EQ(files::ReadBytes(elsewhere / "liste.dat"), AsBytes(list));
    EXPECT_EQ(Entries(elsewhere), std::vector<std::string>{"liste.dat"});
}

// Kills the test instead of letting it hang when a load blocks.
class Watchdog {
public:
    Watchdog() { ::alarm(20); }
    ~Watchdog() { ::alarm(0); }
};

// A FIFO, a device, a folder: each loads as a fresh list at once, a save fails, and the thing
// is neither replaced nor written into, named directly or through a link. A link to nothing
// is not followed into making its target.
TEST_F(BestListFile, WhatIsNoRegularFileIsNeitherReadNorWritten) {
    const Bytes fresh = AsBytes(BestList::Fresh());
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Open for reading, so that a byte written into the FIFO would stay there to be seen.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fs::create_directory(dir / "folder");
    struct Case {
        const char* what;
        fs::path target;  // what "tovi.dat" is, or names
        bool link;
        fs::file_type type;
    };
    const std::vector<Case> cases = {
        {"a FIFO", fifo, false, fs::file_type::fifo},
        {"a link to a FIFO", fifo, true, fs::file_type::fifo},
        {"a link to /dev/null", "/dev/null", true, fs::file_type::character},
        {"a link to a folder", dir / "folder", true, fs::file_type::directory},
        {"a link to nothing", dir / "absent", true, fs::file_type::not_found},
    };
    BestList list = BestList::Fresh();
    list.SetName(1, 1, "Nirgends");
    Watchdog watchdog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        if (c.link)
            fs::create_symlink(c.target, file);
        else
            fs::rename(c.target, file);
        const fs::path real = c.link ? c.target : file;
        EXPECT_EQ(AsBytes(LoadBestList(file)), fresh);
        EXPECT_EQ(Came(SaveBestList(list, file, false)), SaveCame::NotWritten);
        EXPECT_EQ(fs::symlink_status(real).type(), c.type);
        EXPECT_EQ(fs::symlink_status(file).type(), c.link ? fs::file_type::symlink : c.type);
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "bytes were written into the FIFO";
        if (!c.link) fs::rename(file, c.target);
    }
    ::close(reader);
    EXPECT_FALSE(fs::exists(dir / SaveLeftoverName(BestListFileName)));
}

// Root saves a player's list: the player still owns it, with the bits it had.
TEST_F(BestListFile, ASaveKeepsTheOwnerAndThePermissionBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    WriteAll(file, Pattern(1616));
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    fs::permissions(file, fs::perms(0640));
    BestList list = LoadBestList(file);
    list.SetName(6, 1, "Besitz");
    ASSERT_EQ(Came(SaveBestList(list, file, false)), SaveCame::Written);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(files::ReadBytes(file), AsBytes(list));
}

}  // namespace
}  // namespace tovi
