// The level editor's state.
#include "game/editor/LevelEditor.h"

#include "game/ball/Steering.h"
#include "game/play/GameMode.h"

uint8_t fileDialogShown = 0;

// Will draw the editor's frame; until the editor exists the screen shows nothing new.
void drawEditor(float) {}

// The editor's mode over an empty world; the new map and the brick and item palettes will be
// added here with the editor, until then the editor's screen stays empty.
void startEditor() {
    gameMode = MODE_EDITOR;
    deleteAllObjects();
}
