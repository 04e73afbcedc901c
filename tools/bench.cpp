// What a press, a new game and a shuffle cost on the real window (offscreen platform).
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "board_catalogue.h"
#include "main_window.h"
#include "settings.h"

using namespace tovi;

namespace {

TfrmMain& Window() {
    static FieldRandom random(1);
    static TfrmMain* w = [] {
        auto* window = new TfrmMain(MainWindowServices{}, random);
        window->FormCreate();
        window->show();
        QCoreApplication::processEvents();
        return window;
    }();
    return *w;
}

// A press that moves a ball: the handler, ZeigeKugeln and the copy to the screen.
void BM_MovePress(benchmark::State& state) {
    TfrmMain& w = Window();
    for (auto _ : state) {
        const Puzzle& p = w.Game().CurrentPuzzle();
        const int f = BoardCatalogue::Neighbours(w.CurrentBoard(), p.GapField)[0];
        const Point o = BoardCatalogue::FieldOrigin(w.CurrentBoard(), f);
        w.ptbSpielfeldMouseDown(Qt::LeftButton, o.x + 26, o.y + 26);
        if (!w.Game().BoardEnabled()) w.mnuNeuesSpielClick();
    }
}
BENCHMARK(BM_MovePress);

// Background copy, JPEG decode, shuffle and the balls.
void BM_NewGame(benchmark::State& state) {
    TfrmMain& w = Window();
    for (auto _ : state) w.mnuNeuesSpielClick();
}
BENCHMARK(BM_NewGame);

// The off-screen part of a move alone: ten cells drawn into imgKopie.
void BM_ZeigeKugelnOffscreen(benchmark::State& state) {
    BoardRenderer r;
    FieldRandom random(3);
    Puzzle p;
    p.ShuffleBoard(1, random);
    r.DrawBackground();
    for (auto _ : state) {
        r.ZeigeKugeln(1, p);
        benchmark::DoNotOptimize(r.Kopie().constBits());
    }
}
BENCHMARK(BM_ZeigeKugelnOffscreen);

void BM_ShuffleBoard(benchmark::State& state) {
    FieldRandom random(7);
    Puzzle p;
    int board = 1;
    for (auto _ : state) {
        p.ShuffleBoard(board, random);
        benchmark::DoNotOptimize(p);
        board = board % BoardCount + 1;
    }
}
BENCHMARK(BM_ShuffleBoard);

// Every activation reads options.ini: a file as the game writes it (arg 0) and the largest one
// it still reads, 64 KiB of short key lines before the language (arg 1).
void BM_ReadStoredLanguage(benchmark::State& state) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::string language = "[Sprache]\nAktuell=1000\n";
    std::string bytes;
    if (state.range(0) == 1)
        while (bytes.size() + 4 + language.size() <= MaxSettingsFileSize) bytes += "a=b\n";
    std::ofstream(SettingsFilePath(folder), std::ios::binary) << bytes + language;
    for (auto _ : state) benchmark::DoNotOptimize(ReadStoredLanguage(folder));
}
BENCHMARK(BM_ReadStoredLanguage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
