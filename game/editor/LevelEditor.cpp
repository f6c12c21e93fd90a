// The level editor's start and its frame.
#include "game/editor/LevelEditor.h"

#include "framework/InputHelpers.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/Steering.h"
#include "game/bricks/Brick.h"
#include "game/bricks/LevelContainer.h"
#include "game/editor/EditorLayout.h"
#include "game/editor/EditorMouse.h"
#include "game/items/PowerItem.h"
#include "game/items/PowerItemType.h"
#include "game/play/GameMode.h"
#include "game/play/KeyDownTable.h"
#include "game/play/ObjectHints.h"
#include "game/play/PlayKeys.h"
#include "game/play/PlayStep.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/DebugDraw.h"
#include "game/world/WorldList.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "platform/Window.h"

#include <cstdio>
#include <initializer_list>
#include <new>
#include <utility>

using namespace editorlayout;

// Builds an editing session out of ordinary world objects and draws each frame of it. startEditor
// empties the world, then inserts the map and the palette bricks and items, so one walk of the
// world list in drawWorld draws map and palettes alike. drawEditor works from back to front,
// laying the grid, the selection and drag frames and the texts over the objects. Selection, hover
// cell and drag anchor are globals that are only read here. Debug shapes take unscaled layout
// coordinates, while objects, texts and bitmap calls take scaled ones.
uint8_t fileDialogShown = 0;
int editorSelectedCode = 0;
int editorHoverX = 106;
int editorHoverY = 343;
uint8_t editorGridOn = 1;

namespace {
constexpr uint32_t BACKGROUND_COLOUR = 0x000040;
constexpr uint32_t GRID_COLOUR = 0xC0C0C0;
constexpr uint32_t FRAME_COLOUR = 0xFFFF00;
constexpr uint32_t AXIS_COLOUR = 0x00FFFF;
constexpr uint32_t PAINT_COLOUR = 0x00FF00;
constexpr uint32_t ERASE_COLOUR = 0xFF0000;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;
constexpr int ITEM_ANIMATION_LOOPS = 4;
// The tooltips wait for this long a rest of the mouse.
constexpr float TOOLTIP_DELAY = 0.5f;

// Palette entries are real objects, which is what lets showTooltips find them by kind and subtype.
// A failed allocation ends the item loop, and the items inserted before it stay.
void addPalettes() {
    for (int c = 0; c < BRICK_CODE_COUNT; ++c) {
        const IntVec2 at = brickPalettePlace(c);
        createBrick(static_cast<float>(scaleX(at.x)), static_cast<float>(scaleY(at.y)), c, -1);
    }
    for (int t = 0; t < ITEM_TYPES; ++t) {
        AnimatedSprite* item = new (std::nothrow) AnimatedSprite();
        if (item == nullptr)
            return;
        const IntVec2 at = itemPalettePlace(t);
        item->kind = OBJ_ITEM;
        item->subtype = t;
        item->layer = 190;
        item->x = static_cast<float>(scaleX(at.x));
        item->y = static_cast<float>(scaleY(at.y));
        // Must run before the size is read, because width and height come from the first loaded
        // frame.
        loadItemAnimation(*item, t, ITEM_ANIMATION_LOOPS);
        item->width = item->frames[0].width;
        item->height = item->frames[0].height;
        insertObject(item);
    }
}

void drawWorld() {
    GameObject* o = worldHead;
    while (o != nullptr) {
        // Read before the object is handled, since deleteObject may leave o unusable.
        GameObject* following = o->next;
        // Objects marked dead leave the world here, during drawing, and are not drawn again.
        if (o->dead == 1)
            deleteObject(o);
        else
            o->draw(255);
        o = following;
    }
}

void drawGrid() {
    // Both loops include their upper limit, so the last cell gets its closing line. y grows
    // upwards here, so GRID_BOTTOM is the smaller value.
    for (int x = GRID_LEFT; x <= GRID_RIGHT; x += CELL_WIDTH)
        debugLine(x, GRID_BOTTOM, x, GRID_TOP, GRID_COLOUR);
    for (int y = GRID_BOTTOM; y <= GRID_TOP; y += CELL_HEIGHT)
        debugLine(GRID_LEFT, y, GRID_RIGHT, y, GRID_COLOUR);
    // The frame and the mirror axes come after the grid lines so that they cover them where they
    // meet.
    debugFrameRect(94, 210, 544, 350, FRAME_COLOUR);
    debugLine(MIRROR_X - 1, GRID_BOTTOM, MIRROR_X - 1, GRID_TOP, AXIS_COLOUR);
    debugLine(GRID_LEFT, MIRROR_Y, GRID_RIGHT, MIRROR_Y, AXIS_COLOUR);
}

// A white frame one pixel and a black one two pixels beyond the selected code's half cell.
void drawSelection() {
    // Only codes from 0 to BRICK_CODE_COUNT - 1 have a palette place. A negative code selects no
    // brick, and drawDragFrame then shows the erase colour.
    if (editorSelectedCode < 0 || editorSelectedCode >= BRICK_CODE_COUNT)
        return;
    const IntVec2 at = brickPalettePlace(editorSelectedCode);
    const int halfWidth = CELL_WIDTH / 2;
    const int halfHeight = CELL_HEIGHT / 2;
    for (const auto& [beyond, colour] : {std::pair{1, WHITE}, std::pair{2, BLACK}}) {
        // Turns a distance in screen pixels into layout units, because debugFrameRect is given
        // unscaled coordinates.
        const int d = unscaleX(beyond);
        debugFrameRect(at.x - halfWidth - d, at.y - halfHeight - d, at.x + halfWidth + d,
                       at.y + halfHeight + d, colour);
    }
}

void drawDragFrame() {
    // An anchor of 0 or less means that no drag is under way.
    if (editorAnchorX <= 0)
        return;
    // One reason to erase is enough: with code 5 selected the frame is green, but holding the
    // right button or the erase key turns it red.
    const bool paints = !rightMouseHeld && editorSelectedCode >= 0 && !editorEraseKeyHeld();
    debugFrameRect(editorAnchorX, editorAnchorY, editorHoverX, editorHoverY,
                   paints ? PAINT_COLOUR : ERASE_COLOUR);
}

void drawItemCounts(const LevelContainer& map) {
    // Enough for any 32-bit count: the longest, -2147483648, needs 12 bytes with its terminator.
    char line[16];
    for (int t = 0; t < ITEM_TYPES; ++t) {
        const IntVec2 at = itemPalettePlace(t);
        std::snprintf(line, sizeof line, "%d", map.itemCounts[t]);
        drawScreenText(1, line, scaleX(at.x), scaleY(at.y), TEXT_CENTRE);
    }
}

// part / whole * 100, and 0 for an empty whole rather than inf or nan.
double percentOf(int part, int whole) {
    // The casts keep the fraction: 30 of 120 gives 25.0, where integer division would give 0. The
    // result passes 100 when part exceeds whole.
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) * 100.0 : 0.0;
}

void drawStatistics(const LevelContainer& map) {
    const int placements = map.placements.count;
    // Counts the placed bricks that must be destroyed. It is also the base of the item percentages
    // below, so 150 items against 100 such bricks show as 150 percent.
    int required = 0;
    for (int i = 0; i < placements; ++i)
        required += mustBeDestroyed(map.placedBrickKind(i)) ? 1 : 0;
    const auto items = [&map](std::initializer_list<int> types) {
        int n = 0;
        for (int t : types)
            n += map.itemCounts[t];
        return n;
    };
    int allItems = 0;
    for (int t = 0; t < ITEM_TYPES; ++t)
        allItems += map.itemCounts[t];

    const int x = scaleX(10);
    const int lineHeight = screenFontHeight(2);
    int y = scaleY(5);
    char line[512];
    // Each call moves y up by one line, so the first text shown is the lowest and the list grows
    // upwards from the bottom left.
    const auto show = [&](const char* text) {
        drawScreenText(2, text, x, y, 0);
        y += lineHeight;
    };
    const auto text = [](int n) { return languageTable.text(n).cStr(); };
    // The format comes from the language table, so text 460 must take two ints and then a double,
    // in this order. Texts 461 to 465 must take one int and then a double.
    std::snprintf(line, sizeof line, text(460), placements, required, percentOf(required, placements));
    show(line);
    const struct {
        int number;
        int count;
    } itemLines[] = {
        {461, allItems},
        {462, items({ITEM_RED_ENERGY, ITEM_BLUE_ENERGY})},
        {463, items({ITEM_POINTS_100, ITEM_POINTS_200, ITEM_POINTS_500})},
        {464, items({ITEM_ZAPPER, ITEM_GLUON, ITEM_LASER})},
        {465, items({ITEM_ZAPPER_GEM, ITEM_GLUON_GEM, ITEM_LASER_GEM})},
    };
    for (const auto& itemLine : itemLines) {
        std::snprintf(line, sizeof line, text(itemLine.number), itemLine.count,
                      percentOf(itemLine.count, required));
        show(line);
    }
    // Shown last, so the mark of a changed map stands above the statistics.
    if (map.modified)
        show(text(466));
}

// The hints of the palette brick or item under a mouse that has rested; a move clears them.
void showTooltips() {
    if (playClock <= TOOLTIP_DELAY) {
        if (editorMessageBoxQueue.count() > 0)
            editorMessageBoxQueue.clear();
        return;
    }
    // A hint already queued stops further ones, so a resting mouse does not add the same hint
    // every frame. The editor's window must also be the active one with the cursor inside it.
    if (editorMessageBoxQueue.count() > 0 || !isCursorInWindow() || gameWindow == nullptr ||
        GetActiveWindow() != gameWindow)
        return;
    // The walk goes on after a hit, so overlapping palette objects can each show a hint.
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (!isMouseOver(o))
            continue;
        if (o->kind == OBJ_BRICK)
            showHintAtObject(HINT_BRICK, o->subtype, *o, false);
        else if (o->kind == OBJ_ITEM)
            showHintAtObject(HINT_ITEM, o->subtype, *o, false);
    }
}

} // namespace

bool editorEraseKeyHeld() {
    // The binding is looked up on each call, so a changed key takes effect at once.
    return isKeyDown(keyBindings.actionKey(ACTION_CONFIRM));
}

void drawEditor(float) {
    screenBitmap.fill(BACKGROUND_COLOUR);
    Bitmap* toolbar = nullptr;
    // Without the picture the toolbar's place keeps the background colour.
    if (getImage("gui\\build buttons.bmp", &toolbar) && toolbar != nullptr)
        screenBitmap.blit(*toolbar, scaleX(TOOLBAR_LEFT), scaleY(TOOLBAR_TOP));
    // Bitmap rows count downwards, so heights are subtracted from renderHeight: with 480 rows, a
    // scaled height of 460 becomes row 20. GRID_TOP therefore gives the upper row.
    screenBitmap.fillRect(scaleX(GRID_LEFT), renderHeight - scaleY(GRID_TOP), scaleX(GRID_RIGHT),
                          renderHeight - scaleY(GRID_BOTTOM), BLACK, 255);
    drawWorld();
    if (editorGridOn)
        drawGrid();
    drawSelection();
    drawDragFrame();
    if (levelContainer != nullptr)
        drawItemCounts(*levelContainer);
    if (gameSession.debugStatsShown) {
        char line[64];
        std::snprintf(line, sizeof line, "brick %d  x %d  y %d", editorSelectedCode, editorHoverX,
                      editorHoverY);
        drawScreenText(2, line, scaleX(20), scaleY(460), TEXT_CENTRE);
    }
    if (levelContainer != nullptr)
        drawStatistics(*levelContainer);
    showTooltips();
}

void startEditor() {
    gameMode = MODE_EDITOR;
    deleteAllObjects();
    LevelContainer* map = new (std::nothrow) LevelContainer();
    // Without a map the editor mode is already set but no palettes are added.
    if (map == nullptr)
        return;
    map->setTemplateCodes();
    // A fresh map counts as unchanged, so drawStatistics leaves out text 466 until an edit sets
    // the flag.
    map->modified = 0;
    levelContainer = map;
    insertObject(map);
    addPalettes();
}
