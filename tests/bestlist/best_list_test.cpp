// The record's byte layout, its names and counts, the ranking and the name encoding.
#include "best_list.h"
#include "ranking.h"
#include "windows1252.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tovi {
namespace {

// Bytes of a list, filled from a table of (name, moves, seconds) for one board.
struct Place {
    // Counts are 16 bits wide here as in the record, so a table can't hold a count the list would
    // have to saturate.
    std::string name;
    std::uint16_t moves, seconds;
};

// The first element becomes place 1 and the rest follow in the order given, with no sorting, so a
// table can also set up a board that play would not produce. Places past the end of the table stay
// as Fresh() left them, which is how the cases below get open places. There is no check for more
// than five elements, the number of places in a row.
BestList WithRow(int board, const std::vector<Place>& places) {
    BestList list = BestList::Fresh();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const int p = int(i) + 1;
        list.SetName(board, p, places[i].name);
        list.SetMoves(board, p, places[i].moves);
        list.SetSeconds(board, p, places[i].seconds);
    }
    return list;
}

std::uint16_t At16(const BestList& list, std::size_t offset) {
    // Reads the stored bytes directly, so a layout error shared by a setter and its getter still
    // shows. The shift binds tighter than the "or": bytes 0x34 0x12 give 0x34 | 0x1200 = 0x1234.
    return std::uint16_t(list.Data()[offset] | list.Data()[offset + 1] << 8);
}

// Checks the three offset functions against fixed numbers, then writes at each of those spots and
// looks at the raw bytes.
TEST(BestListLayout, OffsetsOfNamesMovesAndSeconds) {
    struct Case {
        int row, place;
        std::size_t name, moves, seconds;
    };
    // A name slot takes 13 bytes and a row of five takes 65, so row 18 place 5 starts at 18 * 65 +
    // 4 * 13 = 1222. Counts take 2 bytes each, 10 a row: its moves are at 1236 + 180 + 8 = 1424,
    // and its seconds lie 190 bytes further on, after 19 rows of moves. Row 0 follows the same
    // formula, although its slots serve other purposes.
    constexpr std::array cases{
        Case{1, 1, 65, 1246, 1436},
        Case{18, 5, 1222, 1424, 1614},
        Case{0, 5, 52, 1244, 1434},  // the pending result
        Case{0, 1, 0, 1236, 1426},   // the header slot
        Case{7, 3, 7 * 65 + 26, 1236 + 70 + 4, 1426 + 70 + 4},
    };
    static_assert(sizeof(BestList::Bytes) == 1616);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " place " << c.place);
        EXPECT_EQ(NameOffset(c.row, c.place), c.name);
        EXPECT_EQ(MovesOffset(c.row, c.place), c.moves);
        EXPECT_EQ(SecondsOffset(c.row, c.place), c.seconds);

        // Writing through the accessors lands exactly there, least significant byte first.
        BestList list = BestList::Fresh();
        // The snapshot is taken before the first setter so that the byte count at the end covers
        // all three writes.
        const BestList before = list;
        list.SetMoves(c.row, c.place, 0x1234);
        list.SetSeconds(c.row, c.place, 0xABCD);
        list.SetName(c.row, c.place, "xy");
        EXPECT_EQ(list.Data()[c.moves], 0x34);
        EXPECT_EQ(list.Data()[c.moves + 1], 0x12);
        EXPECT_EQ(list.Data()[c.seconds], 0xCD);
        EXPECT_EQ(list.Data()[c.seconds + 1], 0xAB);
        EXPECT_EQ(list.Data()[c.name], 2);
        EXPECT_EQ(list.Data()[c.name + 1], 'x');
        EXPECT_EQ(list.Data()[c.name + 2], 'y');
        // Two bytes of moves, two of seconds, and a length with two letters make 7. This works
        // only because each written value differs from what a fresh list holds there, even in the
        // header slot, where length 8 becomes 2 and "To" becomes "xy".
        int changed = 0;
        for (std::size_t i = 0; i < BestListSize; ++i)
            changed += list.Data()[i] != before.Data()[i];
        EXPECT_EQ(changed, 7) << "nothing else moves";
    }
    // The tables tile the record: the last name slot ends at the gap byte, the seconds at 1616.
    EXPECT_EQ(NameOffset(18, 5) + 13, GapByteOffset);
    EXPECT_EQ(MovesOffset(18, 5) + 2, EntrySecondsOffset);
    EXPECT_EQ(SecondsOffset(18, 5) + 2, BestListSize);
}

TEST(BestListLayout, AFreshListIsEmptyWithTheHeader) {
    const BestList list = BestList::Fresh();
    const std::string start(list.Data().begin(), list.Data().begin() + 9);
    EXPECT_EQ(start, std::string("\x08Tovi 2.0"));
    // Starts behind the length byte and the eight header characters. The assert stops at the first
    // byte that isn't zero instead of reporting up to 1607 of them.
    for (std::size_t i = 9; i < BestListSize; ++i) ASSERT_EQ(list.Data()[i], 0) << i;
    // Rows start at 1 because row 0 holds the header and the pending result, not a board.
    for (int r = 1; r < BestListRows; ++r)
        for (int p = 1; p <= BestListPlaces; ++p) EXPECT_TRUE(list.IsEmpty(r, p));
}

TEST(BestListNames, LengthByteTailAndDamagedSlots) {
    BestList list = BestList::Fresh();
    // The long name goes in first so that the short one has something to leave behind: "Eva"
    // overwrites the length and three letters, and "imilian" remains. Name() must stop at the
    // length byte to return "Eva" alone.
    list.SetName(3, 2, "Maximilian");
    list.SetName(3, 2, "Eva");
    EXPECT_EQ(list.Name(3, 2), "Eva");
    const std::size_t at = NameOffset(3, 2);
    // Compares the length byte and ten characters. The expected literal is split after \x03
    // because "E" is a hex digit and would otherwise become part of the escape.
    EXPECT_EQ(std::string(list.Data().begin() + at, list.Data().begin() + at + 11),
              std::string("\x03"
                          "Evaimilian"))
        << "a shorter name leaves the old tail in place";

    // Sixteen characters for a slot that holds twelve: the name is cut, and the length byte must
    // give the cut length, 12, not 16.
    list.SetName(3, 3, "Dreizehn Zeichen");
    EXPECT_EQ(list.Name(3, 3), "Dreizehn Zei");
    EXPECT_EQ(list.Data()[NameOffset(3, 3)], 12);
    EXPECT_EQ(list.Data()[NameOffset(3, 4)], 0) << "the next slot stays untouched";

    // A damaged slot: length 200 over 12 characters reads as its 12 characters.
    BestList::Bytes bytes = BestList::Fresh().Data();
    // Built from raw bytes, since SetName stores no length above 12. Read literally, 200 would run
    // through the rest of this row and into the following ones, so place 2 gets a valid name to
    // show that it still reads by itself.
    bytes[NameOffset(5, 1)] = 200;
    for (int i = 1; i <= 12; ++i) bytes[NameOffset(5, 1) + i] = std::uint8_t('a' + i - 1);
    bytes[NameOffset(5, 2)] = 1;
    bytes[NameOffset(5, 2) + 1] = 'Z';
    const BestList damaged = BestList::FromBytes(bytes);
    EXPECT_EQ(damaged.Name(5, 1), "abcdefghijkl");
    EXPECT_EQ(damaged.Name(5, 2), "Z");
    BestList copy = damaged;
    // Copies place 1 to place 3. The target must end up with a length that fits its slot, so the
    // 200 is not passed on.
    copy.CopyPlace(5, 1, 3);
    EXPECT_EQ(copy.Data()[NameOffset(5, 3)], 12) << "a copy keeps at most 12 characters";
    EXPECT_EQ(copy.Name(5, 3), "abcdefghijkl");
}

TEST(BestListCounts, SaturateInsteadOfWrapping) {
    struct Case {
        unsigned long long count;
        std::uint16_t stored;
    };
    // Cut to 16 bits, 65536 would become 0 and 131073 would become 1, turning a very poor result
    // into an excellent one. Saturating keeps it the worst that can be stored.
    constexpr std::array cases{Case{0, 0},         Case{1, 1},          Case{65535, 65535},
                               Case{65536, 65535}, Case{131073, 65535}, Case{4294967295ull, 65535}};
    for (const Case& c : cases) {
        BestList list = BestList::Fresh();
        list.SetPendingResult(c.count, c.count);
        EXPECT_EQ(list.PendingMoves(), c.stored) << c.count;
        // The pending result occupies the count slots of row 0, place 5: moves at 1236 + 8,
        // seconds at 1426 + 8.
        EXPECT_EQ(At16(list, 1244), c.stored);
        EXPECT_EQ(At16(list, 1434), c.stored);
    }
}

TEST(BestListRows, ClearingABoardTouchesNothingElse) {
    // All five places are filled, so a clear that misses the first or last one is noticed.
    BestList list = WithRow(4, {{"a", 1, 1}, {"b", 2, 2}, {"c", 3, 3}, {"d", 4, 4}, {"e", 5, 5}});
    list.SetName(5, 1, "other");
    list.SetMoves(5, 1, 9);
    // Row 0 shares the count tables with the boards, so a wrong row offset in ClearRow could reach
    // the pending result.
    list.SetPendingResult(7, 8);
    BestList cleared = list;
    cleared.ClearRow(4);
    for (int p = 1; p <= BestListPlaces; ++p) {
        EXPECT_EQ(cleared.Name(4, p), "");
        EXPECT_EQ(cleared.Moves(4, p), 0);
        EXPECT_EQ(cleared.Seconds(4, p), 0);
    }
    EXPECT_EQ(cleared.Name(5, 1), "other");
    EXPECT_EQ(cleared.Moves(5, 1), 9);
    EXPECT_EQ(cleared.PendingMoves(), 7);
    // The header reads as an ordinary name at row 0, place 1, which makes this a check that the
    // first bytes of the record survived.
    EXPECT_EQ(cleared.Name(0, 1), "Tovi 2.0");
}

// Each case asks whether a result qualifies, inserts it if so, and compares the whole board with
// the expected one. Fewer moves rank higher, then fewer seconds, and an exact tie goes below the
// older entry.
TEST(Ranking, QualifyingAndInsertion) {
    // Two pairs share their move count, Bert with Carl and Dora with Emil, so that seconds decide
    // both in the middle and at the edge of the list.
    const std::vector<Place> full = {
        {"Anna", 20, 50}, {"Bert", 25, 40}, {"Carl", 25, 60}, {"Dora", 30, 10}, {"Emil", 30, 100}};
    struct Case {
        const char* what;
        std::vector<Place> before;
        unsigned moves, seconds;
        bool qualifies;
        int place;                 // where it goes, when it qualifies
        // Insertion moves the lower places down but writes no name, so the new entry shows the
        // name that stood there. With 25 moves and 60 seconds, Dora is copied from place 4 to 5,
        // Emil drops out, and place 4 still reads "Dora" until the player's name is stored.
        std::vector<Place> after;  // the board afterwards; names stay until one is stored
    };
    // The expected boards follow a climb from place 5 that stops at the first filled place at
    // least as good. With 30 moves and 1 second it passes 40, 36, 35 and the empty place 2, then
    // stops below Anna's 20. Gaps above the stopping point stay where they are.
    const std::vector<Case> cases = {
        {"empty list: place 1", {}, 40, 9, true, 1, {{"", 40, 9}}},
        {"better than place 1: everything moves down, place 5 drops out",
         full,
         19,
         500,
         true,
         1,
         {{"Anna", 19, 500},
          {"Anna", 20, 50},
          {"Bert", 25, 40},
          {"Carl", 25, 60},
          {"Dora", 30, 10}}},
        {"equal to place 3, below place 2: place 4",
         full,
         25,
         60,
         true,
         4,
         {{"Anna", 20, 50},
          {"Bert", 25, 40},
          {"Carl", 25, 60},
          {"Dora", 25, 60},
          {"Dora", 30, 10}}},
        {"same moves as place 2, fewer seconds: place 2",
         full,
         25,
         39,
         true,
         2,
         {{"Anna", 20, 50},
          {"Bert", 25, 39},
          {"Bert", 25, 40},
          {"Carl", 25, 60},
          {"Dora", 30, 10}}},
        {"fewer moves, more seconds than place 4: moves decide",
         full,
         29,
         999,
         true,
         4,
         {{"Anna", 20, 50},
          {"Bert", 25, 40},
          {"Carl", 25, 60},
          {"Dora", 29, 999},
          {"Dora", 30, 10}}},
        {"equal to place 5: does not qualify", full, 30, 100, false, 0, full},
        {"same moves as place 5, one second less: place 5",
         full,
         30,
         99,
         true,
         5,
         {{"Anna", 20, 50},
          {"Bert", 25, 40},
          {"Carl", 25, 60},
          {"Dora", 30, 10},
          {"Emil", 30, 99}}},
        {"one move less than place 5, many more seconds: place 5",
         {{"Anna", 20, 50},
          {"Bert", 25, 40},
          {"Carl", 25, 60},
          {"Dora", 28, 10},
          {"Emil", 30, 100}},
         29,
         500,
         true,
         5,
         {{"Anna", 20, 50},
          {"Bert", 25, 40},
          {"Carl", 25, 60},
          {"Dora", 28, 10},
          {"Emil", 29, 500}}},
        {"more moves than place 5", full, 31, 1, false, 0, full},
        {"place 5 empty: a poor result still qualifies",
         {{"Anna", 20, 50}, {"Bert", 25, 40}, {"Carl", 25, 60}, {"Dora", 30, 10}},
         9999,
         9999,
         true,
         5,
         {{"Anna", 20, 50},
          {"Bert", 25, 40},
          {"Carl", 25, 60},
          {"Dora", 30, 10},
          {"", 9999, 9999}}},
        {"an empty place above filled ones is passed over like a worse result",
         {{"Anna", 20, 50}, {"Xaver", 0, 7}, {"Carl", 35, 60}, {"Dora", 36, 1}, {"Emil", 40, 1}},
         30,
         1,
         true,
         2,
         {{"Anna", 20, 50}, {"Xaver", 30, 1}, {"Xaver", 0, 7}, {"Carl", 35, 60}, {"Dora", 36, 1}}},
        {"an empty place 4 is passed over up to a better place 3",
         {{"Anna", 20, 50}, {"", 0, 0}, {"Carl", 25, 60}, {"", 0, 0}, {"Emil", 40, 1}},
         30,
         1,
         true,
         4,
         {{"Anna", 20, 50}, {"", 0, 0}, {"Carl", 25, 60}, {"", 30, 1}, {"", 0, 0}}},
        {"counts above 65535 compare saturated: 70000 ties with 65535 and stays out",
         {{"a", 1, 1}, {"b", 2, 2}, {"c", 3, 3}, {"d", 4, 4}, {"e", 65535, 65535}},
         70000,
         70000,
         false,
         0,
         {{"a", 1, 1}, {"b", 2, 2}, {"c", 3, 3}, {"d", 4, 4}, {"e", 65535, 65535}}},
        {"a saturated count still enters an open place",
         {{"a", 1, 1}},
         100000,
         70000,
         true,
         2,
         {{"a", 1, 1}, {"", 65535, 65535}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BestList list = WithRow(9, c.before);
        list.SetName(8, 1, "neighbour");
        // These moves lie directly before the moves of board 9, place 1, so a shift that runs one
        // entry too far up would hit them.
        list.SetMoves(8, 5, 1);
        const BestList untouched = list;
        // Gets the counts unsaturated, so 70000 has to be limited inside the comparison. An
        // assert, because inserting after a wrong answer would only add misleading failures.
        ASSERT_EQ(ResultQualifies(list, 9, c.moves, c.seconds), c.qualifies);
        if (c.qualifies) {
            // The counts go through the record and come back limited: 100000 moves arrive at
            // InsertResult as 65535.
            list.SetPendingResult(c.moves, c.seconds);
            EXPECT_EQ(InsertResult(list, 9, list.PendingMoves(), list.PendingSeconds()), c.place);
        }
        const BestList expected = WithRow(9, c.after);
        // Compared place by place through the accessors, since the lists as a whole differ in the
        // neighbour's row and the pending result.
        for (int p = 1; p <= BestListPlaces; ++p) {
            SCOPED_TRACE(testing::Message() << "place " << p);
            EXPECT_EQ(list.Name(9, p), expected.Name(9, p));
            EXPECT_EQ(list.Moves(9, p), expected.Moves(9, p));
            EXPECT_EQ(list.Seconds(9, p), expected.Seconds(9, p));
        }
        EXPECT_EQ(list.Name(8, 1), "neighbour");
        EXPECT_EQ(list.Moves(8, 5), 1);
        if (!c.qualifies) {
            // Only ResultQualifies has run on this path, so equality shows that asking changes
            // nothing.
            EXPECT_EQ(list, untouched);
        }
    }
}

TEST(Windows1252, NamesBothWays) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    constexpr std::array cases{
        Case{"Anna", "Anna"},
        Case{"J\u00f6rg \u00c4\u00df", "J\xf6rg \xc4\xdf"},
        Case{"\u20ac \u0152 \u2122 \u0178 \u017e", "\x80 \x8c \x99 \x9f \x9e"},
        Case{"\u00a0\u00ff", "\xa0\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
    // Without a byte of its own a character becomes "?": Cyrillic, CJK, emoji, the C1 controls
    // that Windows-1252 uses for other letters.
    EXPECT_EQ(Utf8ToWindows1252("\u0416\u4e2d\U0001F600\u0080x"), "????x");
    // Malformed UTF-8 byte by byte: a lone continuation, a cut sequence, an overlong form.
    EXPECT_EQ(Utf8ToWindows1252("a\x80"
                                "b\xc3"),
              "a?b?");
    // An overlong "/": both bytes are rejected separately, giving two question marks and no slash.
    EXPECT_EQ(Utf8ToWindows1252("\xc0\xaf"), "??");
    // Every byte survives a round trip, the five unassigned ones included.
    std::string all;
    // The string begins with a zero byte, so the conversions must go by length and not stop at a
    // terminator. Getting all 256 bytes back also means that no two of them decode to the same
    // character.
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

}  // namespace
}  // namespace tovi
