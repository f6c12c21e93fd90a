// Fuzz target for the level file parse: any input is parsed or refused (after its error box),
// never read past its end, and a parsed map holds at most the placements the input can carry,
// none of them sharing a position.
#include "game/bricks/LevelContainer.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = false;
    if (!setUp) {
        setMessageBoxResponder([](const MessageBoxCall&) { return IDOK; });
        setUp = true;
    }
    static LevelContainer container;
    const bool parsed = parseLevelData(container, data, static_cast<uint32_t>(size));
    if (!parsed && container.placements.count != 0)
        std::abort();
    if (parsed) {
        if (static_cast<size_t>(container.placements.count) * 6 > size)
            std::abort();
        std::set<uint32_t> positions;
        for (int i = 0; i < container.placements.count; ++i) {
            const BrickPlacement& p = *container.placements.at(i);
            if (!positions.insert((static_cast<uint32_t>(p.x) << 16) | p.y).second)
                std::abort();
        }
    }
    return 0;
}
