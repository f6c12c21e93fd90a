// Fuzz target: "settings.dat" images read into the options block, then written back and read
// again.
#include "framework/SerialStream.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/SettingsFile.h"

#include <cstdint>
#include <vector>

namespace {

// Supplies the four application fields that the settings file carries. playlistPosition is left
// out and stays null, so musicTrack is written as it stands.
class FuzzApp : public Serializable {
public:
    uint8_t effectsOn = 1;
    uint8_t musicOn = 1;
    int32_t musicTrack = 0;
    int32_t soundUseHardware = 1;
    int serialize(SerialStream& stream) override {
        return serializeSettings(stream, {effectsOn, musicOn, musicTrack, soundUseHardware});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The options live in the global gameSession and would carry over from the previous input;
    // resetting them makes each run depend on its own bytes.
    resetOptions();
    FuzzApp app;
    std::vector<uint8_t> bytes(data, data + size);
    transferObjectBuffer(app, bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    // serializeSettings does not clamp languageIndex, so languageChoice must map whatever was read
    // to 0..7.
    if (languageChoice(gameSession.languageIndex) < 0 || languageChoice(gameSession.languageIndex) > 7) {
        __builtin_trap();
    }
    const uint32_t n = measureObject(app);
    std::vector<uint8_t> out(n);
    if (transferObjectBuffer(app, out.data(), n, false) != static_cast<int>(n)) {
        __builtin_trap();
    }
    FuzzApp again;
    transferObjectBuffer(again, out.data(), n, true);
    resetOptions();
    return 0;
}
