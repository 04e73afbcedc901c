// The load is a guarded read of the record's bytes, the save a whole-file write.
#include "best_list_file.h"

#include <algorithm>
#include <limits>

#include "regular_file.h"
#include "save_whole.h"

namespace tovi {

BestList LoadBestList(const std::filesystem::path& file) {
    // Any size: only the first bytes are the record.
    RegularFile opened(file, std::numeric_limits<std::size_t>::max());
    const auto bytes = opened.ReadFirst(BestListSize);
    // A close that fails may hide a read that did: the list is not to be trusted then.
    const bool closed = opened.Close().Ok();
    if (!bytes.Ok() || bytes->size() != BestListSize || !closed) return BestList::Fresh();
    BestList::Bytes record{};
    std::copy(bytes->begin(), bytes->end(), record.begin());
    return BestList::FromBytes(record);
}

Outcome<Stored> SaveBestList(const BestList& list, const std::filesystem::path& file,
                             bool startedFromCd) {
    if (startedFromCd) return Stored::NotFromCd;

    const auto& bytes = list.Data();
    const Outcome<> saved =
        SaveWhole(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!saved.Ok()) return Fail(saved.Reason());
    return Stored::Written;
}

}  // namespace tovi
