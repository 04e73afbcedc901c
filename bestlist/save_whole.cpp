// QSaveFile gives the write-beside-and-rename; what it leaves to us is below.
#include "save_whole.h"

#include <QFile>
#include <QSaveFile>

#include <unistd.h>

#include <system_error>

namespace tovi {
namespace fs = std::filesystem;

namespace {

// QSaveFile links its new file under a leftover name just before renaming it over the old one;
// a write killed between the two leaves that name behind.
void RemoveLeftovers(const fs::path& file) {
    const std::string name = file.filename().string();
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (IsSaveLeftover(it->path().filename().native(), name) &&
            it->symlink_status(ignored).type() == fs::file_type::regular)
            fs::remove(it->path(), ignored);
    }
}

}  // namespace

bool IsSaveLeftover(std::string_view name, std::string_view fileName) {
    if (name.size() != fileName.size() + 7 || name.substr(0, fileName.size()) != fileName ||
        name[fileName.size()] != '.')
        return false;
    for (char c : name.substr(fileName.size() + 1))
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

bool SaveWhole(const fs::path& file, std::string_view bytes) {
    RemoveLeftovers(file);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // QSaveFile refuses a file it may not write, and the new file takes over the old one's mode.
    if (!ec && fs::is_regular_file(status) &&
        (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
        if (ec) return false;
    }
    QSaveFile f(QFile::decodeName(file.c_str()));
    if (!f.open(QIODevice::WriteOnly)) return false;
    // commit() renames even when its own final flush failed (Qt 6.4): a full disk would put a
    // short file in the old one's place. So flush and sync first and see; a QSaveFile dropped
    // without commit() removes its new file and leaves the old one untouched.
    if (f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !f.flush() ||
        ::fsync(f.handle()) != 0)
        return false;
    return f.commit();
}

}  // namespace tovi
