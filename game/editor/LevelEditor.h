// Level editor: painting and saving levels with the brick palette.
#pragma once

#include <cstdint>

// Set whenever a level file dialog was shown; the play-mode mouse handler then ignores the
// next button release once.
extern uint8_t fileDialogShown;

// Enters the editor: the editor's mode over an empty world, then a new map and the palettes.
void startEditor();
// One frame of the editor: its grid, palettes and toolbar.
void drawEditor(float t);
