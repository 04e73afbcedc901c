// Sound files the game can play (short PCM WAVs, all different) and help pages naming the menu.
#include "asset_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace tovi::assettest {
namespace {

// Reads two kinds of resource from the run folder as raw bytes and judges their contents. ParseWav
// splits a sound file into its header numbers and its sample bytes, and the sound test works out
// length, loudness and difference from those alone. The help test treats each page as plain text
// and searches it for the phrases listed in its HelpCase, without parsing the HTML.
struct Wav {
    unsigned format = 0, channels = 0, rate = 0, bits = 0;
    Bytes data;
};

Wav ParseWav(const Bytes& b) {
    Wav wav;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    // The RIFF size field counts only what follows it, so it is the file length less the 8 bytes
    // of tag and size.
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
    // Starts at 12, past "RIFF", the size and "WAVE", and goes on while a whole 8-byte chunk
    // header is left. Chunks with other ids are stepped over; a missing "fmt " chunk leaves the
    // zeros, which the sound test catches.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const std::size_t size = Le(b, at + 4, 4);
        if (id == "fmt ") {
            wav.format = Le(b, at + 8, 2);
            wav.channels = Le(b, at + 10, 2);
            wav.rate = Le(b, at + 12, 4);
            wav.bits = Le(b, at + 22, 2);
        } else if (id == "data") {
            wav.data.assign(b.begin() + at + 8, b.begin() + at + 8 + size);
        }
        // Chunks are padded to an even length and the pad byte is not in the size: a chunk of size
        // 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + size % 2;
    }
    return wav;
}

TEST(Sounds, FiveShortPcmWavsInTheRunFolderAllDifferent) {
    std::vector<Bytes> seen;
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "ton" + std::to_string(n) + ".wav";
        SCOPED_TRACE(name);
        const Bytes bytes = ReadBytes(RunPath(name));
        EXPECT_EQ(bytes, ReadBytes(AssetPath("sounds/" + name))) << "stale copy";
        const Wav wav = ParseWav(bytes);
        EXPECT_EQ(wav.format, 1u) << "PCM";
        EXPECT_TRUE(wav.bits == 8 || wav.bits == 16) << wav.bits;
        // ASSERT, because this product becomes the divisor two lines on.
        ASSERT_GT(wav.channels * wav.rate * wav.bits, 0u);
        // The divisor is bytes per second: mono, 22050 Hz and 16 bits give 44100, so 4410 data
        // bytes last 0.1 seconds.
        const double seconds = double(wav.data.size()) / (wav.channels * wav.rate * wav.bits / 8);
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 0.4);
        if (wav.bits == 16) {
            int peak = 0;
            // Samples are little-endian and signed. The cast to 16 bits restores the sign: 0xFF38
            // reads as 65336, becomes -200 and counts as 200.
            for (std::size_t i = 0; i + 1 < wav.data.size(); i += 2)
                peak = std::max(peak, std::abs(int(std::int16_t(Le(wav.data, i, 2)))));
            EXPECT_GT(peak, 32767 / 5) << "audible";
            EXPECT_LT(peak, 32767) << "clipped";
        }
        // Compares the samples without the headers, so the same tone under another header still
        // counts as a duplicate.
        for (const Bytes& other : seen) EXPECT_NE(wav.data, other);
        seen.push_back(wav.data);
    }
}

struct HelpCase {
    const char* file;
    std::vector<std::string> texts;  // as written in the page, umlauts as entities
};

TEST(Help, PagesCoverRulesPlayMenuAndBestList) {
    const std::array<HelpCase, 2> cases = {{
        {"tovi_de.hlp",
         {"Inhalt", "Spielregeln", "So wird gespielt", "Bestenliste", "<h3>Spiel</h3>",
          "<b>Neues Spiel</b>", "<b>Beenden</b>", "<h3>Optionen</h3>", "<b>Ton an</b>",
          "<b>Sprache</b>", "<b>Deutsch</b>", "<b>English</b>", "<b>Symbole</b> (Alt+O, B)",
          "<b>Hilfe</b>", "F1", "Strg+N", "Strg+Q", "<b>Info</b>",
          "<b>L&ouml;schen</b>", "<b>OK</b>", "Hier sind die Besten", "12 Zeichen"}},
        {"tovi_en.hlp",
         {"Contents",
          "Rules",
          "How to play",
          "hall of fame",
          "<h3>Game</h3>",
          "<b>New game</b>",
          "<b>Best results...</b>",
          "<b>Exit</b>",
          "<h3>Options</h3>",
          "<b>Sound effects</b>",
          "<b>Language</b>",
          "<b>Deutsch</b>",
          "<b>English</b>",
          "<b>Symbols</b> (Alt+O, B)",
          "<b>Help</b>",
          "F1",
          "Ctrl+N",
          "Ctrl+Q",
          "<b>About</b>",
          "<b>Delete</b>",
          "<b>OK</b>",
          "Hall of fame",
          "12 characters"}},
    }};
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = ReadBytes(RunPath(c.file));
        const std::string page(bytes.begin(), bytes.end());
        // The search is case-sensitive, which is why the English list holds both "hall of fame"
        // and "Hall of fame".
        for (const std::string& text : c.texts)
            EXPECT_NE(page.find(text), std::string::npos) << "missing " << text;
        EXPECT_EQ(page.find("<script"), std::string::npos);
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t v) { return v < 128; }))
            << "non-ASCII byte: write umlauts as entities";
    }
}

}  // namespace
}  // namespace tovi::assettest
