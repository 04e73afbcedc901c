// tovi_assetgen OUTDIR: writes every picture and sound of the game below OUTDIR.
#include "art.h"
#include "file_formats.h"
#include "tool_main.h"

#include "board_catalogue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tovi::art;

namespace {

struct Job {
    fs::path file;
    std::function<Bytes()> make;
};

std::vector<Job> Jobs(const fs::path& out) {
    const fs::path pictures = out / "pictures";
    const fs::path jpeg = out / "jpeg";
    const fs::path sounds = out / "sounds";
    for (const fs::path& dir : {pictures, jpeg, sounds, out / "icons"}) fs::create_directories(dir);

    constexpr int Quality = 92;
    // Twice the size: each flaw of the compression covers a quarter of the screen area, so a
    // lower quality looks the same and keeps the program small.
    constexpr int Quality2x = 80;
    std::vector<Job> jobs{
        {pictures / "ballsheet.bmp", [] { return EncodeBmp24(BallSheet()); }},
        {pictures / "ballsheet_symbols.bmp", [] { return EncodeBmp24(SymbolBallSheet()); }},
        {pictures / "strip1.bmp", [] { return EncodeBmp24(Strip(0)); }},
        {pictures / "strip2.bmp", [] { return EncodeBmp24(Strip(9)); }},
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
        // The same drawings at twice the resolution, for screens of twice the density. The
        // build packs the ball sheet and strips losslessly from these bitmaps (window/); the
        // background and boards are JPEG, decoded when needed.
        {pictures / "ballsheet@2x.bmp", [] { return EncodeBmp24(BallSheet(2)); }},
        {pictures / "ballsheet_symbols@2x.bmp", [] { return EncodeBmp24(SymbolBallSheet(2)); }},
        {pictures / "strip1@2x.bmp", [] { return EncodeBmp24(Strip(0, 2)); }},
        {pictures / "strip2@2x.bmp", [] { return EncodeBmp24(Strip(9, 2)); }},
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
    return RunTool("tovi_assetgen", "OUTDIR", 1, argc, argv, [](char** args) {
        // The files are independent of each other; drawing them side by side keeps the build quick.
        std::vector<std::future<void>> running;
        for (Job& job : Jobs(args[1])) {
            running.push_back(std::async(
                std::launch::async, [job = std::move(job)] { WriteFile(job.file, job.make()); }));
        }
        for (std::future<void>& f : running) f.get();
    });
}
