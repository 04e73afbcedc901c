// Load through QtCore; the save is a whole-file write.
#include "best_list_file.h"

#include <QFile>

#include "save_whole.h"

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

    const auto& bytes = list.Data();
    return SaveWhole(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})
               ? SaveOutcome::Saved
               : SaveOutcome::Failed;
}

}  // namespace tovi
