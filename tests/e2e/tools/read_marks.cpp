// Test tool: reads a board with symbols off a screenshot from the marks alone, in grey, as a
// player who cannot tell the colours apart would; and the truth to hold that against.
//
// Usage:
//   tovi_read_marks truth SHOT.png BOARD_X BOARD_Y BOARD
//     The balls and rings by exact match with the sheet with symbols: "BALLS RINGS", the ten
//     fields' numbers each, or exit 1 when a field matches no cell (the board is not yet shown).
//   tovi_read_marks boards PICTURE...
//     Each picture holds the 18 board areas side by side, board n at ((n - 1) * 420, 0). It is
//     turned to grey first, whatever it holds, then read by the marks alone (the tests' mark
//     reader): a line "BOARD BALLS RINGS SCORE LEAD" a board, the least correlation with the marks
//     read and the least lead over the next best. Exit 1 when a reading names a ball or ring
//     twice.
//   tovi_read_marks solve PICTURE BOARD_X BOARD_Y BOARD
//     Read as above, then one line "x y" per press that solves the board (board-area
//     coordinates of a field's centre).
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "asset_names.h"
#include "board_catalogue.h"
#include "board_solving.h"
#include "dib_image.h"
#include "mark_reading.h"
#include "sheet_cells.h"

using namespace tovi;
using namespace tovi::solving;

namespace {

marks::Grey GreyOf(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    return marks::GreyOf(rgb.width(), rgb.height(), [&](int x, int y) {
        const QRgb c = rgb.pixel(x, y);
        return marks::Rgb8{std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))};
    });
}

std::string Digits(State s) {
    std::string out;
    for (int f = 0; f < FieldCount; ++f) out += char('0' + BallOn(s, f));
    return out;
}

bool EachOnce(State s) {
    std::string d = Digits(s);
    std::sort(d.begin(), d.end());
    return d == "0123456789";
}

struct Read {
    State balls = 0, rings = 0;
    double score = 1, lead = 1;
};

Read ReadMarks(const marks::MarkReader& reader, const marks::Grey& grey, int bx, int by,
               int board) {
    Read r;
    for (int f = 0; f < FieldCount; ++f) {
        const Point o = BoardCatalogue::FieldOrigin(board, f);
        const auto ball = reader.Ball(grey, bx + o.x, by + o.y);
        const auto ring = reader.Ring(grey, bx + o.x, by + o.y);
        r.balls = WithBall(r.balls, f, ball.mark);
        r.rings = WithBall(r.rings, f, ring.mark);
        r.score = std::min({r.score, ball.score, ring.score});
        r.lead = std::min({r.lead, ball.score - ball.runnerUp, ring.score - ring.runnerUp});
    }
    return r;
}

int Usage(const char* name) {
    std::fprintf(stderr,
                 "usage: %s truth SHOT X Y BOARD | boards PICTURE... | solve PICTURE X Y BOARD\n",
                 name);
    return 2;
}

QImage Picture(const char* file) {
    const QImage picture(QString::fromLocal8Bit(file));
    if (picture.isNull()) std::fprintf(stderr, "%s: no picture\n", file);
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (!((mode == "truth" || mode == "solve") && argc == 6) && !(mode == "boards" && argc >= 3))
        return Usage(argv[0]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QImage sheet =
        LoadResourcePicture(assets::SymbolBallSheet)->convertToFormat(QImage::Format_RGB32);
    if (sheet.isNull()) return 2;

    if (mode == "boards") {
        // The templates are the sheet's marks in grey; the pictures are read in grey only.
        const marks::MarkReader reader(GreyOf(sheet), 1);
        int status = 0;
        for (int i = 2; i < argc; ++i) {
            const QImage picture = Picture(argv[i]);
            if (picture.isNull()) return 2;
            const marks::Grey grey = GreyOf(picture);
            for (int board = 1; board <= BoardCount; ++board) {
                const Read r = ReadMarks(reader, grey, (board - 1) * BoardAreaSize, 0, board);
                std::printf("%d %s %s %.3f %.3f\n", board, Digits(r.balls).c_str(),
                            Digits(r.rings).c_str(), r.score, r.lead);
                if (!EachOnce(r.balls) || !EachOnce(r.rings)) status = 1;
            }
        }
        return status;
    }

    const QImage picture = Picture(argv[2]);
    const int bx = std::atoi(argv[3]), by = std::atoi(argv[4]), board = std::atoi(argv[5]);
    if (picture.isNull() || board < 1 || board > BoardCount) return 2;
    if (mode == "truth") {
        State balls = 0, rings = 0;
        if (!ReadCells(picture.convertToFormat(QImage::Format_RGB32), bx, by, board, sheet, balls,
                       rings))
            return 1;
        std::printf("%s %s\n", Digits(balls).c_str(), Digits(rings).c_str());
        return 0;
    }
    const marks::MarkReader reader(GreyOf(sheet), 1);
    const Read r = ReadMarks(reader, GreyOf(picture), bx, by, board);
    if (!EachOnce(r.balls) || !EachOnce(r.rings)) return 1;
    const std::vector<int> presses = Solve(board, r.balls, r.rings);
    if (!presses.empty() && presses[0] < 0) return 1;
    for (int f : presses) {
        const Point o = BoardCatalogue::FieldOrigin(board, f);
        std::printf("%d %d\n", o.x + BallSize / 2, o.y + BallSize / 2);
    }
    return 0;
}
