// The sound module is found beside the program in the build and in the installed tree.
#include "install_layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tovi {
namespace {

// Builds a throwaway install tree for each combination of module files and checks which path
// SoundModulePath returns for the program folder. The module beside the program takes precedence
// over the installed one, and with neither present the path beside the program is still returned.
TEST(InstallLayout, SoundModuleBesideTheProgramFirstThenInTheInstalledFolder) {
    struct Case {
        const char* name;
        bool beside, installed;
        const char* expected;  // folder below the prefix
    };
    const Case cases[] = {
        {"built: beside the program", true, false, TOVI_INSTALL_PROGRAM_DIR},
        {"both: beside wins", true, true, TOVI_INSTALL_PROGRAM_DIR},
        {"installed: the library folder", false, true, TOVI_INSTALL_MODULE_DIR},
        {"neither: beside, and silent", false, false, TOVI_INSTALL_PROGRAM_DIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spaces in the folder name check that such paths work too; the X's are replaced to
        // make it unique.
        QTemporaryDir prefix(QDir::tempPath() + QStringLiteral("/tovi prefix XXXXXX"));
        ASSERT_TRUE(prefix.isValid());
        const QString program = prefix.filePath(QStringLiteral(TOVI_INSTALL_PROGRAM_DIR));
        const QString library = prefix.filePath(QStringLiteral(TOVI_INSTALL_MODULE_DIR));
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QDir().mkpath(library));
        // The first element names std::pair, which fixes the list's type and lets the second be
        // written in bare braces.
        for (const auto& [wanted, dir] : {std::pair{c.beside, program}, {c.installed, library}}) {
            QFile module(QDir(dir).filePath(QStringLiteral("libtovi_sound.so")));
            if (wanted) {
                // Opening for writing creates an empty file, so the lookup can depend only on its
                // presence, not on a loadable library.
                ASSERT_TRUE(module.open(QIODevice::WriteOnly));
            }
        }
        // Both sides are cleaned, so redundant separators or ".." parts cannot cause a mismatch.
        EXPECT_EQ(QDir::cleanPath(SoundModulePath(program)),
                  QDir::cleanPath(prefix.filePath(QString::fromLatin1(c.expected)) +
                                  QStringLiteral("/libtovi_sound.so")));
    }
}

}  // namespace
}  // namespace tovi
