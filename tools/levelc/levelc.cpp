// levelc: the level compiler. It turns the level sources of the built-in packages into version-3
// ".lvl" files and stages them with the packages' lists for the data pack.
//
//   levelc <source folder> <stage folder> <package>...
//
// For each package P the source folder holds the list "P.package" and the sources "P/*.txt";
// the stage receives "levels/P.package" and "levels/P/<level name>.lvl". A package's list may
// also name levels whose sources lie in another given package's folder (shared levels); every
// source must be listed by the package of its own folder.
//
// The source of one level is plain text, read line by line:
//
//   # Lines starting with '#' (before the grid) are comments; blank lines are ignored.
//   name: First Light
//   legend: b=7 g=8 L=30
//   items: POINTS_500 1, PAD_LARGE 2
//   grid:
//   ....................
//   ..bbbbbbbbbbbbbbbb..
//   ..gggggggLLggggggg..
//
// - name: the level's name; its file is "<name>.lvl" and the player sees the name (at most 31
//   characters; no \ / : * ? " < > |).
// - legend: entries "c=code", separated by spaces, giving a grid character its brick code
//   (0..79). Several legend lines may be given. '.', '#', '=' and the space are reserved.
// - items: entries "TYPE count", separated by commas: how many power items of each type the
//   level's bricks carry (0..127). TYPE is the item type's name without "ITEM_" (BAT_FASTER,
//   BAT_SLOWER, BALL_FASTER, BALL_SLOWER, RED_ENERGY, BLUE_ENERGY, PAD_LARGE, PAD_SMALL, MULTIBALL,
//   MAD_BALL, ELECTRIC_BALL, FLOOR_SHIELD, POINTS_100, POINTS_200, POINTS_500, ZAPPER, GLUON,
//   LASER, ZAPPER_GEM, GLUON_GEM, LASER_GEM, TNT, PREDICTION, RANDOM_POINTS, CANNON, TRACTOR).
//   Types not given carry none. Several items lines may be given.
// - grid: every line after it is one row of the editor's grid, the top row first: 20 columns by
//   14 rows of cells, '.' or a space for an empty cell. Column c of row r is the cell centred at
//   x = 81 + 25 c, y = 385 - 14 r (design units, y up from the bottom).
//
// A source is refused, with its file, line and fault, for an unknown line, an unknown grid
// character, a legend entry that is not a brick code, a brick off the grid, an item count outside
// 0..127, more items than bricks that can carry one (the rest would be lost), a door that only a
// key opens (codes 70..72) without a key (67..69), or no brick that must be destroyed.
#include "tools/levelc/LevelPackageBuild.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: levelc <source folder> <stage folder> <package>...\n");
        return 2;
    }
    const std::vector<std::string> packages(argv + 3, argv + argc);
    std::vector<levelc::SourceError> errors;
    if (!levelc::buildLevelPackages(argv[1], argv[2], packages, errors)) {
        for (const levelc::SourceError& error : errors)
            std::fprintf(stderr, "%s\n", error.describe().c_str());
        std::fprintf(stderr, "levelc: %zu fault%s; no level was written\n", errors.size(),
                     errors.size() == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
