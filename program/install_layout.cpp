/*
 * Looks for the sound module and the large pictures by testing paths built from the program's
 * folder. A file beside the program wins over an installed one. Nothing is opened here, so the
 * returned path may name a missing file.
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

QString Pictures2xPath(const QString& programDir) {
    const QString name = QStringLiteral(TOVI_PICTURES_2X_NAME);
    const QDir program(programDir);
    const QString beside = program.filePath(name);
    if (QFileInfo::exists(beside)) return beside;
    // The first folder holding the file wins, so this order matters when both do.
    for (const QString& data :
         {QStringLiteral(TOVI_DATA_FROM_PROGRAM), QStringLiteral(TOVI_GAMES_DATA_FROM_PROGRAM)}) {
        const QString path = QDir::cleanPath(program.filePath(data + QLatin1Char('/') + name));
        if (QFileInfo::exists(path)) return path;
    }
    return beside;
}

}  // namespace tovi
