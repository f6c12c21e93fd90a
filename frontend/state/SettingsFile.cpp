// "settings.dat": the fixed field order of the settings file and the clamps applied to it.
#include "frontend/state/SettingsFile.h"

#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"

namespace {

// Moves the fields one after the other until one cannot be moved: the fields after a missing
// one are missing too and keep their current values.
class FieldMover {
public:
    explicit FieldMover(SerialStream& s) : stream(s) {}
    // After the first failure no later field is tried. With 2 bytes left an int32_t fails, and
    // without the flag a following uint8_t would take one of those bytes as its own value.
    template <typename T> void value(T& field) {
        if (ok) {
            ok = stream.transferValue(field) >= 0;
        }
    }
    // Shares the flag with value, so a string that cannot be moved also stops the fields after it.
    void text(String& field) {
        if (ok) {
            ok = stream.transferString(field) >= 0;
        }
    }

private:
    SerialStream& stream;
    bool ok = true;
};

// Any non-zero byte counts as on: 255 becomes 1, 0 stays 0.
void clampFlag(uint8_t& flag) {
    if (flag > 1) {
        flag = 1;
    }
}

// Both bounds are allowed values: with 0 to 100, 130 becomes 100 and 100 stays. The field and both
// bounds must have the same type, or T cannot be deduced.
template <typename T> void clampRange(T& value, T low, T high) {
    if (value < low) {
        value = low;
    } else if (value > high) {
        value = high;
    }
}

// The app struct is a copy, but its members are references, so the clamps reach the application's
// own variables. The language index is among the fields left as read; code using it has to map it
// into range itself.
void clampSettings(GameSession& s, AppSettingsFields& app) {
    for (uint8_t* flag : {&s.fullScreen, &s.debugOverlay, &s.autoPause, &s.itemHighlight, &s.starField,
                          &s.spaceGas, &s.itemMorph, &s.newBallAtBat, &s.ballsCollide, &s.swapMouseButtons,
                          &s.autoSubmitStats, &s.flyingParticles, &app.effectsOn, &app.musicOn,
                          &s.partialPresent, &s.cacheSurface, &s.soundStereo, &s.outlineBallAndBat}) {
        clampFlag(*flag);
    }
    clampRange(s.backgroundDrifters, 0, 1);
    clampRange(s.showBonusMessages, 0, 1);
    clampRange(s.joystickOn, 0, 1);
    clampRange(s.presentMode, 0, 3);
    clampRange(s.partialPresentRate, 0, 10);
    clampRange(s.soundRateIndex, 0, 5);
    clampRange(s.joystickDeadZone, 0, 100);
    clampRange(s.joystickSensitivity, 50, 200);
    // Two tests: a NaN read from the file fails both and stays (the frame limiter stays off).
    if (s.maxFps < 0.0f) {
        s.maxFps = 0.0f;
    }
    if (s.maxFps > 100.0f) {
        s.maxFps = 100.0f;
    }
    clampRange(s.effectsVolume, 0, 100);
    clampRange(s.musicVolume, 0, 100);
    clampRange(app.musicTrack, 0, 6);
}

} // namespace

int serializeSettings(SerialStream& stream, AppSettingsFields app) {
    GameSession& s = gameSession;
    const uint32_t start = stream.transferred;
    const bool loading = stream.loading != 0;
    uint32_t version = SETTINGS_VERSION;
    // Starts at 0 when loading, so a file too short to hold the magic number fails the test below,
    // although the transfer results are not looked at.
    uint32_t magic = loading ? 0 : SETTINGS_MAGIC;
    stream.transferValue(version);
    stream.transferValue(magic);
    // Leaves before any setting is touched, so a foreign file changes nothing.
    if (loading && magic != SETTINGS_MAGIC) {
        return 0;
    }
    if (version > 0) {
        FieldMover f(stream);
        // The order of these calls is the file format. A new field belongs at the end: older files
        // then run out before it and it keeps its current value, whereas inserting one would shift
        // everything after it.
        f.value(s.fullScreen);
        f.value(s.debugOverlay);
        f.value(s.autoPause);
        f.value(s.backgroundDrifters);
        f.value(s.showBonusMessages);
        f.value(app.effectsOn);
        f.value(app.musicOn);
        f.value(s.effectsVolume);
        f.value(s.musicVolume);
        // Asked only when writing; a loaded track must not be replaced by the playlist's present
        // position. The result also lands in the application's musicTrack.
        if (!loading && app.playlistPosition != nullptr) {
            app.musicTrack = app.playlistPosition();
        }
        f.value(app.musicTrack);
        f.value(s.musicInfoAlways);
        f.value(s.maxFps);
        f.value(app.soundUseHardware);
        f.value(s.joystickDeadZone);
        f.value(s.joystickSensitivity);
        f.value(s.joystickOn);
        f.value(s.reservedSetting);
        f.value(s.itemHighlight);
        f.value(s.starField);
        f.value(s.spaceGas);
        f.value(s.itemMorph);
        f.value(s.newBallAtBat);
        f.value(s.ballsCollide);
        // The name's length varies, so the fields after it have no fixed offset in the file.
        f.text(s.currentPlayerName);
        f.value(s.swapMouseButtons);
        f.value(s.autoSubmitStats);
        f.value(s.flyingParticles);
        f.value(s.presentMode);
        f.value(s.partialPresent);
        f.value(s.partialPresentRate);
        f.value(s.cacheSurface);
        f.value(s.soundRateIndex);
        f.value(s.soundStereo);
        f.value(s.outlineBallAndBat);
        f.value(s.hintsOn);
        f.value(s.languageIndex);
    }
    // Also runs after a file that ended early, since the fields read up to that point may be out
    // of range.
    clampSettings(s, app);
    return static_cast<int>(stream.transferred - start);
}

// The path is obtained within the call itself, so its characters stay valid until loadObject
// returns.
int loadSettingsFile(Serializable& app) {
    return loadObject(app, settingsFilePath().cStr());
}

int saveSettingsFile(Serializable& app) {
    return saveObject(app, settingsFilePath().cStr());
}
