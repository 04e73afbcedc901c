// The sound rule when the sound module or the outputs are missing.
#include "sound.h"

#include <gtest/gtest.h>

namespace tovi {
namespace {

TEST(Sound, WithoutTheModuleTheGameIsSilentAndCarriesOn) {
    SoundEffects sound(QStringLiteral("/no/such/libtovi_sound.so"));
    EXPECT_FALSE(sound.SoundAvailable());
    sound.PlaySoundEffect("ton1.wav", true);
    EXPECT_FALSE(sound.SoundAvailable());
}

TEST(Sound, TheModuleExportsItsEntryPoints) {
    QLibrary module(QStringLiteral(TOVI_SOUND_MODULE));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    EXPECT_NE(module.resolve("tovi_sound_output_count"), nullptr);
}

}  // namespace
}  // namespace tovi
