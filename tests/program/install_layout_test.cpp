// The sound module and the pictures of twice the size are found beside the program in the build
// and in the installed tree.
#include "install_layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tovi {
namespace {

TEST(InstallLayout, SoundModuleBesideTheProgramFirstThenInTheInstalledFolder) {
    struct Case {
        const char* name;
        bool beside, installed;
        const char* expected;  // folder below the prefix
    };
    // The four cases are all combinations of the two places. When both files exist the one beside
    // the program wins, and when neither does the path beside the program is still returned, so
    // the result is never empty.
    const Case cases[] = {
        {"built: beside the program", true, false, TOVI_INSTALL_PROGRAM_DIR},
        {"both: beside wins", true, true, TOVI_INSTALL_PROGRAM_DIR},
        {"installed: the library folder", false, true, TOVI_INSTALL_MODULE_DIR},
        {"neither: beside, and silent", false, false, TOVI_INSTALL_PROGRAM_DIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a prefix of its own, deleted at the end of the round, so no module from
        // an earlier case can be found. The name has a space in it, so the lookup also has to cope
        // with one.
        QTemporaryDir prefix(QDir::tempPath() + QStringLiteral("/tovi prefix XXXXXX"));
        ASSERT_TRUE(prefix.isValid());
        const QString program = prefix.filePath(QStringLiteral(TOVI_INSTALL_PROGRAM_DIR));
        const QString library = prefix.filePath(QStringLiteral(TOVI_INSTALL_MODULE_DIR));
        // Both folders exist in each case; only the presence of the module file differs.
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QDir().mkpath(library));
        // The first pair is spelled out because it fixes the type of the list; the second can then
        // be given in plain braces.
        for (const auto& [wanted, dir] : {std::pair{c.beside, program}, {c.installed, library}}) {
            QFile module(QDir(dir).filePath(QStringLiteral("libtovi_sound.so")));
            if (wanted) {
                // Opening for writing is enough to create the file. It stays empty, as the test
                // only asks for its path and loads nothing.
                ASSERT_TRUE(module.open(QIODevice::WriteOnly));
            }
        }
        // The folders come from the build as relative paths, so both sides are cleaned before
        // comparing; a doubled slash or a dot segment would otherwise count as a difference.
        EXPECT_EQ(QDir::cleanPath(SoundModulePath(program)),
                  QDir::cleanPath(prefix.filePath(QString::fromLatin1(c.expected)) +
                                  QStringLiteral("/libtovi_sound.so")));
    }
}

// Beside the program in the build; installed, in the data folder of either layout: any prefix,
// or the Debian package's games folders.
TEST(InstallLayout, PicturesOfTwiceTheSizeBesideTheProgramFirstThenInTheDataFolder) {
    struct Case {
        const char* name;
        const char* programDir;  // below the prefix
        const char* placed;      // where the file is, below the prefix; nullptr: nowhere
        const char* expected;
    };
    // In the fourth case the file lies in the games' data folder but the program is in the
    // ordinary layout. It must not be picked up from there, and the answer falls back to the path
    // beside the program.
    const Case cases[] = {
        {"built: beside the program", TOVI_INSTALL_PROGRAM_DIR, TOVI_INSTALL_PROGRAM_DIR,
         TOVI_INSTALL_PROGRAM_DIR},
        {"installed: the data folder", TOVI_INSTALL_PROGRAM_DIR, TOVI_INSTALL_DATA_DIR,
         TOVI_INSTALL_DATA_DIR},
        {"the package: the games' data folder", TOVI_GAMES_PROGRAM_DIR, TOVI_GAMES_DATA_DIR,
         TOVI_GAMES_DATA_DIR},
        {"the package's folder beside another layout", TOVI_INSTALL_PROGRAM_DIR,
         TOVI_GAMES_DATA_DIR, TOVI_INSTALL_PROGRAM_DIR},
        {"neither: beside, and the ordinary pictures", TOVI_GAMES_PROGRAM_DIR, nullptr,
         TOVI_GAMES_PROGRAM_DIR},
    };
    const QString name = QStringLiteral(TOVI_PICTURES_2X_NAME);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir prefix(QDir::tempPath() + QStringLiteral("/tovi prefix XXXXXX"));
        ASSERT_TRUE(prefix.isValid());
        const QString program = prefix.filePath(QString::fromLatin1(c.programDir));
        ASSERT_TRUE(QDir().mkpath(program));
        // Unlike in the module test, the data folder is made only when the file goes into it, so
        // the last case also runs without any data folder.
        if (c.placed) {
            const QString dir = prefix.filePath(QString::fromLatin1(c.placed));
            ASSERT_TRUE(QDir().mkpath(dir));
            QFile file(QDir(dir).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(QDir::cleanPath(Pictures2xPath(program)),
                  QDir::cleanPath(prefix.filePath(QString::fromLatin1(c.expected)) +
                                  QLatin1Char('/') + name));
    }
}

}  // namespace
}  // namespace tovi
