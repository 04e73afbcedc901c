// Load and save through QtCore: QSaveFile gives the write-to-temporary-and-rename for free.
#include "best_list_file.h"

#include <QFile>
#include <QSaveFile>

#include <unistd.h>

#include <system_error>

namespace tovi {
namespace {

QString FileName(const std::filesystem::path& file) {
    return QFile::decodeName(file.c_str());
}

}  // namespace

BestList LoadBestList(const std::filesystem::path& file) {
    QFile f(FileName(file));
    BestList::Bytes bytes{};
    if (!f.open(QIODevice::ReadOnly)) return BestList::Fresh();
    const qint64 got = f.read(reinterpret_cast<char*>(bytes.data()), qint64(bytes.size()));
    if (got != qint64(bytes.size())) return BestList::Fresh();
    return BestList::FromBytes(bytes);
}

SaveOutcome SaveBestList(const BestList& list, const std::filesystem::path& file,
                         bool startedFromCd) {
    if (startedFromCd) return SaveOutcome::StartedFromCd;

    // A read-only list is still replaced: give the owner write permission back first. Whether
    // that works is only seen in the write below.
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);

    QSaveFile f(FileName(file));
    if (!f.open(QIODevice::WriteOnly)) return SaveOutcome::Failed;
    const auto& bytes = list.Data();
    // Without a commit the temporary file is removed and the old file stays untouched. The
    // flush and the sync come first because commit() ignores their failures (Qt 6.4): a disk
    // that fills up would otherwise put a short file in the old one's place.
    if (f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()) ||
        !f.flush() || fsync(f.handle()) != 0)
        return SaveOutcome::Failed;
    return f.commit() ? SaveOutcome::Saved : SaveOutcome::Failed;
}

}  // namespace tovi
