// The rows come in through the assembler, straight from the files the build wrote; aligned so
// that every RGB32 row starts on a word. The pictures of twice the size are stored compressed
// and decoded at their first use: only a screen of twice the density pays for them. The ball
// sheet and strips are packed rows, exact to the pixel (the board tests the sheet's key colour).
#include "ready_pictures.h"

#include "ready_picture_sizes.h"

#include <QString>

#include <sys/mman.h>
#include <unistd.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <utility>

#include "asset_names.h"
#include "jpeg_image.h"
#include "large_image.h"
#include "resource_bytes.h"

#define TOVI_ROWS(symbol, file)                                                             \
    __asm__(".pushsection .rodata\n.balign 64\n.globl " #symbol "\n.hidden " #symbol        \
            "\n.type " #symbol ", @object\n" #symbol ":\n.incbin \"" TOVI_ROWS_DIR "/" file \
            "\"\n.globl " #symbol "_end\n.hidden " #symbol "_end\n" #symbol                 \
            "_end:\n.popsection\n")

TOVI_ROWS(tovi_rows_background, "background.rgb32");
TOVI_ROWS(tovi_rows_ballsheet, "ballsheet.rgb32");
TOVI_ROWS(tovi_rows_strip1, "strip1.rgb32");
TOVI_ROWS(tovi_rows_strip2, "strip2.rgb32");
TOVI_ROWS(tovi_packed_ballsheet2x, "ballsheet@2x.rgb.zst");
TOVI_ROWS(tovi_packed_strip1_2x, "strip1@2x.rgb.zst");
TOVI_ROWS(tovi_packed_strip2_2x, "strip2@2x.rgb.zst");

extern "C" {
extern const uchar tovi_rows_background[], tovi_rows_background_end[];
extern const uchar tovi_rows_ballsheet[], tovi_rows_ballsheet_end[];
extern const uchar tovi_rows_strip1[];
extern const uchar tovi_rows_strip2[];
extern const uchar tovi_packed_ballsheet2x[], tovi_packed_ballsheet2x_end[];
extern const uchar tovi_packed_strip1_2x[], tovi_packed_strip1_2x_end[];
extern const uchar tovi_packed_strip2_2x[], tovi_packed_strip2_2x_end[];
}

namespace tovi::ready {
namespace {

// The const constructor keeps the data where it is; writing to such an image would copy it first.
QImage InPlace(const uchar* rows, QSize size) {
    return QImage(rows, size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
}

// Decoded once, at the first call, straight into the image's rows; a picture that does not decode
// to its size is a build fault.
QImage Decoded2x(const char* path, QSize size) {
    const ResourceBytes bytes(QString::fromLatin1(path));
    QImage img;
    const auto rows = [&img, size](int width, int height) {
        if (QSize(width, height) != size * 2) return JpegRows{};
        img = LargeImage(size * 2);
        return JpegRows{img.bits(), std::size_t(img.bytesPerLine())};
    };
    std::string why;
    const bool decoded = DecodeJpegInto(bytes.Data(), bytes.Size(), rows, why, JpegPixels::Rgb32Word);
    Q_ASSERT(decoded);
    if (decoded && !img.isNull()) return img;
    QImage black(size * 2, QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

// Spread from the packed red, green and blue bytes into the image's rows; the bytes need no
// clearing first, zstd writes every one.
QImage Unpacked2x(const uchar* begin, const uchar* end, QSize size, PackedLayout layout) {
    QImage img = LargeImage(size * 2);
    const int width = img.width(), height = img.height();
    const std::size_t pixels = std::size_t(width) * height;
    auto* bytes = static_cast<uchar*>(LargeBuffer(pixels * 3));
    const std::size_t got =
        bytes ? ZSTD_decompress(bytes, pixels * 3, begin, std::size_t(end - begin)) : 0;
    Q_ASSERT(got == pixels * 3);
    if (img.isNull() || ZSTD_isError(got) || got != pixels * 3) {
        FreeLargeBuffer(bytes, pixels * 3);
        QImage black(size * 2, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    const bool planar = layout == PackedLayout::Planar;
    const std::size_t step = planar ? 1 : 3, plane = planar ? pixels : 1;
    const uchar* r = bytes;
    const uchar* g = r + plane;
    const uchar* b = g + plane;
    auto* out = reinterpret_cast<QRgb*>(img.bits());
    for (std::size_t i = 0; i < pixels; ++i, r += step, g += step, b += step)
        out[i] = 0xff000000u | QRgb(*r) << 16 | QRgb(*g) << 8 | *b;
    FreeLargeBuffer(bytes, pixels * 3);
    return img;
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

// Only the whole pages inside the rows: the pages at their ends may hold other data.
void ReleaseBoardRows() {
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::pair<const uchar*, const uchar*> rows[] = {
        {tovi_rows_background, tovi_rows_background_end},
        {tovi_rows_ballsheet, tovi_rows_ballsheet_end}};
    for (const auto& [begin, end] : rows) {
        const std::uintptr_t from = (std::uintptr_t(begin) + page - 1) & ~(page - 1);
        const std::uintptr_t to = std::uintptr_t(end) & ~(page - 1);
        // Clean pages of the program file, never written: dropping them loses nothing.
        if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
}

QImage Background2x() {
    static const QImage img = Decoded2x(assets::Background2x, BackgroundSize);
    return img;
}

QImage BallSheet2x() {
    static const QImage img = Unpacked2x(tovi_packed_ballsheet2x, tovi_packed_ballsheet2x_end,
                                         BallSheetSize, PackedLayout::Planar);
    return img;
}

// Each page at its own first call: the second is read only when the lever flips to it.
QImage Strip2x(int page) {
    if (page == 0) {
        static const QImage first = Unpacked2x(tovi_packed_strip1_2x, tovi_packed_strip1_2x_end,
                                               StripSize, PackedLayout::Interleaved);
        return first;
    }
    static const QImage second = Unpacked2x(tovi_packed_strip2_2x, tovi_packed_strip2_2x_end,
                                            StripSize, PackedLayout::Interleaved);
    return second;
}

}  // namespace tovi::ready
