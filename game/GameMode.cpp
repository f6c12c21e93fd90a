// The global play mode.
#include "game/GameMode.h"

int gameMode = MODE_MENU;
