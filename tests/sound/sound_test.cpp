// The sound rule, with a recorder in place of the player, and the module's entry points.
#include "sound.h"

#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "board_catalogue.h"
#include "main_window.h"

namespace tovi {
namespace {

namespace fs = std::filesystem;

// Kept apart from the Recorder because SoundEffects takes ownership of its player, while the test
// still has to read what the player was told. It has no lock of its own: where a question runs in
// the background, the tests wait for the answer before they read it.
struct Recording {
    // Counts the questions asked, and also picks the answer to the next one in
    // Recorder::OutputCount.
    int probes = 0;
    std::vector<std::vector<std::string>> prepared;  // file names per preparation
    std::vector<std::string> played;                 // file names, "default" for the default
    std::vector<std::size_t> bytes;                  // sample bytes of each play
};

// Holds the sound system's answer back until the test lets it go.
class Gate {
public:
    // Once open, the gate stays open, so later questions pass at once. The lock ends before the
    // notify, so a woken thread need not wait for the mutex again.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool IsOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }
    void Pass() {
        std::unique_lock lock(mutex_);
        // The condition is tested under the lock, so an Open that came before this call is not
        // missed and a spurious wake-up lets nobody through.
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Plays nothing and writes each call into the Recording. The Recording and the Gate belong to the
// test and are held by reference and pointer, so both must still be there whenever a question is
// asked.
class Recorder : public SoundPlayer {
public:
    // The braces make a list of one answer; with parentheses, outputs = 3 would give three answers
    // of 0.
    Recorder(int outputs, Recording& r) : Recorder(std::vector<int>{outputs}, r) {}
    // answers: what each question is told in turn, the last one from then on (negative: no
    // answer in time); gate: holds each answer back until opened.
    Recorder(std::vector<int> answers, Recording& r, Gate* gate = nullptr)
        : answers_(std::move(answers)), r_(r), gate_(gate) {}
    int OutputCount() override {
        // The gate comes before the count, so a question still held back leaves probes at 0.
        if (gate_) gate_->Pass();
        // With answers {-1, 1} the first question gets -1, the second 1, and the third is held to
        // index 1 and gets 1 again. The list needs at least one entry, or size() - 1 wraps round
        // and the index is out of range.
        const int answer = answers_[std::min<std::size_t>(r_.probes, answers_.size() - 1)];
        ++r_.probes;
        return answer;
    }
    void Prepare(const std::vector<std::string>& paths) override {
        std::vector<std::string> names;
        for (const std::string& p : paths) names.push_back(Name(p));
        r_.prepared.push_back(names);
    }
    void Play(const std::string& path, const Pcm& pcm) override {
        // An empty path is how the default sound arrives here; its samples come in pcm like those
        // of a file.
        r_.played.push_back(path.empty() ? "default" : Name(path));
        r_.bytes.push_back(pcm.samples.size());
    }

private:
    // The whole path must lie in the working directory of the moment.
    static std::string Name(const std::string& path) {
        // The directory is compared at the moment of the call. A bare file name, or a path built
        // from an earlier working directory, therefore shows up as "elsewhere:" and fails the
        // comparison in the test.
        const fs::path p(path);
        return p.parent_path() == fs::current_path() ? p.filename().string() : "elsewhere:" + path;
    }
    std::vector<int> answers_;
    Recording& r_;
    Gate* gate_;
};

// A RIFF WAVE file: format tag, bits per sample and the number of data bytes.
std::string Wav(int format, int bits, int dataBytes, bool withData = true) {
    std::string s;
    // Written byte by byte, lowest first, as RIFF wants it whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) s += char((v >> (8 * k)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        s += char(v & 0xff);
        s += char(v >> 8);
    };
    s += "RIFF";
    u32(36 + dataBytes);
    s += "WAVE";
    s += "LIST";  // a chunk the walk has to step over
    u32(3);
    s += "abc";
    // The pad byte: a chunk of odd length is filled up to an even one, and its size field (3) does
    // not count that. A reader that forgets it looks for "fmt " one byte too early.
    s += '\0';
    s += "fmt ";
    u32(16);
    u16(format);
    u16(1);
    u32(22050);
    // Bytes per second and bytes per frame follow from one channel: 16 bits give 44100 and 2, 24
    // bits give 66150 and 3.
    u32(22050 * bits / 8);
    u16(bits / 8);
    u16(bits);
    if (withData) {
        s += "data";
        u32(dataBytes);
        s += std::string(dataBytes, '\0');
    }
    return s;
}

void Write(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // the function returns. An existing file is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every test runs in a scratch working directory of its own.
class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = fs::current_path();
        fs::current_path(dir.path().toStdString());
    }
    // The working directory is left before the member dir goes and removes the folder.
    void TearDown() override { fs::current_path(previous); }
    void WriteAllSounds() {
        for (const char* name : SoundFiles) Write(name, Wav(1, 16, 64));
    }
    // As the switch going on does: the question asked, here also waited for.
    static bool Ready(SoundEffects& sound) {
        // True means that an answer came within five seconds, not that there is an output: a
        // missing module or a count of 0 counts as answered too. Tests that need an output check
        // SoundAvailable as well.
        sound.Prepare();
        return sound.AwaitAnswer(std::chrono::seconds(5));
    }

    QTemporaryDir dir;
    fs::path previous;
    Recording rec;
};

// One play comes before the question and one after it; both must return without a player to hand
// the sound to.
TEST_F(SoundTest, WithoutTheModuleTheGameIsSilentAndCarriesOn) {
    SoundEffects sound(QStringLiteral("/no/such/libtovi_sound.so"));
    sound.PlaySoundEffect("ton1.wav", true);
    EXPECT_TRUE(Ready(sound)) << "no module is an answer too";
    EXPECT_FALSE(sound.SoundAvailable());
    sound.PlaySoundEffect("ton1.wav", true);
}

TEST(SoundModule, ExportsItsEntryPoints) {
    QLibrary module(QStringLiteral(TOVI_SOUND_MODULE));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    // The names are looked up as plain strings, so an entry point that is renamed or given C++
    // linkage is not found.
    for (const char* name : {"tovi_sound_output_count", "tovi_sound_prepare", "tovi_sound_play"})
        EXPECT_NE(module.resolve(name), nullptr) << name;
}

TEST_F(SoundTest, PlaysOnlyWithTheSwitchOnAndAnOutput) {
    WriteAllSounds();
    struct Case {
        int outputs;
        bool switchOn;
        std::vector<std::string> played;
        int probes;  // the switch off never even loads the sound system
    };
    const std::vector<Case> cases{
        {1, false, {}, 0},
        {0, false, {}, 0},
        {0, true, {}, 1},
        {1, true, {"ton1.wav", "ton2.wav"}, 1},
        {3, true, {"ton1.wav", "ton2.wav"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outputs) + " outputs, switch " + (c.switchOn ? "on" : "off"));
        // Emptied for each case, as the counts below are per case.
        rec = {};
        SoundEffects sound(std::make_unique<Recorder>(c.outputs, rec));
        // With the switch off nobody calls Prepare, so a probe counted in those rows could only
        // come from PlaySoundEffect itself.
        if (c.switchOn) {
            ASSERT_TRUE(Ready(sound));
        }
        sound.PlaySoundEffect("ton1.wav", c.switchOn);
        sound.PlaySoundEffect("ton2.wav", c.switchOn);
        EXPECT_EQ(rec.played, c.played);
        EXPECT_EQ(rec.probes, c.probes);
        // The sounds are prepared only after an answer with an output; the row with 0 outputs and
        // the switch on is asked once and prepares nothing.
        EXPECT_EQ(rec.prepared.size(), c.played.empty() ? 0u : 1u) << "prepared once";
    }
}

TEST_F(SoundTest, AFileThatCannotPlayGivesTheDefaultSound) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        bool plays;
    };
    // The last row keeps 40 bytes. The body of "fmt " starts at byte 32, after 12 bytes of RIFF
    // header, 12 of the LIST chunk and 8 of its own header, so 8 of its 16 bytes are left.
    const std::vector<Case> cases{
        {"16-bit PCM", Wav(1, 16, 64), true},
        {"8-bit PCM", Wav(1, 8, 64), true},
        {"missing", "", false},
        {"empty", std::string(), false},
        {"text", "this is not a sound", false},
        {"24-bit PCM", Wav(1, 24, 64), false},
        {"float samples", Wav(3, 32, 64), false},
        {"mu-law", Wav(7, 8, 64), false},
        {"no samples", Wav(1, 16, 0), false},
        {"no data chunk", Wav(1, 16, 0, false), false},
        {"cut in the format", Wav(1, 16, 64).substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("ton1.wav");
        // "missing" and "empty" both carry no bytes, so the label tells them apart: one leaves no
        // file, the other writes a file of length 0.
        if (c.bytes.size() || std::string(c.what) == "empty") Write("ton1.wav", c.bytes);
        EXPECT_EQ(IsPlayableWav("ton1.wav"), c.plays);
        const Outcome<Pcm> read = SoundFile("ton1.wav").Read();
        if (!read.Ok()) {
            // rfind from position 0 finds the text at the very start or not at all, so this checks
            // the beginning of the reason.
            EXPECT_EQ(read.Reason().rfind("ton1.wav: ", 0), 0u)
                << "names the file: " << read.Reason();
        }
        rec = {};
        SoundEffects sound(std::make_unique<Recorder>(1, rec));
        ASSERT_TRUE(Ready(sound));
        sound.PlaySoundEffect("ton1.wav", true);
        EXPECT_EQ(rec.played, std::vector<std::string>{c.plays ? "ton1.wav" : "default"});
    }
    // The last case left a file of this name, which has to go before a directory can take it.
    fs::remove("ton1.wav");
    fs::create_directory("ton1.wav");
    EXPECT_FALSE(IsPlayableWav("ton1.wav")) << "a directory";
}

// Four plays: no file yet (default), the file written after the preparation (ton3), another folder
// without it (default), and that folder with its own copy (ton3). Recorder::Name gives the bare
// name only for a path in the current folder, so the last play also shows that the first folder's
// path was not kept.
TEST_F(SoundTest, TheFileIsLookedUpInTheWorkingDirectoryWhenItPlays) {
    SoundEffects sound(std::make_unique<Recorder>(1, rec));
    ASSERT_TRUE(Ready(sound)) << "the preparation in the background";
    ASSERT_TRUE(sound.SoundAvailable());
    ASSERT_EQ(rec.prepared.size(), 1u);
    EXPECT_TRUE(rec.prepared[0].empty()) << "nothing to load in an empty folder";
    sound.PlaySoundEffect("ton3.wav", true);
    Write("ton3.wav", Wav(1, 16, 64));
    sound.PlaySoundEffect("ton3.wav", true);
    QTemporaryDir other;
    fs::current_path(other.path().toStdString());
    sound.PlaySoundEffect("ton3.wav", true);
    Write("ton3.wav", Wav(1, 8, 64));
    sound.PlaySoundEffect("ton3.wav", true);
    // Back before the local folder is deleted at the end of the test, so that the process does not
    // stand in a removed directory.
    fs::current_path(dir.path().toStdString());
    EXPECT_EQ(rec.played, (std::vector<std::string>{"default", "ton3.wav", "default", "ton3.wav"}));
    EXPECT_EQ(rec.prepared.size(), 1u);
}

TEST(WavParsing, TakesWhatThePlayerPlaysAndNothingElse) {
    const std::string pcm = Wav(1, 16, 64);
    std::string extensible = Wav(0xFFFE, 16, 64);
    // cbSize 22, then valid bits, channel mask and the PCM sub-format's GUID.
    const std::string ext = std::string("\x16\x00\x10\x00\x04\x00\x00\x00\x01\x00", 10) +
                            std::string(14, '\x01');
    const std::size_t fmtAt = extensible.find("fmt ");
    // The length of "fmt " grows from 16 to 40 for the 24 bytes of ext. Both fit in the lowest
    // byte of the size, so one byte is enough to change.
    extensible[fmtAt + 4] = char(16 + 24);
    // Past the 8 bytes of chunk header and the 16 of the plain format, which is right before
    // "data".
    extensible.insert(fmtAt + 8 + 16, ext);
    std::string floatExt = extensible;
    // The sub-format begins 8 bytes into the extension, after cbSize (2), valid bits (2) and
    // channel mask (4). Its first byte turns from 1, PCM, to 3, float.
    floatExt[fmtAt + 8 + 16 + 8] = 3;
    std::string cut = pcm.substr(0, pcm.size() - 3);  // 61 of 64 bytes: 30 whole frames
    std::string hugeChunk = pcm;
    // The largest size 32 bits can hold: added to an offset of the same width it would wrap round
    // and point back into the file.
    hugeChunk.replace(pcm.find("LIST") + 4, 4, "\xff\xff\xff\xff");
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t samples;  // 0: refused
    };
    const std::vector<Case> cases{
        {"16-bit PCM", pcm, 64},
        {"extensible PCM", extensible, 64},
        {"extensible float", floatExt, 0},
        {"data cut short", cut, 60},
        {"chunk size past the end", hugeChunk, 0},
        {"no RIFF", "RIFX" + pcm.substr(4), 0},
        {"rate 0", [&] {
             std::string b = pcm;
             // The sample rate stands 12 bytes after the start of "fmt ": 8 of header, 2 of format
             // tag, 2 of channel count.
             b.replace(b.find("fmt ") + 12, 4, std::string(4, '\0'));
             return b;
         }(), 0},
        {"9 channels", [&] {
             std::string b = pcm;
             // The low byte of the channel count, after the header and the format tag.
             b[b.find("fmt ") + 10] = 9;
             return b;
         }(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = ParseWav(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                  c.bytes.size());
        // samples counts bytes, not sample values: 64 bytes are 32 values of 16 bits.
        EXPECT_EQ(got.Ok() ? got->samples.size() : 0u, c.samples);
    }
}

TEST_F(SoundTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    // A FIFO would keep a plain open waiting for a writer that never comes.
    ASSERT_EQ(mkfifo("ton1.wav", 0600), 0);
    fs::create_directory("ton2.wav");
    {
        // A valid WAV at the front, so that the size is the one reason to refuse it. Seeking past
        // the end and writing a single byte makes the file MaxWavBytes + 2 long without writing
        // out all that lies between.
        std::ofstream big("ton3.wav", std::ios::binary);
        big << Wav(1, 16, 64);
        big.seekp(std::streamoff(MaxWavBytes) + 1);
        big << '\0';
    }
    Write("ton4.wav", Wav(1, 16, 64));
    // A link to a regular file is followed and plays, and it is reported under its own name, not
    // its target's.
    fs::create_symlink("ton4.wav", "ton5.wav");
    SoundEffects sound(std::make_unique<Recorder>(1, rec));
    // On a thread of its own, so that this one can put a limit of five seconds on the plays. Once
    // the wait reports ready, rec can be read without a lock.
    auto played = std::async(std::launch::async, [&] {
        Ready(sound);
        for (const char* name : SoundFiles) sound.PlaySoundEffect(name, true);
    });
    ASSERT_EQ(played.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "a sound file blocked the game";
    EXPECT_EQ(rec.played, (std::vector<std::string>{"default", "default", "default", "ton4.wav",
                                                    "ton5.wav"}));
}

TEST_F(SoundTest, AChangedFileIsReadAgainAndAnUnchangedOneIsNot) {
    Write("ton1.wav", Wav(1, 16, 64));
    SoundEffects sound(std::make_unique<Recorder>(1, rec));
    ASSERT_TRUE(Ready(sound));
    sound.PlaySoundEffect("ton1.wav", true);
    sound.PlaySoundEffect("ton1.wav", true);
    // The new content differs in length as well, so the change shows even if both writes carry the
    // same time stamp.
    Write("ton1.wav", Wav(1, 16, 128));
    sound.PlaySoundEffect("ton1.wav", true);
    Write("ton1.wav", "broken now");
    sound.PlaySoundEffect("ton1.wav", true);
    EXPECT_EQ(rec.played, (std::vector<std::string>{"ton1.wav", "ton1.wav", "ton1.wav", "default"}));
    // The broken file ends in the default sound, so the last size is that of DefaultSound and not
    // of the text.
    EXPECT_EQ(rec.bytes, (std::vector<std::size_t>{64, 64, 128, DefaultSound().samples.size()}));
}

TEST_F(SoundTest, TheSoundSystemIsAskedOnce) {
    WriteAllSounds();
    SoundEffects sound(std::make_unique<Recorder>(1, rec));
    sound.Prepare();
    // The second call may come while the first question is still open; it must not lead to a
    // second probe.
    sound.Prepare();
    ASSERT_TRUE(sound.AwaitAnswer(std::chrono::seconds(5)));
    EXPECT_TRUE(sound.SoundAvailable());
    sound.PlaySoundEffect("ton1.wav", true);
    sound.PlaySoundEffect("ton2.wav", true);
    EXPECT_EQ(rec.probes, 1);
    EXPECT_EQ(rec.played.size(), 2u);
}

// Runs body in a child process of the user daemon (1), allowed no process beyond itself, so
// that no new thread can start: its exit status, 4 for an exception that came out of body (in
// the game: the end of it), 3 where the limit does not hold.
int WithoutNewThreads(const std::function<bool()>& body) {
    // The child works on a copy of the memory, so nothing body records reaches the parent; the
    // exit status is all that comes back. The child leaves through _exit, which skips the exit
    // handlers and stream buffers it inherited from the test program.
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The order matters: after setuid the child may no longer change its groups. The change of
        // user is needed because the limit counts the processes and threads of a user and does not
        // bind root.
        const rlimit one{1, 1};
        if (::setgroups(0, nullptr) != 0 || ::setgid(1) != 0 || ::setuid(1) != 0 ||
            ::setrlimit(RLIMIT_NPROC, &one) != 0)
            ::_exit(2);
        // A trial thread shows whether the limit holds. If it starts, body would prove nothing,
        // hence the status 3; the expected way on is the system_error.
        try {
            std::thread([] {}).join();
            ::_exit(3);
        } catch (const std::system_error&) {
        }
        try {
            ::_exit(body() ? 0 : 1);
        } catch (...) {
            ::_exit(4);
        }
    }
    int status = 0;
    // -1 also stands for a child ended by a signal, as std::terminate would end it, since that
    // leaves no exit status.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Where no thread can be started (a process limit reached), the sound is silent and the game goes
// on, instead of ending on the exception: neither the question nor the module's player can start
// then. The next switch-on asks again.
TEST_F(SoundTest, NoThreadToBeHadLeavesTheGameSilentAndRunning) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be a user with a process limit";
    WriteAllSounds();
    const int question = WithoutNewThreads([] {
        Recording r;
        SoundEffects sound(std::make_unique<Recorder>(1, r));
        sound.Prepare();
        sound.PlaySoundEffect("ton1.wav", true);
        // Neither the question nor the play may have reached the player; SoundEffects has to take
        // the failed thread as no sound.
        return !sound.SoundAvailable() && r.probes == 0 && r.played.empty();
    });
    if (question == 3) GTEST_SKIP() << "no process limit here";
    EXPECT_EQ(question, 0) << "the question (4: it ended the game)";
    const int module = WithoutNewThreads([] {
        QLibrary library(QStringLiteral(TOVI_SOUND_MODULE));
        auto prepare = reinterpret_cast<void (*)()>(library.resolve("tovi_sound_prepare"));
        auto play = reinterpret_cast<void (*)(unsigned, unsigned, unsigned, const void*,
                                              std::size_t)>(library.resolve("tovi_sound_play"));
        // A missing entry point makes the child exit with 1, apart from the 4 of an exception.
        if (!prepare || !play) return false;
        const Pcm& ding = DefaultSound();
        prepare();
        play(ding.rate, ding.channels, ding.bits, ding.samples.data(), ding.samples.size());
        // Coming this far is the result: the calls return nothing to check, and an exception from
        // them would have ended in status 4.
        return true;
    });
    EXPECT_EQ(module, 0) << "the module's player (4: it ended the game)";
}

// The game's presses through the window, wired as the program wires them.
class SoundInTheGame : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        WriteAllSounds();
    }
    void Start(int outputs) { Start(std::make_unique<Recorder>(outputs, rec)); }
    // May be called again within a test, replacing the sound and then the window. The callbacks
    // hold this and look up sound and w when a press comes, so they can be handed to the window
    // before w is set.
    void Start(std::unique_ptr<SoundPlayer> player) {
        sound = std::make_unique<SoundEffects>(std::move(player));
        MainWindowServices s;
        s.playSound = [this](const char* file) {
            sound->PlaySoundEffect(file, w->SoundSwitchOn());
        };
        s.soundSwitched = [this](bool on) {
            if (on) sound->Prepare();
        };
        w = std::make_unique<TfrmMain>(s, random);
        w->FormCreate();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void Press(QWidget* component, QPoint at) {
        // The event goes to the native window in window coordinates, so Qt itself finds the widget
        // under the point, as with a real press.
        const QPoint p = component->mapTo(w.get(), at);
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, p);
    }
    void PressField(int field) {
        const Point o = BoardCatalogue::FieldOrigin(w->CurrentBoard(), field);
        Press(w->ptbSpielfeld, {o.x + 26, o.y + 26});
    }
    int AMove() const {
        // A field next to the gap holds a ball that can move into it. Each move shifts the gap, so
        // this has to be asked anew before every press.
        return BoardCatalogue::Neighbours(w->CurrentBoard(), w->Game().CurrentPuzzle().GapField)[0];
    }
    int ARefusal() const {
        const int gap = w->Game().CurrentPuzzle().GapField;
        // Looks for a field that is neither the gap nor beside it, so its ball cannot move. The
        // gap itself is the answer if there is no such field.
        for (int f = 0; f < FieldCount; ++f)
            if (f != gap && !BoardCatalogue::IsNeighbour(w->CurrentBoard(), f, gap)) return f;
        return gap;
    }
    // With the switch on, the first three presses give ton1, ton2 and ton3, in this order; the
    // thumbnail and the frame are expected to stay silent. ARefusal is worked out after the move,
    // from the gap's new place.
    void EveryKindOfPress() {
        PressField(AMove());
        PressField(ARefusal());
        Press(w->imgAuswahl1, {400, 20});  // page switch
        Press(w->imgAuswahl2, {100, 20});  // a thumbnail
        Press(w->shpAuswahl, {20, 20});    // the frame
    }

    FieldRandom random{99};
    // Declared before the window, so it is destroyed after it: the window's callbacks use it.
    std::unique_ptr<SoundEffects> sound;
    std::unique_ptr<TfrmMain> w;
};

TEST_F(SoundInTheGame, SilentUntilTheSwitchIsTurnedOn) {
    Start(1);
    EXPECT_FALSE(w->SoundSwitchOn());
    EveryKindOfPress();
    EXPECT_TRUE(rec.played.empty());
    EXPECT_EQ(rec.probes, 0) << "the sound system is not even loaded";

    w->Action(MenuItem::Sound)->trigger();
    ASSERT_TRUE(w->SoundSwitchOn());
    ASSERT_TRUE(sound->AwaitAnswer(std::chrono::seconds(5)));
    ASSERT_TRUE(sound->SoundAvailable()) << "the preparation in the background is done";
    ASSERT_EQ(rec.prepared.size(), 1u) << "turning the switch on prepares the sounds";
    EXPECT_EQ(rec.prepared[0], (std::vector<std::string>{"ton1.wav", "ton2.wav", "ton3.wav",
                                                         "ton4.wav", "ton5.wav"}));
    EveryKindOfPress();
    EXPECT_EQ(rec.played, (std::vector<std::string>{"ton1.wav", "ton2.wav", "ton3.wav"}));

    w->Action(MenuItem::Sound)->trigger();
    // Only the plays are cleared; prepared keeps its one entry, which shows below that switching
    // off prepares nothing.
    rec.played.clear();
    EveryKindOfPress();
    EXPECT_TRUE(rec.played.empty()) << "switched off again";
    EXPECT_EQ(rec.prepared.size(), 1u);
}

TEST_F(SoundInTheGame, NoOutputMeansSilenceWithTheSwitchOn) {
    Start(0);
    w->Action(MenuItem::Sound)->trigger();
    ASSERT_TRUE(w->SoundSwitchOn());
    ASSERT_TRUE(sound->AwaitAnswer(std::chrono::seconds(5)));
    EveryKindOfPress();
    EXPECT_TRUE(rec.played.empty());
    EXPECT_TRUE(rec.prepared.empty());
    EXPECT_EQ(rec.probes, 1) << "asked once, not per press";
}

TEST_F(SoundInTheGame, AMissingFilePlaysTheDefault) {
    // One file is gone and one is there but unreadable; both presses must end in the default
    // sound, not in silence.
    fs::remove("ton2.wav");
    Write("ton3.wav", "garbage");
    Start(1);
    w->Action(MenuItem::Sound)->trigger();
    ASSERT_TRUE(sound->AwaitAnswer(std::chrono::seconds(5)));
    EveryKindOfPress();
    EXPECT_EQ(rec.played, (std::vector<std::string>{"ton1.wav", "default", "default"}));
}

TEST_F(SoundInTheGame, APressBeforeTheAnswerGoesOnAtOnceAndSilent) {
    Gate gate;
    Start(std::make_unique<Recorder>(std::vector<int>{1}, rec, &gate));
    w->Action(MenuItem::Sound)->trigger();
    QTest::qWait(50);
    // Should the press wait for the answer, the answer comes after a while all the same.
    std::promise<void> pressed;
    // Opens the gate as soon as the press is over, or after two seconds if it is not. A press that
    // waits for the answer therefore comes back in the end, and finds the gate open.
    auto answer = std::async(std::launch::async, [&gate, done = pressed.get_future()] {
        done.wait_for(std::chrono::seconds(2));
        gate.Open();
    });
    PressField(AMove());
    // Read before set_value, which lets the helper open the gate: open at this point means that
    // the two seconds ran out during the press.
    const bool answeredFirst = gate.IsOpen();
    pressed.set_value();
    answer.wait();
    EXPECT_FALSE(answeredFirst) << "the press waited for the sound system";
    EXPECT_EQ(w->Game().Moves(), 1u);
    ASSERT_TRUE(sound->AwaitAnswer(std::chrono::seconds(5)));
    EXPECT_TRUE(rec.played.empty()) << "a press before the answer is silent";
    PressField(AMove());
    EXPECT_EQ(rec.played, std::vector<std::string>{"ton1.wav"}) << "the next one is heard";
    EXPECT_EQ(rec.probes, 1);
}

TEST_F(SoundInTheGame, AQuestionLeftUnansweredIsAskedAgainAtTheNextSwitchOn) {
    struct Case {
        const char* what;
        std::vector<int> answers;  // to each question in turn; -1: none in time
        int probes;
        std::vector<std::string> played;  // by a press after each switch-on
    };
    // In "no answer twice" both switch-ons get -1, so the 1 is never reached: two probes, no play.
    // In "no answer, then an output" the first press is silent and the second is heard. A 0 or a 1
    // settles the matter, and the entry after it goes unused.
    const std::vector<Case> cases{
        {"no answer, then an output", {-1, 1}, 2, {"ton1.wav"}},
        {"no answer twice", {-1, -1, 1}, 2, {}},
        {"no output is final", {0, 1}, 1, {}},
        {"an output is final", {1, -1}, 1, {"ton1.wav", "ton1.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec = {};
        Start(std::make_unique<Recorder>(c.answers, rec));
        w->Action(MenuItem::Sound)->trigger();
        sound->AwaitAnswer(std::chrono::seconds(5));
        PressField(AMove());
        // Waited for again after the press, so that a question the press had wrongly started would
        // be counted by now.
        sound->AwaitAnswer(std::chrono::seconds(5));
        EXPECT_EQ(rec.probes, 1) << "a press does not ask again";
        // Off and on again: two triggers make one new switch-on.
        w->Action(MenuItem::Sound)->trigger();
        w->Action(MenuItem::Sound)->trigger();
        ASSERT_TRUE(w->SoundSwitchOn());
        sound->AwaitAnswer(std::chrono::seconds(5));
        PressField(AMove());
        EXPECT_EQ(rec.probes, c.probes);
        EXPECT_EQ(rec.played, c.played);
    }
}

}  // namespace
}  // namespace tovi
