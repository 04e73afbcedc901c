// JPEG pictures as the game draws them: RGB32 QImages, from bytes or from the resources.
#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "outcome.h"

namespace tovi {

// The reason when the bytes are not a picture libjpeg decodes cleanly.
Outcome<QImage> DecodeJpegPicture(const std::uint8_t* data, std::size_t size);

// The same for an embedded picture, by resource path; a missing one fails too. The reason names
// the path.
Outcome<QImage> DecodeJpegResource(const QString& path);

}  // namespace tovi
