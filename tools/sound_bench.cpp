// What a press costs with the sound switch on beside a silent one: real mouse events through
// the application, the event loop run after each. The benchmark starts a private sound server
// (PulseAudio, or PipeWire's PulseAudio service) with a null sink, so that the sounds really
// play, and stops it (SIGSTOP) to show a press beside a sound server that has hung.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "main_window.h"
#include "move_click.h"
#include "pulse_server.h"
#include "sound.h"

using namespace tovi;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// One line of /proc/self/smaps_rollup, in kB.
double RollupKb(const std::string& key) {
    std::ifstream in("/proc/self/smaps_rollup");
    for (std::string k; in >> k;) {
        double kb = 0;
        if (k == key + ":" && in >> kb) return kb;
    }
    return 0;
}

struct SoundWindow {
    testing::PulseServer server;
    std::unique_ptr<SoundEffects> sound;
    FieldRandom random{11};
    std::unique_ptr<TfrmMain> w;

    SoundWindow() {
        // The sounds are looked up in the working directory, as in the game's run folder.
        std::filesystem::current_path(TOVI_RUN_DIR);
        if (const std::string why = server.Start(); !why.empty())
            std::fprintf(stderr, "no sound server (%s): presses stay silent\n", why.c_str());
        Fresh();
        MainWindowServices s;
        s.playSound = [this](const char* file) {
            sound->PlaySoundEffect(file, w->SoundSwitchOn());
        };
        // As the program does: the sound system gets ready once the menu has closed.
        s.soundSwitched = [this](bool on) {
            if (on) QTimer::singleShot(0, w.get(), [this] { sound->Prepare(); });
        };
        w = std::make_unique<TfrmMain>(s, random);
        w->FormCreate();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) std::fprintf(stderr, "window not exposed\n");
        // Silent presses first: what a first press costs apart from its sound is paid here.
        for (int i = 0; i < 5; ++i) MovePress();
    }

    // The sound as at the start of a game: nothing asked yet.
    void Fresh() { sound = std::make_unique<SoundEffects>(QStringLiteral(TOVI_SOUND_MODULE)); }

    void SetSwitch(bool on) {
        if (w->SoundSwitchOn() != on) w->Action(MenuItem::Sound)->trigger();
        QCoreApplication::processEvents();
    }

    bool Heard() { return sound->SoundAvailable(); }

    // A press that moves a ball (ton1), delivered through the window system as a click is.
    void MovePress() {
        ClickAMove(*w);
        QCoreApplication::processEvents();
    }
};

SoundWindow* window = nullptr;

SoundWindow& Window() {
    if (!window) {
        window = new SoundWindow;
        // The window and the sound server go while the application still exists.
        qAddPostRoutine([] {
            delete window;
            window = nullptr;
        });
    }
    return *window;
}

void Presses(benchmark::State& state, bool on) {
    SoundWindow& s = Window();
    s.SetSwitch(on);
    QTest::qWait(300);  // a player's pause after the menu: whatever was deferred has run
    for (auto _ : state) {
        s.MovePress();
        if (!s.w->Game().BoardEnabled()) {
            state.PauseTiming();
            s.w->mnuNeuesSpielClick();
            state.ResumeTiming();
        }
    }
    state.counters["heard"] = on && s.Heard();
}

// From the switch going on to the sound system's answer: a press in that time is silent. The
// first iteration also loads the module and its client library; what that costs in memory is
// what asking at start-up would cost every game, silent ones too.
void BM_SoundAnswerAfterSwitchingOn(benchmark::State& state) {
    SoundWindow& s = Window();
    double first = -1;
    double dirtyKb = 0, pssKb = 0;
    for (auto _ : state) {
        s.SetSwitch(false);
        s.Fresh();
        const double dirty = RollupKb("Private_Dirty"), pss = RollupKb("Pss");
        const auto start = Clock::now();
        s.SetSwitch(true);
        s.sound->AwaitAnswer(std::chrono::seconds(5));
        const double t = Seconds(start);
        state.SetIterationTime(t);
        if (first < 0) {
            first = t;
            QTest::qWait(300);  // the stream is made in the background
            dirtyKb = RollupKb("Private_Dirty") - dirty;
            pssKb = RollupKb("Pss") - pss;
        }
    }
    state.counters["first_us"] = first * 1e6;
    state.counters["first_private_dirty_kB"] = dirtyKb;
    state.counters["first_pss_kB"] = pssKb;
    state.counters["heard"] = s.Heard();
}
BENCHMARK(BM_SoundAnswerAfterSwitchingOn)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

enum class Server { Answering, Stalled, NotAsked };

// The first press after switching the sound on, 50 ms later as a quick player's, with the sound
// server answering and with it hung; the question goes out when the switch goes on. NotAsked
// leaves the switch off: the same press after the same pause, silent.
void FirstPressAfterSwitchingOn(benchmark::State& state, Server server) {
    SoundWindow& s = Window();
    const bool stalled = server == Server::Stalled;
    int beforeTheAnswer = 0;
    for (auto _ : state) {
        s.SetSwitch(false);
        s.Fresh();
        if (stalled) s.server.Stall();
        s.SetSwitch(server != Server::NotAsked);
        QTest::qWait(50);
        const auto start = Clock::now();
        s.MovePress();
        state.SetIterationTime(Seconds(start));
        beforeTheAnswer += server != Server::NotAsked && !s.Heard();
        if (stalled) s.server.Resume();
        s.sound->AwaitAnswer(std::chrono::seconds(5));
        if (!s.w->Game().BoardEnabled()) s.w->mnuNeuesSpielClick();
    }
    state.counters["before_the_answer"] = beforeTheAnswer;
    state.counters["heard"] = s.Heard();
}

void BM_SoundFirstPressServerAnswering(benchmark::State& state) {
    FirstPressAfterSwitchingOn(state, Server::Answering);
}
BENCHMARK(BM_SoundFirstPressServerAnswering)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SoundFirstPressServerStalled(benchmark::State& state) {
    FirstPressAfterSwitchingOn(state, Server::Stalled);
}
BENCHMARK(BM_SoundFirstPressServerStalled)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SoundFirstPressSilent(benchmark::State& state) {
    FirstPressAfterSwitchingOn(state, Server::NotAsked);
}
BENCHMARK(BM_SoundFirstPressSilent)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The very first sounding press of the run, after the switch went on, beside the median of
// the presses that follow it: measured once per run.
void BM_SoundFirstPressAfterSwitchingOn(benchmark::State& state) {
    SoundWindow& s = Window();
    auto timed = [&s] {
        const auto start = std::chrono::steady_clock::now();
        s.MovePress();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    static bool done = false;
    for (auto _ : state) {
        if (done) {
            state.SkipWithError("measured once per run");
            break;
        }
        s.SetSwitch(true);
        QTest::qWait(300);
        const double first = timed();
        std::vector<double> later;
        for (int i = 0; i < 31; ++i) later.push_back(timed());
        std::nth_element(later.begin(), later.begin() + 15, later.end());
        state.SetIterationTime(first);
        state.counters["first_us"] = first * 1e6;
        state.counters["later_median_us"] = later[15] * 1e6;
        done = true;
    }
    state.counters["heard"] = s.Heard();
}
BENCHMARK(BM_SoundFirstPressAfterSwitchingOn)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SoundPressSwitchOn(benchmark::State& state) {
    Presses(state, true);
}
BENCHMARK(BM_SoundPressSwitchOn)->Unit(benchmark::kMicrosecond);

void BM_SoundPressSilent(benchmark::State& state) {
    Presses(state, false);
}
BENCHMARK(BM_SoundPressSilent)->Unit(benchmark::kMicrosecond);

}  // namespace
