// musicgen: composes the game's four tunes and writes them as tracker modules under a stage
// folder by entry name (the entry "music\Zurevar.oxm" becomes STAGE/music/Zurevar.oxm).
//   musicgen STAGE_DIR
// The ".it" entries are Impulse Tracker modules, the ".oxm" entries FastTracker 2 modules.
#include "tools/audio/WavFile.h"
#include "tools/common/StagePath.h"
#include "tools/musicgen/Tunes.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STAGE_DIR\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (const music::TunePlan& plan : music::gameTunes()) {
        const audio::ModuleSong song = music::compose(plan);
        const std::vector<uint8_t> bytes =
            plan.impulse ? audio::writeImpulseModule(song) : audio::writeExtendedModule(song);
        if (bytes.empty() || !audio::writeFile(toolgen::stagePathOf(argv[1], plan.entry), bytes)) {
            std::fprintf(stderr, "musicgen: could not write %s\n", plan.entry.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
