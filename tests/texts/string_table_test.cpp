// The string table: both languages for every id, and the blanks that place the counters.
#include "string_table.h"

#include "help_file.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tovi {
namespace {

// The described texts, then ours: 803 (options.ini not written), 110..113 (about box's contact
// lines, help file missing, help viewer's title), 600..612 and 620..634 (read to screen readers),
// 40 and 840 (the symbols' menu item, and its switch not stored).
constexpr std::array Ids{800, 801, 802, 100, 101, 200, 201, 202, 203, 0,   1,   2,   19,  20,  25,
                         26,  30,  31,  32,  50,  51,  52,  500, 501, 502, 503, 803, 110, 111, 112,
                         113, 600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 620,
                         621, 622, 623, 624, 625, 626, 627, 628, 629, 630, 631, 632, 633, 634, 40,
                         840};

TEST(StringTable, EveryTextExistsInGermanAndEnglish) {
    for (int id : Ids) {
        EXPECT_FALSE(LoadText(id, GermanOffset).empty()) << id;
        EXPECT_FALSE(LoadText(id, EnglishOffset).empty()) << id + 1000;
    }
    EXPECT_TRUE(LoadText(3, GermanOffset).empty());
    EXPECT_TRUE(LoadText(999, EnglishOffset).empty());
    EXPECT_TRUE(LoadText(-1, GermanOffset).empty());
}

// The ids the program names (text_ids.h) are all in the table: a name for a missing text would
// show an empty caption or message.
TEST(StringTable, EveryNamedIdHasItsTextInBothLanguages) {
    std::vector<int> named(TextIds.begin(), TextIds.end());
    for (int c = 0; c < ColourCount; ++c) named.push_back(TextColours + c);
    for (int id : named) {
        EXPECT_FALSE(LoadText(id, GermanOffset).empty()) << id;
        EXPECT_FALSE(LoadText(id, EnglishOffset).empty()) << id + 1000;
    }
}

TEST(StringTable, TextsAsTheyStand) {
    struct Case {
        int id, offset;
        const char* text;
    };
    constexpr std::array cases{
        Case{500, 0, "Zug Nr.:"},
        Case{500, 1000, "Move :"},
        Case{501, 0, "Zeit :              Sekunde"},
        Case{502, 1000, "Time :              seconds"},
        Case{201, 0, "Name                           Z\u00fcge     Zeit"},
        Case{201, 1000, "Name                         Moves    Time"},
        Case{100, 0, "Info \u00fcber "},
        Case{2, 1000, "&Best results..."},
        Case{503, 0, "Das reicht leider nicht f\u00fcr einen Eintrag\n\nin die Bestenliste."},
        Case{802, 1000,
             "The list with the best results cannot be stored\n\nbecause the programme was "
             "started from a CD-ROM."},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadText(c.id, c.offset), c.text) << c.id + c.offset;
}

TEST(StringTable, TimeCaptionsKeepFourteenBlanksForTheCount) {
    for (int id : {501, 502})
        for (int offset : {GermanOffset, EnglishOffset}) {
            const std::string t(LoadText(id, offset));
            const auto colon = t.find(':');
            ASSERT_NE(colon, std::string::npos);
            EXPECT_EQ(t.find_first_not_of(' ', colon + 1), colon + 15) << t;
        }
}

// Scanning every id: each German text has its English text 1000 further, and the other way
// round; there are no texts but these; none holds a CR.
TEST(StringTable, TextsComeInPairsAndNowhereElse) {
    std::vector<int> found;
    for (int id = 0; id < 1000; ++id) {
        const std::string_view german = LoadText(id, GermanOffset);
        const std::string_view english = LoadText(id, EnglishOffset);
        EXPECT_EQ(german.empty(), english.empty()) << id;
        if (!german.empty()) found.push_back(id);
        EXPECT_EQ(german.find('\r'), std::string_view::npos) << id;
        EXPECT_EQ(english.find('\r'), std::string_view::npos) << id + 1000;
    }
    std::vector<int> expected(Ids.begin(), Ids.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    for (int id = -1000; id < 0; ++id) EXPECT_TRUE(LoadText(id, GermanOffset).empty()) << id;
    for (int id = 2000; id < 10000; ++id) EXPECT_TRUE(LoadText(id, GermanOffset).empty()) << id;
}

// A text's shape with every run of blanks written as <n>: the runs place the words over the
// columns and leave room for the counters.
std::string Shape(std::string_view text) {
    std::string shape;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != ' ') {
            shape += text[i++];
            continue;
        }
        const std::size_t run = std::min(text.find_first_not_of(' ', i), text.size()) - i;
        shape += "<" + std::to_string(run) + ">";
        i += run;
    }
    return shape;
}

TEST(StringTable, BlankRunsAsGiven) {
    struct Case {
        int id;
        const char* shape;
    };
    constexpr std::array cases{
        Case{201, "Name<27>Z\u00fcge<5>Zeit"},
        Case{1201, "Name<25>Moves<4>Time"},
        Case{501, "Zeit<1>:<14>Sekunde"},
        Case{502, "Zeit<1>:<14>Sekunden"},
        Case{1501, "Time<1>:<14>second"},
        Case{1502, "Time<1>:<14>seconds"},
        Case{100, "Info<1>\u00fcber<1>"},
        Case{1100, "Info<1>about<1>"},
        Case{101, "Version<1>:"},
        Case{1101, "Version<1>:"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shape(LoadText(c.id, 0)), c.shape) << c.id;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find('\n', begin);
        lines.emplace_back(text.substr(begin, end - begin));
        if (end == std::string_view::npos) return lines;
        begin = end + 1;
    }
}

// Messages of several lines: one line feed between lines, an empty line where one is given.
TEST(StringTable, MessagesLineByLine) {
    struct Case {
        int id;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {503, {"Das reicht leider nicht f\u00fcr einen Eintrag", "", "in die Bestenliste."}},
        {1503, {"Sorry, but this is not enough to enter the", "", "hall of fame."}},
        {800,
         {"Eine der folgenden Systemanforderungen ist nicht erf\u00fcllt.", "",
          "- Bildschirmaufl\u00f6sung mindestens 800x600 Pixel",
          "- Farbtiefe mindestens 16bit (Hi-Color)", "",
          "Bitte Einstellungen berichtigen und das Programm neu starten."}},
        {1800,
         {"One of the following system requirements was not met.", "",
          "- screen resolution 800x600 pixel or higher", "- colour depth at least 16bit (Hi-Color)",
          "", "Please correct the settings so as to match the system",
          "requirements and restart the game."}},
        {801,
         {"Die Bestenliste konnte nicht gespeichert werden.", "",
          "Es ist ein Zugriffsfehler aufgetreten."}},
        {1801,
         {"The list with the best results could not be stored.", "", "An access error occured."}},
        {802,
         {"Die Bestenliste kann nicht gespeichert werden,", "",
          "da das Programm von CD-Rom gestartet wurde."}},
        {1802,
         {"The list with the best results cannot be stored", "",
          "because the programme was started from a CD-ROM."}},
        {803,
         {"Die Spracheinstellung konnte nicht gespeichert werden.", "",
          "Die Datei %1 lie\u00df sich nicht schreiben."}},
        {1803,
         {"The language setting could not be stored.", "", "The file %1 could not be written."}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(LoadText(c.id, 0)), c.lines) << c.id;
}

TEST(HelpFile, FollowsTheLanguage) {
    const std::filesystem::path dir = "/spiele/tovi";
    EXPECT_EQ(LanguageCode(GermanOffset), "de");
    EXPECT_EQ(LanguageCode(EnglishOffset), "en");
    EXPECT_EQ(HelpFilePath(dir, GermanOffset), "/spiele/tovi/tovi_de.hlp");
    EXPECT_EQ(HelpFilePath(dir, EnglishOffset), "/spiele/tovi/tovi_en.hlp");
}

}  // namespace
}  // namespace tovi
