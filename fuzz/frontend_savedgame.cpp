// Fuzz target: ".savedgame" images read into a PlayerProfile, written back and read again;
// the second image must reproduce itself.
#include "framework/SerialStream.h"
#include "frontend/state/PlayerProfile.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerProfile profile;
    std::vector<uint8_t> bytes(data, data + size);
    transferObjectBuffer(profile, bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    // The index comes straight from the input and validatePackages has not run, so this exercises
    // the range test in currentRecord.
    profile.currentRecord();

    // The size is measured after the load, because the image written can differ in length from the
    // input.
    const uint32_t n = measureObject(profile);
    std::vector<uint8_t> out(n);
    if (transferObjectBuffer(profile, out.data(), n, false) != static_cast<int>(n)) {
        __builtin_trap();
    }
    PlayerProfile again;
    if (transferObjectBuffer(again, out.data(), n, true) != static_cast<int>(n)) {
        __builtin_trap();
    }
    // The comparison is with the first written image, not with the input: loading may drop records
    // or reset progress, and saving raises the version to 4. From then on nothing may change.
    std::vector<uint8_t> second(n);
    if (measureObject(again) != n ||
        transferObjectBuffer(again, second.data(), n, false) != static_cast<int>(n) ||
        std::memcmp(out.data(), second.data(), n) != 0) {
        __builtin_trap();
    }
    return 0;
}
