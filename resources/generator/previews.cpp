// tovi_previews ASSETDIR OUTDIR: composed boards and enlarged small pictures as PNGs to look at.
#include "file_formats.h"
#include "raster.h"
#include "tool_main.h"

#include "board_catalogue.h"
#include "dib_image.h"
#include "jpeg_image.h"
#include "regular_file.h"

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace tovi;
using namespace tovi::art;

namespace {

// Gets the bytes through an Outcome and turns a failed read into an exception, so the callers need
// no check of their own: RunTool prints the message and the program exits with 1. The size bound
// handed to RegularFile is 64 MiB.
Bytes ReadAll(const fs::path& path) {
    RegularFile file(path, std::size_t(64) << 20);
    Outcome<Bytes> bytes = file.Read();
    if (!bytes.Ok()) throw std::runtime_error("cannot read " + bytes.Reason());
    return std::move(*bytes);
}

// Reads a little-endian number by starting at its last, highest byte: the bytes 10 01 (hex) give
// 0x01, then 0x01 << 8 | 0x10 = 0x110, which is 272. The result holds at most four bytes; with
// more, the high ones would be shifted out.
unsigned Le(const Bytes& b, std::size_t at, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
    return v;
}

// Read by the game's own decoder, so the previews show what the game shows.
Image FromQImage(const Outcome<QImage>& decoded, const std::string& what) {
    if (!decoded.Ok()) throw std::runtime_error("cannot decode " + what + ": " + decoded.Reason());
    const QImage& picture = *decoded;
    Image image(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // The alpha of the decoded pixel is dropped; the channels keep their 0 to 255 range,
            // which is what Colour holds.
            image.At(x, y) = {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
        }
    return image;
}

Image ReadBmp(const fs::path& path) {
    const Bytes b = ReadAll(path);
    return FromQImage(DecodeBmp(b.data(), b.size()), path.string());
}

Image ReadJpeg(const fs::path& path) {
    const Bytes b = ReadAll(path);
    const Outcome<RgbImage> decoded = DecodeJpeg(b.data(), b.size(), JpegPixels::Rgb);
    if (!decoded.Ok()) throw std::runtime_error(path.string() + ": " + decoded.Reason());
    const RgbImage& rgb = *decoded;
    Image image(rgb.width, rgb.height);
    for (int y = 0; y < rgb.height; ++y) {
        for (int x = 0; x < rgb.width; ++x) {
            const std::uint8_t* p = rgb.Pixel(x, y);
            image.At(x, y) = {double(p[0]), double(p[1]), double(p[2])};
        }
    }
    return image;
}

// Draws src leaving out its key colour, as the game draws a ball cell.
void DrawKeyed(Image& dst, const Image& src, int x, int y, Colour key) {
    for (int j = 0; j < src.Height(); ++j) {
        for (int i = 0; i < src.Width(); ++i) {
            const Colour& c = src.At(i, j);
            // Compared as rounded bytes, since the channels are doubles. At does not check its
            // range and, unlike Blit, nothing is clipped here, so src must lie wholly inside dst.
            if (ToByte(c.r) != ToByte(key.r) || ToByte(c.g) != ToByte(key.g) ||
                ToByte(c.b) != ToByte(key.b))
                dst.At(x + i, y + j) = c;
        }
    }
}

// Paints from back to front: the background, which also sets the size of the result, then the
// board's picture, then one keyed cell on each field.
Image ComposeBoard(const fs::path& assets, const Image& sheet, int board) {
    Image area = ReadJpeg(assets / "pictures" / "background.jpg");
    const Point origin = BoardCatalogue::BoardImageOrigin(board);
    area.Blit(ReadJpeg(assets / "jpeg" / ("Form" + std::to_string(board))), origin.x, origin.y);
    for (int f = 0; f < FieldCount; ++f) {
        // A mixed position, so every board shows many different cells.
        const int ring = (3 * f + board) % 10;
        // For board 1, field 0 gets ring 1 and ball 4, field 1 ring 4 and ball 1. As 3 and 7 share
        // no factor with 10, any ten fields in a row show ten different rings and ten different
        // balls.
        const int ball = (7 * f + 4) % 10;
        // The ball picks the sheet's column and the ring its row.
        const Image cell = sheet.Crop(ball * BallSize, ring * BallSize, BallSize, BallSize);
        const Point o = BoardCatalogue::FieldOrigin(board, f);
        // The key is taken from the cell's own bottom left pixel, a corner outside the round ball,
        // so the same code serves both the plain and the symbol sheet.
        DrawKeyed(area, cell, o.x, o.y, cell.At(0, BallSize - 1));
    }
    return area;
}

void Save(const fs::path& path, const Image& image) {
    WriteFile(path, EncodePng(image));
    std::cout << path.string() << '\n';
}

}  // namespace

// RunTool has checked the count before the lambda runs, so args[1] and args[2] exist. Pictures
// saved before a failure stay in the output folder.
int main(int argc, char** argv) {
    return RunTool("tovi_previews", "ASSETDIR OUTDIR", 2, argc, argv, [](char** args) {
        const fs::path assets = args[1];
        const fs::path out = args[2];
        fs::create_directories(out);
        const fs::path pictures = assets / "pictures";
        const Image sheet = ReadBmp(pictures / "ballsheet.bmp");
        const Image strip1 = ReadBmp(pictures / "strip1.bmp");
        for (int board = 1; board <= BoardCount; ++board)
            Save(out / ("board" + std::to_string(board) + ".png"),
                 ComposeBoard(assets, sheet, board));

        // The board panel as the window shows it: strip, frame around board 1, board.
        Image panel(430, 488, {0, 0, 0});
        panel.Blit(strip1, 5, 6);
        // One loop draws all four sides of a frame with corners (10, 11) and (52, 54). It is 43
        // wide but 44 high, so i % 43 brings the last step of the horizontal sides back to x = 10.
        // It must follow the strip's Blit, which would paint over it.
        for (int i = 0; i < 44; ++i) {
            for (const auto& [x, y] : {std::pair{10 + i % 43, 11}, std::pair{10 + i % 43, 54},
                                       std::pair{10, 11 + i}, std::pair{52, 11 + i}})
                panel.At(x, y) = {255, 255, 0};
        }
        panel.Blit(ComposeBoard(assets, sheet, 1), 5, 60);
        Save(out / "panel.png", panel);

        Save(out / "ballsheet.png", sheet);
        const Image symbols = ReadBmp(pictures / "ballsheet_symbols.bmp");
        Save(out / "ballsheet_symbols.png", symbols);
        Save(out / "board1_symbols.png", ComposeBoard(assets, symbols, 1));
        Save(out / "cells_symbols_x4.png",
             symbols.Crop(0, 0, 10 * BallSize, 2 * BallSize).Scaled(4));
        // Cells here are 2 * BallSize wide, so this crop holds the same ten by two cells as the
        // one above, and doubling it gives a picture of the same size for comparison.
        const Image symbols2x = ReadBmp(pictures / "ballsheet_symbols@2x.bmp");
        Save(out / "cells_symbols@2x_x2.png",
             symbols2x.Crop(0, 0, 20 * BallSize, 4 * BallSize).Scaled(2));
        Save(out / "cells_x4.png", sheet.Crop(0, 0, 5 * BallSize, 2 * BallSize).Scaled(4));
        Save(out / "strip1_x3.png", strip1.Scaled(3));
        Save(out / "strip2_x3.png", ReadBmp(pictures / "strip2.bmp").Scaled(3));
        Save(out / "ueberschrift_x2.png", ReadBmp(pictures / "ueberschrift.bmp").Scaled(2));
        Save(out / "loeschen_x8.png", ReadBmp(pictures / "loeschen.bmp").Scaled(8));

        const Bytes ico = ReadAll(pictures / "mainicon.ico");
        // An icon file has its image count at byte 4 and 16-byte entries from byte 6, so entry 1
        // starts at 22. Each entry holds its image's length at +8 and its file offset at +12.
        for (unsigned i = 0; i < Le(ico, 4, 2); ++i) {
            const std::size_t entry = 6 + 16 * i;
            const std::size_t length = Le(ico, entry + 8, 4), body = Le(ico, entry + 12, 4);
            const int bits = int(Le(ico, body + 14, 2));
            // Testing body first keeps the subtraction from wrapping below zero. With 100 bytes,
            // body 90 and length 20, only 10 bytes are left and the entry is refused.
            if (body > ico.size() || length > ico.size() - body)
                throw std::runtime_error("cannot decode mainicon.ico");
            const Image icon =
                FromQImage(DecodeIcoImage(ico.data() + body, length), "mainicon.ico");
            Save(out / ("icon" + std::to_string(bits) + "bit_x8.png"), icon.Scaled(8));
        }
    });
}
