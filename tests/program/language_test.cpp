// The language in force: read back from the file at every apply, chosen from the menu, kept in
// memory when started from a CD-ROM, and handed to every window.
#include "language.h"

#include "test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tovi {
namespace {

class LanguageTest : public testing::Test {
protected:
    QTemporaryDir tmp;
    std::filesystem::path dir{tmp.path().toStdString()};
    std::filesystem::path ini = dir / "options.ini";
};

TEST_F(LanguageTest, TheStoredValueWinsAtEveryApply) {
    Language language(Environment{dir, false});
    int applied = 0;
    QString seen;
    language.OnApply([&] {
        ++applied;
        seen = language.Text(52) + "|" + language.Text(502);
    });
    EXPECT_EQ(language.HelpFile(), "tovi_de.hlp") << "the bare name before the first apply";

    language.ApplyLanguage();
    EXPECT_EQ(language.LanguageOffset(), 0);
    EXPECT_EQ(language.HelpFile(), dir / "tovi_de.hlp");
    EXPECT_EQ(seen, "Inf&o|Zeit :              Sekunden");
    EXPECT_FALSE(std::filesystem::exists(ini)) << "applying never creates the file";

    // A hand edit takes effect at the next apply.
    std::ofstream(ini) << "[Sprache]\nAktuell=1000\n";
    language.ApplyLanguage();
    EXPECT_EQ(language.LanguageOffset(), 1000);
    EXPECT_EQ(language.HelpFile(), dir / "tovi_en.hlp");
    EXPECT_EQ(seen, "&About|Time :              seconds");
    EXPECT_EQ(language.Text(503),
              "Sorry, but this is not enough to enter the\n\nhall of fame.");
    EXPECT_EQ(applied, 2);
}

TEST_F(LanguageTest, ChoosingStoresAndApplies) {
    Language language(Environment{dir, false});
    EXPECT_TRUE(language.SetLanguage(1000).Ok());
    EXPECT_EQ(files::ReadText(ini), "[Sprache]\nAktuell=1000\n");
    EXPECT_EQ(language.LanguageOffset(), 1000);
    EXPECT_EQ(language.Text(801),
              "The list with the best results could not be stored.\n\nAn access error occured.");
    EXPECT_TRUE(language.SetLanguage(0).Ok());
    EXPECT_EQ(files::ReadText(ini), "[Sprache]\nAktuell=0\n");
    EXPECT_EQ(language.Text(501), "Zeit :              Sekunde");
}

TEST_F(LanguageTest, AFileThatCannotBeWrittenChangesNoText) {
    // Nothing, not even root, can create a file here.
    Language language(Environment{"/proc/self", false});
    language.ApplyLanguage();
    const auto error = language.SetLanguage(1000);
    ASSERT_FALSE(error.Ok());
    EXPECT_EQ(files::FileNamed(error), std::filesystem::path("/proc/self/options.ini"));
    EXPECT_EQ(language.LanguageOffset(), 0);

    // A link to nothing fails the same way, and its target is not made.
    std::filesystem::create_symlink("absent.ini", ini);
    Language linked(Environment{dir, false});
    linked.ApplyLanguage();
    const auto refused = linked.SetLanguage(1000);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(files::FileNamed(refused), ini);
    EXPECT_EQ(linked.LanguageOffset(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.ini"));
}

TEST_F(LanguageTest, FromACdRomTheChoiceHoldsInMemoryOnly) {
    std::ofstream(ini) << "; mine\n[Sprache]\nAktuell=0\n";
    Language language(Environment{dir, true});
    language.ApplyLanguage();
    EXPECT_EQ(language.LanguageOffset(), 0);
    EXPECT_TRUE(language.SetLanguage(1000).Ok());
    EXPECT_EQ(language.LanguageOffset(), 1000);
    language.ApplyLanguage();
    EXPECT_EQ(language.LanguageOffset(), 1000) << "the choice holds for the rest of the run";
    EXPECT_EQ(files::ReadText(ini), "; mine\n[Sprache]\nAktuell=0\n") << "nothing is written";
}

}  // namespace
}  // namespace tovi
