// The string table: both languages for every id, and the blanks that place the counters.
#include "string_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tovi {
namespace {

// Looks up texts by id plus a language offset and checks that they exist, that some read exactly
// as expected, and that the time captions keep their gap. The ids here are the German numbers; the
// English text of 502 is reported as 1502. An id added to the table is covered by the first test
// once it is listed here.
constexpr std::array Ids{800, 801, 802, 100, 101, 200, 201, 202, 203, 0,   1,   2,   19,
                         20,  25,  26,  30,  31,  32,  50,  51,  52,  500, 501, 502, 503};

TEST(StringTable, EveryTextExistsInGermanAndEnglish) {
    for (int id : Ids) {
        EXPECT_FALSE(LoadText(id, GermanOffset).empty()) << id;
        EXPECT_FALSE(LoadText(id, EnglishOffset).empty()) << id + 1000;
    }
    // Ids without a text give an empty result, also a negative one.
    EXPECT_TRUE(LoadText(3, GermanOffset).empty());
    EXPECT_TRUE(LoadText(999, EnglishOffset).empty());
    EXPECT_TRUE(LoadText(-1, GermanOffset).empty());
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
            // Stops here without a colon, since npos + 1 would wrap to 0 and search from the
            // start.
            ASSERT_NE(colon, std::string::npos);
            // In "Zeit :" the colon is at 5, the 14 blanks fill 6 to 19, and the unit begins at 20
            // = 5 + 15.
            EXPECT_EQ(t.find_first_not_of(' ', colon + 1), colon + 15) << t;
        }
}

}  // namespace
}  // namespace tovi
