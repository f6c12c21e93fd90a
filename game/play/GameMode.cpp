// The global play mode.
#include "game/play/GameMode.h"

int gameMode = MODE_MENU;
