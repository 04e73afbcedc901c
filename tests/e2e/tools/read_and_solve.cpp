// Test tool: reads the board off a screenshot of the game and prints the presses that solve it.
// The board is composed pixel for pixel from the ball sheet, so each field square matches one
// sheet cell exactly; that gives the ring and the ball on every field. A two-sided breadth-first
// search then finds a shortest solution.
//
// Usage: tovi_read_and_solve SHOT.png BOARD_X BOARD_Y BOARD [keys [FROM]]
// Prints one line "x y" per press, in board-area coordinates (a field's centre), or exits 1.
// With "keys" it prints the keys that play the same presses instead, one key name a line as
// xdotool names them: the first shows the keyboard cursor, which is hidden and stands on field
// FROM (0, where it stands before it was ever shown); arrows then take it along a shortest way
// to each field, Space presses it.
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asset_names.h"
#include "board_catalogue.h"
#include "cursor_way.h"
#include "dib_image.h"

using namespace tovi;

namespace {

using State = std::uint64_t;  // the ball on field i in bits 4i..4i+3

int BallOn(State s, int field) {
    return static_cast<int>((s >> (4 * field)) & 0xF);
}
State WithBall(State s, int field, int ball) {
    return (s & ~(State{0xF} << (4 * field))) | (State(ball) << (4 * field));
}
int GapOf(State s) {
    for (int f = 0; f < FieldCount; ++f)
        if (BallOn(s, f) == 0) return f;
    return -1;
}

// Difference of a field square from a sheet cell, over the cell's opaque pixels.
long CellDistance(const QImage& shot, int x0, int y0, const QImage& sheet, int row, int col) {
    const QRgb key = sheet.pixel(col * BallSize, row * BallSize + BallSize - 1);
    long d = 0;
    for (int y = 0; y < BallSize; ++y)
        for (int x = 0; x < BallSize; ++x) {
            const QRgb c = sheet.pixel(col * BallSize + x, row * BallSize + y);
            if (c == key) continue;
            const QRgb s = shot.pixel(x0 + x, y0 + y);
            d += std::abs(qRed(c) - qRed(s)) + std::abs(qGreen(c) - qGreen(s)) +
                 std::abs(qBlue(c) - qBlue(s));
        }
    return d;
}

// Every press from 'from' until the balls lie on their rings.
std::vector<int> Solve(int board, State from, State goal) {
    if (from == goal) return {};
    std::unordered_map<State, State> seenFrom{{from, from}}, seenGoal{{goal, goal}};
    std::deque<State> front{from}, back{goal};
    auto expand = [board](std::deque<State>& queue, std::unordered_map<State, State>& seen,
                          const std::unordered_map<State, State>& other) -> State {
        for (std::size_t n = queue.size(); n > 0; --n) {
            const State s = queue.front();
            queue.pop_front();
            const int gap = GapOf(s);
            for (std::uint8_t f : BoardCatalogue::Neighbours(board, gap)) {
                if (f == NoField) break;
                const State t = WithBall(WithBall(s, gap, BallOn(s, f)), f, 0);
                if (!seen.emplace(t, s).second) continue;
                if (other.count(t)) return t;
                queue.push_back(t);
            }
        }
        return 0;
    };
    State meet = 0;
    while (!meet && !front.empty() && !back.empty())
        meet = front.size() <= back.size() ? expand(front, seenFrom, seenGoal)
                                           : expand(back, seenGoal, seenFrom);
    if (!meet) return {-1};
    std::vector<State> path;
    for (State s = meet; s != from; s = seenFrom.at(s)) path.insert(path.begin(), s);
    path.insert(path.begin(), from);
    for (State s = meet; s != goal;) {
        s = seenGoal.at(s);
        path.push_back(s);
    }
    // Each step moves the ball from the new gap's field into the old gap.
    std::vector<int> presses;
    for (std::size_t i = 1; i < path.size(); ++i) presses.push_back(GapOf(path[i]));
    return presses;
}

// How xdotool names the arrow key of a step.
const char* KeyName(CursorStep step) {
    switch (step) {
        case CursorStep::Left:
            return "Left";
        case CursorStep::Right:
            return "Right";
        case CursorStep::Up:
            return "Up";
        case CursorStep::Down:
            return "Down";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const bool keys = (argc == 6 || argc == 7) && std::string_view(argv[5]) == "keys";
    if (argc != 5 && !keys) {
        std::fprintf(stderr, "usage: %s SHOT.png BOARD_X BOARD_Y BOARD [keys [FROM]]\n", argv[0]);
        return 2;
    }
    const int from = argc == 7 ? std::atoi(argv[6]) : 0;
    if (from < 0 || from >= FieldCount) return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QImage shot =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage sheet =
        LoadResourcePicture(assets::BallSheet).convertToFormat(QImage::Format_RGB32);
    const int bx = std::atoi(argv[2]), by = std::atoi(argv[3]), board = std::atoi(argv[4]);
    if (shot.isNull() || sheet.isNull() || board < 1 || board > BoardCount) return 2;

    State balls = 0, rings = 0;
    for (int f = 0; f < FieldCount; ++f) {
        const Point o = BoardCatalogue::FieldOrigin(board, f);
        long best = -1;
        int bestRow = 0, bestCol = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const long d = CellDistance(shot, bx + o.x, by + o.y, sheet, r, c);
                if (best < 0 || d < best) best = d, bestRow = r, bestCol = c;
            }
        if (best != 0) {
            std::fprintf(stderr, "field %d matches no cell exactly (best %d,%d off by %ld)\n", f,
                         bestRow, bestCol, best);
            return 1;
        }
        balls = WithBall(balls, f, bestCol);
        rings = WithBall(rings, f, bestRow);
    }
    const std::vector<int> presses = Solve(board, balls, rings);
    if (!presses.empty() && presses[0] < 0) return 1;
    if (keys) {
        std::puts("Right");
        int cursor = from;
        for (int f : presses) {
            for (CursorStep step : CursorWay(board, cursor, f)) std::puts(KeyName(step));
            std::puts("space");
            cursor = f;
        }
        return 0;
    }
    for (int f : presses) {
        const Point o = BoardCatalogue::FieldOrigin(board, f);
        std::printf("%d %d\n", o.x + BallSize / 2, o.y + BallSize / 2);
    }
    return 0;
}
