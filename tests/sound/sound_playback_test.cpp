// The sounds really reach a sound server: a private PulseAudio (or PipeWire's PulseAudio
// service) with a null sink, its monitor recorded while the game plays, the recording searched
// for each sound's tone.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "board_catalogue.h"
#include "main_window.h"
#include "move_click.h"
#include "pulse_server.h"
#include "sound.h"

namespace tovi {
namespace {

namespace fs = std::filesystem;
constexpr int Rate = 44100;

struct Segment {
    double hz, seconds;
};

// A steady tone of one or more segments, 16-bit mono.
void WriteTone(const fs::path& file, const std::vector<Segment>& segments) {
    std::vector<std::int16_t> pcm;
    for (const Segment& s : segments)
        for (int i = 0; i < int(s.seconds * Rate); ++i)
            pcm.push_back(std::int16_t(16000 * std::sin(2 * std::numbers::pi * s.hz * i / Rate)));
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = std::uint32_t(pcm.size() * 2);
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// The samples of a 16-bit mono WAV, scaled to [-1, 1]; a recorder stopped early may leave the
// data size unset, so the data runs to the end of the file.
std::vector<double> ReadSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t data = bytes.find("data");
    std::vector<double> out;
    if (data == std::string::npos) return out;
    for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        out.push_back(std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8) /
                      32768.0);
    return out;
}

// Amplitude of a frequency in the 10 ms from sample start, through a Hann window.
double Level(const std::vector<double>& s, std::size_t start, double hz) {
    constexpr int n = Rate / 100;
    double re = 0, im = 0;
    for (int i = 0; i < n && start + i < s.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
        const double a = 2 * std::numbers::pi * hz * i / Rate;
        re += w * s[start + i] * std::cos(a);
        im += w * s[start + i] * std::sin(a);
    }
    return 4 * std::hypot(re, im) / n;  // a Hann window halves the amplitude
}

// Times (in 5 ms steps) at which a frequency is clearly there.
std::vector<int> Heard(const std::vector<double>& s, double hz, double threshold = 0.1) {
    std::vector<int> steps;
    for (std::size_t i = 0; i + Rate / 100 <= s.size(); i += Rate / 200)
        if (Level(s, i, hz) > threshold) steps.push_back(int(i / (Rate / 200)));
    return steps;
}

// Each server a desktop may run, where it is installed.
class SoundPlayback : public ::testing::TestWithParam<testing::SoundServerKind> {};

TEST_P(SoundPlayback, ASecondSoundCutsOffTheFirstAndIsHeardFromItsStart) {
    const testing::SoundServerKind kind = GetParam();
    const auto without = [&](std::string_view program) {
        return !(kind == testing::SoundServerKind::PipeWire && program == "pulseaudio") &&
               testing::ProgramInstalled(program);
    };
    if (testing::ChooseSoundServer(without) != kind) GTEST_SKIP() << "not installed";
    testing::PulseServer server;
    if (const std::string why = server.Start(kind); !why.empty()) FAIL() << why;
    QTemporaryDir dir;
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path().toStdString());
    // ton1 would play for 400 ms; ton2 opens with 60 ms of its own tone; ton3 is missing.
    WriteTone("ton1.wav", {{500, 0.4}});
    WriteTone("ton2.wav", {{1200, 0.06}, {1800, 0.24}});

    SoundEffects sound(QStringLiteral(TOVI_SOUND_MODULE));
    FieldRandom random(5);
    std::unique_ptr<TfrmMain> w;
    MainWindowServices s;
    s.playSound = [&](const char* file) { sound.PlaySoundEffect(file, w->SoundSwitchOn()); };
    s.soundSwitched = [&](bool on) {
        if (on) sound.Prepare();
    };
    w = std::make_unique<TfrmMain>(s, random);
    w->FormCreate();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    sound.Prepare();
    ASSERT_TRUE(sound.AwaitAnswer(std::chrono::seconds(5)));
    ASSERT_TRUE(sound.SoundAvailable()) << "the server's null sink is an output";
    w->Action(MenuItem::Sound)->trigger();
    QTest::qWait(300);  // the player reads the files in the background

    const std::string recording = dir.filePath(QStringLiteral("rec.wav")).toStdString();
    ASSERT_TRUE(server.StartRecording(recording)) << "parec failed; see " << server.Dir();
    auto press = [&](QWidget* where, QPoint at) {
        const QPoint p = where->mapTo(w.get(), at);
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, p);
    };
    auto field = [&](int f) {
        const Point o = BoardCatalogue::FieldOrigin(w->CurrentBoard(), f);
        return QPoint(o.x + 26, o.y + 26);
    };
    const int gap = w->Game().CurrentPuzzle().GapField;
    int refused = 0;
    while (refused == gap || BoardCatalogue::IsNeighbour(1, refused, gap)) ++refused;
    QTest::qWait(100);
    QElapsedTimer between;
    press(w->ptbSpielfeld, field(BoardCatalogue::Neighbours(1, gap)[0]));  // a move: ton1
    between.start();
    ASSERT_EQ(w->Game().Moves(), 1u);
    QTest::qWait(100);
    const int gapNow = w->Game().CurrentPuzzle().GapField;
    while (refused == gapNow || BoardCatalogue::IsNeighbour(1, refused, gapNow)) ++refused;
    press(w->ptbSpielfeld, field(refused));        // refused: ton2, while ton1 still plays
    const int apart = int(between.elapsed() / 5);  // in steps of 5 ms
    ASSERT_EQ(w->Game().Moves(), 1u);
    QTest::qWait(400);
    press(w->imgAuswahl1, {400, 20});  // the page switch: ton3, missing, so the default sound
    QTest::qWait(300);
    server.StopRecording();
    w.reset();
    fs::current_path(previous);

    const std::vector<double> rec = ReadSamples(recording);
    ASSERT_GT(rec.size(), std::size_t(Rate / 2)) << "recorded " << rec.size() << " samples";
    const std::vector<int> ton1 = Heard(rec, 500), ton2Start = Heard(rec, 1200),
                           ton2Rest = Heard(rec, 1800), fallback = Heard(rec, 880, 0.03);
    ASSERT_FALSE(ton1.empty()) << "ton1 never sounded";
    ASSERT_FALSE(ton2Start.empty()) << "the start of ton2 is missing";
    ASSERT_FALSE(ton2Rest.empty()) << "ton2 never sounded";
    // In 5 ms steps: ton2 came as long after ton1 as its press did, cut ton1 off, and played
    // whole: its opening 60 ms, then the rest to its end.
    const int onset2 = ton2Start.front();
    EXPECT_NEAR(onset2 - ton1.front(), apart, 6);
    EXPECT_LE(ton1.back(), onset2 + 1) << "ton1 went on under ton2";
    EXPECT_GE(ton2Start.back() - onset2, 9) << "ton2's opening was cut short";
    EXPECT_LE(ton2Start.back() - onset2, 14);
    EXPECT_GT(ton2Rest.front(), onset2);
    EXPECT_GE(ton2Rest.back() - ton2Rest.front(), 44) << "ton2's end was swallowed";
    // The ding's own two tones, after ton2 has ended (a tone's edges spread over every pitch).
    const auto after = std::count_if(fallback.begin(), fallback.end(),
                                     [&](int step) { return step > ton2Rest.back() + 2; });
    EXPECT_GE(after, 4) << "no default sound for the missing file";
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundPlayback,
                         ::testing::Values(testing::SoundServerKind::PulseAudio,
                                           testing::SoundServerKind::PipeWire),
                         [](const auto& info) {
                             return info.param == testing::SoundServerKind::PulseAudio
                                        ? "PulseAudio"
                                        : "PipeWire";
                         });

// Stretches in which the tone is heard, as (first step, last step). A gap of up to 40 ms inside
// one play counts as the same play: the analysis window passing a zero crossing, or the recorder
// falling behind while the rest of the suite floods the disk (seen once). Plays lie at least
// 100 ms apart, a lost or cut play still shows.
std::vector<std::pair<int, int>> Bursts(const std::vector<int>& steps) {
    std::vector<std::pair<int, int>> out;
    for (int s : steps) {
        if (out.empty() || s > out.back().second + 8)
            out.push_back({s, s});
        else
            out.back().second = s;
    }
    return out;
}

// The main window wired to the sound as the program wires it.
struct SoundGame {
    explicit SoundGame(SoundEffects& sound) {
        MainWindowServices s;
        s.playSound = [this, &sound](const char* file) {
            sound.PlaySoundEffect(file, w->SoundSwitchOn());
        };
        s.soundSwitched = [this, &sound](bool on) {
            if (on) QTimer::singleShot(0, w.get(), [&sound] { sound.Prepare(); });
        };
        w = std::make_unique<TfrmMain>(s, random);
        w->FormCreate();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    // Optionen > Ton an, and off again.
    void Switch() {
        w->Action(MenuItem::Sound)->trigger();
        QCoreApplication::processEvents();
    }
    // A press that moves a ball: ton1.
    void PressMove() { ClickAMove(*w); }

    FieldRandom random{5};
    std::unique_ptr<TfrmMain> w;
};

// Waits up to three seconds for a stream of the game on the server.
bool OurStreamPlays(const testing::PulseServer& server) {
    for (int i = 0; i < 60; ++i) {
        if (server.SinkInputs().find("application.name = \"Tovi\"") != std::string::npos)
            return true;
        QTest::qWait(50);
    }
    return false;
}

// A scratch working directory and a recording of the sound server's sink.
class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = server.Start(); !why.empty()) GTEST_SKIP() << why;
        previous = fs::current_path();
        fs::current_path(dir.path().toStdString());
    }
    void TearDown() override {
        if (!previous.empty()) fs::current_path(previous);
    }
    std::string Recording(const char* name) const {
        return dir.filePath(QString::fromLatin1(name)).toStdString();
    }
    // Presses that move a ball, 300 ms apart, and how many of them the sink heard (ton1 at
    // 700 Hz).
    // The sounds heard from the presses, 300 ms after each; where fewer than awaited have come by
    // then, the recording goes on until they have, for at most three seconds more (a loaded
    // machine may hand the samples on late).
    std::size_t HeardPresses(SoundGame& game, int presses, std::size_t awaited) {
        const std::string recording = Recording("presses.wav");
        if (!server.StartRecording(recording)) {
            ADD_FAILURE() << "parec failed; see " << server.Dir();
            return 0;
        }
        for (int i = 0; i < presses; ++i) {
            game.PressMove();
            QTest::qWait(300);
        }
        const auto heard = [&] { return Bursts(Heard(ReadSamples(recording), 700)).size(); };
        for (int i = 0; i < 30 && heard() < awaited; ++i) QTest::qWait(100);
        server.StopRecording();
        return heard();
    }

    testing::PulseServer server;
    QTemporaryDir dir;
    fs::path previous;
};

TEST_F(Playback, EveryPlayInARowIsHeardWhole) {
    // A short and a long sound in turn, a dozen times each, each left to end before the next.
    // TOVI_SOUND_PLAYS=n plays each n times, all five of them at the game's lengths. The pitches
    // lie 300 Hz and more apart, beyond what the 10 ms analysis window smears together.
    struct Case {
        const char* file;
        double hz, seconds;
    };
    const char* many = std::getenv("TOVI_SOUND_PLAYS");
    const int plays = many ? std::max(1, std::atoi(many)) : 12;
    std::vector<Case> cases{{"ton1.wav", 600, 0.09}, {"ton4.wav", 900, 0.38}};
    if (many)
        cases.insert(cases.end(),
                     {{"ton2.wav", 1300, 0.16}, {"ton3.wav", 1700, 0.15}, {"ton5.wav", 2100, 0.36}});
    for (const Case& c : cases) WriteTone(c.file, {{c.hz, c.seconds}});
    SoundEffects sound(QStringLiteral(TOVI_SOUND_MODULE));
    sound.Prepare();
    ASSERT_TRUE(sound.AwaitAnswer(std::chrono::seconds(5)));
    ASSERT_TRUE(sound.SoundAvailable());
    QTest::qWait(200);
    const std::string recording = Recording("rec.wav");
    ASSERT_TRUE(server.StartRecording(recording)) << "parec failed; see " << server.Dir();
    for (const Case& c : cases)
        for (int i = 0; i < plays; ++i) {
            sound.PlaySoundEffect(c.file, true);
            QTest::qWait(int(c.seconds * 1000) + 100);
        }
    server.StopRecording();
    const std::vector<double> rec = ReadSamples(recording);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bursts = Bursts(Heard(rec, c.hz));
        ASSERT_EQ(bursts.size(), std::size_t(plays));
        // 5 ms steps; the 10 ms window sees a tone for one step less than it lasts.
        const int whole = int(c.seconds * 200) - 3;
        for (std::size_t i = 0; i < bursts.size(); ++i)
            EXPECT_GE(bursts[i].second - bursts[i].first, whole) << "play " << i + 1 << " cut short";
    }
}

TEST_F(Playback, AServerThatComesBackIsUsedAgain) {
    WriteTone("ton1.wav", {{700, 0.12}});
    SoundEffects sound(QStringLiteral(TOVI_SOUND_MODULE));
    sound.Prepare();
    ASSERT_TRUE(sound.AwaitAnswer(std::chrono::seconds(5)));
    ASSERT_TRUE(sound.SoundAvailable());
    sound.PlaySoundEffect("ton1.wav", true);
    QTest::qWait(300);
    server.Stop();
    sound.PlaySoundEffect("ton1.wav", true);  // nobody to hear it, and no harm done
    QTest::qWait(200);
    ASSERT_EQ(server.Start(), "");
    // The game finds the server again by itself, before any press: the first one is not lost
    // on connecting.
    EXPECT_TRUE(OurStreamPlays(server)) << "no stream on the server that came back";
    const std::string recording = Recording("back.wav");
    ASSERT_TRUE(server.StartRecording(recording));
    for (int i = 0; i < 3; ++i) {
        sound.PlaySoundEffect("ton1.wav", true);
        QTest::qWait(300);
    }
    server.StopRecording();
    const auto bursts = Bursts(Heard(ReadSamples(recording), 700));
    EXPECT_GE(bursts.size(), 2u) << "the returned server stays silent";
    EXPECT_EQ(bursts.size(), 3u) << "a press after the server came back was lost";
}

TEST_F(Playback, TheStreamIsNamedAsTheGamesEventSounds) {
    WriteTone("ton1.wav", {{700, 0.6}});
    SoundEffects sound(QStringLiteral(TOVI_SOUND_MODULE));
    sound.Prepare();
    ASSERT_TRUE(sound.AwaitAnswer(std::chrono::seconds(5)));
    sound.PlaySoundEffect("ton1.wav", true);
    ASSERT_TRUE(OurStreamPlays(server));
    const std::string streams = server.SinkInputs();
    for (const char* property : {"media.role = \"event\"", "application.name = \"Tovi\"",
                                 "application.icon_name = \"tovi\""})
        EXPECT_NE(streams.find(property), std::string::npos) << property << " in\n" << streams;
}

TEST_F(Playback, APressNeverWaitsForAStalledServer) {
    WriteTone("ton1.wav", {{700, 0.12}});
    SoundEffects sound(QStringLiteral(TOVI_SOUND_MODULE));
    SoundGame game(sound);
    server.Stall();
    game.Switch();
    QTest::qWait(50);
    // Should the press wait for the server, the server runs on again after a second.
    std::atomic<bool> resumed = false;
    std::promise<void> pressed;
    auto resume = std::async(std::launch::async, [&, done = pressed.get_future()] {
        done.wait_for(std::chrono::seconds(1));
        resumed = true;
        server.Resume();
    });
    game.PressMove();
    const bool waited = resumed;
    pressed.set_value();
    resume.wait();
    EXPECT_FALSE(waited) << "the press waited for the stalled server";
    EXPECT_EQ(game.w->Game().Moves(), 1u);

    // The server answers once it runs again, and the next press is heard.
    ASSERT_TRUE(sound.AwaitAnswer(std::chrono::seconds(5)));
    ASSERT_TRUE(sound.SoundAvailable());
    EXPECT_EQ(HeardPresses(game, 1, 1), 1u);
}

TEST_F(Playback, AStalledServerIsAskedAgainAtTheNextSwitchOn) {
    WriteTone("ton1.wav", {{700, 0.12}});
    SoundEffects sound(QStringLiteral(TOVI_SOUND_MODULE));
    SoundGame game(sound);
    server.Stall();
    game.Switch();
    EXPECT_FALSE(sound.AwaitAnswer(std::chrono::seconds(5))) << "a stalled server has no answer";
    server.Resume();
    EXPECT_EQ(HeardPresses(game, 1, 0), 0u) << "a press does not ask again";
    game.Switch();
    game.Switch();
    ASSERT_TRUE(game.w->SoundSwitchOn());
    ASSERT_TRUE(sound.AwaitAnswer(std::chrono::seconds(5)));
    EXPECT_TRUE(sound.SoundAvailable());
    EXPECT_EQ(HeardPresses(game, 1, 1), 1u);
}

}  // namespace
}  // namespace tovi
