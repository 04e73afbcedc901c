// What a press, a new game and a shuffle cost on the real window. Off-screen by default; under
// an X server when DISPLAY is set (QT_QPA_PLATFORM=xcb).
#include <QApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifdef TOVI_BENCH_XCB
#include <xcb/xcb.h>
#endif

#include "board_catalogue.h"
#include "main_window.h"
#include "ready_pictures.h"
#include "settings.h"

using namespace tovi;

namespace {

// Counts the paints of the board and of the move counter, so a press can wait for the screen.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Bench {
    FieldRandom random{1};
    TfrmMain* w = nullptr;
    PaintCounter board, counter;

    Bench() {
        w = new TfrmMain(MainWindowServices{}, random);
        w->FormCreate();
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) std::abort();
        w->ptbSpielfeld->installEventFilter(&board);
        w->lblZugNr->installEventFilter(&counter);
        QCoreApplication::processEvents();
    }
};

Bench& TheBench() {
    static Bench* b = new Bench;
    return *b;
}

// Under X the pixels are on screen once the server has answered a request sent after them.
void WaitForServer() {
#ifdef TOVI_BENCH_XCB
    static auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                           ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                           : nullptr;
    if (x11)
        free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()),
                                       nullptr));
#endif
}

QPoint FieldCentre(Bench& b, int field) {
    const Point o = BoardCatalogue::FieldOrigin(b.w->CurrentBoard(), field);
    return b.w->ptbSpielfeld->mapTo(b.w, QPoint(o.x + 26, o.y + 26));
}

// The pointer goes to the ball before the click, as a player's hand does; that motion is not
// part of the press.
void PointAt(Bench& b, int field) {
    QTest::mouseMove(b.w->windowHandle(), FieldCentre(b, field));
}

// A click on a field, delivered to the window as the system would (press and release, each
// followed by a pass of the event loop), run until the board and the counter have been painted
// and the backing store flushed.
void Click(Bench& b, int field) {
    const QPoint at = FieldCentre(b, field);
    const int boardPaints = b.board.paints, counterPaints = b.counter.paints;
    QTest::mousePress(b.w->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(b.w->windowHandle(), Qt::LeftButton, {}, at);
    while (b.board.paints == boardPaints || b.counter.paints == counterPaints)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    WaitForServer();
}

// A new game when the last press solved the puzzle, so every timed press moves a ball.
void KeepPlayable(Bench& b) {
    if (!b.w->Game().BoardEnabled()) b.w->mnuNeuesSpielClick();
}

// Press after press on a neighbour of the gap: the ball goes back and forth, caches stay warm.
// With releaseRows, the board's rows are handed back before each press (as after a new game), so
// the two cells' pages of the background and the ball sheet are read in again.
void PressesBesideTheGap(benchmark::State& state, bool releaseRows) {
    Bench& b = TheBench();
    for (auto _ : state) {
        state.PauseTiming();
        KeepPlayable(b);
        const Puzzle& p = b.w->Game().CurrentPuzzle();
        const int field = BoardCatalogue::Neighbours(b.w->CurrentBoard(), p.GapField)[0];
        PointAt(b, field);
        if (releaseRows) ready::ReleaseBoardRows();
        state.ResumeTiming();
        Click(b, field);
    }
}

void BM_MovePress(benchmark::State& state) {
    PressesBesideTheGap(state, false);
}
BENCHMARK(BM_MovePress)->UseRealTime();

void BM_MovePressAfterRowsReleased(benchmark::State& state) {
    PressesBesideTheGap(state, true);
}
BENCHMARK(BM_MovePressAfterRowsReleased)->UseRealTime();

// Between presses, out of the timing: another neighbour each time, another board every 50
// presses, and 32 MB swept so the caches hold none of the press's code or data.
void BM_MovePressColdCaches(benchmark::State& state) {
    Bench& b = TheBench();
    std::vector<std::uint8_t> sweep(32u << 20);
    std::mt19937 pick(5);
    int presses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++presses % 50 == 0) {
            const int next = b.w->CurrentBoard() % 9 + 1;
            b.w->imgAuswahlMouseDown(BoardCatalogue::StripOffset(next) + 20);
        }
        KeepPlayable(b);
        for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] += 1;
        benchmark::DoNotOptimize(sweep.data());
        const Puzzle& p = b.w->Game().CurrentPuzzle();
        const auto& next = BoardCatalogue::Neighbours(b.w->CurrentBoard(), p.GapField);
        int count = 0;
        while (count < MaxNeighbours && next[count] != NoField) ++count;
        const int field = next[pick() % count];
        PointAt(b, field);
        state.ResumeTiming();
        Click(b, field);
    }
}
BENCHMARK(BM_MovePressColdCaches)->UseRealTime();

// Background copy, JPEG decode, shuffle and the balls, called directly.
void BM_NewGame(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) b.w->mnuNeuesSpielClick();
}
BENCHMARK(BM_NewGame)->UseRealTime();

// The off-screen part of a new game's balls alone: ten cells drawn into imgKopie, at the ordinary
// scale and at twice it.
void BM_ZeigeKugelnOffscreen(benchmark::State& state) {
    BoardRenderer r(static_cast<int>(state.range(0)));
    FieldRandom random(3);
    Puzzle p;
    p.ShuffleBoard(1, random);
    r.DrawBackground();
    for (auto _ : state) {
        r.ZeigeKugeln(1, p);
        benchmark::DoNotOptimize(r.Kopie().constBits());
    }
}
BENCHMARK(BM_ZeigeKugelnOffscreen)->Arg(1)->Arg(2);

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
// it still reads, MaxSettingsFileSize of short key lines before the language (arg 1).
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
