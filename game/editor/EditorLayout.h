// The level editor's layout in design units (x from the left, y up from the bottom): the grid
// the map is painted on, the brick and item palettes, the toolbar, and the hit rules of each.
#pragma once

#include "framework/Vec2.h"

namespace editorlayout {

// The grid: 20 columns of 25 and 14 rows of 14; placements sit at the cells' centres.
inline constexpr int GRID_LEFT = 69;
inline constexpr int GRID_RIGHT = 569;
inline constexpr int GRID_BOTTOM = 196;
inline constexpr int GRID_TOP = 392;
inline constexpr int CELL_WIDTH = 25;
inline constexpr int CELL_HEIGHT = 14;
inline constexpr int FIRST_CELL_X = GRID_LEFT + 12;
inline constexpr int FIRST_CELL_Y = GRID_BOTTOM + 7;

// The mirror axes: placements below MIRROR_Y go to 588 - y, left of MIRROR_X to 637 - x.
inline constexpr int MIRROR_Y = 294;
inline constexpr int MIRROR_X = 320;
inline constexpr int MIRROR_Y_SUM = 588;
inline constexpr int MIRROR_X_SUM = 637;

inline constexpr int PALETTE_COLUMNS = 20;
inline constexpr int ITEM_TOP_ROW_ITEMS = 15;
inline constexpr int ITEM_TYPES = 26;

// The toolbar image's top-left corner, in screen rows of the 640 x 480 design.
inline constexpr int TOOLBAR_LEFT = 260;
inline constexpr int TOOLBAR_TOP = 430;

enum ToolbarButton : int {
    BUTTON_LOAD = 0,
    BUTTON_SAVE = 1,
    BUTTON_MIRROR_VERTICAL = 2,
    BUTTON_MIRROR_HORIZONTAL = 3,
    BUTTON_GRID = 4,
    BUTTON_EXIT = 5,
};

// Strictly inside the grid area.
inline bool insideGrid(int x, int y) {
    return GRID_LEFT < x && x < GRID_RIGHT && GRID_BOTTOM < y && y < GRID_TOP;
}

// The centre of the grid cell that holds (x, y), which must lie inside the grid.
inline IntVec2 cellCentre(int x, int y) {
    return IntVec2(FIRST_CELL_X + CELL_WIDTH * ((x - GRID_LEFT) / CELL_WIDTH),
                   FIRST_CELL_Y + CELL_HEIGHT * ((y - GRID_BOTTOM) / CELL_HEIGHT));
}

// Where code c stands in the brick palette: four rows of 20 from (80, 410) upward.
inline IntVec2 brickPalettePlace(int code) {
    return IntVec2(80 + CELL_WIDTH * (code % PALETTE_COLUMNS), 410 + CELL_HEIGHT * (code / PALETTE_COLUMNS));
}

// Where item type t stands in the item palette: types 0..14 from (100, 140), the rest from
// (100, 100), 32 apart.
inline IntVec2 itemPalettePlace(int type) {
    const bool top = type < ITEM_TOP_ROW_ITEMS;
    return IntVec2(100 + 32 * (top ? type : type - ITEM_TOP_ROW_ITEMS), top ? 140 : 100);
}

// The brick code whose palette cell holds (x, y); -1 outside the palette.
inline int brickPaletteHit(int x, int y) {
    if (!(68 < x && x < 568 && 403 < y && y < 459))
        return -1;
    return ((y - 403) / CELL_HEIGHT) * PALETTE_COLUMNS + (x - 68) / CELL_WIDTH;
}

// The item type whose palette cell holds (x, y); -1 outside the palette and in the empty space
// right of either row's last item.
inline int itemPaletteHit(int x, int y) {
    if (!(84 < y && y < 156 && 84 < x && x < 576))
        return -1;
    const int index = (x - 84) / 32;
    const bool lowerRow = y < 116;
    if (!lowerRow)
        return index < ITEM_TOP_ROW_ITEMS ? index : -1;
    return index + ITEM_TOP_ROW_ITEMS < ITEM_TYPES ? index + ITEM_TOP_ROW_ITEMS : -1;
}

// The toolbar button under (x, y): six buttons of 20 on the toolbar's screen rows; -1 elsewhere.
inline int toolbarHit(int x, int y) {
    const int screenRow = 480 - y;
    if (!(260 < x && x < 378 && TOOLBAR_TOP < screenRow && screenRow < 448))
        return -1;
    return (x - 259) / 20;
}

} // namespace editorlayout
