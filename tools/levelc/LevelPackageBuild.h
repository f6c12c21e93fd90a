// Building level packages from their sources: every level source of the packages' folders is
// compiled, each package's ".package" list is checked against them, and the list and the level
// files it names are written where the data pack is staged.
#pragma once

#include "tools/levelc/LevelSource.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace levelc {

// The level names after "Levels:" of a ".package" text, by the rules the game reads it with
// (anything before the first "Levels:" ignored, one name per line, empty lines skipped). False
// when the text has no "Levels:". lines, when given, receives the line (1-based) of each name.
bool packageListNames(std::string_view text, std::vector<std::string>& names,
                      std::vector<int>* lines = nullptr);

// Compiles the packages: sourceRoot holds "<package>.package" and "<package>/*.txt" for each;
// every source of every given package's folder is compiled (a level may be listed by several
// packages); each list must name only compiled levels, each once, and name every source of its
// own folder. On success stageRoot receives "levels/<package>.package" (the list as written) and
// "levels/<package>/<name>.lvl" for every listed level, the package's folder emptied of older
// level files first. On failure nothing is written and errors holds every fault found.
bool buildLevelPackages(const std::filesystem::path& sourceRoot, const std::filesystem::path& stageRoot,
                        const std::vector<std::string>& packages, std::vector<SourceError>& errors);

} // namespace levelc
