// File formats and sizes of every embedded picture: uncompressed BMPs, baseline JPEGs, the icon.
#include "asset_reading.h"

#include "board_catalogue.h"
#include "board_lines.h"
#include "drawing.h"
#include "file_formats.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace tovi::assettest {
namespace {

enum class Kind { Bmp24, Bmp4, Jpeg };

struct FileCase {
    std::string path;
    Kind kind;
    int width;
    int height;
};

// Takes the two headers as 14 + 40 = 54 bytes. The ASSERT leaves only this helper, so the calling
// test goes on after a file that is too short.
void ExpectBmp(const Bytes& b, int bits, int width, int height) {
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le(b, 2, 4), b.size());
    EXPECT_EQ(Le(b, 14, 4), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(int(Le(b, 18, 4)), width);
    // A positive height means the last row is stored first; a top-down file would have a negative
    // one and fail here.
    EXPECT_EQ(int(Le(b, 22, 4)), height) << "bottom-up rows";
    EXPECT_EQ(Le(b, 26, 2), 1u);
    EXPECT_EQ(int(Le(b, 28, 2)), bits);
    EXPECT_EQ(Le(b, 30, 4), 0u) << "uncompressed";
    // Rows are padded to whole groups of 32 bits: 250 pixels at 24 bits are 6000 bits, rounded up
    // to 188 groups or 752 bytes, two of them padding. At 4 bits, 36 pixels take 20 bytes.
    const std::size_t stride = ((width * bits + 31) / 32) * 4;
    // The offset at byte 10 already counts headers and any palette, so one sum serves both depths
    // and leaves no room for missing or trailing bytes.
    EXPECT_EQ(Le(b, 10, 4) + stride * height, b.size());
}

// Walks the markers up to the scan: exactly one frame header, and it is SOF0.
void ExpectBaselineJpeg(const Bytes& b, int width, int height) {
    ASSERT_GE(b.size(), 4u);
    ASSERT_EQ(b[0], 0xFF);
    ASSERT_EQ(b[1], 0xD8);
    std::set<int> frames;
    std::size_t at = 2;
    // Each turn needs four bytes, marker and length. The walk must stop at 0xDA, because
    // compressed data follows the scan header and can no longer be stepped over by lengths.
    while (at + 4 <= b.size() && b[at] == 0xFF && b[at + 1] != 0xDA) {
        const int marker = b[at + 1];
        // JPEG stores its numbers high byte first, so Le does not fit here.
        const std::size_t length = (b[at + 2] << 8) | b[at + 3];
        // Frame headers share the range C0 to CF with three markers that are none: C4 (Huffman
        // tables), C8 (reserved) and CC (arithmetic conditioning).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            frames.insert(marker);
            EXPECT_EQ((b[at + 5] << 8) | b[at + 6], height);
            EXPECT_EQ((b[at + 7] << 8) | b[at + 8], width);
            ASSERT_EQ(b[at + 9], 3) << "three colour components";
            // Each component takes three bytes: id, sampling, quantisation table. The sampling
            // bytes are therefore at 11, 14 and 17 from the marker, and 0x11 in all of them means
            // the colour is stored at full resolution.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(b[at + 11 + 3 * c], 0x11) << "component " << c << " sampled 1x1";
        }
        // The length counts its own two bytes but not the two of the marker, hence the extra 2.
        at += 2 + length;
    }
    // Fails as well when no frame header was met, since the set is then empty.
    EXPECT_EQ(frames, std::set<int>{0xC0});
    // The last step may have landed past the end, so this must come before the byte is read.
    ASSERT_LT(at + 1, b.size());
    EXPECT_EQ(b[at + 1], 0xDA) << "scan reached";
}

TEST(AssetFiles, PicturesHaveTheirFormatAndSize) {
    const std::array<FileCase, 6> cases = {{
        {"pictures/ballsheet.bmp", Kind::Bmp24, 520, 520},
        {"pictures/strip1.bmp", Kind::Bmp24, 420, 53},
        {"pictures/strip2.bmp", Kind::Bmp24, 420, 53},
        {"pictures/background.jpg", Kind::Jpeg, 420, 420},
        {"pictures/ueberschrift.bmp", Kind::Bmp24, 250, 25},
        {"pictures/loeschen.bmp", Kind::Bmp4, 36, 18},
    }};
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.path);
        const Bytes bytes = ReadBytes(AssetPath(c.path));
        if (c.kind == Kind::Jpeg) {
            ExpectBaselineJpeg(bytes, c.width, c.height);
            // Decoding comes on top of the header check: it shows that the game's decoder takes
            // the data after the headers too.
            const Picture p = LoadJpeg(c.path);
            EXPECT_EQ(p.width, c.width);
        } else {
            ExpectBmp(bytes, c.kind == Kind::Bmp24 ? 24 : 4, c.width, c.height);
            const QImage image(QString::fromStdString(AssetPath(c.path).string()));
            EXPECT_EQ(image.width(), c.width);
            EXPECT_EQ(image.height(), c.height);
        }
    }
}

// Each picture as large as the generator lays it out, and centred on the board area where the
// catalogue places it: a size off by more than a few pixels leaves it off centre.
TEST(AssetFiles, BoardPicturesHaveTheirSizeAndSitCentred) {
    for (int board = 1; board <= BoardCount; ++board) {
        SCOPED_TRACE("Form" + std::to_string(board));
        const std::string path = "jpeg/Form" + std::to_string(board);
        // The expected size comes from the generator's own layout code, so a changed layout needs
        // new files but no new numbers here.
        const auto [width, height] = art::PictureSize(board);
        ExpectBaselineJpeg(ReadBytes(AssetPath(path)), width, height);
        const Picture p = LoadJpeg(path);
        ASSERT_EQ(p.width, width);
        ASSERT_EQ(p.height, height);
        const Point o = BoardCatalogue::BoardImageOrigin(board);
        // 210 is the middle of the 420 pixel background. The limit is a radius, not a limit per
        // axis: 5 and 6 pixels off give 7.8 and pass, 6 and 6 give 8.5 and fail.
        EXPECT_LE(std::hypot(o.x + width / 2.0 - 210, o.y + height / 2.0 - 210), 8.0);
    }
}

TEST(AssetFiles, IconHoldsSixteenAndTwoHundredFiftySixColourImages) {
    const Bytes b = ReadBytes(AssetPath("pictures/mainicon.ico"));
    ASSERT_GE(b.size(), 6u + 2 * 16);
    EXPECT_EQ(Le(b, 0, 2), 0u);
    EXPECT_EQ(Le(b, 2, 2), 1u) << "icon, not cursor";
    ASSERT_EQ(Le(b, 4, 2), 2u);
    // A set leaves the order of the two entries open, while two images of the same depth still
    // fail at the comparison below.
    std::set<unsigned> depths;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(b[entry], 32);
        EXPECT_EQ(b[entry + 1], 32);
        const unsigned bits = Le(b, entry + 6, 2);
        depths.insert(bits);
        // The count has a single byte, which cannot hold 256; the format writes 0 for that.
        EXPECT_EQ(b[entry + 2], bits == 4 ? 16 : 0) << "colour count";
        const std::size_t body = Le(b, entry + 12, 4);
        // Offset and length both come from the entry, so the image must be shown to end inside the
        // file before its header is read.
        ASSERT_LE(body + Le(b, entry + 8, 4), b.size());
        EXPECT_EQ(Le(b, body, 4), 40u);
        EXPECT_EQ(Le(b, body + 4, 4), 32u);
        // The header's height covers both parts of an icon image: 32 rows of colour and 32 of
        // mask.
        EXPECT_EQ(Le(b, body + 8, 4), 64u) << "colour rows and mask rows";
        EXPECT_EQ(Le(b, body + 14, 2), bits);
    }
    EXPECT_EQ(depths, (std::set<unsigned>{4, 8}));

    // Qt reads the same icon as a second opinion on the bytes checked above; a picture it cannot
    // decode has size 0 x 0 and fails with the reader's reason.
    QImageReader reader(QString::fromStdString(AssetPath("pictures/mainicon.ico").string()));
    EXPECT_EQ(reader.imageCount(), 2);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(32, 32)) << reader.errorString().toStdString();
    }
    const QImage png(QString::fromStdString(AssetPath("pictures/mainicon.png").string()), "PNG");
    EXPECT_EQ(png.size(), QSize(32, 32));
    EXPECT_TRUE(png.hasAlphaChannel());
}

}  // namespace
}  // namespace tovi::assettest

namespace tovi::assettest {
namespace {

// The PNG writer's filtered, compressed rows decode to exactly the pixels given, with and without
// alpha, for shading (where the filters matter), hard edges and noise; shading compresses well.
TEST(PngWriter, RowsDecodeExactlyAndShadingCompresses) {
    struct Case {
        const char* name;
        int width, height;
        art::Colour (*pixel)(int x, int y);
        bool alpha;
    };
    const Case cases[] = {
        {"shading", 256, 256,
         [](int x, int y) {
             // The largest values, at x = y = 255, are exactly 255, so nothing is clipped. Odd
             // sums give halves in blue, which ToByte has to settle.
             return art::Colour{double(x), double(y), double(x + y) / 2};
         },
         false},
        {"edges with alpha", 37, 19,
         [](int x, int y) {
             // Blocks five wide and three high do not divide 37 x 19 evenly, so the pattern is cut
             // off at the right and bottom edges.
             return art::Colour{(x / 5 % 2) * 255.0, (y / 3 % 2) * 200.0, 7};
         },
         true},
        {"noise", 64, 9,
         [](int x, int y) {
             // Unsigned arithmetic wraps without harm, so the noise is the same on every run; the
             // three channels are the hash's lowest three bytes.
             const unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
             return art::Colour{double(h % 256), double(h / 256 % 256), double(h / 65536 % 256)};
         },
         true},
        {"one pixel", 1, 1,
         [](int, int) {
             // The smallest picture: there is no neighbour to the left or above for a filter to
             // use.
             return art::Colour{1, 2, 3};
         },
         false},
    };
    for (const Case& c : cases) {
        art::Image image(c.width, c.height);
        // Stays empty for cases without alpha; the decoded pixels must then be opaque, which is
        // the 255 in the comparison below.
        std::vector<std::uint8_t> alpha;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                image.At(x, y) = c.pixel(x, y);
                // Added in the same row order in which it is looked up later as y * width + x.
                if (c.alpha) alpha.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) % 256));
            }
        const std::vector<std::uint8_t> png = art::EncodePng(image, alpha);
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png.data(), int(png.size()), "PNG")) << c.name;
        ASSERT_EQ(decoded.size(), QSize(c.width, c.height)) << c.name;
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const art::Colour want = image.At(x, y);
                const QRgb got = decoded.pixel(x, y);
                // The wanted colour goes through ToByte, as pixels are doubles and the file holds
                // bytes. Each pixel adds at most 1, however many channels differ, and counting
                // gives one message instead of thousands.
                wrong += qRed(got) != art::ToByte(want.r) || qGreen(got) != art::ToByte(want.g) ||
                         qBlue(got) != art::ToByte(want.b) ||
                         qAlpha(got) != (c.alpha ? alpha[std::size_t(y) * c.width + x] : 255);
            }
        EXPECT_EQ(wrong, 0) << c.name;
        if (std::string_view(c.name) == "shading") {
            // The raw pixels take 256 * 256 * 3 = 196608 bytes, so the limit is a tenth of that,
            // 19660. Only shading is held to it: noise hardly compresses.
            EXPECT_LT(png.size(), std::size_t(c.width * c.height * 3 / 10))
                << "stored, not compressed";
        }
    }
}

}  // namespace
}  // namespace tovi::assettest

namespace tovi::assettest {
namespace {

Picture LoadPng(const std::string& relative) {
    // Unlike LoadBmp, this does not throw: an unreadable file gives a picture without pixels, so
    // callers check the size first. Alpha is dropped, and transparent pixels count with whatever
    // colour they store.
    const QImage image = QImage(QString::fromStdString(AssetPath(relative).string()), "PNG")
                             .convertToFormat(QImage::Format_ARGB32);
    Picture p{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            p.pixels.push_back({qRed(c), qGreen(c), qBlue(c)});
        }
    return p;
}

// Each size of the theme's icon (and of the window's, which are the same files) is drawn at
// that size, and each of the nine balls keeps its colour there: some pixel of the icon comes
// near the ball's body colour. A miniature that is only scaled down, or whose balls are too small
// for their size, mixes them with the wood and the rods.
TEST(ThemeIcons, DrawnAtEachSizeWithEveryBallInItsColour) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(std::to_string(size) + " px");
        const std::string name = "icons/tovi-" + std::to_string(size) + ".png";
        const QImage png(QString::fromStdString(AssetPath(name).string()), "PNG");
        ASSERT_EQ(png.size(), QSize(size, size));
        EXPECT_TRUE(png.hasAlphaChannel());
        const Picture p = LoadPng(name);
        double sum = 0;
        // The balls are numbered from 1; entry 0 of the table is left out.
        for (int b = 1; b < 10; ++b) {
            const art::Colour body = art::BallColours[b].ball;
            const Rgb want{int(body.r), int(body.g), int(body.b)};
            // Beyond any real distance, which is at most about 442 from black to white, so a
            // picture without pixels fails.
            double nearest = 1e9;
            for (const Rgb& c : p.pixels) nearest = std::min(nearest, Distance(c, want));
            EXPECT_LE(nearest, 40) << "ball " << b;
            sum += nearest;
        }
        // Stricter than the limit for one ball: nine balls each 30 away would all pass above but
        // fail here, while a single ball at 40 is allowed if the others are close.
        EXPECT_LE(sum / 9, 20) << "the balls' colours on average";
    }
}

}  // namespace
}  // namespace tovi::assettest
