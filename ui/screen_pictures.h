// The program's pictures at the scale of the screen they are shown on.
#pragma once

#include <QImage>

namespace tovi {

// 1 on an ordinary screen, 2 where the primary screen has more than one device pixel a logical
// pixel: the scale of the pictures to draw there.
int ScreenPictureScale();

// The picture of path at ScreenPictureScale(): at 2 its drawing of twice the size ("name@2x.bmp";
// the icon's is "mainicon@2x.png"), marked as two device pixels a pixel. At 1 the picture itself,
// and nothing of twice the size is read.
QImage LoadResourcePictureForScreen(const char* path);

}  // namespace tovi
