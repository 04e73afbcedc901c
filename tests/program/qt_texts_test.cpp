// Qt's own texts follow the game's language: one translator at a time, English without one, and
// English where the language's translation is missing.
#include "qt_texts.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace tovi {
namespace {

QString QtCopy() {
    return QCoreApplication::translate("QLineEdit", "&Copy");
}

TEST(QtTexts, FollowTheLanguageCodeOneTranslatorAtATime) {
    struct Step {
        const char* code;
        const char* copy;
    };
    // "xx" has no translation: Qt's English, not the German left from before.
    const std::vector<Step> steps{{"de", "&Kopieren"}, {"de", "&Kopieren"}, {"en", "&Copy"},
                                  {"de", "&Kopieren"}, {"xx", "&Copy"},     {"de", "&Kopieren"}};
    {
        QtTexts texts;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.code);
            texts.Follow(s.code);
            EXPECT_EQ(QtCopy(), s.copy);
        }
    }
    EXPECT_EQ(QtCopy(), "&Copy") << "gone with its owner";
}

TEST(QtTexts, WithoutTheTranslationsQtStaysEnglish) {
    QTemporaryDir empty;
    QtTexts texts(empty.path());
    texts.Follow("de");
    EXPECT_EQ(QtCopy(), "&Copy");
}

}  // namespace
}  // namespace tovi
