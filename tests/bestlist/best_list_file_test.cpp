// Loading and saving "tovi.dat": what every stored file loads as, and that a save never loses it.
#include "best_list_file.h"

#include "test_files.h"

#include "killed_writer.h"
#include "save_whole.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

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

TEST_F(BestListFile, TheFirstSaveWritesTheFreshRecord) {
    BestList list = LoadBestList(file);
    ASSERT_EQ(SaveBestList(list, file, false), SaveOutcome::Saved);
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
    ASSERT_EQ(SaveBestList(list, file, false), SaveOutcome::Saved);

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
    ASSERT_EQ(SaveBestList(list, file, false), SaveOutcome::Saved);
    EXPECT_EQ(files::ReadBytes(file), AsBytes(list));
    const fs::perms p = fs::status(file).permissions();
    EXPECT_NE(p & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(p & fs::perms::group_read, fs::perms::none) << "the other bits stay";
    EXPECT_EQ(p & fs::perms::others_write, fs::perms::none);
}

TEST_F(BestListFile, StartedFromCdWritesNothing) {
    BestList list = BestList::Fresh();
    list.SetName(1, 1, "CD");
    EXPECT_EQ(SaveBestList(list, file, true), SaveOutcome::StartedFromCd);
    EXPECT_FALSE(fs::exists(file));
    WriteAll(file, Pattern(1616));
    EXPECT_EQ(SaveBestList(list, file, true), SaveOutcome::StartedFromCd);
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
    EXPECT_EQ(SaveBestList(list, proc, false), SaveOutcome::Failed);
    EXPECT_FALSE(fs::exists(proc));

    // The disk fills up while the new bytes are written.
    const Bytes old = Pattern(1616);
    WriteAll(file, old);
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(SaveBestList(list, file, false), SaveOutcome::Failed);
    }
    EXPECT_EQ(files::ReadBytes(file), old);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{BestListFileName}) << "no temporary file";

    // The record stayed in memory: the next save writes it whole.
    EXPECT_EQ(SaveBestList(list, file, false), SaveOutcome::Saved);
    EXPECT_EQ(files::ReadBytes(file), AsBytes(list));
}

TEST_F(BestListFile, KilledSavesLeaveTheOldOrTheNewList) {
    BestList anna = BestList::Fresh();
    anna.SetName(1, 1, "Anna");
    anna.SetMoves(1, 1, 31);
    anna.SetSeconds(1, 1, 40);
    const Bytes lists[2] = {AsBytes(BestList::Fresh()), AsBytes(anna)};
    std::mt19937 random(1616);
    for (int kill = 0; kill < 300; ++kill) {
        ASSERT_TRUE(crash::KillWhileWriting(TOVI_BEST_LIST_WRITER, {dir.string()}, random))
            << "the writer stopped by itself, kill " << kill;
        const Bytes now = files::ReadBytes(file);
        ASSERT_TRUE(now == lists[0] || now == lists[1]) << "kill " << kill << ": " << now.size();
        // At most the one new file that the kill caught before its rename; the next save clears it.
        std::vector<std::string> others = Entries(dir);
        std::erase(others, BestListFileName);
        ASSERT_LE(others.size(), 1u) << "kill " << kill;
        for (const std::string& name : others)
            ASSERT_TRUE(IsSaveLeftover(name, BestListFileName)) << name;
    }
    ASSERT_EQ(SaveBestList(anna, file, false), SaveOutcome::Saved);
    EXPECT_EQ(files::ReadBytes(file), lists[1]);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{BestListFileName});
}

}  // namespace
}  // namespace tovi
