// Instruments: the samples the tunes play, synthesized from a seed: leads, basses, chord
// voices and a drum kit. Tonal samples that sustain carry a loop of whole periods of every
// partial, so a held note runs on without a seam.
#pragma once

#include "tools/audio/ModuleWriter.h"

#include <cstdint>

namespace music {

enum class Lead { SQUARE, SAW, BELL, FLUTE };
enum class Bass { PLUCK, SUB, FM };
enum class Keys { PAD, EPIANO, PLUCK, ORGAN };
enum class Drum { KICK, SNARE, HAT, OPEN_HAT, CRASH, TOM };

audio::ModuleSample makeLead(Lead kind, uint64_t seed);
audio::ModuleSample makeBass(Bass kind, uint64_t seed);
audio::ModuleSample makeKeys(Keys kind, uint64_t seed);
// Drums play at middle C.
audio::ModuleSample makeDrum(Drum kind, uint64_t seed);

// Whether a held note of the sample sustains (loops) or dies away by itself.
inline bool sustains(const audio::ModuleSample& s) {
    return s.loopEnd > s.loopStart;
}

} // namespace music
