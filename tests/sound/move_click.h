// A click through the window system on the first ball next to the gap: a move, so ton1 plays.
// For the sound tests and the sound benchmark, which wire the main window as the program does.
#pragma once

#include <QPoint>
#include <QTest>
#include <QWindow>

#include "board_catalogue.h"
#include "main_window.h"

namespace tovi {

inline void ClickAMove(TfrmMain& w) {
    const int board = w.CurrentBoard();
    const int f = BoardCatalogue::Neighbours(board, w.Game().CurrentPuzzle().GapField)[0];
    const Point o = BoardCatalogue::FieldOrigin(board, f);
    const QPoint p = w.ptbSpielfeld->mapTo(&w, QPoint(o.x + 26, o.y + 26));
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, p);
}

}  // namespace tovi
