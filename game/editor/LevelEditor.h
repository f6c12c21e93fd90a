// Level editor: painting levels on a grid with the brick and item palettes, the toolbar, the
// item counts and the level's statistics, on the play screen in MODE_EDITOR.
#pragma once

#include <cstdint>

// Set whenever a level file dialog was shown; the play-mode mouse handler then ignores the
// next button release once.
extern uint8_t fileDialogShown;

// The editor's state, kept from one use of the editor to the next.
// The brick code that painting places; 0 at program start.
extern int editorSelectedCode;
// The centre of the grid cell under the mouse; (106, 343) at program start.
extern int editorHoverX;
extern int editorHoverY;
// Whether the grid and its guide lines are drawn; 1 at program start.
extern uint8_t editorGridOn;

// Enters the editor: MODE_EDITOR over an emptied world, a new empty map as the world's level
// container, and the 80-brick palette and the 26 item sprites at their palette places.
void startEditor();
// One frame of the editor into the back buffer: toolbar, grid, map and palettes, selection
// and drag frames, item counts, statistics, and the tooltips of the palette under a resting
// mouse. The time step is not used.
void drawEditor(float t);
// Whether the erase key (the key of the launch action) is held.
bool editorEraseKeyHeld();
