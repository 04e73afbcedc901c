// What a press, a new game and a shuffle cost on the real window. Off-screen by default; under
// an X server when DISPLAY is set (QT_QPA_PLATFORM=xcb). The presses end with their ratio to a
// bare widget's press measured in the same run, which carries between machines where times do not.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "art.h"
#include "board_catalogue.h"
#include "main_window.h"
#include "settings.h"
#include "x11.h"

using namespace tovi;

namespace {

// Counts a widget's paints, so a floor's press can wait for the screen.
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

    Bench() {
        w = new TfrmMain(MainWindowServices{}, random);
        w->FormCreate();
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) std::abort();
        QCoreApplication::processEvents();
    }
};

Bench& TheBench() {
    static Bench* b = new Bench;
    return *b;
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
// followed by a pass of the event loop), run until the counter shows the move and every paint
// it queued is done: the window puts a move on the screen before its press returns, or paints
// it in a pass. Out of line, so a profiler can count the presses by it.
[[gnu::noinline]] void Click(Bench& b, int field) {
    const QPoint at = FieldCentre(b, field);
    const QString before = b.w->lblZugNr->text();
    QTest::mousePress(b.w->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(b.w->windowHandle(), Qt::LeftButton, {}, at);
    while (b.w->lblZugNr->text() == before) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    AwaitXServer();  // under X the pixels are on screen once the server has answered
}

// A new game when the last press solved the puzzle, so every timed press moves a ball.
void KeepPlayable(Bench& b) {
    if (!b.w->Game().BoardEnabled()) b.w->mnuNeuesSpielClick();
}

// Press after press on a neighbour of the gap: the ball goes back and forth, caches stay warm.
void BM_MovePress(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) {
        state.PauseTiming();
        KeepPlayable(b);
        const Puzzle& p = b.w->Game().CurrentPuzzle();
        const int field = BoardCatalogue::Neighbours(b.w->CurrentBoard(), p.GapField)[0];
        PointAt(b, field);
        state.ResumeTiming();
        Click(b, field);
    }
}
BENCHMARK(BM_MovePress)->UseRealTime();

// The same with the symbols on: the cells come from the sheet the game drew for itself.
void BM_MovePressWithSymbols(benchmark::State& state) {
    Bench& b = TheBench();
    b.w->ShowSymbols(true);
    BM_MovePress(state);
    b.w->ShowSymbols(false);
}
BENCHMARK(BM_MovePressWithSymbols)->UseRealTime();

// What the first switch to symbols costs on top of drawing the board: the game drawing its ball
// sheet with symbols, at the ordinary size and at twice it.
void DrawSymbolSheet(benchmark::State& state, int scale) {
    QImage sheet(10 * BallSize * scale, 10 * BallSize * scale, QImage::Format_RGB32);
    for (auto _ : state) {
        art::DrawSymbolBallSheet(scale, reinterpret_cast<std::uint32_t*>(sheet.bits()),
                                 sheet.bytesPerLine() / 4);
        benchmark::DoNotOptimize(sheet.constBits());
    }
}

benchmark::internal::Benchmark* const SymbolSheets[] = {
    benchmark::RegisterBenchmark("BM_DrawSymbolSheet1x", DrawSymbolSheet, 1)->UseRealTime(),
    benchmark::RegisterBenchmark("BM_DrawSymbolSheet2x", DrawSymbolSheet, 2)->UseRealTime()};

// 32 MB written through between presses, so the caches hold none of the press's code or data;
// the cold press and its floor share it, and the same picks.
class ColdCaches {
public:
    void Sweep() {
        for (std::size_t i = 0; i < sweep_.size(); i += 64) sweep_[i] += 1;
        benchmark::DoNotOptimize(sweep_.data());
    }
    unsigned Pick() { return pick_(); }

private:
    std::vector<std::uint8_t> sweep_ = std::vector<std::uint8_t>(32u << 20);
    std::mt19937 pick_{5};
};

// Between presses, out of the timing: another neighbour each time, another board every 50
// presses, and the caches swept.
void BM_MovePressColdCaches(benchmark::State& state) {
    Bench& b = TheBench();
    ColdCaches cold;
    int presses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++presses % 50 == 0) {
            const int next = b.w->CurrentBoard() % 9 + 1;
            b.w->imgAuswahlMouseDown(BoardCatalogue::StripOffset(next) + 20);
        }
        KeepPlayable(b);
        cold.Sweep();
        const Puzzle& p = b.w->Game().CurrentPuzzle();
        const auto& next = BoardCatalogue::Neighbours(b.w->CurrentBoard(), p.GapField);
        int count = 0;
        while (count < MaxNeighbours && next[count] != NoField) ++count;
        const int field = next[cold.Pick() % count];
        PointAt(b, field);
        state.ResumeTiming();
        Click(b, field);
    }
}
BENCHMARK(BM_MovePressColdCaches)->UseRealTime();

// The floor a press is measured against: a bare widget of the board's size that, on the same
// delivered press, repaints two squares of a ball's size from a prepared picture, one at the
// press and one beside it, and is waited for and flushed as Click waits for the window. With a
// count, it sits in a window beside a plain label whose number goes up at each press, as the move
// counter's does: the least the game's whole press needs.
class FloorBoard : public QWidget {
public:
    static constexpr int Side = 420;
    int paints = 0;
    QLabel* count = nullptr;  // with a count only
    PaintCounter countPaints;

    QWindow* Handle() const { return window()->windowHandle(); }
    QPoint InWindow(QPoint at) const { return mapTo(window(), at); }

    explicit FloorBoard(QWidget* parent = nullptr)
        : QWidget(parent), picture_(Side, Side, QImage::Format_RGB32) {
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                picture_.setPixel(x, y, qRgb(x * 255 / Side, y * 255 / Side, (x ^ y) & 0xFF));
        setFixedSize(Side, Side);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint at = e->position().toPoint();
        const int x = std::clamp(at.x() - BallSize / 2, 0, Side - 2 * BallSize);
        const int y = std::clamp(at.y() - BallSize / 2, 0, Side - 2 * BallSize);
        if (count) count->setNum(++presses_);
        // Corner to corner, so the region keeps two rectangles as two fields of a board do.
        repaint(QRegion(x, y, BallSize, BallSize) +
                QRegion(x + BallSize, y + BallSize, BallSize, BallSize));
    }
    // Rectangle by rectangle, as the board paints.
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        QPainter p(this);
        for (const QRect& r : e->region()) {
            p.setClipRect(r);
            p.drawImage(r, picture_, r);
        }
    }

private:
    QImage picture_;
    int presses_ = 0;
};

// Beside the game's window, the one with a count below the bare one, so none covers another.
// The label has the move counter's size and stands below the board as the counter does.
FloorBoard* MakeFloor(bool withCount) {
    auto* floor = withCount ? new FloorBoard(new QWidget) : new FloorBoard;
    QWidget* window = floor->window();
    if (withCount) {
        floor->count = new QLabel(QStringLiteral("0"), window);
        floor->count->setGeometry(127, FloorBoard::Side + 13, 29, 16);
        floor->count->setAlignment(Qt::AlignRight | Qt::AlignTop);
        floor->count->installEventFilter(&floor->countPaints);
        window->setFixedSize(FloorBoard::Side, FloorBoard::Side + 42);
    }
    window->move(TheBench().w->frameGeometry().right() + 20, withCount ? FloorBoard::Side + 60 : 0);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) std::abort();
    QCoreApplication::processEvents();
    return floor;
}

FloorBoard& TheFloor(bool withCount) {
    static FloorBoard* floors[2] = {};
    FloorBoard*& floor = floors[withCount ? 1 : 0];
    if (!floor) floor = MakeFloor(withCount);
    return *floor;
}

// As Click, for the floor.
[[gnu::noinline]] void FloorClick(FloorBoard& f, QPoint at) {
    const int paints = f.paints, countPaints = f.countPaints.paints;
    QTest::mousePress(f.Handle(), Qt::LeftButton, {}, f.InWindow(at));
    QTest::mouseRelease(f.Handle(), Qt::LeftButton, {}, f.InWindow(at));
    while (f.paints == paints || (f.count && f.countPaints.paints == countPaints))
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    AwaitXServer();  // under X the pixels are on screen once the server has answered
}

// Press after press at one place; or, as the cold press, another place each time with the caches
// swept before it.
void FloorPresses(benchmark::State& state, bool coldCaches, bool withCount) {
    FloorBoard& f = TheFloor(withCount);
    std::optional<ColdCaches> cold;
    if (coldCaches) cold.emplace();
    for (auto _ : state) {
        state.PauseTiming();
        QPoint at(150, 200);
        if (cold) {
            cold->Sweep();
            const int x = static_cast<int>(cold->Pick() % FloorBoard::Side);
            at = QPoint(x, static_cast<int>(cold->Pick() % FloorBoard::Side));
        }
        QTest::mouseMove(f.Handle(), f.InWindow(at));
        state.ResumeTiming();
        FloorClick(f, at);
    }
}

benchmark::internal::Benchmark* const FloorPressRuns[] = {
    benchmark::RegisterBenchmark("BM_FloorPress", FloorPresses, false, false)->UseRealTime(),
    benchmark::RegisterBenchmark("BM_FloorPressColdCaches", FloorPresses, true, false)
        ->UseRealTime(),
    benchmark::RegisterBenchmark("BM_FloorPressWithCount", FloorPresses, false, true)
        ->UseRealTime(),
    benchmark::RegisterBenchmark("BM_FloorPressWithCountColdCaches", FloorPresses, true, true)
        ->UseRealTime()};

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
        benchmark::DoNotOptimize(r.Picture().constBits());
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

// Prints the runs as usual and remembers each one's real time (the median of repetitions where
// there are any), so the presses can be given as ratios to their floors at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                single_[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        for (const auto& [press, floor] :
             {std::pair{"BM_MovePress", "BM_FloorPress"},
              std::pair{"BM_MovePressColdCaches", "BM_FloorPressColdCaches"},
              std::pair{"BM_MovePress", "BM_FloorPressWithCount"},
              std::pair{"BM_MovePressColdCaches", "BM_FloorPressWithCountColdCaches"},
              std::pair{"BM_SoundPressSwitchOn", "BM_SoundPressSilent"},
              std::pair{"BM_SoundFirstPressServerAnswering", "BM_SoundPressSilent"},
              std::pair{"BM_SoundFirstPressServerStalled", "BM_SoundPressSilent"},
              std::pair{"BM_SoundFirstPressServerAnswering", "BM_SoundFirstPressSilent"},
              std::pair{"BM_SoundFirstPressServerStalled", "BM_SoundFirstPressSilent"},
              std::pair{"BM_MovePressWithSymbols", "BM_FloorPress"},
              std::pair{"BM_MovePressWithSymbols", "BM_MovePress"},
              std::pair{"BM_DrawSymbolSheet1x", "BM_NewGame"},
              std::pair{"BM_DrawSymbolSheet2x", "BM_NewGame"}}) {
            const double p = Time(press), f = Time(floor);
            if (p > 0 && f > 0) std::printf("%s / %s = %.2f\n", press, floor, p / f);
        }
    }

private:
    double Time(const std::string& name) const {
        if (auto m = median_.find(name); m != median_.end()) return m->second;
        auto s = single_.find(name);
        return s != single_.end() ? s->second : 0;
    }
    std::map<std::string, double> median_, single_;
};

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
