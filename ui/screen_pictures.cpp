#include "screen_pictures.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include "dib_image.h"
#include "pictures_2x.h"
#include "resource_bytes.h"

namespace tovi {

bool ScreenIsDense() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->devicePixelRatio() > 1;
}

int ScreenPictureScale() {
    return ScreenIsDense() && assets::HavePictures2x() ? 2 : 1;
}

Outcome<QImage> LoadResourcePictureForScreen(const char* path) {
    if (ScreenPictureScale() == 1) return LoadResourcePicture(path);
    const QString name = QString::fromLatin1(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QImage picture;
    if (name.endsWith(QLatin1String(".ico"))) {
        // Decoded by Qt's own PNG reader, which needs no plugin.
        const ResourceBytes bytes(name.left(dot) + QStringLiteral("@2x.png"));
        if (bytes.Found())
            picture.loadFromData(bytes.Data(), static_cast<int>(bytes.Size()), "PNG");
    } else {
        const ResourceBytes bytes(name.left(dot) + QStringLiteral("@2x") + name.mid(dot));
        if (bytes.Found()) picture = DecodeBmp(bytes.Data(), bytes.Size()).ValueOr(QImage());
    }
    // A picture of twice the size that cannot be read gives way to the ordinary one.
    if (picture.isNull()) return LoadResourcePicture(path);
    picture.setDevicePixelRatio(2);
    return picture;
}

}  // namespace tovi
