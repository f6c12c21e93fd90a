// Level start and intro: every level is played in a freshly built world. startTrack clears the
// world and builds the play screen's furniture (bat, tanks, score panel, saucer, brick map,
// particle pools, images and sounds); startLevel applies the player's skill, restores the
// package's carried state and loads the level; updateLevelIntro runs until the bricks have
// popped in and the bat has assembled.
#pragma once

#include <cstdint>

class AnimatedSprite;

// Every brick has finished its start delay and pop-in.
extern uint8_t bricksReady;
// Seconds since play started; drives the first-time explanations.
extern float introTimer;
// The explanations of this level were offered.
extern uint8_t introHintsShown;
// The level index the console's goto asked for, -1 none; the next startLevel takes it.
extern int gotoLevelIndex;
// The liquid animations beside the tanks; null when absent.
extern AnimatedSprite* liquidLeft;
extern AnimatedSprite* liquidRight;

// The tuning values of a skill (0..3).
struct SkillValues {
    int newBallCost;
    float ballSpeed; // design units, before scaling
    int tankRefill;
    int itemFallSpeed; // design units, before scaling
    int saucerSpeed;   // design units, before scaling
};
inline constexpr SkillValues SKILL_TABLE[4] = {
    {10, 230.0f, 10, -100, -80},
    {20, 260.0f, 5, -110, -100},
    {20, 320.0f, 5, -130, -120},
    {25, 400.0f, 5, -160, -140},
};
// Clamps the skill to 0..3 and sets the session's five tuning fields from the tables (lengths
// scaled, the two integer speeds truncated). Returns the clamped skill.
int applySkill(int skill);

// Clears the intro's state, as building a level's bricks does.
void resetLevelIntro();

// Empties the world and builds the play screen's fixed objects, particle pools, images and
// sounds; true.
bool startTrack();
// Skill, carried state, the level file and the live LevelRecord; false after a failure, with
// play left for the title screen.
bool startLevel();
// The level intro's frame with the real frame time: bricks popping in, then the bat's
// assembly, the start of play and the first-play questions.
void updateLevelIntro(float dt);

// The session's six streak counters in the order the package record carries them.
void copyStreakCounters(uint16_t (&to)[6]);
void setStreakCounters(const uint16_t (&from)[6]);
// The five power meters and the ZorpMode count, as the package record carries them.
void copyMeterState(uint8_t (&to)[6]);
void setMeterState(const uint8_t (&from)[6]);
