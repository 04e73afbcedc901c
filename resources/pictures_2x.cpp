#include "pictures_2x.h"

#include <QFileInfo>
#include <QResource>

#include <optional>
#include <string>

#include "asset_names.h"
#include "board_catalogue.h"

namespace tovi::assets {
namespace {

bool Present(const QString& path) {
    const QResource resource(path);
    return resource.isValid() && resource.size() > 0;
}

// A folder's names, read from the file's index alone: a picture's own entry starts with its size,
// and reading that would bring in the pages around it, of pictures the screen may never show.
class Folder : QResource {
public:
    explicit Folder(const QString& path) : QResource(path) {}
    bool Holds(const QString& name) const {
        return isValid() && isDir() && children().contains(name);
    }
};

bool Listed(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return Folder(path.left(slash)).Holds(path.mid(slash + 1));
}

// All or nothing: a screen never shows some pictures sharp and others enlarged. The first one
// missing.
std::optional<QString> FirstMissing() {
    for (const char* path : {Background2x, MainIcon2x, Heading2x, DeleteGlyph2x, PackedBallSheet2x,
                             PackedStrip1_2x, PackedStrip2_2x})
        if (!Listed(QString::fromLatin1(path))) return QString::fromLatin1(path);
    for (int board = 1; board <= BoardCount; ++board) {
        const QString path = QString::fromStdString(BoardPicture2x(board));
        if (!Listed(path)) return path;
    }
    return std::nullopt;
}

}  // namespace

Outcome<> OpenPictures2x(const QString& file) {
    const std::string name = file.toStdString();
    // Opening a pipe or a device could wait for ever; a folder maps nothing.
    if (!QFileInfo(file).isFile()) return Fail(name + ": no such file, or not a regular file");
    if (!QResource::registerResource(file)) return Fail(name + ": not a resource file");
    const std::optional<QString> missing = FirstMissing();
    if (!missing) return {};
    QResource::unregisterResource(file);
    return Fail(name + ": lacks " + missing->toStdString());
}

bool HavePictures2x() {
    return Present(QString::fromLatin1(Background2x));
}

}  // namespace tovi::assets
