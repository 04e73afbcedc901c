// The rows come in through the assembler, straight from the files the build wrote; aligned so
// that every RGB32 row starts on a word. The pictures of twice the size are stored compressed
// and decoded at their first use: only a screen of twice the density pays for them.
#include "ready_pictures.h"

#include "ready_picture_sizes.h"

#include <QString>

#include "asset_names.h"
#include "jpeg_picture.h"
#include "resource_bytes.h"

#define TOVI_ROWS(symbol, file)                                                             \
    __asm__(".pushsection .rodata\n.balign 64\n.globl " #symbol "\n.hidden " #symbol        \
            "\n.type " #symbol ", @object\n" #symbol ":\n.incbin \"" TOVI_ROWS_DIR "/" file \
            "\"\n.popsection\n")

TOVI_ROWS(tovi_rows_background, "background.rgb32");
TOVI_ROWS(tovi_rows_ballsheet, "ballsheet.rgb32");
TOVI_ROWS(tovi_rows_strip1, "strip1.rgb32");
TOVI_ROWS(tovi_rows_strip2, "strip2.rgb32");

extern "C" {
extern const uchar tovi_rows_background[];
extern const uchar tovi_rows_ballsheet[];
extern const uchar tovi_rows_strip1[];
extern const uchar tovi_rows_strip2[];
}

namespace tovi::ready {
namespace {

// The const constructor keeps the data where it is; writing to such an image would copy it first.
QImage InPlace(const uchar* rows, QSize size) {
    return QImage(rows, size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
}

// Decoded once, at the first call; a picture that does not decode to its size is a build fault.
QImage Decoded2x(const char* path, QSize size) {
    const QString name = QString::fromLatin1(path);
    QImage img;
    if (name.endsWith(QLatin1String(".jpg"))) {
        img = DecodeJpegResource(name);
    } else if (const ResourceBytes bytes(name); bytes.Found()) {
        img.loadFromData(bytes.Data(), static_cast<int>(bytes.Size()), "PNG");
    }
    img = img.convertToFormat(QImage::Format_RGB32);
    Q_ASSERT(img.size() == size * 2);
    return img.size() == size * 2 ? img : QImage(size * 2, QImage::Format_RGB32);
}

}  // namespace

QImage Background() {
    return InPlace(tovi_rows_background, BackgroundSize);
}

QImage BallSheet() {
    return InPlace(tovi_rows_ballsheet, BallSheetSize);
}

QImage Strip(int page) {
    return InPlace(page == 0 ? tovi_rows_strip1 : tovi_rows_strip2, StripSize);
}

QImage Background2x() {
    static const QImage img = Decoded2x(assets::Background2x, BackgroundSize);
    return img;
}

// The JPEG with the key pixels laid over it exactly (the build's mask: the cells' key colours,
// then a bit a pixel). A ball pixel the JPEG turned into its cell's key colour would vanish on
// the board: it is moved off the key by one step of blue.
QImage KeyedBallSheet2x() {
    QImage sheet = Decoded2x(assets::BallSheet2x, BallSheetSize);
    const int cell = 2 * BallSize, columns = sheet.width() / cell, rows = sheet.height() / cell;
    const int stride = (sheet.width() + 7) / 8;
    const ResourceBytes mask(QString::fromLatin1(assets::BallSheetKeys2x));
    const std::size_t keyBytes = std::size_t(columns) * rows * 3;
    Q_ASSERT(mask.Size() == keyBytes + std::size_t(stride) * sheet.height());
    if (mask.Size() != keyBytes + std::size_t(stride) * sheet.height()) return sheet;
    const std::uint8_t* bits = mask.Data() + keyBytes;
    for (int y = 0; y < sheet.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        const std::uint8_t* row = bits + std::size_t(y) * stride;
        const std::uint8_t* k = mask.Data() + std::size_t(y / cell) * columns * 3;
        for (int cx = 0; cx < columns; ++cx, k += 3) {
            const QRgb key = qRgb(k[0], k[1], k[2]);
            for (int x = cx * cell; x < (cx + 1) * cell; ++x) {
                if (row[x / 8] & (0x80 >> (x % 8)))
                    out[x] = key;
                else if ((out[x] | 0xff000000u) == key)
                    out[x] ^= 1;
            }
        }
    }
    return sheet;
}

QImage BallSheet2x() {
    static const QImage img = KeyedBallSheet2x();
    return img;
}

QImage Strip2x(int page) {
    static const QImage strips[] = {Decoded2x(assets::Strip1_2x, StripSize),
                                    Decoded2x(assets::Strip2_2x, StripSize)};
    return strips[page == 0 ? 0 : 1];
}

}  // namespace tovi::ready
