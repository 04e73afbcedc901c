// Lookup in the string table data of resources/string_table.inc.
#include "string_table.h"

#include <algorithm>
#include <array>

namespace tovi {
namespace {

struct Entry {
    int id;
    std::string_view text;
};

constexpr Entry Unsorted[] = {
#include "string_table.inc"
};

constexpr auto SortedTable() {
    std::array<Entry, std::size(Unsorted)> t{};
    std::copy(std::begin(Unsorted), std::end(Unsorted), t.begin());
    std::sort(t.begin(), t.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return t;
}

constexpr auto Table = SortedTable();

// The original loader returned at most 1022 characters; no text of ours comes near that.
static_assert(std::all_of(Table.begin(), Table.end(),
                          [](const Entry& e) { return e.text.size() <= 1022; }));
static_assert(std::adjacent_find(Table.begin(), Table.end(),
                                 [](const Entry& a, const Entry& b) { return a.id == b.id; }) ==
                  Table.end(),
              "every id once");

}  // namespace

std::string_view LoadText(int id, int offset) {
    const int key = id + offset;
    const auto it = std::lower_bound(Table.begin(), Table.end(), key,
                                     [](const Entry& e, int k) { return e.id < k; });
    return it != Table.end() && it->id == key ? it->text : std::string_view{};
}

}  // namespace tovi
