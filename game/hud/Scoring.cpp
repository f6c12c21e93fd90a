// Points, bonus messages, the streak and saucer bonuses, the power meters and ZorpMode's start.
#include "game/hud/Scoring.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/hud/BonusMessage.h"
#include "game/hud/ScoreDisplay.h"
#include "game/play/ObjectHints.h"
#include "sound/GameSound.h"

#include <cstdio>
#include <cstring>
#include <string>

char statusMessage[64] = {};
float statusMessageTime = 0;

void setStatusMessage(const char* text, float seconds) {
    std::snprintf(statusMessage, sizeof statusMessage, "%s", text != nullptr ? text : "");
    statusMessageTime = seconds;
}

namespace {

// Messages beyond this many waiting drop the oldest before a new one is queued.
constexpr int BONUS_QUEUE_KEEP = 10;
constexpr float BONUS_TIME = 0.7f;
constexpr float STATUS_TIME = 15.0f;
// ZorpMode lasts for the level it starts in and the next two.
constexpr uint8_t ZORP_LEVELS = 3;
constexpr uint8_t ZORP_AMMO = 100;
// The wall and bat streaks pay double from this many bricks on.
constexpr uint32_t DOUBLE_FROM = 100;

constexpr int NO_METER = -1;

struct BonusRowRule {
    uint32_t step;      // pays when the count is a multiple of it
    int pointsPerCount; // the bonus is count x this
    int text;           // language string
    int textFromDouble; // language string from DOUBLE_FROM on; 0: no doubling
    const char* sound;
    int meter;         // NO_METER for none
    int meterFullText; // language string of the meter's full message
    uint16_t LevelRecord::*record;
    int hint;         // family 2 index
    int hintX, hintY; // design position; the same-code row shows it at the brick
};

constexpr BonusRowRule BONUS_ROWS[] = {
    {10, 15, 344, 343, "SquarePickup2.wav", METER_WALL_STREAK, 345, &LevelRecord::wallStreakBonuses, 0, 90,
     60},
    {10, 10, 347, 346, "SquarePickup3.wav", METER_BAT_STREAK, 348, &LevelRecord::batStreakBonuses, 4, 546,
     60},
    {10, 20, 349, 0, "SquarePickup6.wav", NO_METER, 0, &LevelRecord::chainBonuses, 5, 0, 0},
    {5, 20, 350, 0, "SquarePickup4.wav", METER_POINTS_STREAK, 351, &LevelRecord::pointsStreakBonuses, 2, 320,
     60},
    {10, 15, 352, 0, "SquarePickup5.wav", METER_ITEM_STREAK, 353, &LevelRecord::powerStreakBonuses, 3, 435,
     62},
    {1, 1000, 341, 0, "SquarePickup1.wav", METER_SAUCER, 342, &LevelRecord::saucersDestroyed, 1, 203, 60},
};
static_assert(sizeof BONUS_ROWS / sizeof BONUS_ROWS[0] == BONUS_SAUCER + 1,
              "one rule per BonusRow, in order");

const char* languageString(int n) {
    return languageTable.text(n).cStr();
}

void queueMessage(int points, const char* text, float time, const char* sound) {
    bonusQueue.append(BonusMessage(points, text, time, sound));
}

// A meter below its maximum rises by one; the step that fills it shows the meter's message.
void raiseMeter(int meter, int fullText) {
    uint8_t& value = gameSession.powerMeters[meter];
    if (value >= POWER_METER_MAX[meter])
        return;
    ++value;
    if (value == POWER_METER_MAX[meter])
        onMeterFull(languageString(fullText));
}

bool allMetersFull() {
    for (int i = 0; i < POWER_METER_COUNT; ++i) {
        if (gameSession.powerMeters[i] < POWER_METER_MAX[i])
            return false;
    }
    return true;
}

// The word of ZorpMode letter by letter: each letter sits where it stands in the word spread
// out with two spaces between letters, padded so that every message is about as wide.
void queueSpelledWord(const char* word) {
    const int n = static_cast<int>(std::strlen(word));
    for (int i = 0; i < n; ++i) {
        const int before = i + (i > 1 ? i - 1 : 0);
        const int after = (n - i - 1) + (n - i - 2 > 0 ? n - i - 2 : 0);
        const std::string letter = std::string(static_cast<std::size_t>(before), ' ') + word[i] +
                                   std::string(static_cast<std::size_t>(after), ' ');
        awardPoints(letter.c_str(), 0, i == n - 1 ? 0.4f : 0.1f, nullptr, 0, 1);
    }
}

} // namespace

void awardPoints(const char* text, int points, float displayTime, const char* sound, int statusFlag,
                 int factor) {
    const int multiplier = factor * gameSession.scoreMultiplier;
    const int amount = points * multiplier;
    if (worldScore != nullptr)
        worldScore->addPoints(points * factor);
    if (gameSession.showBonusMessages == 0)
        return;
    // Room is made once per bonus, so its follow-up may stand beyond the limit.
    while (bonusQueue.count > BONUS_QUEUE_KEEP)
        bonusQueue.removeAt(0, 1);
    queueMessage(amount, text, displayTime, sound);
    if (amount > 0 && multiplier > 1) {
        char times[16];
        std::snprintf(times, sizeof times, "x %d", multiplier);
        queueMessage(0, times, 0.5f, "MERGING.WAV");
    }
    if (statusFlag != 0) {
        const char* shown = text != nullptr ? text : "";
        if (amount <= 0)
            std::snprintf(statusMessage, sizeof statusMessage, "%s", shown);
        else
            std::snprintf(statusMessage, sizeof statusMessage, "%s %d", shown, amount);
        statusMessageTime = STATUS_TIME;
    }
}

void addScore(int points) {
    if (worldScore != nullptr)
        worldScore->addPoints(points);
}

bool payBonusStep(BonusRow row, uint32_t count, const GameObject* at) {
    const BonusRowRule& rule = BONUS_ROWS[row];
    if (count == 0 || count % rule.step != 0)
        return false;
    const bool doubled = rule.textFromDouble != 0 && count >= DOUBLE_FROM;
    awardPoints(languageString(doubled ? rule.textFromDouble : rule.text),
                static_cast<int>(count) * rule.pointsPerCount, BONUS_TIME, rule.sound, 1, doubled ? 2 : 1);
    if (rule.meter != NO_METER)
        raiseMeter(rule.meter, rule.meterFullText);
    ++(gameSession.liveLevelRecord.*rule.record);
    if (at != nullptr)
        showHintAtObject(HINT_BONUS, rule.hint, *at, true);
    else
        showHint(HINT_BONUS, rule.hint, scaleX(rule.hintX), scaleY(rule.hintY), true);
    return true;
}

void onBrickHitStreaks(Brick&) {
    GameSession& s = gameSession;
    payBonusStep(BONUS_WALL_STREAK, ++s.hitsSinceWall, nullptr);
    payBonusStep(BONUS_BAT_STREAK, ++s.hitsSinceBat, nullptr);
}

void onPointsItemStreak(bool) {
    GameSession& s = gameSession;
    s.powerItemStreak = 0;
    payBonusStep(BONUS_POINT_ITEMS, ++s.pointItemStreak, nullptr);
}

void onPowerItemStreak(bool playSound) {
    GameSession& s = gameSession;
    s.pointItemStreak = 0;
    if (playSound)
        playSoundAt("POWER1.WAV", -1.0f, false);
    payBonusStep(BONUS_POWER_ITEMS, ++s.powerItemStreak, nullptr);
}

void onMeterFull(const char* text) {
    GameSession& s = gameSession;
    const bool entered = s.ZorpMode == 0 && allMetersFull();
    if (entered) {
        s.ZorpMode = ZORP_LEVELS;
        std::memset(s.ammoPools, ZORP_AMMO, sizeof s.ammoPools);
    }
    if (s.showBonusMessages == 0)
        return;
    showHint(HINT_GENERAL, 16, -1, -1, true);
    awardPoints(text, 0, BONUS_TIME, "MajorOpening.wav", 0, 1);
    queueSpelledWord(languageString(503));
    awardPoints(languageString(324), 0, BONUS_TIME, nullptr, 0, 1);
    std::snprintf(statusMessage, sizeof statusMessage, languageString(325), text != nullptr ? text : "");
    statusMessageTime = STATUS_TIME;
    if (entered) {
        const char* doubled = languageString(326);
        for (float time : {0.1f, 0.1f, 0.1f, 0.7f})
            awardPoints(doubled, 0, time, nullptr, 0, 1);
    }
}
