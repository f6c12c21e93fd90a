// The level index shown in play, from the console, replay and package state.
#pragma once

// 0 for a level the console loaded; the replayed level; else the current package's next
// level, one lower right after a level was cleared (the record already points past it),
// within 0..count-1.
int currentLevelIndex();
