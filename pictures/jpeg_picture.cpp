// libjpeg writes 0xffRRGGBB words in this machine's byte order already; QImage only needs its own
// copy of the rows.
#include "jpeg_picture.h"

#include <cstring>

#include "jpeg_image.h"
#include "resource_bytes.h"

namespace tovi {

QImage DecodeJpegPicture(const std::uint8_t* data, std::size_t size, std::string* error) {
    const std::optional<RgbImage> decoded = DecodeJpeg(data, size, JpegPixels::Rgb32Word, error);
    if (!decoded) return {};
    const RgbImage& rgb = *decoded;
    QImage img(rgb.width, rgb.height, QImage::Format_RGB32);
    for (int y = 0; y < rgb.height; ++y)
        std::memcpy(img.scanLine(y), rgb.Pixel(0, y), std::size_t(rgb.width) * 4);
    return img;
}

QImage DecodeJpegResource(const QString& path, QString* error) {
    const ResourceBytes bytes(path);
    if (!bytes.Found()) {
        if (error) *error = QStringLiteral("%1: no such picture").arg(path);
        return {};
    }
    std::string why;
    QImage img = DecodeJpegPicture(bytes.Data(), bytes.Size(), &why);
    if (img.isNull() && error)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(why));
    return img;
}

}  // namespace tovi
