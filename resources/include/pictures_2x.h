// The pictures of twice the size come in a file of their own (Qt's binary resource format),
// mapped only where a screen of twice the density shows them. Once open, they are read by the
// resource paths of asset_names.h, as the embedded pictures are.
#pragma once

#include <QString>

#include "outcome.h"

namespace tovi::assets {

// Maps file and adds its pictures to the resources. The reason, with nothing added, when the file
// is missing, no regular file, unreadable, no resource file or lacks one of the pictures: the
// screen then shows the ordinary pictures enlarged.
Outcome<> OpenPictures2x(const QString& file);

// Whether the pictures of twice the size are at hand, from their file or linked in.
bool HavePictures2x();

}  // namespace tovi::assets
