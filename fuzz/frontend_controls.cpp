// Fuzz target: "controls.dat" images read into the key bindings, then written back and read
// again; the three action arrays must stay parallel.
#include "framework/SerialStream.h"
#include "frontend/state/KeyBindings.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyBindings bindings;
    for (int i = 0; i < 18; ++i) {
        bindings.addAction(String("action"), 0x41 + i, 0);
    }
    std::vector<uint8_t> bytes(data, data + size);
    transferObjectBuffer(bindings, bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    if (bindings.actionKeys.count < bindings.actionNames.count ||
        bindings.actionFlags.count < bindings.actionKeys.count ||
        bindings.actionKeys.count > static_cast<int>(KEY_BINDINGS_MAX_COUNT)) {
        __builtin_trap();
    }
    const uint32_t n = measureObject(bindings);
    std::vector<uint8_t> out(n);
    if (transferObjectBuffer(bindings, out.data(), n, false) != static_cast<int>(n)) {
        __builtin_trap();
    }
    KeyBindings again;
    if (transferObjectBuffer(again, out.data(), n, true) != static_cast<int>(n)) {
        __builtin_trap();
    }
    return 0;
}
