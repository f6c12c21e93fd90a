// Trophies: the one grading rule of a level's result (gold, silver, bronze), the player's title
// earned by a package's results, and the level-done summary of the package's trophies.
#pragma once

class Bitmap;
class PackageRecord;
struct LevelRecord;

inline constexpr int TROPHY_GOLD = 1;
inline constexpr int TROPHY_SILVER = 2;
inline constexpr int TROPHY_BRONZE = 3;

// Fast is under 180 whole seconds, caught is at least one 500-points item: gold both, silver
// exactly one, bronze neither.
int trophyGrade(bool fast, bool caught);
int trophyGrade(const LevelRecord& record);

// The player's title for the package's results (a language string): the trophies of the
// levels played so far, their bonuses and whether ZorpMode was used pick a tier and a rank
// within it. The gold, silver and bronze counts and the bonus count go through the pointers
// that are not null.
const char* rankTitle(const PackageRecord& pkg, int* gold, int* silver, int* bronze, int* bonuses);

// A row of count overlapping icons (3 pixels apart), centred in left..left+width and never
// past it, and the caption "<count> <label>" 30 pixels below the row's top. A null image
// draws the caption alone.
void drawTrophyRow(const Bitmap* image, int left, int top, int width, int count, const char* label);

// The title line and the trophies of the current package, drawn after a cleared level.
void drawTrophySummary();
