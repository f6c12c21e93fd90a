// Tunes: the plans of the game's four tunes, the title theme and the three playlist tracks,
// each in its own key, tempo and instruments.
#pragma once

#include "tools/musicgen/Composer.h"

#include <vector>

namespace music {

std::vector<TunePlan> gameTunes();

} // namespace music
