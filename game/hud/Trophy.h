// Trophies: the one grading rule of a level's result (gold, silver, bronze) and the level-done
// summary of the package's trophies.
#pragma once

struct LevelRecord;

inline constexpr int TROPHY_GOLD = 1;
inline constexpr int TROPHY_SILVER = 2;
inline constexpr int TROPHY_BRONZE = 3;

// Fast is under 180 whole seconds, caught is at least one 500-points item: gold both, silver
// exactly one, bronze neither.
int trophyGrade(bool fast, bool caught);
int trophyGrade(const LevelRecord& record);

// The title line and the trophies of the current package, drawn after a cleared level.
void drawTrophySummary();
