// The level editor's handling of the mouse on the play screen: hovering, dragging and
// painting cells, the palettes and the toolbar.
#pragma once

struct MouseState;

// The grid cell where a drag began; -1 = no drag.
extern int editorAnchorX;
extern int editorAnchorY;

// The editor's branch of the play-screen mouse handler, with the position in design units
// (y up). True only after the editor's load question was answered No.
bool onEditorMouse(const MouseState& mouse, int designX, int designY);
