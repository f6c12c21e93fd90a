// The developer console's line; typing into it and its commands come with the play keys.
#include "game/play/DeveloperConsole.h"

char consoleLine[64] = {};
