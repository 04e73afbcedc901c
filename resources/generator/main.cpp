// tovi_assetgen OUTDIR: writes every picture and sound of the game below OUTDIR.
#include "art.h"
#include "file_formats.h"

#include "board_catalogue.h"

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tovi::art;

namespace {

struct Job {
    fs::path file;
    std::function<Bytes()> make;
};

// Where the ball sheet is transparent: the pixels of each cell's key colour (its bottom-left
// pixel). The cells' key colours (R G B, cells row by row), then one bit a pixel, rows top to
// bottom, the leftmost pixel in a byte's top bit. Laid over the sheet's JPEG, it gives back the
// exact key the board renderer tests for, which the JPEG alone would blur.
Bytes KeyMask(const Image& sheet, int cell) {
    const auto bytes = [](const Colour& c) {
        return std::array<std::uint8_t, 3>{ToByte(c.r), ToByte(c.g), ToByte(c.b)};
    };
    const int stride = (sheet.Width() + 7) / 8;
    Bytes out;
    std::vector<std::array<std::uint8_t, 3>> keys;
    for (int cy = 0; cy + cell <= sheet.Height(); cy += cell)
        for (int cx = 0; cx + cell <= sheet.Width(); cx += cell) {
            keys.push_back(bytes(sheet.At(cx, cy + cell - 1)));
            out.insert(out.end(), keys.back().begin(), keys.back().end());
        }
    const int columns = sheet.Width() / cell;
    Bytes mask(std::size_t(stride) * sheet.Height(), 0);
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x)
            if (bytes(sheet.At(x, y)) == keys[std::size_t(y / cell) * columns + x / cell])
                mask[std::size_t(y) * stride + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

std::vector<Job> Jobs(const fs::path& out) {
    const fs::path pictures = out / "pictures";
    const fs::path jpeg = out / "jpeg";
    const fs::path sounds = out / "sounds";
    for (const fs::path& dir : {pictures, jpeg, sounds, out / "icons"}) fs::create_directories(dir);

    constexpr int Quality = 92;
    // Twice the size: each flaw of the compression covers a quarter of the screen area, so a
    // lower quality looks the same and keeps the program small.
    constexpr int Quality2x = 80;
    constexpr int QualityBalls2x = 85;  // the balls' highlights show blocks a little sooner
    std::vector<Job> jobs{
        {pictures / "ballsheet.bmp", [] { return EncodeBmp24(BallSheet()); }},
        {pictures / "strip1.bmp", [] { return EncodeBmp24(Strip(0)); }},
        {pictures / "strip2.bmp", [] { return EncodeBmp24(Strip(1)); }},
        {pictures / "background.jpg", [] { return EncodeJpeg(Background(), Quality); }},
        {pictures / "mainicon.ico",
         [] {
             const Icon icon = MainIcon();
             return EncodeIco({icon.colours16, icon.colours256});
         }},
        {pictures / "mainicon.png",
         [] {
             const Icon icon = MainIcon();
             return EncodePng(icon.picture, icon.alpha);
         }},
        {pictures / "ueberschrift.bmp", [] { return EncodeBmp24(HeadingBar()); }},
        {pictures / "loeschen.bmp", [] { return EncodeBmp4(DeleteGlyph()); }},
        // The same drawings at twice the resolution, for screens of twice the density. Only
        // those screens read them, so the program holds them small (JPEG, the ball sheet's key
        // pixels apart) and decodes them when needed; the bitmap is for the tests.
        {pictures / "ballsheet@2x.bmp", [] { return EncodeBmp24(BallSheet(2)); }},
        {pictures / "ballsheet@2x.jpg",
         [] { return EncodeJpeg(BallSheet(2), QualityBalls2x, JpegChroma::Half); }},
        {pictures / "ballsheet-keys@2x.bin",
         [] { return KeyMask(BallSheet(2), 2 * tovi::BallSize); }},
        {pictures / "strip1@2x.jpg",
         [] { return EncodeJpeg(Strip(0, 2), Quality2x, JpegChroma::Half); }},
        {pictures / "strip2@2x.jpg",
         [] { return EncodeJpeg(Strip(1, 2), Quality2x, JpegChroma::Half); }},
        {pictures / "background@2x.jpg",
         [] { return EncodeJpeg(Background(2), Quality2x, JpegChroma::Half); }},
        {pictures / "mainicon@2x.png",
         [] {
             std::vector<std::uint8_t> alpha;
             const Image picture = ThemeIcon(64, alpha);
             return EncodePng(picture, alpha);
         }},
        {pictures / "ueberschrift@2x.bmp", [] { return EncodeBmp24(HeadingBar(2)); }},
        {pictures / "loeschen@2x.bmp", [] { return EncodeBmp4(DeleteGlyph(2)); }},
    };
    for (int size : ThemeIconSizes)
        jobs.push_back({out / "icons" / ("tovi-" + std::to_string(size) + ".png"), [size] {
                            std::vector<std::uint8_t> alpha;
                            const Image picture = ThemeIcon(size, alpha);
                            return EncodePng(picture, alpha);
                        }});
    for (int board = 1; board <= tovi::BoardCount; ++board)
        jobs.push_back({jpeg / ("Form" + std::to_string(board)),
                        [board] { return EncodeJpeg(BoardPicture(board), Quality); }});
    for (int board = 1; board <= tovi::BoardCount; ++board)
        jobs.push_back({jpeg / ("Form" + std::to_string(board) + "@2x"), [board] {
                            return EncodeJpeg(BoardPicture(board, 2), Quality2x, JpegChroma::Half);
                        }});
    for (int n = 1; n <= SoundCount; ++n)
        jobs.push_back({sounds / ("ton" + std::to_string(n) + ".wav"),
                        [n] { return EncodeWav(Sound(n), SoundRate); }});
    return jobs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tovi_assetgen OUTDIR\n";
        return 2;
    }
    try {
        // The files are independent of each other; drawing them side by side keeps the build quick.
        std::vector<std::future<void>> running;
        for (Job& job : Jobs(argv[1])) {
            running.push_back(std::async(
                std::launch::async, [job = std::move(job)] { WriteFile(job.file, job.make()); }));
        }
        for (std::future<void>& f : running) f.get();
    } catch (const std::exception& e) {
        std::cerr << "tovi_assetgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
