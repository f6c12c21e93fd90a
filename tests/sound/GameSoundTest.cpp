// Effects stopped by bare name and all at once through the sound manager, as the play code
// ends its looping effects.
#include "sound/GameSound.h"

#include "SoundTestFixture.h"

using namespace platform;

namespace {

// Each test begins with three WAV files on disk and an open soundManager, the object whose effects
// stopSound and stopAllSounds end. TearDown shuts the manager down before the base fixture takes
// its own part apart, so the two run in the reverse order of SetUp.
class GameSoundTest : public soundtest::SoundManagerFixture {
protected:
    void SetUp() override {
        SoundManagerFixture::SetUp();
        for (const char* name :
             {"sounds\\ARC_WELD.wav", "sounds\\FlyingSaucerSample.wav", "sounds\\BLOWUP.WAV"})
            writeWav(name, 44100);
        ASSERT_EQ(soundManager.init(1, 44100, 0), 0);
    }
    void TearDown() override {
        soundManager.shutdown();
        SoundManagerFixture::TearDown();
    }
};

TEST_F(GameSoundTest, StopSoundEndsTheNamedEffectAndSparesTheOthers) {
    ASSERT_EQ(soundManager.playEffect("sounds\\ARC_WELD.wav", "zorp.pak", true, 0, 100), 0);
    ASSERT_EQ(soundManager.playEffect("sounds\\FlyingSaucerSample.wav", "zorp.pak", true, 0, 100), 0);
    // Channels are handed out from 0 in the order the effects start, so ARC_WELD is on 0 and
    // FlyingSaucerSample on 1. Both loop, so a silent channel later can only mean that it was
    // stopped.
    ASSERT_EQ(FSOUND_IsPlaying(0), 1);
    ASSERT_EQ(FSOUND_IsPlaying(1), 1);

    stopSound("ARC_WELD.wav");
    EXPECT_EQ(FSOUND_IsPlaying(0), 0) << "the name lies under \"sounds\\\"";
    EXPECT_EQ(FSOUND_IsPlaying(1), 1);
    // Names that are not playing, not cached, or missing change nothing.
    stopSound("ARC_WELD.wav");
    stopSound("never played.wav");
    stopSound(nullptr);
    EXPECT_EQ(FSOUND_IsPlaying(1), 1);

    stopSound("FlyingSaucerSample.wav");
    EXPECT_EQ(FSOUND_IsPlaying(1), 0);
}

TEST_F(GameSoundTest, StopAllSoundsEndsEveryEffectAndLeavesTheMusic) {
    const std::string song = soundtest::moduleBytes(true, 125, 6, {64}, {0});
    dir.write("music/song.it", song);
    ASSERT_EQ(soundManager.playMusic("music\\song.it", "zorp.pak", true, false), 0);
    for (const char* name : {"sounds\\ARC_WELD.wav", "sounds\\FlyingSaucerSample.wav", "sounds\\BLOWUP.WAV"})
        ASSERT_EQ(soundManager.playEffect(name, "zorp.pak", true, 0, 100), 0);
    // The song was started first, yet the three effects still get channels 0 to 2.
    for (int channel = 0; channel < 3; ++channel)
        ASSERT_EQ(FSOUND_IsPlaying(channel), 1);

    stopAllSounds();
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(FSOUND_IsPlaying(channel), 0) << channel;
    // The cache stores pointers to items, so at(0) has to be dereferenced once to reach the song.
    SoundItem* music = *soundManager.musicCache.objects.at(0);
    EXPECT_TRUE(music->isPlaying());
}

} // namespace
