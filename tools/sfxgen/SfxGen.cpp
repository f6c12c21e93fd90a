// sfxgen: synthesizes every sound effect of the data pack and writes it as a 22050 Hz 16-bit
// mono WAV under a stage folder by entry name (the entry "sounds\MENU.WAV" becomes
// STAGE/sounds/MENU.WAV).
//   sfxgen STAGE_DIR
// Each effect is drawn from the seed of its entry name, so two runs write the same bytes.
#include "tools/audio/WavFile.h"
#include "tools/common/StagePath.h"
#include "tools/sfxgen/EffectSet.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STAGE_DIR\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (const sfx::Effect& effect : sfx::gameEffects()) {
        const std::string entry = "sounds\\" + effect.name;
        const audio::Signal s = sfx::finishEffect(effect, toolgen::seedOf(entry));
        const std::string path = toolgen::stagePathOf(argv[1], entry);
        if (s.empty() || !audio::writeFile(path, audio::encodeWav(audio::toPcm16(s), 1, audio::RATE))) {
            std::fprintf(stderr, "sfxgen: could not write %s\n", entry.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
