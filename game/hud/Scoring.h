// Scoring: every bonus of play is paid through awardPoints, which adds the points to the score
// panel and queues the bonus message. The streaks of play (bricks since the last wall bounce and
// since the last bat touch, bricks of one code, point items, other items) and the destroyed
// saucers pay their bonuses by one table of rows and fill the five power meters; all five full
// start ZorpMode, in which the score counts double.
#pragma once

#include <cstdint>

class Brick;
class GameObject;

// Adds points x factor x the score multiplier to the score and queues text with its display
// time and sound; with the status flag the text also goes to the status line.
void awardPoints(const char* text, int points, float displayTime, const char* sound, int statusFlag,
                 int factor);
// Adds points x the score multiplier to the score panel, when there is one; no message.
void addScore(int points);

// The HUD message line and the seconds it stays up.
extern char statusMessage[64];
extern float statusMessageTime;
// Puts the text, cut to 63 characters, on the message line for the given seconds; the game
// sets the line itself and does not call it.
void setStatusMessage(const char* text, float seconds);

// The power meters, indices of the session's powerMeters.
enum PowerMeter : int {
    METER_WALL_STREAK = 0,
    METER_SAUCER = 1,
    METER_POINTS_STREAK = 2,
    METER_ITEM_STREAK = 3,
    METER_BAT_STREAK = 4,
};
inline constexpr int POWER_METER_COUNT = 5;
// The value at which each meter is full.
inline constexpr int POWER_METER_MAX[POWER_METER_COUNT] = {20, 5, 5, 5, 20};

// The rows of bonuses that raise a streak's or the saucer's meter (the same-code row has none).
enum BonusRow : int {
    BONUS_WALL_STREAK,
    BONUS_BAT_STREAK,
    BONUS_SAME_CODE,
    BONUS_POINT_ITEMS,
    BONUS_POWER_ITEMS,
    BONUS_SAUCER,
};

// Pays the row's bonus when count (the streak's new value; 1 for a saucer) is a non-zero
// multiple of the row's step: the points and message, the meter, the live LevelRecord's
// counter and the row's first-time hint (at the object for the same-code row). True when paid.
bool payBonusStep(BonusRow row, uint32_t count, const GameObject* at);

// The wall and bat streaks of a brick destroyed by a (not electric) ball, the wall first.
void onBrickHitStreaks(Brick& brick);
// A point item caught, and any other item caught (a gem too); the second plays "POWER1.WAV"
// with its flag. Each breaks the other's streak.
void onPointsItemStreak(bool playSound);
void onPowerItemStreak(bool playSound);

// A meter reached its maximum: ZorpMode starts when every meter is full and it is off; the
// meter's text, the spelled word and the ZorpMode texts are queued.
void onMeterFull(const char* text);
