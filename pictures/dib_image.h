// Reading the program's own BMP and ICO pictures straight into QImage, without Qt's image
// plugins: looking those up costs more at start-up than all the decoding.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

#include "outcome.h"

namespace tovi {

// What fails gives the reason; a picture's path leads the reason of LoadResourcePicture.

// An uncompressed BMP of 4, 8 or 24 bits per pixel; nothing else.
Outcome<QImage> DecodeBmp(const std::uint8_t* data, std::size_t size);

// The deepest image of an ICO (4 or 8 bits with an AND mask) as ARGB.
Outcome<QImage> DecodeIco(const std::uint8_t* data, std::size_t size);

// One image of an ICO, from its BITMAPINFOHEADER on (4 or 8 bits with an AND mask), as ARGB.
Outcome<QImage> DecodeIcoImage(const std::uint8_t* data, std::size_t size);

// A BMP or ICO from the program's resources, by path; missing fails too.
Outcome<QImage> LoadResourcePicture(const char* path);

}  // namespace tovi
