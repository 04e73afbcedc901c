// The best lists of all boards: one 1616-byte record, laid out in memory as in "tovi.dat".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovi {

inline constexpr std::size_t BestListSize = 1616;
inline constexpr int BestListRows = 19;  // row 0 belongs to no board
inline constexpr int BestListPlaces = 5;
inline constexpr int NameCapacity = 12;

// Byte offsets of the three tables and the byte between the names and the counts.
inline constexpr std::size_t EntryNamesOffset = 0;
inline constexpr std::size_t GapByteOffset = 1235;
inline constexpr std::size_t EntryMovesOffset = 1236;
inline constexpr std::size_t EntrySecondsOffset = 1426;

inline constexpr std::string_view HeaderText = "Tovi 2.0";

// Row r, place p (1..5) of the tables. The name slot is a length byte and 12 character bytes.
constexpr std::size_t NameOffset(int row, int place) {
    return EntryNamesOffset + 65 * std::size_t(row) + 13 * std::size_t(place - 1);
}
constexpr std::size_t MovesOffset(int row, int place) {
    return EntryMovesOffset + 10 * std::size_t(row) + 2 * std::size_t(place - 1);
}
constexpr std::size_t SecondsOffset(int row, int place) {
    return EntrySecondsOffset + 10 * std::size_t(row) + 2 * std::size_t(place - 1);
}

// Counts are 16 bits wide in the record; a larger count stays at the largest, never wraps to 0
// (which would read as an empty place).
constexpr std::uint16_t SaturatedCount(unsigned long long count) {
    return count > 0xFFFF ? std::uint16_t(0xFFFF) : std::uint16_t(count);
}

class BestList {
public:
    using Bytes = std::array<std::uint8_t, BestListSize>;

    // Every place empty, row 0 reserved, the header in slot (0, 1); all other bytes zero.
    static BestList Fresh();
    // The record exactly as stored.
    static BestList FromBytes(const Bytes& bytes) {
        BestList list;
        list.bytes_ = bytes;
        return list;
    }
    const Bytes& Data() const { return bytes_; }

    // The name's Windows-1252 bytes. A damaged slot whose length exceeds 12 gives its first 12.
    std::string Name(int row, int place) const;
    // Writes the length byte and at most 12 bytes; the slot's bytes past them stay as they were.
    void SetName(int row, int place, std::string_view bytes);

    std::uint16_t Moves(int row, int place) const { return Count(MovesOffset(row, place)); }
    std::uint16_t Seconds(int row, int place) const { return Count(SecondsOffset(row, place)); }
    void SetMoves(int row, int place, std::uint16_t v) { SetCount(MovesOffset(row, place), v); }
    void SetSeconds(int row, int place, std::uint16_t v) { SetCount(SecondsOffset(row, place), v); }
    bool IsEmpty(int row, int place) const { return Moves(row, place) == 0; }

    // The result waiting to be inserted lives in row 0, place 5.
    std::uint16_t PendingMoves() const { return Moves(0, 5); }
    std::uint16_t PendingSeconds() const { return Seconds(0, 5); }
    void SetPendingResult(unsigned long long moves, unsigned long long seconds) {
        SetMoves(0, 5, SaturatedCount(moves));
        SetSeconds(0, 5, SaturatedCount(seconds));
    }

    std::uint8_t GapByte() const { return bytes_[GapByteOffset]; }

    // Place to place within a row: name (at most 12 characters), moves and seconds.
    void CopyPlace(int row, int from, int to);
    // Empty names and zero counts for the board's five places.
    void ClearRow(int row);

    friend bool operator==(const BestList&, const BestList&) = default;

private:
    std::uint16_t Count(std::size_t at) const {
        return std::uint16_t(bytes_[at] | (bytes_[at + 1] << 8));
    }
    void SetCount(std::size_t at, std::uint16_t v) {
        bytes_[at] = std::uint8_t(v & 0xFF);
        bytes_[at + 1] = std::uint8_t(v >> 8);
    }

    Bytes bytes_{};
};

}  // namespace tovi
