// What a press costs with the sound switch on beside a silent one: real mouse events through
// the application, the event loop run after each. Without a sound server of its own the
// machine gets a private PulseAudio with a null sink, so that the sounds really play.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "board_catalogue.h"
#include "main_window.h"
#include "pulse_server.h"
#include "sound.h"

using namespace tovi;

namespace {

struct SoundWindow {
    testing::PulseServer server;
    std::unique_ptr<SoundEffects> sound;
    FieldRandom random{11};
    std::unique_ptr<TfrmMain> w;
    bool heard = false;

    SoundWindow() {
        // The sounds are looked up in the working directory, as in the game's run folder.
        std::filesystem::current_path(TOVI_RUN_DIR);
        const std::string why = server.Start();
        sound = std::make_unique<SoundEffects>(QStringLiteral(TOVI_SOUND_MODULE));
        heard = sound->SoundAvailable();
        if (!heard)
            std::fprintf(stderr, "no audio output (%s): presses stay silent\n", why.c_str());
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

    void SetSwitch(bool on) {
        if (w->SoundSwitchOn() != on) w->Action(MenuItem::Ton)->trigger();
        QCoreApplication::processEvents();
    }

    // A press that moves a ball (ton1), delivered through the window system as a click is.
    void MovePress() {
        const int board = w->CurrentBoard();
        const int f = BoardCatalogue::Neighbours(board, w->Game().CurrentPuzzle().GapField)[0];
        const Point o = BoardCatalogue::FieldOrigin(board, f);
        const QPoint p = w->ptbSpielfeld->mapTo(w.get(), QPoint(o.x + 26, o.y + 26));
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, p);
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
    state.counters["heard"] = on && s.heard;
}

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
    state.counters["heard"] = s.heard;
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
