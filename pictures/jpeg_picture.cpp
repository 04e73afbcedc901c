// libjpeg writes 0xffRRGGBB words in this machine's byte order already, straight into the
// image's rows: no buffer of its own, no copy.
#include "jpeg_picture.h"

#include "jpeg_image.h"
#include "resource_bytes.h"

namespace tovi {

Outcome<QImage> DecodeJpegPicture(const std::uint8_t* data, std::size_t size) {
    QImage img;
    const auto rows = [&img](int width, int height) {
        img = QImage(width, height, QImage::Format_RGB32);
        if (img.isNull()) return JpegRows{};
        return JpegRows{img.bits(), std::size_t(img.bytesPerLine())};
    };
    if (Outcome<> decoded = DecodeJpegInto(data, size, rows, JpegPixels::Rgb32Word); !decoded.Ok())
        return Fail(decoded.Reason());
    return img;
}

Outcome<QImage> DecodeJpegResource(const QString& path) {
    const ResourceBytes bytes(path);
    if (!bytes.Found()) return Fail(path.toStdString() + ": no such picture");
    Outcome<QImage> img = DecodeJpegPicture(bytes.Data(), bytes.Size());
    if (!img.Ok()) return Fail(path.toStdString() + ": " + img.Reason());
    return img;
}

}  // namespace tovi
