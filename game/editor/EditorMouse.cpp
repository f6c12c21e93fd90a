// The level editor's mouse branch.
#include "game/editor/EditorMouse.h"

#include "framework/InputHelpers.h"
#include "framework/MessageBoxStyles.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/MouseState.h"
#include "game/bricks/LevelContainer.h"
#include "game/bricks/LevelFile.h"
#include "game/editor/EditorLayout.h"
#include "game/editor/LevelEditor.h"
#include "game/play/LevelEnd.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

#include <algorithm>

using namespace editorlayout;

int editorAnchorX = -1;
int editorAnchorY = -1;

namespace {
constexpr int MAX_ITEM_COUNT = 127;

const char* text(int number) {
    return languageTable.text(number).cStr();
}

bool dragUnderWay() {
    return editorAnchorX > 0;
}

// Every cell centre between the anchor and the hovered cell, both included.
template <typename Visit> void forEachDraggedCell(Visit visit) {
    const int x0 = std::min(editorAnchorX, editorHoverX);
    const int x1 = std::max(editorAnchorX, editorHoverX);
    const int y0 = std::min(editorAnchorY, editorHoverY);
    const int y1 = std::max(editorAnchorY, editorHoverY);
    for (int x = x0; x <= x1; x += CELL_WIDTH) {
        for (int y = y0; y <= y1; y += CELL_HEIGHT)
            visit(x, y);
    }
}

void eraseDraggedCells(LevelContainer& map) {
    forEachDraggedCell([&map](int x, int y) { map.removeBrick(x, y); });
}

void paintDraggedCells(LevelContainer& map) {
    if (editorEraseKeyHeld())
        eraseDraggedCells(map);
    else
        forEachDraggedCell([&map](int x, int y) { map.setBrick(editorSelectedCode, x, y); });
}

// Vertically the placements below the horizontal axis get partners above it, horizontally
// the ones left of the vertical axis get partners right of it. Only the placements there
// before the mirror began are walked: the ones it adds grow (and may move) the array.
void mirror(LevelContainer& map, bool vertically) {
    const int count = map.placements.count;
    for (int i = 0; i < count; ++i) {
        const BrickPlacement p = *map.placements.at(i);
        if (vertically && p.y < MIRROR_Y)
            map.setBrick(p.code, p.x, MIRROR_Y_SUM - p.y);
        else if (!vertically && p.x < MIRROR_X)
            map.setBrick(p.code, MIRROR_X_SUM - p.x, p.y);
    }
    map.modified = 1;
}

bool askYesNo(int textNumber, int captionNumber, UINT defaultButton) {
    return MessageBoxA(gameWindow, text(textNumber), text(captionNumber),
                       MB_STYLE_YESNO | MB_ICONQUESTION | defaultButton) == IDYES;
}

// The load button; false when the question about the unsaved map was answered No.
bool loadFromDialog(LevelContainer& map) {
    if (map.modified && !askYesNo(495, 496, MB_DEFBUTTON2))
        return false;
    const char* path = chooseLevelFile(gameWindow, false);
    // A failed read leaves the map as it was, still unsaved; a bad file has emptied it.
    if (path != nullptr && loadLevelForEditor(path))
        map.modified = 0;
    return true;
}

// What a toolbar press leads to beyond its own work.
enum class ToolbarOutcome { DONE, LOAD_DECLINED, LEFT_EDITOR };

// The exit button: leaves once the map is saved or its changes are to be dropped; a
// cancelled or failed save stays in the editor.
ToolbarOutcome exitEditor(const LevelContainer& map) {
    if (map.modified && askYesNo(497, 498, MB_DEFBUTTON1) && !saveLevelFile())
        return ToolbarOutcome::DONE;
    leaveGame();
    return ToolbarOutcome::LEFT_EDITOR;
}

ToolbarOutcome pressToolbar(LevelContainer& map, int button) {
    playClickSound(1);
    switch (button) {
    case BUTTON_LOAD:
        return loadFromDialog(map) ? ToolbarOutcome::DONE : ToolbarOutcome::LOAD_DECLINED;
    case BUTTON_SAVE:
        saveLevelFile();
        break;
    case BUTTON_MIRROR_VERTICAL:
    case BUTTON_MIRROR_HORIZONTAL:
        mirror(map, button == BUTTON_MIRROR_VERTICAL);
        break;
    case BUTTON_GRID:
        editorGridOn = editorGridOn ? 0 : 1;
        break;
    case BUTTON_EXIT:
        return exitEditor(map);
    default:
        break;
    }
    return ToolbarOutcome::DONE;
}

void changeItemCount(LevelContainer& map, int type, bool down) {
    int8_t& count = map.itemCounts[type];
    if (down ? count <= 0 : count >= MAX_ITEM_COUNT)
        return;
    count = static_cast<int8_t>(count + (down ? -1 : 1));
    map.modified = 1;
}

void clearAnchor() {
    editorAnchorX = -1;
    editorAnchorY = -1;
}

// The left release: palette pick, painting, the toolbar and the item counts.
bool leftRelease(LevelContainer& map, int x, int y) {
    const int code = brickPaletteHit(x, y);
    if (code >= 0) {
        playClickSound(1);
        editorSelectedCode = code;
    }
    if (insideGrid(x, y) && dragUnderWay())
        paintDraggedCells(map);
    const int button = toolbarHit(x, y);
    if (button >= 0) {
        const ToolbarOutcome outcome = pressToolbar(map, button);
        // The exit has deleted the map with the world.
        if (outcome != ToolbarOutcome::DONE) {
            clearAnchor();
            return outcome == ToolbarOutcome::LOAD_DECLINED;
        }
    }
    const int item = itemPaletteHit(x, y);
    if (item >= 0)
        changeItemCount(map, item, editorEraseKeyHeld());
    clearAnchor();
    return false;
}

void rightRelease(LevelContainer& map, int x, int y) {
    if (insideGrid(x, y) && dragUnderWay())
        eraseDraggedCells(map);
    const int item = itemPaletteHit(x, y);
    if (item >= 0)
        changeItemCount(map, item, true);
    clearAnchor();
}

} // namespace

bool onEditorMouse(const MouseState& mouse, int x, int y) {
    const int event = mouse.lastEvent;
    if ((event == MOUSE_MOVE || event == MOUSE_LEFT_DOWN || event == MOUSE_LEFT_UP) && insideGrid(x, y)) {
        const IntVec2 cell = cellCentre(x, y);
        editorHoverX = cell.x;
        editorHoverY = cell.y;
    }
    if ((event == MOUSE_LEFT_DOWN || event == MOUSE_RIGHT_DOWN) && insideGrid(x, y)) {
        editorAnchorX = editorHoverX;
        editorAnchorY = editorHoverY;
    }
    LevelContainer* map = levelContainer;
    if (map == nullptr)
        return false;
    if (event == MOUSE_LEFT_UP)
        return leftRelease(*map, x, y);
    if (event == MOUSE_RIGHT_UP)
        rightRelease(*map, x, y);
    return false;
}
