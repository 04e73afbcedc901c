// Test tool: reads the board off a screenshot of the game and prints the presses that solve it.
// The board is composed pixel for pixel from the ball sheet, so each field square matches one
// sheet cell exactly; that gives the ring and the ball on every field. A two-sided breadth-first
// search then finds a shortest solution (board_solving.h).
//
// Usage: tovi_read_and_solve SHOT.png BOARD_X BOARD_Y BOARD [keys [FROM]]
// Prints one line "x y" per press, in board-area coordinates (a field's centre), or exits 1.
// With "keys" it prints the keys that play the same presses instead, one key name a line as
// xdotool names them: the first shows the keyboard cursor, which is hidden and stands on field
// FROM (0, where it stands before it was ever shown); arrows then take it along a shortest way
// to each field, Space presses it.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "asset_names.h"
#include "board_catalogue.h"
#include "board_solving.h"
#include "cursor_way.h"
#include "dib_image.h"
#include "sheet_cells.h"

using namespace tovi;
using namespace tovi::solving;

namespace {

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
        LoadResourcePicture(assets::BallSheet)->convertToFormat(QImage::Format_RGB32);
    const int bx = std::atoi(argv[2]), by = std::atoi(argv[3]), board = std::atoi(argv[4]);
    if (shot.isNull() || sheet.isNull() || board < 1 || board > BoardCount) return 2;

    State balls = 0, rings = 0;
    if (!ReadCells(shot, bx, by, board, sheet, balls, rings)) return 1;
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
