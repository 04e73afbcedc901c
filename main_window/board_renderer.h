// Composes the board off-screen: background, the board's line picture, one ball cell per field.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "board_catalogue.h"
#include "puzzle.h"

namespace tovi {

class BoardRenderer {
public:
    // Background and ball sheet are the ready rows stored in the program, read in place. At scale
    // 2 everything is drawn from the pictures of twice the size into an imgKopie of twice the
    // size, for a screen of twice the density; positions stay those of the board area.
    explicit BoardRenderer(int scale = 1);

    int Scale() const { return scale_; }

    // Draws the balls from the sheet with symbols (each ball's and ring's number) or from the
    // plain one. Its cells have the same opaque discs, so drawing all ten fields anew replaces
    // every pixel of the old ones.
    void SetSymbols(bool on);
    bool Symbols() const { return symbols_; }

    // Background into imgKopie at (0, 0): wipes out the previous board.
    void DrawBackground();

    // Decodes "Form<board>" afresh and draws it opaque at the board's picture origin. On failure
    // imgKopie keeps what it had and error says why.
    bool LoadBoardImage(int board, QString* error);

    // The ten ball cells of the puzzle: cell (row ring, column ball) of the sheet, drawn with its
    // bottom-left pixel's colour left out.
    void ZeigeKugeln(int board, const Puzzle& puzzle);

    // The cells of two fields only, after a move between them. Every cell's opaque disc covers
    // the one before it, so this gives the same picture as drawing all ten.
    void ZeigeKugeln(int board, const Puzzle& puzzle, int fieldA, int fieldB);

    const QImage& Picture() const { return imgKopie; }
    const QImage& Background() const;
    const QImage& BallSheet() const;

private:
    void DrawBallTransparent(int board, const Puzzle& puzzle, int field);

    // One row of a sheet cell: from its first to past its last pixel that is not the cell's key
    // colour; solid when the key colour does not appear in between.
    struct RowSpan {
        std::uint8_t begin = 0, end = 0;
        bool solid = true;
    };
    // The rows of one cell, cell() of them.
    const RowSpan* Spans(int ball, int ring);
    int Cell() const { return BallSize * scale_; }

    int scale_;
    bool symbols_ = false;
    // Empty at scale 2, or with symbols, until their first use.
    mutable QImage imgHintergrund;
    mutable QImage imgFelder;
    QImage imgKopie;
    std::vector<RowSpan> spans_;
    std::vector<bool> spanned_;
};

}  // namespace tovi
