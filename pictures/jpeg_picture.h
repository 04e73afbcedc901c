// JPEG pictures as the game draws them: RGB32 QImages, from bytes or from the resources.
#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tovi {

// Null, with the reason in error (when given), when the bytes are not a picture libjpeg decodes
// cleanly.
QImage DecodeJpegPicture(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);

// The same for an embedded picture, by resource path; a missing one is an error too.
QImage DecodeJpegResource(const QString& path, QString* error = nullptr);

}  // namespace tovi
