// The sound rule, with a recorder in place of the player, and the module's entry points.
#include "sound.h"

#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board_catalogue.h"
#include "main_window.h"

namespace tovi {
namespace {

namespace fs = std::filesystem;

// Checks when SoundEffects probes for outputs, prepares files and plays them, by giving it a fake
// player that notes these calls here. The fixture owns this record while SoundEffects owns the
// player, so the notes can be read and reset from the test. SoundTest moves into a scratch working
// directory, because sound files are found by bare name there. SoundInTheGame adds the real window
// and sends it mouse clicks, so the same record shows which press led to which sound.
struct Recording {
    int probes = 0;
    std::vector<std::vector<std::string>> prepared;  // file names per preparation
    std::vector<std::string> played;                 // file names, "default" for the default
};

// Keeps a reference to the Recording, which must therefore outlive the SoundEffects that this
// player is moved into.
class Recorder : public SoundPlayer {
public:
    Recorder(int outputs, Recording& r) : outputs_(outputs), r_(r) {}
    int OutputCount() override {
        ++r_.probes;
        return outputs_;
    }
    // Adds an entry even for an empty list, so the size of prepared counts the calls and not the
    // files.
    void Prepare(const std::vector<std::string>& paths) override {
        std::vector<std::string> names;
        for (const std::string& p : paths) names.push_back(Name(p));
        r_.prepared.push_back(names);
    }
    void Play(const std::string& path) override {
        // An empty path is how the default sound is asked for.
        r_.played.push_back(path.empty() ? "default" : Name(path));
    }

private:
    // The whole path must lie in the working directory of the moment.
    static std::string Name(const std::string& path) {
        const fs::path p(path);
        // A path outside the working directory keeps its full text, so a failed comparison shows
        // where it pointed.
        return p.parent_path() == fs::current_path() ? p.filename().string() : "elsewhere:" + path;
    }
    int outputs_;
    Recording& r_;
};

// A RIFF WAVE file: format tag, bits per sample and the number of data bytes.
std::string Wav(int format, int bits, int dataBytes, bool withData = true) {
    // Before the samples stand 56 bytes: 12 for RIFF and WAVE, 12 for LIST, 24 for the format
    // chunk and 8 for the data header.
    std::string s;
    auto u32 = [&](std::uint32_t v) {
        // Lowest byte first, as RIFF wants: 22050 is 0x5622 and becomes 22 56 00 00.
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
    // The odd length 3 leaves out the padding byte written below. A reader that skips just 3 bytes
    // would miss the start of the format chunk by one.
    u32(3);
    s += "abc";
    s += '\0';
    s += "fmt ";
    u32(16);
    u16(format);
    u16(1);
    u32(22050);
    // Bytes per second for one channel: 44100 at 16 bits, 22050 at 8 bits. The next field is the
    // size of one sample, 2 or 1 bytes.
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
    // Leaves the scratch folder before the fixture's destruction removes it.
    void TearDown() override { fs::current_path(previous); }
    void WriteAllSounds() {
        for (const char* name : SoundFiles) Write(name, Wav(1, 16, 64));
    }

    QTemporaryDir dir;
    fs::path previous;
    Recording rec;
};

// With no module to load, playing with the switch on and preparing must both return quietly and
// leave the sound unavailable.
TEST_F(SoundTest, WithoutTheModuleTheGameIsSilentAndCarriesOn) {
    SoundEffects sound(QStringLiteral("/no/such/libtovi_sound.so"));
    EXPECT_FALSE(sound.SoundAvailable());
    sound.PlaySoundEffect("ton1.wav", true);
    sound.Prepare();
    EXPECT_FALSE(sound.SoundAvailable());
}

// The names are looked up as plain strings, so the module has to export them without C++ name
// mangling.
TEST(SoundModule, ExportsItsEntryPoints) {
    QLibrary module(QStringLiteral(TOVI_SOUND_MODULE));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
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
        rec = {};
        // A new object per case, since the answer about outputs is kept: two plays with the switch
        // on still give one probe.
        SoundEffects sound(std::make_unique<Recorder>(c.outputs, rec));
        sound.PlaySoundEffect("ton1.wav", c.switchOn);
        sound.PlaySoundEffect("ton2.wav", c.switchOn);
        EXPECT_EQ(rec.played, c.played);
        EXPECT_EQ(rec.probes, c.probes);
        // Nothing here calls Prepare, so the one preparation comes from the first sound that may
        // play.
        EXPECT_EQ(rec.prepared.size(), c.played.empty() ? 0u : 1u) << "prepared once";
    }
}

TEST_F(SoundTest, AFileThatCannotPlayGivesTheDefaultSound) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        bool plays;
    };
    // The last case keeps 40 bytes: the format fields begin at byte 32, so 8 of their 16 bytes are
    // there.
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
        // "missing" and "empty" have the same bytes; the label decides whether a file of length
        // zero is written.
        if (c.bytes.size() || std::string(c.what) == "empty") Write("ton1.wav", c.bytes);
        EXPECT_EQ(IsPlayableWav("ton1.wav"), c.plays);
        rec = {};
        SoundEffects sound(std::make_unique<Recorder>(1, rec));
        sound.PlaySoundEffect("ton1.wav", true);
        EXPECT_EQ(rec.played, std::vector<std::string>{c.plays ? "ton1.wav" : "default"});
    }
    fs::remove("ton1.wav");
    fs::create_directory("ton1.wav");
    EXPECT_FALSE(IsPlayableWav("ton1.wav")) << "a directory";
}

TEST_F(SoundTest, TheFileIsLookedUpInTheWorkingDirectoryWhenItPlays) {
    SoundEffects sound(std::make_unique<Recorder>(1, rec));
    sound.Prepare();
    ASSERT_EQ(rec.prepared.size(), 1u);
    EXPECT_TRUE(rec.prepared[0].empty()) << "nothing to load in an empty folder";
    // Four plays follow: no file yet gives the default, then the file written after Prepare plays,
    // then a folder without it gives the default, then that folder's own file plays.
    sound.PlaySoundEffect("ton3.wav", true);
    Write("ton3.wav", Wav(1, 16, 64));
    sound.PlaySoundEffect("ton3.wav", true);
    QTemporaryDir other;
    fs::current_path(other.path().toStdString());
    sound.PlaySoundEffect("ton3.wav", true);
    Write("ton3.wav", Wav(1, 8, 64));
    sound.PlaySoundEffect("ton3.wav", true);
    // Back before the second folder is removed at the end of the test.
    fs::current_path(dir.path().toStdString());
    EXPECT_EQ(rec.played, (std::vector<std::string>{"default", "ton3.wav", "default", "ton3.wav"}));
    EXPECT_EQ(rec.prepared.size(), 1u);
}

// The game's presses through the window, wired as the program wires them.
class SoundInTheGame : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        WriteAllSounds();
    }
    void Start(int outputs) {
        sound = std::make_unique<SoundEffects>(std::make_unique<Recorder>(outputs, rec));
        MainWindowServices s;
        // Reads w at the time of the press, as the window is created only after these callbacks
        // are set.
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
        const QPoint p = component->mapTo(w.get(), at);
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, p);
    }
    void PressField(int field) {
        const Point o = BoardCatalogue::FieldOrigin(w->CurrentBoard(), field);
        Press(w->ptbSpielfeld, {o.x + 26, o.y + 26});
    }
    int AMove() const {
        return BoardCatalogue::Neighbours(w->CurrentBoard(), w->Game().CurrentPuzzle().GapField)[0];
    }
    int ARefusal() const {
        const int gap = w->Game().CurrentPuzzle().GapField;
        // Takes the first field that is neither the gap nor next to it, so pressing it cannot be a
        // move.
        for (int f = 0; f < FieldCount; ++f)
            if (f != gap && !BoardCatalogue::IsNeighbour(w->CurrentBoard(), f, gap)) return f;
        return gap;
    }
    void EveryKindOfPress() {
        PressField(AMove());
        // Worked out after the move above, which has changed the gap and so the fields that
        // refuse.
        PressField(ARefusal());
        Press(w->imgAuswahl1, {400, 20});  // page switch
        Press(w->imgAuswahl2, {100, 20});  // a thumbnail
        Press(w->shpAuswahl, {20, 20});    // the frame
    }

    FieldRandom random{99};
    // Declared before the window, so it is destroyed after it and the window's callbacks do not
    // outlive it.
    std::unique_ptr<SoundEffects> sound;
    std::unique_ptr<TfrmMain> w;
};

TEST_F(SoundInTheGame, SilentUntilTheSwitchIsTurnedOn) {
    Start(1);
    EXPECT_FALSE(w->SoundSwitchOn());
    EveryKindOfPress();
    EXPECT_TRUE(rec.played.empty());
    EXPECT_EQ(rec.probes, 0) << "the sound system is not even loaded";

    w->Action(MenuItem::Ton)->trigger();
    ASSERT_TRUE(w->SoundSwitchOn());
    ASSERT_EQ(rec.prepared.size(), 1u) << "turning the switch on prepares the sounds";
    EXPECT_EQ(rec.prepared[0], (std::vector<std::string>{"ton1.wav", "ton2.wav", "ton3.wav",
                                                         "ton4.wav", "ton5.wav"}));
    EveryKindOfPress();
    // Five presses give three sounds: the move ton1, the refusal ton2, and the last three presses
    // one ton3 between them.
    EXPECT_EQ(rec.played, (std::vector<std::string>{"ton1.wav", "ton2.wav", "ton3.wav"}));

    w->Action(MenuItem::Ton)->trigger();
    // Clears just the played names; the preparation stays counted, so the last check shows that
    // switching off prepares nothing.
    rec.played.clear();
    EveryKindOfPress();
    EXPECT_TRUE(rec.played.empty()) << "switched off again";
    EXPECT_EQ(rec.prepared.size(), 1u);
}

TEST_F(SoundInTheGame, NoOutputMeansSilenceWithTheSwitchOn) {
    Start(0);
    w->Action(MenuItem::Ton)->trigger();
    ASSERT_TRUE(w->SoundSwitchOn());
    EveryKindOfPress();
    EXPECT_TRUE(rec.played.empty());
    EXPECT_TRUE(rec.prepared.empty());
    // Turning the switch on already asks for the outputs, and the answer 0 is kept for the
    // presses.
    EXPECT_EQ(rec.probes, 1) << "asked once, not per press";
}

TEST_F(SoundInTheGame, AMissingFilePlaysTheDefault) {
    // Two ways to fail, an absent file and an unreadable one, both set up before the window and
    // the player exist.
    fs::remove("ton2.wav");
    Write("ton3.wav", "garbage");
    Start(1);
    w->Action(MenuItem::Ton)->trigger();
    EveryKindOfPress();
    EXPECT_EQ(rec.played, (std::vector<std::string>{"ton1.wav", "default", "default"}));
}

}  // namespace
}  // namespace tovi
