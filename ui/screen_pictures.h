// The program's pictures at the scale of the screen they are shown on.
#pragma once

#include <QImage>

#include "outcome.h"

namespace tovi {

// Whether the primary screen has more than one device pixel a logical pixel: pictures of twice
// the size would show there.
bool ScreenIsDense();

// 2 where the screen is dense and the pictures of twice the size are at hand
// (assets::HavePictures2x), else 1: the scale of the pictures to draw there. At 1 on a dense
// screen the windows show the ordinary pictures scaled smoothly.
int ScreenPictureScale();

// The picture of path at ScreenPictureScale(): at 2 its drawing of twice the size ("name@2x.bmp";
// the icon's is "mainicon@2x.png"), marked as two device pixels a pixel. At 1 the picture itself,
// and nothing of twice the size is read. The reason, naming path, when neither can be read.
Outcome<QImage> LoadResourcePictureForScreen(const char* path);

}  // namespace tovi
