// Composes the board off-screen: background, the board's line picture, one ball cell per field.
#pragma once

#include <QImage>
#include <QString>

#include "puzzle.h"

namespace tovi {

class BoardRenderer {
public:
    // The pictures come from the program's resources; a missing one leaves a black image.
    BoardRenderer();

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

    const QImage& Kopie() const { return imgKopie; }
    const QImage& Hintergrund() const { return imgHintergrund; }
    const QImage& Felder() const { return imgFelder; }

private:
    void DrawKugelTransparent(int board, const Puzzle& puzzle, int field);

    QImage imgHintergrund;
    QImage imgFelder;
    QImage imgKopie;
};

}  // namespace tovi
