// The first-time hints: short explanations shown the first time the player meets a kind of
// brick, a power item, a bonus or a play situation, and on demand by the pause help and the
// level editor. Each family of hints owns a run of the profile's hintsSeen bytes.
#pragma once

#include "framework/String.h"

// The families of hints.
inline constexpr int HINT_GENERAL = 0;
inline constexpr int HINT_BRICK = 1;
inline constexpr int HINT_BONUS = 2;
inline constexpr int HINT_ITEM = 3;

// hintsSeen byte set when the player declined the hints: no first-time hint is shown then.
inline constexpr int HINTS_DECLINED_FLAG = 11;

// Shows the hint of the family and index anchored at screen position (x, y) ((-1, -1)
// centres it) on the back buffer. With onceOnly set it is a first-time hint: shown once per
// player and only while hints are on, queued in messageBoxQueue, marked seen and the player
// saved. With onceOnly clear it is an on-demand hint, queued in editorMessageBoxQueue. True
// when the hint was taken (also when it has no text); false when it does not exist or is
// not to be shown.
bool showHint(int family, int index, int x, int y, bool onceOnly);

// The controls text: language strings 252, 254 and 255, each pair separated by two spaces.
String controlsHintText();
