// EffectSet: the list of every effect and the finishing every effect gets before it is
// stored.
#include "tools/sfxgen/EffectSet.h"

#include <algorithm>

namespace sfx {

Effects gameEffects() {
    Effects effects;
    addImpactEffects(effects);
    addBlastEffects(effects);
    addJingleEffects(effects);
    addInterfaceEffects(effects);
    addVoiceEffects(effects);
    return effects;
}

audio::Signal finishEffect(const Effect& effect, uint64_t seed) {
    audio::Signal s = effect.make(seed);
    if (s.empty())
        return s;
    if (!effect.loops) {
        // No offset: pulse waves carry one. (A loop is built without and keeps its join.)
        audio::highPass(s, 20.0f);
    }
    if (!effect.loops && !effect.fixedLength) {
        // The tail below -60 dB of the peak is cut.
        const float floor = audio::dbToGain(audio::peakDb(s) - 60.0f);
        size_t end = s.size();
        while (end > 1 && std::fabs(s[end - 1]) < floor)
            --end;
        s.resize(end);
    }
    if (!effect.loops)
        audio::fadeEdges(s, 0.0005f, 0.004f);
    const float target = effect.level == Level::FULL ? FULL_LOUDNESS_DB : LIGHT_LOUDNESS_DB;
    // A loop is only scaled: the limiter's gain would not run on across the join.
    audio::normalizeLoudness(s, target, PEAK_CEILING_DB, effect.loops ? 0.0f : 9.0f, LOUDNESS_ALLOWANCE_DB);
    return s;
}

} // namespace sfx
