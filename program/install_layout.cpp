/*
 * Tries the sound module's two places in turn and returns a path in either case, so a caller
 * cannot tell from it whether the file exists.
 */
#include "install_layout.h"

#include <QDir>
#include <QFileInfo>

namespace tovi {

QString SoundModulePath(const QString& programDir) {
    const QString name = QStringLiteral("libtovi_sound.so");
    const QString beside = QDir(programDir).filePath(name);
    if (QFileInfo::exists(beside)) return beside;
    const QString installed =
        QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(TOVI_MODULE_FROM_PROGRAM)));
    const QString path = QDir(installed).filePath(name);
    return QFileInfo::exists(path) ? path : beside;
}

}  // namespace tovi
