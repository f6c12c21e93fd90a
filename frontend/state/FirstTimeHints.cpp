// First-time hints.
#include "frontend/state/FirstTimeHints.h"

#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerProfile.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/gui/MessageBoxQueue.h"

#include <cstdint>

namespace {

// Each family owns a run of hintsSeen bytes (32, 64, 32 and 32 long), of which the first
// lastIndex + 1 belong to hints.
struct HintFamily {
    int firstFlag;
    int lastIndex;
};
constexpr HintFamily FAMILIES[] = {{0, 19}, {32, 30}, {96, 6}, {128, 25}};
constexpr int FAMILY_COUNT = static_cast<int>(sizeof FAMILIES / sizeof FAMILIES[0]);

constexpr int NO_TEXT = -1;
constexpr int CONTROLS_TEXT = -2;
// The language string of each general hint.
constexpr int GENERAL_TEXTS[20] = {257,     258,           259, 260,     261,     262,     263,
                                   NO_TEXT, NO_TEXT,       256, NO_TEXT, NO_TEXT, NO_TEXT, NO_TEXT,
                                   264,     CONTROLS_TEXT, 265, 266,     574,     576};

// Brick kinds that behave alike share one text and are marked seen together: group k starts
// at BRICK_GROUP_START[k], runs up to the next group's start and has language string 267 + k.
constexpr int BRICK_GROUP_START[] = {0,  1,  2,  3,  4,  6,  7,  8,  12, 14, 15,
                                     16, 17, 18, 19, 23, 24, 25, 26, 28, 30};
constexpr int BRICK_GROUP_COUNT = static_cast<int>(sizeof BRICK_GROUP_START / sizeof BRICK_GROUP_START[0]);
constexpr int BRICK_KINDS = 31;

constexpr int BONUS_FIRST_TEXT = 288;
constexpr int BONUS_PREFIX_TEXT = 289;
constexpr int BONUS_TEXT = 290;
constexpr int BONUS_SUFFIX_TEXT = 297;
constexpr int ITEM_TEXT = 298;
// The general hints shown before the first and the second power-item hint.
constexpr int FIRST_ITEM_HINT = 2;
constexpr int SECOND_ITEM_HINT = 3;
constexpr int ITEM_KINDS = 26;

const String& text(int n) {
    return languageTable.text(n);
}

int countSet(const uint8_t* flags, int n) {
    int set = 0;
    for (int i = 0; i < n; ++i)
        set += flags[i] != 0 ? 1 : 0;
    return set;
}

// The text of the index's group; the members of a shared group are all marked seen.
String brickGroupText(uint8_t* flags, int index) {
    int group = BRICK_GROUP_COUNT - 1;
    while (BRICK_GROUP_START[group] > index)
        --group;
    const int first = BRICK_GROUP_START[group];
    const int end = group + 1 < BRICK_GROUP_COUNT ? BRICK_GROUP_START[group + 1] : BRICK_KINDS;
    if (end - first > 1) {
        for (int i = first; i < end; ++i)
            flags[i] = 1;
    }
    return text(267 + group);
}

void queueHintBox(MessageBoxQueue& queue, const String& boxText, int x, int y) {
    queue.add(&screenBitmap, boxText.cStr(), x, y, MB_NOTE, 0);
}

} // namespace

String controlsHintText() {
    return text(252) + "  " + text(254) + "  " + text(255);
}

bool showHint(int family, int index, int x, int y, bool onceOnly) {
    GameSession& session = gameSession;
    if (onceOnly && session.hintsOn == 0)
        return false;
    // A negative family or index would reach below the family's run of flags.
    if (family < 0 || family >= FAMILY_COUNT || index < 0 || index > FAMILIES[family].lastIndex)
        return false;
    uint8_t* const seen = session.profile.hintsSeen;
    uint8_t* const flags = seen + FAMILIES[family].firstFlag;
    if (onceOnly && (flags[index] != 0 || seen[HINTS_DECLINED_FLAG] != 0))
        return false;

    String hintText;
    switch (family) {
    case HINT_GENERAL: {
        const int n = GENERAL_TEXTS[index];
        if (n == CONTROLS_TEXT)
            hintText = controlsHintText();
        else if (n != NO_TEXT)
            hintText = text(n);
        break;
    }
    case HINT_BRICK:
        hintText = brickGroupText(flags, index);
        // The plain brick is explained only when asked for.
        if (onceOnly && index == 0)
            hintText = String();
        break;
    case HINT_BONUS:
        if (onceOnly) {
            if (countSet(flags, 16) == 0)
                queueHintBox(messageBoxQueue, text(BONUS_FIRST_TEXT), x, y);
            hintText = text(BONUS_PREFIX_TEXT);
        }
        hintText.append(text(BONUS_TEXT + index));
        hintText.append(text(BONUS_SUFFIX_TEXT));
        break;
    case HINT_ITEM:
        if (onceOnly) {
            const int itemsSeen = countSet(flags, ITEM_KINDS);
            if (itemsSeen <= 1)
                showHint(HINT_GENERAL, itemsSeen == 0 ? FIRST_ITEM_HINT : SECOND_ITEM_HINT, x, y, true);
        }
        hintText = text(ITEM_TEXT + index);
        break;
    }

    if (hintText.length > 0)
        queueHintBox(onceOnly ? messageBoxQueue : editorMessageBoxQueue, hintText, x, y);
    if (onceOnly) {
        // Marked and saved also without a text, so that it is not offered again.
        flags[index] = 1;
        savePlayer();
    }
    return true;
}
