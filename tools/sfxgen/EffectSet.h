// EffectSet: the game's sound effects, each a recipe that synthesizes it from the seed of its
// name, with how loud it should stand and whether it loops. The recipes live in one source
// file per family; SfxKit holds the motifs several families share.
#pragma once

#include "tools/audio/Synth.h"

#include <functional>
#include <string>
#include <vector>

namespace sfx {

// How loud an effect stands: most at the common level, the soft ticks and blips that come
// many at a time one step lower.
enum class Level { FULL, LIGHT };

struct Effect {
    std::string name; // the entry name after "sounds\"
    Level level = Level::FULL;
    // A loop plays over and over: its last frame runs on into its first.
    bool loops = false;
    // The recipe's length is the effect's length (else the silent tail is trimmed).
    bool fixedLength = false;
    std::function<audio::Signal(uint64_t seed)> make;
};
using Effects = std::vector<Effect>;

// The families.
void addImpactEffects(Effects& effects);    // balls meeting walls, the bat and bricks
void addBlastEffects(Effects& effects);     // explosions, weapons, electricity, loops
void addJingleEffects(Effects& effects);    // pickups, bonuses, level and game jingles
void addInterfaceEffects(Effects& effects); // menu clicks, blips, the brick pop-in ticks
void addVoiceEffects(Effects& effects);     // the mascot's voice and the liquids

Effects gameEffects();

// The loudness (in the synthesizer's measure) and peak ceiling every effect is brought to.
constexpr float FULL_LOUDNESS_DB = -14.0f;
constexpr float LIGHT_LOUDNESS_DB = -20.0f;
constexpr float PEAK_CEILING_DB = -3.0f;
// How far above its level a steady sound may stay so that its peak comes nearer the ceiling.
constexpr float LOUDNESS_ALLOWANCE_DB = 1.5f;

// The recipe's sound levelled, trimmed and faded as the pack stores it.
audio::Signal finishEffect(const Effect& effect, uint64_t seed);

} // namespace sfx
