// The level editor's state.
#include "game/editor/LevelEditor.h"

uint8_t fileDialogShown = 0;

// Will draw the editor's frame; until the editor exists the screen shows nothing new.
void drawEditor(float) {}
