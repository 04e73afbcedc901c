// The rows come in through the assembler, straight from the files the build wrote; aligned so
// that every RGB32 row starts on a word. The pictures of twice the size are not in the program:
// they come compressed in a file of their own (pictures_2x.h) and are decoded at their first use,
// so only a screen of twice the density pays for them. The ball sheet and strips are packed
// rows, exact to the pixel (the board tests the sheet's key colour).
// The ball sheets with symbols are drawn at their first use by the generator's own code, so
// they are the pixels of its files.
#include "ready_pictures.h"

#include "ready_picture_sizes.h"

#include <QString>

#include <zstd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "art.h"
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

// A picture of twice the size that cannot be read (its file damaged after it opened) is said on
// standard error, as the missing file is, and shows black in its place.
QImage Black2x(QSize size, const std::string& reason) {
    std::fprintf(stderr, "Tovi: %s; it shows black.\n", reason.c_str());
    QImage img(size * 2, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// Decoded once, at the first call.
QImage Decoded2x(const char* path, QSize size) {
    const Outcome<QImage> img = DecodeJpegResource(QString::fromLatin1(path));
    if (!img.Ok()) return Black2x(size, img.Reason());
    if (img->size() != size * 2)
        return Black2x(size, std::string(path) + ": not of twice the size");
    return img->convertToFormat(QImage::Format_RGB32);
}

// The step a compile-time constant: the planar loop then runs on vector registers.
template <std::size_t Step>
void Spread(QRgb* out, std::size_t pixels, const uchar* r, const uchar* g, const uchar* b) {
    for (std::size_t i = 0; i < pixels; ++i)
        out[i] = 0xff000000u | QRgb(r[i * Step]) << 16 | QRgb(g[i * Step]) << 8 | b[i * Step];
}

// Spread from the packed red, green and blue bytes into the image's rows; the bytes need no
// clearing first, zstd writes every one. The pack is read in place from the mapped file.
QImage Unpacked2x(const char* path, QSize size, PackedLayout layout) {
    QImage img(size * 2, QImage::Format_RGB32);
    const std::size_t pixels = std::size_t(img.width()) * img.height();
    const std::unique_ptr<uchar[]> bytes(new uchar[pixels * 3]);
    const ResourceBytes packed(QString::fromLatin1(path));
    if (!packed.Found()) return Black2x(size, std::string(path) + ": no such picture");
    const std::size_t got = ZSTD_decompress(bytes.get(), pixels * 3, packed.Data(), packed.Size());
    if (ZSTD_isError(got)) return Black2x(size, std::string(path) + ": " + ZSTD_getErrorName(got));
    if (got != pixels * 3) return Black2x(size, std::string(path) + ": cut short");
    auto* out = reinterpret_cast<QRgb*>(img.bits());
    if (layout == PackedLayout::Planar)
        Spread<1>(out, pixels, bytes.get(), bytes.get() + pixels, bytes.get() + 2 * pixels);
    else
        Spread<3>(out, pixels, bytes.get(), bytes.get() + 1, bytes.get() + 2);
    return img;
}

// Drawn by the generator's own code into the image's rows: the pixels of its files.
QImage SymbolsDrawn(int scale) {
    QImage img(BallSheetSize * scale, QImage::Format_RGB32);
    art::DrawSymbolBallSheet(scale, reinterpret_cast<std::uint32_t*>(img.bits()),
                             img.bytesPerLine() / 4);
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
    if (page != 0 && page != 9) return QImage();
    return InPlace(page == 0 ? tovi_rows_strip1 : tovi_rows_strip2, StripSize);
}

QImage Background2x() {
    static const QImage img = Decoded2x(assets::Background2x, BackgroundSize);
    return img;
}

QImage BallSheet2x() {
    static const QImage img =
        Unpacked2x(assets::PackedBallSheet2x, BallSheetSize, PackedLayout::Planar);
    return img;
}

QImage SymbolBallSheet() {
    static const QImage img = SymbolsDrawn(1);
    return img;
}

QImage SymbolBallSheet2x() {
    static const QImage img = SymbolsDrawn(2);
    return img;
}

// Joined at exit: the decoding reads the program's resources, which exit takes down. Without a
// thread (none to be had) each picture is decoded at its first call, as on any other path.
void Prepare2x() {
    struct Worker {
        std::thread thread;
        Worker() {
            try {
                thread = std::thread([] {
                    Strip2x(0);
                    Background2x();
                    BallSheet2x();
                });
            } catch (const std::system_error&) {
            }
        }
        ~Worker() {
            if (thread.joinable()) thread.join();
        }
    };
    static Worker worker;
}

// Each page at its own first call: the second is read only when the lever flips to it.
QImage Strip2x(int page) {
    if (page == 0) {
        static const QImage first =
            Unpacked2x(assets::PackedStrip1_2x, StripSize, PackedLayout::Interleaved);
        return first;
    }
    if (page != 9) return QImage();
    static const QImage second =
        Unpacked2x(assets::PackedStrip2_2x, StripSize, PackedLayout::Interleaved);
    return second;
}

}  // namespace tovi::ready
