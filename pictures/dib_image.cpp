// Device-independent bitmaps: the pixel layout shared by BMP files and ICO images.
#include "dib_image.h"

#include "resource_bytes.h"

namespace tovi {
namespace {

// Assembled byte by byte, so p needs no alignment and the machine's byte order plays no part. The
// top byte is widened first because 0x80 << 24 would overflow an int.
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A DIB from its BITMAPINFOHEADER on. The pixels start at pixelOffset from the header, or right
// after the palette when it is 0. With mask (an ICO image, whose header counts the mask's rows
// too) the AND mask after the pixels makes pixels transparent.
Outcome<QImage> DecodeDib(const std::uint8_t* dib, std::size_t size, bool mask,
                          std::size_t pixelOffset = 0) {
    if (size < 40 || Le32(dib) < 40) return Fail("no bitmap header");
    const auto width = static_cast<std::int32_t>(Le32(dib + 4));
    auto height = static_cast<std::int32_t>(Le32(dib + 8));
    const int bits = Le16(dib + 14);
    if (Le16(dib + 12) != 1 || Le32(dib + 16) != 0) return Fail("not one uncompressed plane");
    // A 32 x 32 icon states height 64: 32 rows of pixels, then 32 of mask.
    if (mask) height /= 2;
    // Bounded before the sign flip: the most negative height has no positive counterpart.
    if (width <= 0 || width > 4096 || height == 0 || height < -4096 || height > 4096)
        return Fail("no size of 1 to 4096 pixels");
    // A positive height means the last row is stored first: with 3 rows, y = 0 reads fileRow 2.
    const bool bottomUp = height > 0;
    if (!bottomUp) height = -height;
    if (bits != 4 && bits != 8 && bits != 24) return Fail("not 4, 8 or 24 bits per pixel");

    // A stored count of 0 means the full palette, 16 colours for 4 bits and 256 for 8.
    const std::size_t colours = bits == 24 ? 0 : (Le32(dib + 32) ? Le32(dib + 32) : 1u << bits);
    if (colours > 256) return Fail("more than 256 colours");
    // Offsets are checked against the size before they become pointers.
    const std::size_t paletteAt = Le32(dib);
    // Palette entries take 4 bytes, so a 40-byte header with 16 colours puts the pixels at 104.
    const std::size_t pixelsAt = pixelOffset ? pixelOffset : paletteAt + 4 * colours;
    // Pixels may not start inside the palette nor past the end, which also proves that the whole
    // palette lies within size.
    if (pixelsAt < paletteAt + 4 * colours || pixelsAt > size) return Fail("pixels out of place");
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes, stored as 16.
    const std::size_t stride = ((std::size_t(width) * bits + 31) / 32) * 4;
    const std::size_t maskStride = ((std::size_t(width) + 31) / 32) * 4;
    // With both sides at most 4096 and pixelsAt at most size, this sum cannot wrap, and the row
    // loops below need no further bounds checks.
    const std::size_t needed = pixelsAt + stride * height + (mask ? maskStride * height : 0);
    if (needed > size) return Fail("cut short");
    const std::uint8_t* palette = dib + paletteAt;
    const std::uint8_t* pixels = dib + pixelsAt;

    QImage img(width, height, mask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const int fileRow = bottomUp ? height - 1 - y : y;
        const std::uint8_t* row = pixels + stride * fileRow;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        if (bits == 24) {  // the big pictures: keep this loop free of branches
            for (int x = 0; x < width; ++x, row += 3)
                out[x] = 0xFF000000u | row[2] << 16 | row[1] << 8 | row[0];
        } else {
            for (int x = 0; x < width; ++x) {
                // With 4 bits the left pixel is the high half of the byte: 0x3A gives index 3,
                // then 10.
                const unsigned index = bits == 8 ? row[x] : (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
                // The header may state fewer colours than the bits can express, so an index can
                // point past the palette.
                if (index >= colours) return Fail("a colour beyond the palette");
                const std::uint8_t* bgr = palette + 4 * index;
                out[x] = qRgb(bgr[2], bgr[1], bgr[0]);
            }
        }
        // A set mask bit clears the alpha only. Mask rows run in the same order as the pixel rows,
        // leftmost pixel in the highest bit.
        if (mask) {
            const std::uint8_t* maskRow = pixels + stride * height + maskStride * fileRow;
            for (int x = 0; x < width; ++x)
                if (maskRow[x / 8] >> (7 - x % 8) & 1) out[x] &= 0x00FFFFFFu;
        }
    }
    return img;
}

}  // namespace

Outcome<QImage> DecodeBmp(const std::uint8_t* data, std::size_t size) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return Fail("no BMP file");
    const std::uint32_t offset = Le32(data + 10);
    if (offset < 54 || offset > size) return Fail("pixels out of place");
    // The file counts the offset from its own start, DecodeDib from the header 14 bytes in: 54
    // becomes 40. It is never 0 here, so the stored offset is what counts.
    return DecodeDib(data + 14, size - 14, false, offset - 14);
}

Outcome<QImage> DecodeIcoImage(const std::uint8_t* data, std::size_t size) {
    return DecodeDib(data, size, true);
}

Outcome<QImage> DecodeIco(const std::uint8_t* data, std::size_t size) {
    if (size < 6 || Le16(data) != 0 || Le16(data + 2) != 1) return Fail("no ICO file");
    const int count = Le16(data + 4);
    if (size < 6 + 16 * std::size_t(count)) return Fail("cut short");
    int bestBits = -1;
    QImage best;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + 6 + 16 * i;
        const std::uint32_t length = Le32(entry + 8), offset = Le32(entry + 12);
        // Testing offset first keeps size - offset from wrapping. The 40 bytes ensure that the
        // depth at byte 14 can be read.
        if (offset > size || length > size - offset || length < 40) continue;
        const int bits = Le16(data + offset + 14);
        // bestBits rises only after a successful decode, so a deeper image that fails does not
        // shut out a shallower one: depths 4, 32, 8 end with the 8. Of equal depths the first that
        // decodes stays.
        if (bits <= bestBits) continue;
        Outcome<QImage> img = DecodeIcoImage(data + offset, length);
        if (!img.Ok()) continue;
        best = std::move(*img);
        bestBits = bits;
    }
    if (best.isNull()) return Fail("no image of 4 or 8 bits that can be read");
    return best;
}

Outcome<QImage> LoadResourcePicture(const char* path) {
    const QString name = QString::fromLatin1(path);
    const ResourceBytes bytes(name);
    if (!bytes.Found()) return Fail(std::string(path) + ": no such picture");
    // The suffix is matched with regard to case; any other name is taken for a BMP.
    Outcome<QImage> img = name.endsWith(QLatin1String(".ico"))
                              ? DecodeIco(bytes.Data(), bytes.Size())
                              : DecodeBmp(bytes.Data(), bytes.Size());
    if (!img.Ok()) return Fail(std::string(path) + ": " + img.Reason());
    return img;
}

}  // namespace tovi
