// The pictures that never change (background, ball sheet, the two strips), decoded by the build
// and stored in the program as RGB32 rows. The images read those rows in place: nothing is
// decoded or copied at start-up, and the pages are the program file's, shared and clean.
#pragma once

#include <QImage>

namespace tovi::ready {

QImage Background();
QImage BallSheet();
// A strip page is told by the boards before its first: 0 (boards 1 to 9) or 9 (10 to 18); any
// other number is no page and gives an empty picture.
QImage Strip(int page);

// The same pictures drawn at twice the size on each axis, for screens of twice the density: read
// from their file once it is open (assets::OpenPictures2x) and decoded at the first call, so an
// ordinary screen costs nothing for them.
QImage Background2x();
QImage BallSheet2x();
QImage Strip2x(int page);

// The ball sheet with symbols, at the ordinary size and at twice the size: drawn at the first call
// (5 and 20 ms), so a game without symbols costs nothing for them.
QImage SymbolBallSheet();
QImage SymbolBallSheet2x();

// Starts decoding what the first picture at twice the size shows (Strip2x(0), Background2x,
// BallSheet2x) on a thread of its own, so that it runs beside the building of the window; their
// first calls then wait only for what is not done yet. The first call starts it, later ones do
// nothing.
void Prepare2x();

}  // namespace tovi::ready
