// The JPEG decoder on good, truncated and foreign data.
#include "jpeg_image.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tovi {
namespace {

// A resource that cannot be opened comes back empty, just like an empty one, so the tests check
// the size before they decode.
QByteArray ReadResource(const char* path) {
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Decode(const QByteArray& bytes, RgbImage& img, std::string& error) {
    return DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size()), img, error);
}

TEST(JpegImage, DecodesABoardPictureAtItsOwnSize) {
    const QByteArray bytes = ReadResource(":/jpeg/Form5");
    ASSERT_FALSE(bytes.isEmpty());
    RgbImage img;
    std::string error;
    ASSERT_TRUE(Decode(bytes, img, error)) << error;
    EXPECT_EQ(img.width, 221);
    EXPECT_EQ(img.height, 272);
    // Three bytes per pixel and no padding between rows: 221 * 272 * 3 = 180336, where rows padded
    // to four bytes would give 664 * 272.
    EXPECT_EQ(img.pixels.size(), std::size_t(221 * 272 * 3));
}

TEST(JpegImage, RejectsDamagedDataWithAReason) {
    const QByteArray good = ReadResource(":/jpeg/Form1");
    // Above 1000 bytes, left(200) and the half are real cuts; left() hands back the whole array
    // when asked for more than it holds.
    ASSERT_GT(good.size(), 1000);
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"header only", good.left(200)},
        {"not a JPEG", QByteArray("BM this is no picture at all")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        RgbImage img;
        // A marker value: a decoder that set the width before failing would overwrite it.
        img.width = 7;
        std::string error;
        EXPECT_FALSE(Decode(bytes, img, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(img.width, 7) << "the output is left alone";
    }
}

}  // namespace
}  // namespace tovi
