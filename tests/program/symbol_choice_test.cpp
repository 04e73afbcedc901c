// The symbols' switch: read back from the file at every read, stored when switched, and kept in
// memory where it cannot be stored (a CD-ROM, a file that cannot be written).
#include "symbol_choice.h"

#include "test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace tovi {
namespace {

class SymbolChoiceTest : public testing::Test {
protected:
    QTemporaryDir tmp;
    std::filesystem::path dir{tmp.path().toStdString()};
    std::filesystem::path ini = dir / "options.ini";
};

TEST_F(SymbolChoiceTest, OffWithoutAFileTheStoredValueAfterwards) {
    SymbolChoice symbols(Environment{dir, false});
    EXPECT_FALSE(symbols.Read());
    EXPECT_FALSE(std::filesystem::exists(ini)) << "reading never creates the file";
    EXPECT_TRUE(symbols.Set(true).Ok());
    EXPECT_EQ(files::ReadText(ini), "[Anzeige]\nSymbole=1\n");
    EXPECT_TRUE(symbols.On());
    // A hand edit counts at the next read.
    std::ofstream(ini) << "[Anzeige]\nSymbole=0\n";
    EXPECT_FALSE(symbols.Read());
    EXPECT_FALSE(symbols.On());
}

TEST_F(SymbolChoiceTest, FromACdRomTheChoiceHoldsInMemoryOnly) {
    std::ofstream(ini) << "; mine\n[Anzeige]\nSymbole=0\n";
    SymbolChoice symbols(Environment{dir, true});
    EXPECT_FALSE(symbols.Read());
    EXPECT_TRUE(symbols.Set(true).Ok());
    EXPECT_TRUE(symbols.Read()) << "the choice holds for the rest of the run";
    EXPECT_EQ(files::ReadText(ini), "; mine\n[Anzeige]\nSymbole=0\n") << "nothing is written";
}

TEST_F(SymbolChoiceTest, AFileThatCannotBeWrittenIsNamedAndTheChoiceHolds) {
    // Nothing, not even root, can create a file here.
    SymbolChoice symbols(Environment{"/proc/self", false});
    EXPECT_FALSE(symbols.Read());
    const auto error = symbols.Set(true);
    ASSERT_FALSE(error.Ok());
    EXPECT_EQ(files::FileNamed(error), std::filesystem::path("/proc/self/options.ini"));
    EXPECT_TRUE(symbols.Read()) << "the player keeps what they chose";
    EXPECT_FALSE(symbols.Set(false).Ok());
    EXPECT_FALSE(symbols.Read());
}

// Once a write succeeds again, the file counts again: a later hand edit is read.
TEST_F(SymbolChoiceTest, AfterAFailedWriteTheNextGoodOneHandsBackToTheFile) {
    std::filesystem::create_directory(ini);  // no file can be written under that name
    SymbolChoice symbols(Environment{dir, false});
    ASSERT_FALSE(symbols.Set(true).Ok());
    EXPECT_TRUE(symbols.Read());
    std::filesystem::remove(ini);
    EXPECT_TRUE(symbols.Set(true).Ok());
    std::ofstream(ini) << "[Anzeige]\nSymbole=0\n";
    EXPECT_FALSE(symbols.Read());
}

}  // namespace
}  // namespace tovi
