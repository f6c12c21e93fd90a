// The level editor's mouse branch.
#include "game/editor/EditorMouse.h"

int editorAnchorX = -1;
int editorAnchorY = -1;

// Will hover, drag and paint cells, pick codes and items, and run the toolbar; until the
// editor exists the mouse does nothing in it.
bool onEditorMouse(const MouseState&, int, int) {
    return false;
}
