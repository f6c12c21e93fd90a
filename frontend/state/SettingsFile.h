// "settings.dat": the options block of the GameSession and four fields of the game
// application, moved through a SerialStream in the file's fixed order and clamped on the way.
#pragma once

#include "framework/SerialStream.h"

#include <cstdint>

constexpr uint32_t SETTINGS_VERSION = 1;
constexpr uint32_t SETTINGS_MAGIC = 0xABCD1230;

// The game application's own fields that "settings.dat" carries, and where the current
// playlist position comes from when the file is written (null: musicTrack is saved as it is).
struct AppSettingsFields {
    uint8_t& effectsOn;
    uint8_t& musicOn;
    int32_t& musicTrack;
    int32_t& soundUseHardware;
    int32_t (*playlistPosition)() = nullptr;
};

// The body of the game application's serialize: version, magic, then the fields of the file
// in order, clamped in both directions. Returns the bytes this call moved (or counted); 0 when
// a loaded magic number is wrong. A file that ends early keeps the defaults of the missing
// fields and still counts as loaded.
int serializeSettings(SerialStream& stream, AppSettingsFields app);

// loadObject / saveObject of the game application with "settings.dat" in the data folder;
// the result of loadObject / saveObject (above 0 means done).
int loadSettingsFile(Serializable& app);
int saveSettingsFile(Serializable& app);
