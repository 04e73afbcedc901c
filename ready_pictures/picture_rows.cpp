// tovi_picture_rows ASSETDIR OUTDIR: the pictures that never change, decoded at build time by the
// game's own decoders into the RGB32 rows the game draws from (rows top to bottom, 4 bytes a
// pixel, no padding), so the program can use them in place instead of decoding at start-up.
// Those of twice the size are packed with zstd: exact, small, and unpacked in a few milliseconds.
#include <zstd.h>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "dib_image.h"
#include "jpeg_picture.h"
#include "ready_picture_sizes.h"
#include "regular_file.h"

namespace {

using tovi::ready::PackedLayout;

// 64 MiB (67,108,864 bytes), the limit handed to the file reader for each picture.
constexpr std::size_t MaxPictureBytes = std::size_t(64) << 20;

// Empty when missing: the decoder then reports the picture unreadable.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    tovi::Outcome<std::vector<std::uint8_t>> bytes =
        tovi::RegularFile(path, MaxPictureBytes).Read();
    if (!bytes.Ok()) std::cerr << bytes.Reason() << '\n';
    return std::move(bytes).ValueOr({});
}

// Copies width * 4 bytes from each scan line, so the rows follow one another without a gap. This
// relies on four-byte pixels, which main checks before anything is written.
std::vector<char> Rows(const QImage& img) {
    std::vector<char> rows;
    rows.reserve(std::size_t(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const char*>(img.constScanLine(y));
        rows.insert(rows.end(), line, line + std::size_t(img.width()) * 4);
    }
    return rows;
}

// Drops the fourth byte of each pixel, leaving red, green and blue, and compresses the result. The
// layout is not recorded in the output, so whoever unpacks it must know which one was used. An
// empty result means that compression failed.
std::vector<char> Packed(const QImage& img, PackedLayout layout) {
    const std::size_t pixels = std::size_t(img.width()) * img.height();
    std::vector<char> bytes(pixels * 3);
    std::size_t i = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x, ++i) {
            const int rgb[] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            // Planar puts all reds first, then all greens, then all blues; interleaved keeps each
            // pixel's three bytes together. In a picture of 4 pixels, the green (c = 1) of pixel i
            // = 1 goes to 1 * 4 + 1 = 5 when planar, and to 1 * 3 + 1 = 4 when interleaved.
            for (int c = 0; c < 3; ++c)
                bytes[layout == PackedLayout::Planar ? c * pixels + i : i * 3 + c] = char(rgb[c]);
        }
    }
    // Room for the worst case, so compression cannot fail for lack of space; the surplus is cut
    // off once the real size is known.
    std::vector<char> out(ZSTD_compressBound(bytes.size()));
    // The highest level costs time only here, at build time.
    const std::size_t n =
        ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), ZSTD_maxCLevel());
    if (ZSTD_isError(n)) return {};
    out.resize(n);
    return out;
}

// Without a layout the raw rows are written, otherwise the compressed form.
bool Write(const std::string& path, const QImage& img, std::optional<PackedLayout> packed) {
    const std::vector<char> bytes = packed ? Packed(img, *packed) : Rows(img);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Flushing before the answer brings out errors that buffering would hide, such as a full disk.
    // Empty data counts as failure too, which is how a failed compression reaches main.
    return !bytes.empty() && bool(out.flush());
}

// The background as the board renderer decodes it.
QImage DecodeJpegFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    tovi::Outcome<QImage> img = tovi::DecodeJpegPicture(bytes.data(), bytes.size());
    if (!img.Ok()) std::cerr << path << ": " << img.Reason() << '\n';
    return std::move(img).ValueOr(QImage());
}

// A failure is printed here and gives a null image, whose size of 0 x 0 makes main's size check
// stop the run.
QImage DecodeBmpFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    tovi::Outcome<QImage> img = tovi::DecodeBmp(bytes.data(), bytes.size());
    if (!img.Ok()) std::cerr << path << ": " << img.Reason() << '\n';
    return std::move(img).ValueOr(QImage());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tovi_picture_rows ASSETDIR OUTDIR\n";
        return 2;
    }
    const std::string in = std::string(argv[1]) + "/pictures/", out = std::string(argv[2]) + "/";
    using namespace tovi::ready;
    struct Job {
        QImage picture;
        QSize size;
        const char* file;
        std::optional<PackedLayout> packed;
    };
    // Every picture is decoded while this array is built, so the decoding errors of all of them
    // are printed before the first check ends the run.
    const Job jobs[] = {
        {DecodeJpegFile(in + "background.jpg"), BackgroundSize, "background.rgb32", {}},
        {DecodeBmpFile(in + "ballsheet.bmp"), BallSheetSize, "ballsheet.rgb32", {}},
        {DecodeBmpFile(in + "strip1.bmp"), StripSize, "strip1.rgb32", {}},
        {DecodeBmpFile(in + "strip2.bmp"), StripSize, "strip2.rgb32", {}},
        {DecodeBmpFile(in + "ballsheet@2x.bmp"), BallSheetSize * 2, "ballsheet@2x.rgb.zst",
         PackedLayout::Planar},
        {DecodeBmpFile(in + "strip1@2x.bmp"), StripSize * 2, "strip1@2x.rgb.zst",
         PackedLayout::Interleaved},
        {DecodeBmpFile(in + "strip2@2x.bmp"), StripSize * 2, "strip2@2x.rgb.zst",
         PackedLayout::Interleaved},
    };
    for (const Job& job : jobs) {
        // The raw files carry no header, so a picture of another size or pixel format would be
        // misread later; it has to stop the build here.
        if (job.picture.size() != job.size || job.picture.format() != QImage::Format_RGB32) {
            std::cerr << "tovi_picture_rows: " << job.file << " decodes to " << job.picture.width()
                      << " x " << job.picture.height() << ", expected " << job.size.width() << " x "
                      << job.size.height() << '\n';
            return 1;
        }
        if (!Write(out + job.file, job.picture, job.packed)) {
            std::cerr << "tovi_picture_rows: cannot write " << out + job.file << '\n';
            return 1;
        }
    }
    return 0;
}
