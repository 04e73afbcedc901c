// The JPEG decoder on good, truncated and foreign data.
#include "jpeg_image.h"

#include <QFile>

#include <jpeglib.h>
#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace tovi {
namespace {

QByteArray ReadResource(const char* path) {
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The picture, or nothing with the reason in error.
std::optional<RgbImage> Decoded(Outcome<RgbImage> result, std::string& error) {
    if (!result.Ok()) {
        error = result.Reason();
        return std::nullopt;
    }
    // The result came in by value, so its picture can be moved out and the pixels need no copy.
    return std::move(*result);
}

std::optional<RgbImage> Decode(const QByteArray& bytes, std::string& error) {
    return Decoded(DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()), JpegPixels::Rgb),
                   error);
}

// True, or false with the reason in error.
bool Done(const Outcome<>& result, std::string& error) {
    // The text is written only on failure. After a success error keeps what it held before, so a
    // caller that reuses the string must clear it first.
    if (!result.Ok()) error = result.Reason();
    return result.Ok();
}

// A clean grey baseline JPEG of the given size.
QByteArray EncodeGrey(unsigned width, unsigned height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error handler must be in place before jpeg_create_compress, which already reports its
    // own failures through it. The standard handler ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // With a null buffer and size 0 jpeg_mem_dest allocates the memory itself and replaces it as
    // the data grows. Pointer and size are final only after jpeg_finish_compress, and the memory
    // is then the caller's to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the colour space, so in_color_space has to be set before this call.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One row of mid grey serves for the whole picture: each call below writes it once more and
    // moves next_scanline on by one until height is reached.
    std::vector<JSAMPLE> row(width, 128);
    JSAMPROW rows[] = {row.data()};
    while (cinfo.next_scanline < height) jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The byte array makes its own copy, which is why the buffer can be freed right after it.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

TEST(JpegImage, DecodesABoardPictureAtItsOwnSize) {
    const QByteArray bytes = ReadResource(":/jpeg/Form5");
    ASSERT_FALSE(bytes.isEmpty());
    std::string error;
    const std::optional<RgbImage> decoded = Decode(bytes, error);
    ASSERT_TRUE(decoded) << error;
    const RgbImage& img = *decoded;
    EXPECT_EQ(img.width, 221);
    EXPECT_EQ(img.height, 272);
    // 221 * 272 * 3 = 180336 bytes, so the rows follow each other without padding.
    EXPECT_EQ(img.pixels.size(), std::size_t(221 * 272 * 3));
}

// The four-byte pixels are RGB32 words in this machine's byte order, whatever that order is.
TEST(JpegImage, WordPixelsAreTheRgbPixelsAsNativeWords) {
    const QByteArray bytes = ReadResource(":/jpeg/Form5");
    ASSERT_FALSE(bytes.isEmpty());
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    std::string error;
    const auto rgbDecoded =
        Decoded(DecodeJpeg(data, std::size_t(bytes.size()), JpegPixels::Rgb), error);
    const auto wordsDecoded =
        Decoded(DecodeJpeg(data, std::size_t(bytes.size()), JpegPixels::Rgb32Word), error);
    ASSERT_TRUE(rgbDecoded) << error;
    ASSERT_TRUE(wordsDecoded);
    const RgbImage &rgb = *rgbDecoded, &words = *wordsDecoded;
    ASSERT_EQ(words.channels, 4);
    ASSERT_EQ(words.width, rgb.width);
    int wrong = 0;
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x) {
            const std::uint8_t* p = rgb.Pixel(x, y);
            std::uint32_t word;
            // Copying the four bytes into a word gives the value as this machine reads it and asks
            // no alignment of the pixel data.
            std::memcpy(&word, words.Pixel(x, y), 4);
            // Red 0x12, green 0x34 and blue 0x56 must give 0xff123456, with the top byte full.
            // Mismatches are added up, so a wrong byte order gives one failure and not one for
            // each pixel.
            wrong += word != (0xff000000u | std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_EQ(wrong, 0);
}

TEST(JpegImage, RejectsDamagedDataWithAReason) {
    const QByteArray good = ReadResource(":/jpeg/Form1");
    // The cuts below need a file of real length: at more than 1000 bytes, both the half and the
    // first 200 bytes leave part of the data out.
    ASSERT_GT(good.size(), 1000);
    // The last two cases are whole, well-formed files that go one pixel over the limit on one side
    // only. The other side is 1, which keeps them small and tests each side by itself.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"header only", good.left(200)},
        {"not a JPEG", QByteArray("BM this is no picture at all")},
        {"wider than the limit", EncodeGrey(MaxJpegSide + 1, 1)},
        {"higher than the limit", EncodeGrey(1, MaxJpegSide + 1)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(Decode(bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

// Straight into rows of the caller's: each row where the stride puts it, the bytes between rows
// untouched; a refused size is an error, asked for once the header is read.
TEST(JpegImage, DecodesIntoTheCallersRowsAtTheirStride) {
    const QByteArray bytes = ReadResource(":/jpeg/Form5");
    ASSERT_FALSE(bytes.isEmpty());
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    std::string error;
    const std::optional<RgbImage> decoded =
        Decoded(DecodeJpeg(data, std::size_t(bytes.size()), JpegPixels::Rgb32Word), error);
    ASSERT_TRUE(decoded) << error;
    const RgbImage& words = *decoded;
    // For the width of 221 a row has 884 bytes and the stride is 896, which leaves a gap of 12
    // bytes after each row.
    const std::size_t row = std::size_t(words.width) * 4, stride = row + 12;
    // The filler 0xab marks bytes nobody has written; a decoder that ran past the end of a row
    // would change it in the gap.
    std::vector<std::uint8_t> rows(stride * words.height, 0xab);
    int asked = 0;
    const auto into = [&](int width, int height) {
        ++asked;
        EXPECT_EQ(width, words.width);
        EXPECT_EQ(height, words.height);
        // The rows belong to this test and must stay alive until DecodeJpegInto returns. Their
        // size comes from the first decode, so the callback checks that it is asked for the same
        // picture.
        return JpegRows{rows.data(), stride};
    };
    ASSERT_TRUE(
        Done(DecodeJpegInto(data, std::size_t(bytes.size()), into, JpegPixels::Rgb32Word), error))
        << error;
    EXPECT_EQ(asked, 1);
    for (int y = 0; y < words.height; ++y) {
        SCOPED_TRACE(y);
        // Only the 884 pixel bytes are compared with the first decode; the next check counts the
        // 12 filler bytes behind them.
        ASSERT_EQ(std::memcmp(&rows[y * stride], words.Pixel(0, y), row), 0);
        ASSERT_EQ(std::count(&rows[y * stride + row], &rows[(y + 1) * stride], 0xab), 12);
    }

    // Cleared so that the last check can be met only by a reason from the refusal that follows.
    error.clear();
    // A default-made JpegRows, with no rows to write to, is how the callback turns the size down.
    EXPECT_FALSE(Done(DecodeJpegInto(
                          data, std::size_t(bytes.size()), [](int, int) { return JpegRows{}; },
                          JpegPixels::Rgb32Word),
                      error));
    EXPECT_FALSE(error.empty());
}

TEST(JpegImage, DecodesPicturesUpToTheLimit) {
    // The limit itself is still allowed, while one more is refused in the damaged-data test. Both
    // pairs must have one type for the loop's list, hence 1u beside the unsigned limit.
    for (const auto& [width, height] : {std::pair{MaxJpegSide, 1u}, std::pair{1u, MaxJpegSide}}) {
        std::string error;
        const std::optional<RgbImage> img = Decode(EncodeGrey(width, height), error);
        ASSERT_TRUE(img) << error;
        EXPECT_EQ(img->width, int(width));
        EXPECT_EQ(img->height, int(height));
    }
}

}  // namespace
}  // namespace tovi
