// libjpeg writes 0xffRRGGBB words in this machine's byte order already, straight into the
// image's rows: no buffer of its own, no copy.
#include "jpeg_picture.h"

#include "jpeg_image.h"
#include "resource_bytes.h"

namespace tovi {

QImage DecodeJpegPicture(const std::uint8_t* data, std::size_t size, std::string* error) {
    QImage img;
    const auto rows = [&img](int width, int height) {
        img = QImage(width, height, QImage::Format_RGB32);
        if (img.isNull()) return JpegRows{};
        return JpegRows{img.bits(), std::size_t(img.bytesPerLine())};
    };
    if (!DecodeJpegInto(data, size, rows, JpegPixels::Rgb32Word, error)) return {};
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
