// The first-time hints: short explanations shown the first time the player meets a kind of
// brick, a power item, a bonus or a play situation.
#pragma once

// Shows the hint of the family and index anchored at screen position (x, y); onceOnly marks
// a first-time hint, shown once per player. True when the hint was taken.
bool showHint(int family, int index, int x, int y, bool onceOnly);
