// "settings.dat": the byte layout, the clamps, short and foreign files, and the defaults of
// the options block.
#include "frontend/state/SettingsFile.h"
#include "FrontendTestSupport.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using frontendtest::FrontendStateTest;
using frontendtest::u32At;
using frontendtest::u8At;

int32_t playlistAtFive() {
    return 5;
}

// The game application's part of the file, as the application object carries it.
class TestApp : public Serializable {
public:
    uint8_t effectsOn = 1;
    uint8_t musicOn = 1;
    int32_t musicTrack = 0;
    int32_t soundUseHardware = 1;
    // While this is null, a track number seen after a load comes from the file. The layout test
    // sets it before saving to show that the playlist's value wins over musicTrack.
    int32_t (*playlist)() = nullptr;
    int serialize(SerialStream& stream) override {
        // The same call serves both directions: a load changes effectsOn, musicOn and musicTrack
        // through this list, so the members must stay bound to it and not be copied.
        return serializeSettings(stream, {effectsOn, musicOn, musicTrack, soundUseHardware, playlist});
    }
};

class SettingsFileTest : public FrontendStateTest {};

TEST_F(SettingsFileTest, ResetOptionsGivesTheDefaults) {
    GameSession& s = gameSession;
    // Values unlike the defaults go in first; otherwise the checks below could pass without a
    // reset. The last two, presentMode and ballLost, are set to show that they survive it.
    s.effectsVolume = 3;
    s.replayLevelIndex = 4;
    s.ammoPools[1] = 70;
    s.currentPlayerName = "Bob";
    s.presentMode = 2;
    s.ballLost = 1;
    resetOptions();
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_EQ(s.musicVolume, 70);
    EXPECT_EQ(s.replayLevelIndex, -1);
    EXPECT_EQ(s.itemFallSpeed, -110);
    EXPECT_FLOAT_EQ(s.keyboardRampTime, 0.15f);
    EXPECT_EQ(s.ammoPools[1], 0);
    EXPECT_EQ(s.currentPlayerName.length, 0);
    EXPECT_EQ(s.presentMode, 2) << "set by the application, not by resetOptions";
    EXPECT_EQ(s.ballLost, 1) << "not reset";
}

TEST_F(SettingsFileTest, LayoutWithAThreeLetterName) {
    GameSession& s = gameSession;
    // The name is stored with its terminator and has no fixed width, so its length moves the
    // fields behind it. Three letters give the 92 bytes expected below; five would give 94.
    s.currentPlayerName = "Bob";
    s.fullScreen = 0;
    s.debugOverlay = 1;
    s.effectsVolume = 40;
    s.musicVolume = 60;
    s.maxFps = 50.0f;
    s.joystickSensitivity = 150;
    s.reservedSetting = 0x01020304;
    s.itemMorph = 0;
    s.ballsCollide = 1;
    s.swapMouseButtons = 1;
    s.presentMode = 2;
    s.partialPresentRate = 7;
    s.soundRateIndex = 5;
    s.hintsOn = 0;
    s.languageIndex = 6;
    TestApp app;
    app.musicOn = 0;
    app.playlist = playlistAtFive;

    ASSERT_EQ(saveSettingsFile(app), 92);
    const std::string f = readData("settings.dat");
    ASSERT_EQ(f.size(), 92u);
    EXPECT_EQ(u32At(f, 0), 1u);
    // The number is stored lowest byte first, so the byte at offset 4 is 0x30. The foreign file
    // test changes that byte.
    EXPECT_EQ(u32At(f, 4), 0xABCD1230u);
    EXPECT_EQ(u8At(f, 8), 0);    // fullScreen
    EXPECT_EQ(u8At(f, 9), 1);    // debugOverlay
    EXPECT_EQ(u8At(f, 10), 1);   // autoPause
    EXPECT_EQ(u32At(f, 11), 1u); // backgroundDrifters
    EXPECT_EQ(u8At(f, 19), 1);   // effectsOn
    EXPECT_EQ(u8At(f, 20), 0);   // musicOn
    EXPECT_EQ(u32At(f, 21), 40u);
    EXPECT_EQ(u32At(f, 25), 60u);
    // The application's own musicTrack is still 0 at the save, so a 5 here can come from nowhere
    // but the playlist function.
    EXPECT_EQ(u32At(f, 29), 5u) << "musicTrack refreshed from the playlist";
    float fps = 0;
    // The float starts at offset 34, which is not a multiple of 4, so it is copied out and not
    // read through a cast pointer.
    std::memcpy(&fps, f.data() + 34, 4);
    EXPECT_EQ(fps, 50.0f);
    EXPECT_EQ(u32At(f, 38), 1u);   // soundUseHardware
    EXPECT_EQ(u32At(f, 46), 150u); // joystickSensitivity
    EXPECT_EQ(u32At(f, 54), 0x01020304u);
    EXPECT_EQ(u8At(f, 61), 0); // itemMorph
    EXPECT_EQ(u8At(f, 63), 1); // ballsCollide
    EXPECT_EQ(f.substr(64, 4), std::string("Bob\0", 4));
    // The name starts at 64 and takes 4 bytes, so the fields after it are counted from 68. The
    // language index at 88 is the last, and 88 + 4 gives the file's 92 bytes.
    const size_t n = 68;
    EXPECT_EQ(u8At(f, n), 1);        // swapMouseButtons
    EXPECT_EQ(u32At(f, n + 3), 2u);  // presentMode
    EXPECT_EQ(u32At(f, n + 8), 7u);  // partialPresentRate
    EXPECT_EQ(u32At(f, n + 13), 5u); // soundRateIndex
    EXPECT_EQ(u8At(f, n + 19), 0);   // hintsOn
    EXPECT_EQ(u32At(f, 88), 6u);     // languageIndex

    resetOptions();
    // resetOptions leaves presentMode alone, so it is cleared by hand; otherwise the 2 checked
    // after the load could be left over from before the save.
    s.presentMode = 0;
    TestApp loaded;
    EXPECT_EQ(loadSettingsFile(loaded), 92);
    EXPECT_EQ(s.currentPlayerName, "Bob");
    EXPECT_EQ(s.fullScreen, 0);
    EXPECT_EQ(s.effectsVolume, 40);
    EXPECT_EQ(s.maxFps, 50.0f);
    EXPECT_EQ(s.presentMode, 2);
    EXPECT_EQ(s.languageIndex, 6);
    EXPECT_EQ(loaded.musicTrack, 5);
    EXPECT_EQ(loaded.musicOn, 0);
}

TEST_F(SettingsFileTest, LoadedValuesAreClamped) {
    TestApp app;
    // Another three-letter name keeps the offsets of the layout test valid for the patches below.
    gameSession.currentPlayerName = "Ann";
    ASSERT_EQ(saveSettingsFile(app), 92);
    const std::string good = readData("settings.dat");
    // Both helpers return a value's bytes as they lie in memory, which matches the file's order on
    // a machine that stores the lowest byte first.
    auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [](float v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    std::string all = good;
    // Each patch keeps the field's width, so the file stays 92 bytes long and only values go out
    // of range: 250 should load as 100, a sensitivity of 20 as 50, a frame rate of -5 as 0, a flag
    // of 7 as 1, a track of 9 as 6 and a sound rate of -3 as 0.
    all.replace(21, 4, i32(250));
    all.replace(46, 4, i32(20));
    all.replace(34, 4, f32(-5.0f));
    all.replace(8, 1, std::string(1, '\x07'));
    all.replace(29, 4, i32(9));
    all.replace(68 + 13, 4, i32(-3));
    all.replace(88, 4, i32(-9));
    writeData("settings.dat", all);
    TestApp loaded;
    ASSERT_EQ(loadSettingsFile(loaded), 92);
    EXPECT_EQ(gameSession.effectsVolume, 100);
    EXPECT_EQ(gameSession.joystickSensitivity, 50);
    EXPECT_EQ(gameSession.maxFps, 0.0f);
    EXPECT_EQ(gameSession.fullScreen, 1);
    EXPECT_EQ(loaded.musicTrack, 6);
    EXPECT_EQ(gameSession.soundRateIndex, 0);
    EXPECT_EQ(gameSession.languageIndex, -9) << "not clamped";
    // The stored index keeps its odd value, so code that needs a language must go through
    // languageChoice: -9 + 16 = 7.
    EXPECT_EQ(languageChoice(gameSession.languageIndex), 7);
}

TEST_F(SettingsFileTest, NegativeLanguageIndexSelectsAValidChoice) {
    // The index wraps round eight choices and the result stays in 0 to 7: 13 gives 5 and -1 gives
    // 7, where the % operator alone would give -1. INT32_MIN is a multiple of 8, so it gives 0; it
    // cannot be negated without overflow.
    const int cases[][2] = {{0, 0}, {7, 7}, {8, 0}, {13, 5}, {-1, 7}, {-8, 0}, {-9, 7}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(languageChoice(c[0]), c[1]) << c[0];
    }
}

TEST_F(SettingsFileTest, ShortForeignAndOldFiles) {
    TestApp app;
    gameSession.currentPlayerName = "Ann";
    gameSession.effectsVolume = 30;
    gameSession.musicVolume = 20;
    ASSERT_EQ(saveSettingsFile(app), 92);
    const std::string good = readData("settings.dat");

    // Ends inside musicVolume: the fields before it load, the rest keep their defaults.
    writeData("settings.dat", good.substr(0, 27));
    resetOptions();
    TestApp a;
    // musicVolume occupies offsets 25 to 28 and the file stops after 27 bytes. The result counts
    // whole fields, so the two stray bytes are not in it, and the volume is the default 70, not
    // the saved 20.
    EXPECT_EQ(loadSettingsFile(a), 25);
    EXPECT_EQ(gameSession.effectsVolume, 30);
    EXPECT_EQ(gameSession.musicVolume, 70);
    EXPECT_EQ(gameSession.currentPlayerName.length, 0);

    // Ends inside backgroundDrifters: the one-byte fields behind it are missing too, not read
    // from the bytes that were left.
    gameSession.backgroundDrifters = 0;
    // The size is not 92 here because the short load left the name empty. The test needs more than
    // 13 bytes to cut.
    ASSERT_GT(saveSettingsFile(app), 13);
    writeData("settings.dat", readData("settings.dat").substr(0, 13));
    resetOptions();
    TestApp e;
    e.effectsOn = 1;
    e.musicOn = 1;
    // The field starts at 11, and the two bytes left of it are zeros from the 0 saved above. Had
    // they been taken for effectsOn and musicOn, both would load as 0 and not keep their 1.
    EXPECT_EQ(loadSettingsFile(e), 11);
    EXPECT_EQ(gameSession.backgroundDrifters, 1);
    EXPECT_EQ(e.effectsOn, 1);
    EXPECT_EQ(e.musicOn, 1);

    // A wrong magic number: nothing loads, the result is 0.
    std::string foreign = good;
    // One changed byte of the magic number is enough for refusal, although the version and all the
    // fields behind it are still good.
    foreign[4] = 0;
    writeData("settings.dat", foreign);
    resetOptions();
    TestApp b;
    EXPECT_EQ(loadSettingsFile(b), 0);
    EXPECT_EQ(gameSession.effectsVolume, 100);

    // Version 0 with the right magic: only the first eight bytes, and it counts as loaded.
    std::string old = good;
    // The version is the first four bytes; the magic number behind it stays right. The result of 8
    // covers those two numbers, and the volume keeps its default although the file holds 30.
    old.replace(0, 4, std::string(4, '\0'));
    writeData("settings.dat", old);
    resetOptions();
    TestApp c;
    EXPECT_EQ(loadSettingsFile(c), 8);
    EXPECT_EQ(gameSession.effectsVolume, 100);

    // Too short for the magic number.
    writeData("settings.dat", good.substr(0, 6));
    TestApp d;
    // Six bytes hold the version and half of the magic number. The result is the same 0 as for a
    // foreign file, not the 4 bytes that could be read.
    EXPECT_EQ(loadSettingsFile(d), 0);
}

} // namespace
