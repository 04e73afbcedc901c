// Our BMP and ICO reading against Qt's own readers, and on damaged files.
#include "dib_image.h"

#include <QFile>
#include <QImageReader>
#include <QSet>

#include <gtest/gtest.h>

#include "asset_names.h"

namespace tovi {
namespace {

// A path that cannot be opened gives an empty array and no failure, so callers check isEmpty
// before they cut or patch the bytes.
QByteArray Read(const char* path) {
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const std::uint8_t* Bytes(const QByteArray& b) {
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

TEST(DibImage, BitmapsReadAsQtReadsThem) {
    for (const char* path : {assets::BallSheet, assets::Strip1, assets::Strip2, assets::Heading,
                             assets::DeleteGlyph}) {
        SCOPED_TRACE(path);
        const QImage ours = *LoadResourcePicture(path);
        ASSERT_FALSE(ours.isNull());
        // QImage's comparison also looks at the pixel format, so Qt's picture is brought to RGB32
        // first; an indexed picture would differ even with equal colours.
        const QImage qt = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(qt.isNull());
        EXPECT_EQ(ours, qt);
    }
}

TEST(DibImage, TheIconIsItsDeepestImageWithTheMaskApplied) {
    const QImage ours = *LoadResourcePicture(assets::MainIconIco);
    ASSERT_EQ(ours.size(), QSize(32, 32));
    QImageReader reader(QString::fromLatin1(assets::MainIconIco));
    // Qt hands every image back at 32 bits: the deepest is the one with the most colours.
    auto colours = [](const QImage& img) {
        QSet<QRgb> seen;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, y));
        return seen.size();
    };
    QImage deepest;
    do {
        const QImage img = reader.read().convertToFormat(QImage::Format_ARGB32);
        // Images Qt could not read are passed over, and the strict comparison keeps the earlier of
        // two images with equally many colours.
        if (!img.isNull() && (deepest.isNull() || colours(img) > colours(deepest))) deepest = img;
    } while (reader.jumpToNextImage());
    // Without Qt's ICO plugin no read succeeds and deepest stays null, so there is nothing to
    // compare with and the test is skipped.
    if (deepest.isNull()) GTEST_SKIP() << "Qt's ICO reader is not installed";
    EXPECT_EQ(ours, deepest);
    EXPECT_GT(colours(ours), 16);
}

TEST(DibImage, DamagedFilesGiveNoImage) {
    const QByteArray bmp = Read(assets::Strip1);
    const QByteArray ico = Read(assets::MainIconIco);
    ASSERT_FALSE(bmp.isEmpty());
    ASSERT_FALSE(ico.isEmpty());
    QByteArray rle = bmp;
    // The file header takes 14 bytes and compression lies 16 into the info header, so 14 + 16 =
    // 30; the value 1 means RLE8.
    rle[30] = 1;  // compression
    QByteArray huge = bmp;
    huge[18] = char(0xFF);
    huge[19] = char(0xFF);    // width 65535
    QByteArray lowest = bmp;  // height -2^31: bottom-up or top-down, it has no row count
    // Height starts at 14 + 8 = 22, lowest byte first, so these bytes read 0x80000000. The length
    // 4 is needed because the literal begins with zeros.
    lowest.replace(22, 4, QByteArray("\x00\x00\x00\x80", 4));
    QByteArray farOffset = bmp;
    // Byte 13 is the highest of the pixel offset at 10 to 13, so the offset becomes at least
    // 0x7F000000, about 2.1 billion.
    farOffset[13] = char(0x7F);  // pixels past the end
    // The first 54 bytes are the 14-byte file header and a 40-byte info header, which leaves no
    // pixels. The truncated case lacks just the last byte.
    const std::pair<const char*, QByteArray> bmps[] = {
        {"empty", {}},
        {"truncated", bmp.left(bmp.size() - 1)},
        {"header only", bmp.left(54)},
        {"no BM", QByteArray("XX") + bmp.mid(2)},
        {"compressed", rle},
        {"too wide", huge},
        {"most negative height", lowest},
        {"pixel offset past the end", farOffset},
    };
    // Each refusal says why.
    const auto refused = [](const Outcome<QImage>& decoded) {
        return !decoded.Ok() && !decoded.Reason().empty();
    };
    for (const auto& [name, bytes] : bmps)
        EXPECT_TRUE(refused(DecodeBmp(Bytes(bytes), std::size_t(bytes.size())))) << name;
    // An icon directory has a 6-byte header and 16 bytes for each entry, so 38 bytes hold the
    // header and two entries, and 100 more end inside the image data.
    const std::pair<const char*, QByteArray> icos[] = {
        {"empty", {}},
        {"images cut short", ico.left(38 + 100)},
        {"directory only", ico.left(38)},
        {"a BMP", bmp},
    };
    for (const auto& [name, bytes] : icos)
        EXPECT_TRUE(refused(DecodeIco(Bytes(bytes), std::size_t(bytes.size())))) << name;
}

}  // namespace
}  // namespace tovi
