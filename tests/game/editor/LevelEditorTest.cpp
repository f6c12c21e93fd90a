// The level editor driven through the play screen's mouse handler on a fresh editor: the
// palettes it starts with, painting, erasing and mirroring the map, the item counts, the
// toolbar's load, save and exit with their questions and file dialogs, the frame it draws, the
// statistics and the tooltips; and a level made in the editor, saved, and loaded for play.
#include "LevelFileTestSupport.h"

#include "framework/InputHelpers.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTableFormats.h"
#include "frontend/state/MouseState.h"
#include "game/ball/Bat.h"
#include "game/ball/Steering.h"
#include "game/bricks/Brick.h"
#include "game/bricks/LevelFile.h"
#include "game/editor/EditorMouse.h"
#include "game/editor/LevelEditor.h"
#include "game/items/PowerItemType.h"
#include "game/play/GameMode.h"
#include "game/play/KeyDownTable.h"
#include "game/play/PlayKeys.h"
#include "game/play/PlayStep.h"
#include "game/world/AnimatedSprite.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "platform/Window.h"
#include "support/RecordingFrontEnd.h"
#include "support/TempDir.h"
#include "support/TestMessageBoxQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace leveltest;

namespace {

constexpr int ERASE_KEY = 0x20;

// A grid cell's centre, the placement position painting gives it.
constexpr int cellX(int column) {
    return 81 + 25 * column;
}
constexpr int cellY(int row) {
    return 203 + 14 * row;
}

// A point on toolbar button b (in design units, y up).
constexpr int buttonX(int b) {
    return 270 + 20 * b;
}
constexpr int BUTTON_Y = 480 - 439;

enum Button { LOAD, SAVE, MIRROR_VERTICAL, MIRROR_HORIZONTAL, GRID, EXIT };

using Placements = std::set<std::tuple<int, int, int>>; // (x, y, code)

class LevelEditorTest : public LevelTestBase {
protected:
    LevelEditorTest() {
        editorSelectedCode = 0;
        editorHoverX = 106;
        editorHoverY = 343;
        editorGridOn = 1;
        editorAnchorX = editorAnchorY = -1;
        fileDialogShown = 0;
        leftMouseHeld = rightMouseHeld = 0;
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        keyBindings.clearActions();
        keyBindings.addAction(String("Launch"), ERASE_KEY, 0);
        GameSession& s = gameSession;
        s.levelEndState = LEVEL_RUNNING;
        s.gamePaused = 0;
        s.swapMouseButtons = 0;
        s.debugStatsShown = 0;
        s.levelOverTimer = 0;
        boxAnswer = IDNO;
        startEditor();
        map = levelContainer;
    }
    ~LevelEditorTest() override {
        keyBindings.clearActions();
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        gameMode = MODE_MENU;
        editorMessageBoxQueue.clear();
        setActiveWindowOverride(std::nullopt);
        gameWindow = nullptr;
        if (window != nullptr)
            DestroyWindow(window);
    }

    // One mouse event at a design position (y up), as the front end hands it on.
    static bool event(int x, int y, int what) {
        MouseState m;
        m.x = scaleX(x);
        m.y = renderHeight - scaleY(y);
        m.lastEvent = what;
        return onPlayMouse(m);
    }
    static bool click(int x, int y) {
        event(x, y, MOUSE_LEFT_DOWN);
        return event(x, y, MOUSE_LEFT_UP);
    }
    static void rightClick(int x, int y) {
        event(x, y, MOUSE_RIGHT_DOWN);
        event(x, y, MOUSE_RIGHT_UP);
    }
    static bool pressButton(int b) { return click(buttonX(b), BUTTON_Y); }
    // A left drag from one cell to another, or a right one.
    static void drag(int c0, int r0, int c1, int r1, bool right = false) {
        event(cellX(c0), cellY(r0), MOUSE_MOVE);
        event(cellX(c0), cellY(r0), right ? MOUSE_RIGHT_DOWN : MOUSE_LEFT_DOWN);
        event(cellX(c1), cellY(r1), MOUSE_MOVE);
        event(cellX(c1), cellY(r1), right ? MOUSE_RIGHT_UP : MOUSE_LEFT_UP);
    }
    static void selectCode(int code) {
        click(80 + 25 * (code % 20), 410 + 14 * (code / 20));
        ASSERT_EQ(editorSelectedCode, code);
    }
    static void clickItem(int type, int times = 1) {
        const int x = 100 + 32 * (type < 15 ? type : type - 15);
        const int y = type < 15 ? 140 : 100;
        for (int i = 0; i < times; ++i)
            click(x, y);
    }

    Placements placed() const {
        Placements all;
        for (int i = 0; i < map->placements.count; ++i) {
            const BrickPlacement& p = *map->placements.at(i);
            all.insert({p.x, p.y, p.code});
        }
        return all;
    }

    static int objectsOfKind(int kind) {
        int n = 0;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next)
            n += o->kind == kind ? 1 : 0;
        return n;
    }

    // The file the save dialog will be answered with, in a folder of its own.
    std::string savePath(const std::string& name) const { return (saves.path() / name).string(); }

    // A real window that counts as the active one, with the cursor inside it.
    void openActiveWindow() {
        WNDCLASSA cls{0, &DefWindowProcA, nullptr, 0, "Editor WndCls"};
        RegisterClassA(&cls);
        window = CreateWindowExA(0, "Editor WndCls", "editor", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        gameWindow = window;
        setActiveWindowOverride(window);
    }

    // A level waits for the launch button: the click that starts play.
    static void expectTheNextClickInPlayActs() {
        gameMode = MODE_PLAY;
        playStarted = 0;
        event(320, 240, MOUSE_LEFT_DOWN);
        event(320, 240, MOUSE_LEFT_UP);
        EXPECT_EQ(playStarted, 1);
        EXPECT_EQ(launchHeld, 0);
    }

    static uint32_t pixelAtDesign(int x, int y) {
        return screenBitmap.getPixel(scaleX(x), renderHeight - scaleY(y));
    }

    testsupport::RecordingFrontEnd frontEnd;
    testsupport::TempDir saves;
    LevelContainer* map = nullptr;
    HWND window = nullptr;
};

} // namespace

TEST_F(LevelEditorTest, StartEmptiesTheWorldAndLaysOutBothPalettes) {
    // A second start over a world with a bat and a map of its own.
    Bat* bat = new Bat();
    insertObject(bat);
    worldBat = bat;
    map->setBrick(3, cellX(0), cellY(0));
    startEditor();
    EXPECT_EQ(gameMode, MODE_EDITOR);
    EXPECT_EQ(worldBat, nullptr);
    ASSERT_NE(levelContainer, nullptr);
    const LevelContainer& fresh = *levelContainer;
    EXPECT_TRUE(isObjectAlive(&fresh));
    EXPECT_EQ(fresh.placements.count, 0);
    EXPECT_EQ(fresh.modified, 0);
    EXPECT_EQ(fresh.version, 0);
    EXPECT_EQ(fresh.placements.growBy, 16);
    for (int c = 0; c < BRICK_CODE_COUNT; ++c)
        EXPECT_EQ(fresh.templates[c].code, c);

    std::map<int, const Brick*> bricks;
    std::map<int, const GameObject*> items;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BRICK)
            bricks[static_cast<const Brick*>(o)->code] = static_cast<const Brick*>(o);
        else if (o->kind == OBJ_ITEM)
            items[o->subtype] = o;
    }
    ASSERT_EQ(bricks.size(), 80u);
    ASSERT_EQ(items.size(), 26u);
    EXPECT_EQ(objectsOfKind(OBJ_BRICK), 80);
    EXPECT_EQ(objectsOfKind(OBJ_ITEM), 26);
    for (const auto& [code, brick] : bricks) {
        EXPECT_EQ(brick->x, 80 + 25 * (code % 20)) << code;
        EXPECT_EQ(brick->y, 410 + 14 * (code / 20)) << code;
        EXPECT_EQ(brick->carriedItem, -1) << code;
    }
    for (const auto& [type, item] : items) {
        EXPECT_EQ(item->x, 100 + 32 * (type < 15 ? type : type - 15)) << type;
        EXPECT_EQ(item->y, type < 15 ? 140 : 100) << type;
        EXPECT_EQ(item->layer, 190) << type;
        EXPECT_EQ(item->width, ITEM_IMAGE_SIZE) << type;
        // The palette's items are still: they show their first frame.
        EXPECT_EQ(static_cast<const AnimatedSprite*>(item)->currentFrame, 0) << type;
    }
}

TEST_F(LevelEditorTest, TheSelectionHoverAndGridOutlastTheEditor) {
    selectCode(42);
    event(cellX(7), cellY(9), MOUSE_MOVE);
    pressButton(GRID);
    pressButton(EXIT);
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(levelContainer, nullptr);
    startEditor();
    EXPECT_EQ(editorSelectedCode, 42);
    EXPECT_EQ(editorHoverX, cellX(7));
    EXPECT_EQ(editorHoverY, cellY(9));
    EXPECT_EQ(editorGridOn, 0);
}

TEST_F(LevelEditorTest, ADragPaintsItsRectangleAndErasesItWithTheEraseKeyOrTheRightButton) {
    selectCode(5);
    EXPECT_EQ(frontEnd.clicks, std::vector<int>{1});
    drag(0, 0, 2, 1);
    const Placements six = {{81, 203, 5}, {106, 203, 5}, {131, 203, 5},
                            {81, 217, 5}, {106, 217, 5}, {131, 217, 5}};
    EXPECT_EQ(placed(), six);
    EXPECT_EQ(map->modified, 1);
    EXPECT_EQ(editorAnchorX, -1);

    // Dragged the other way round, with the erase key held.
    map->modified = 0;
    keyDownTable[ERASE_KEY] = 1;
    drag(2, 1, 0, 0);
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(map->modified, 1);
    // Erasing nothing changes nothing.
    map->modified = 0;
    drag(0, 0, 1, 1);
    EXPECT_EQ(map->modified, 0);
    keyDownTable[ERASE_KEY] = 0;

    drag(0, 0, 2, 1);
    map->modified = 0;
    drag(1, 0, 2, 1, true);
    EXPECT_EQ(placed(), (Placements{{81, 203, 5}, {81, 217, 5}}));
    EXPECT_EQ(map->modified, 1);

    // A release outside the grid paints nothing, and a release without a press in the grid
    // has no drag to paint.
    event(cellX(5), cellY(5), MOUSE_LEFT_DOWN);
    event(cellX(5), 150, MOUSE_LEFT_UP);
    event(cellX(6), cellY(6), MOUSE_LEFT_UP);
    EXPECT_EQ(map->placements.count, 2);
}

TEST_F(LevelEditorTest, PaintingOverAPlacementChangesItsCodeOnly) {
    selectCode(5);
    click(cellX(3), cellY(4));
    ASSERT_EQ(map->placements.count, 1);
    map->modified = 0;
    selectCode(21);
    click(cellX(3), cellY(4));
    EXPECT_EQ(placed(), (Placements{{cellX(3), cellY(4), 21}}));
    EXPECT_EQ(map->modified, 0);
}

TEST_F(LevelEditorTest, EachMirrorWalksOnlyThePlacementsThereBeforeItBegan) {
    struct Case {
        Button button;
        Placements before;
        Placements added;
    };
    // Each map fills its first 16 slots: every mirrored placement grows the array it walks.
    Placements vertical, verticalAdded, horizontal, horizontalAdded;
    for (int i = 0; i < 15; ++i) {
        vertical.insert({cellX(i), cellY(0), i});
        verticalAdded.insert({cellX(i), 588 - cellY(0), i});
    }
    vertical.insert({106, 301, 50}); // above the axis: left alone
    for (int i = 0; i < 15; ++i) {
        const int x = cellX(i % 10);
        const int y = cellY(i / 10);
        horizontal.insert({x, y, 20 + i});
        horizontalAdded.insert({637 - x, y, 20 + i});
    }
    horizontal.insert({331, 217, 60}); // right of the axis: left alone
    const Case cases[] = {
        {MIRROR_VERTICAL, vertical, verticalAdded},
        {MIRROR_HORIZONTAL, horizontal, horizontalAdded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        map->clear();
        for (const auto& [x, y, code] : c.before)
            map->setBrick(code, x, y);
        ASSERT_EQ(map->placements.count, 16);
        ASSERT_EQ(map->placements.capacity, 16);
        map->modified = 0;
        pressButton(c.button);
        Placements expected = c.before;
        expected.insert(c.added.begin(), c.added.end());
        EXPECT_EQ(placed(), expected);
        EXPECT_EQ(map->placements.count, static_cast<int>(expected.size()));
        EXPECT_EQ(map->modified, 1);
    }
    // A mirrored placement takes the code of one already at its place; an empty map is still
    // marked modified.
    map->clear();
    map->setBrick(1, cellX(0), cellY(0));
    map->setBrick(2, cellX(0), 588 - cellY(0));
    map->setBrick(3, cellX(0), cellY(7));
    pressButton(MIRROR_VERTICAL);
    EXPECT_EQ(placed(), (Placements{{81, 203, 1}, {81, 385, 1}, {81, 301, 3}}));
    map->clear();
    map->modified = 0;
    pressButton(MIRROR_HORIZONTAL);
    EXPECT_EQ(map->modified, 1);
    EXPECT_EQ(frontEnd.clicks.size(), 4u);
}

TEST_F(LevelEditorTest, ItemCountsStayWithin0And127) {
    clickItem(ITEM_TNT, 130);
    EXPECT_EQ(map->itemCounts[ITEM_TNT], 127);
    map->modified = 0;
    clickItem(ITEM_TNT);
    EXPECT_EQ(map->modified, 0);
    keyDownTable[ERASE_KEY] = 1;
    clickItem(ITEM_TNT);
    EXPECT_EQ(map->itemCounts[ITEM_TNT], 126);
    EXPECT_EQ(map->modified, 1);
    keyDownTable[ERASE_KEY] = 0;

    map->modified = 0;
    rightClick(100 + 32 * 3, 140);
    EXPECT_EQ(map->itemCounts[3], 0);
    EXPECT_EQ(map->modified, 0);
    clickItem(3, 2);
    rightClick(100 + 32 * 3, 140);
    EXPECT_EQ(map->itemCounts[3], 1);

    // Both rows' ends: the top row's space right of its 15 items and the lower row's space
    // right of its 11 change nothing; the edges of the palette area take nothing either.
    int8_t counts[26];
    std::memcpy(counts, map->itemCounts, sizeof counts);
    map->modified = 0;
    for (const auto& [x, y] :
         {std::pair{570, 140}, std::pair{575, 120}, std::pair{500, 100}, std::pair{440, 90},
          std::pair{84, 140}, std::pair{576, 140}, std::pair{200, 156}, std::pair{200, 84}})
        click(x, y);
    EXPECT_EQ(std::memcmp(counts, map->itemCounts, sizeof counts), 0);
    EXPECT_EQ(map->modified, 0);
    // The lower row starts with the zapper, the top row ends with the 500 points.
    click(100, 115);
    click(563, 116);
    EXPECT_EQ(map->itemCounts[ITEM_ZAPPER], 1);
    EXPECT_EQ(map->itemCounts[ITEM_POINTS_500], 1);
}

TEST_F(LevelEditorTest, ThePaletteEndsAtX568) {
    const struct {
        int x, y;
        int selected; // -1: the selection stays
    } cases[] = {
        {69, 404, 0},   {567, 404, 19}, {568, 404, -1}, {68, 404, -1},
        {567, 458, 79}, {300, 459, -1}, {300, 403, -1}, {93, 418, 21},
    };
    for (const auto& c : cases) {
        editorSelectedCode = 7;
        frontEnd.clicks.clear();
        click(c.x, c.y);
        EXPECT_EQ(editorSelectedCode, c.selected < 0 ? 7 : c.selected) << c.x << ", " << c.y;
        EXPECT_EQ(frontEnd.clicks.size(), c.selected < 0 ? 0u : 1u) << c.x << ", " << c.y;
    }
}

TEST_F(LevelEditorTest, ExitAsksAboutAnUnsavedMapAndStaysWhenItsSaveFails) {
    // Unmodified: no question.
    pressButton(EXIT);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(frontEnd.screens, std::vector<std::string>{"title"});

    // Yes, then the save dialog is cancelled: still in the editor with the map.
    startEditor();
    map = levelContainer;
    click(cellX(0), cellY(0));
    boxAnswer = IDYES;
    dialogAnswer.reset();
    pressButton(EXIT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "text 497");
    EXPECT_EQ(boxes[0].caption, "text 498");
    EXPECT_EQ(boxes[0].style & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONQUESTION);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(gameMode, MODE_EDITOR);
    EXPECT_EQ(levelContainer, map);
    EXPECT_EQ(map->placements.count, 1);
    EXPECT_EQ(map->modified, 1);

    // Yes into a folder that does not exist: the write fails, still in the editor.
    dialogAnswer = savePath("missing/level.lvl");
    pressButton(EXIT);
    EXPECT_EQ(gameMode, MODE_EDITOR);

    // No: leaves without saving.
    boxes.clear();
    dialogs.clear();
    boxAnswer = IDNO;
    pressButton(EXIT);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(levelContainer, nullptr);
    EXPECT_EQ(objectsOfKind(OBJ_BRICK), 0);
    EXPECT_TRUE(std::filesystem::is_empty(saves.path()));

    // Yes with a good file: saved, then left.
    startEditor();
    map = levelContainer;
    click(cellX(0), cellY(0));
    boxAnswer = IDYES;
    dialogAnswer = savePath("kept.lvl");
    pressButton(EXIT);
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(std::filesystem::file_size(savePath("kept.lvl")), 72u + 6u);
}

TEST_F(LevelEditorTest, LoadAsksAboutAnUnsavedMapAndAfterItTheNextClickInPlayActs) {
    RawLevel level;
    level.placements = {{cellX(1), cellY(1), 9}, {cellX(2), cellY(1), 66}};
    level.counts[ITEM_LASER] = 4;
    const std::string file = savePath("stored.lvl");
    {
        std::ofstream out(file, std::ios::binary);
        out << levelBytes(level);
    }
    click(cellX(0), cellY(0));
    ASSERT_EQ(map->modified, 1);

    // No keeps the map, shows no dialog, and the handler says so.
    boxAnswer = IDNO;
    dialogAnswer = file;
    EXPECT_TRUE(pressButton(LOAD));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "text 495");
    EXPECT_EQ(boxes[0].caption, "text 496");
    EXPECT_EQ(boxes[0].style & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].style & MB_DEFMASK, MB_DEFBUTTON2);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(placed(), (Placements{{cellX(0), cellY(0), 0}}));
    EXPECT_EQ(frontEnd.clicks, std::vector<int>{1});

    // Yes: the open dialog, the file's map, unmodified.
    boxAnswer = IDYES;
    EXPECT_FALSE(pressButton(LOAD));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "text 371");
    ASSERT_FALSE(dialogs[0].filters.empty());
    EXPECT_EQ(dialogs[0].filters[0], std::make_pair(std::string("text 370 (*.lvl)"), std::string("*.lvl")));
    EXPECT_EQ(placed(), (Placements{{cellX(1), cellY(1), 9}, {cellX(2), cellY(1), 66}}));
    EXPECT_EQ(map->itemCounts[ITEM_LASER], 4);
    EXPECT_EQ(map->modified, 0);
    EXPECT_EQ(objectsOfKind(OBJ_BRICK), 80); // the palette only: nothing is built

    // An unmodified map loads without a question; a cancelled dialog changes nothing.
    boxes.clear();
    dialogAnswer.reset();
    EXPECT_FALSE(pressButton(LOAD));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(map->placements.count, 2);
    // A file that cannot be read leaves the map as it was, and still unsaved.
    click(cellX(0), cellY(0));
    dialogAnswer = savePath("gone.lvl");
    boxAnswer = IDYES;
    pressButton(LOAD);
    EXPECT_EQ(map->placements.count, 3);
    EXPECT_EQ(map->modified, 1);

    // The chooser kept its own click: the first click in play is the player's.
    EXPECT_EQ(fileDialogShown, 0);
    boxAnswer = IDNO;
    pressButton(EXIT);
    expectTheNextClickInPlayActs();
}

TEST_F(LevelEditorTest, StatisticsCountTheRequiredBricksAndShowZeroPercentForNone) {
    for (int n = 460; n <= 466; ++n)
        *languageTable.entries.at(n) = String(findLanguageFormat(n)->builtInText);
    const auto lines = [this] {
        frontEnd.clear();
        drawEditor(0.02f);
        std::vector<std::pair<int, std::string>> found; // (bottom, text) of font 3
        for (const auto& t : frontEnd.texts) {
            if (t.font == 3 && t.x == 10)
                found.push_back({t.bottom, t.text});
        }
        return found;
    };
    using Lines = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(lines(), (Lines{{5, "Bricks 0, required 0 (0%)"},
                              {28, "Items 0 (0% of required)"},
                              {51, "Energy items 0 (0%)"},
                              {74, "Point items 0 (0%)"},
                              {97, "Guns 0 (0%)"},
                              {120, "Gems 0 (0%)"}}));

    // A metal brick (not required) and three plain ones; items without a required brick
    // still show 0 percent.
    map->itemCounts[ITEM_RED_ENERGY] = 1;
    map->itemCounts[ITEM_BLUE_ENERGY] = 2;
    map->itemCounts[ITEM_LASER] = 1;
    map->itemCounts[ITEM_TNT] = 4;
    map->setBrick(21, cellX(0), cellY(0));
    EXPECT_EQ(lines()[1].second, "Items 8 (0% of required)");
    for (int c = 1; c <= 3; ++c)
        map->setBrick(0, cellX(c), cellY(0));
    EXPECT_EQ(lines(), (Lines{{5, "Bricks 4, required 3 (75%)"},
                              {28, "Items 8 (267% of required)"},
                              {51, "Energy items 3 (100%)"},
                              {74, "Point items 0 (0%)"},
                              {97, "Guns 1 (33%)"},
                              {120, "Gems 0 (0%)"},
                              {143, "Modified"}}));

    // The readout follows the debug statistics switch.
    gameSession.debugStatsShown = 1;
    event(cellX(4), cellY(2), MOUSE_MOVE);
    frontEnd.clear();
    drawEditor(0.02f);
    const auto* readout = frontEnd.findText("brick 0  x 181  y 231");
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->x, 20);
    EXPECT_EQ(readout->flags, TEXT_CENTRE);
    // The item counts stand centred above their items.
    const auto* tnt = frontEnd.findText("4");
    ASSERT_NE(tnt, nullptr);
    EXPECT_EQ(tnt->x, 100 + 32 * (ITEM_TNT - 15));
    EXPECT_EQ(tnt->bottom, 100);
    EXPECT_EQ(tnt->font, 1);
}

TEST_F(LevelEditorTest, TheFrameShowsToolbarGridMapSelectionAndDrag) {
    constexpr uint32_t TOOLBAR = 0x00123456;
    world.writeImage("gui\\build buttons.bmp", 118, 18, TOOLBAR);
    map->setBrick(3, cellX(5), cellY(5));
    event(cellX(0), cellY(0), MOUSE_LEFT_DOWN);
    event(cellX(2), cellY(1), MOUSE_MOVE);
    drawEditor(0.02f);
    EXPECT_EQ(screenBitmap.getPixel(261, 431), TOOLBAR);
    EXPECT_EQ(screenBitmap.getPixel(5, 5), 0x000040u);
    EXPECT_EQ(pixelAtDesign(80, 200), 0u);         // the grid's black ground
    EXPECT_EQ(pixelAtDesign(294, 250), 0xC0C0C0u); // a grid line
    EXPECT_EQ(pixelAtDesign(94, 250), 0xFFFF00u);  // the guide frame
    EXPECT_EQ(pixelAtDesign(319, 250), 0x00FFFFu); // the axes
    EXPECT_EQ(pixelAtDesign(200, 294), 0x00FFFFu);
    EXPECT_EQ(pixelAtDesign(67, 410), 0xFFFFFFu); // the selected code 0
    EXPECT_EQ(pixelAtDesign(66, 410), 0x000000u);
    EXPECT_EQ(pixelAtDesign(81, 212), 0x00FF00u); // the drag would paint
    EXPECT_EQ(pixelAtDesign(cellX(5), cellY(5)), brickColour(3, 0));
    EXPECT_EQ(pixelAtDesign(80 + 25 * 4, 410), brickColour(4, 0)); // the palette

    keyDownTable[ERASE_KEY] = 1;
    drawEditor(0.02f);
    EXPECT_EQ(pixelAtDesign(81, 212), 0xFF0000u); // it would erase
    keyDownTable[ERASE_KEY] = 0;
    rightMouseHeld = 1;
    drawEditor(0.02f);
    EXPECT_EQ(pixelAtDesign(81, 212), 0xFF0000u);
    rightMouseHeld = 0;

    event(cellX(2), cellY(1), MOUSE_LEFT_UP);
    pressButton(GRID);
    EXPECT_EQ(editorGridOn, 0);
    drawEditor(0.02f);
    EXPECT_EQ(pixelAtDesign(294, 250), 0u);
    EXPECT_EQ(pixelAtDesign(81, 212), brickColour(0, 0)); // painted, and no drag now
    pressButton(GRID);
    EXPECT_EQ(editorGridOn, 1);

    // A dead object is deleted by the frame rather than drawn.
    GameObject* item = worldHead;
    while (item != nullptr && item->kind != OBJ_ITEM)
        item = item->next;
    ASSERT_NE(item, nullptr);
    item->dead = 1;
    drawEditor(0.02f);
    EXPECT_EQ(objectsOfKind(OBJ_ITEM), 25);
}

TEST_F(LevelEditorTest, ATooltipAppearsAfterHalfASecondOfRestAndGoesWhenTheMouseMoves) {
    openActiveWindow();
    ASSERT_TRUE(isCursorInWindow());
    ASSERT_TRUE(testsupport::initMessageBoxQueue(editorMessageBoxQueue));
    const auto shown = [] {
        std::vector<std::tuple<std::string, int, int>> boxes;
        for (int i = 0; i < editorMessageBoxQueue.boxes.count; ++i) {
            const MessageBox& b = **editorMessageBoxQueue.boxes.at(i);
            boxes.push_back({b.text.cStr(), b.anchorX, b.anchorY});
        }
        return boxes;
    };
    using Boxes = std::vector<std::tuple<std::string, int, int>>;
    // Over the palette's plain brick, code 0.
    mouseX = 80;
    mouseY = 480 - 410;
    playClock = 0.5f;
    drawEditor(0.02f);
    EXPECT_TRUE(shown().empty());
    playClock = 0.51f;
    drawEditor(0.02f);
    EXPECT_EQ(shown(), (Boxes{{"text 267", 80, 70}}));
    drawEditor(0.02f);
    EXPECT_EQ(shown().size(), 1u);
    playClock = 0.0f;
    drawEditor(0.02f);
    EXPECT_TRUE(shown().empty());

    // Over the red energy item.
    mouseX = 100 + 32 * ITEM_RED_ENERGY;
    mouseY = 480 - 140;
    playClock = 0.6f;
    drawEditor(0.02f);
    EXPECT_EQ(shown(), (Boxes{{"text 302", 228, 340}}));
    playClock = 0.0f;
    drawEditor(0.02f);

    // Nothing while another window is active, nor over the empty grid.
    setActiveWindowOverride(nullptr);
    playClock = 0.6f;
    drawEditor(0.02f);
    EXPECT_TRUE(shown().empty());
    setActiveWindowOverride(window);
    mouseX = 300;
    mouseY = 480 - 300;
    drawEditor(0.02f);
    EXPECT_TRUE(shown().empty());
}

TEST_F(LevelEditorTest, EditorLevelSavedThroughTheFileDialogLoadsForPlayWithItsItems) {
    selectCode(7);
    drag(1, 1, 3, 2);
    pressButton(MIRROR_VERTICAL);
    pressButton(MIRROR_HORIZONTAL);
    ASSERT_EQ(map->placements.count, 24);
    clickItem(ITEM_MULTIBALL, 3);
    clickItem(ITEM_LASER, 2);
    const Placements made = placed();
    EXPECT_TRUE(made.count({cellX(1), 588 - cellY(1), 7}));
    EXPECT_TRUE(made.count({637 - cellX(1), 588 - cellY(2), 7}));

    dialogAnswer = savePath("made"); // the dialog adds the extension
    EXPECT_FALSE(pressButton(SAVE));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "text 369");
    EXPECT_EQ(map->modified, 0);
    EXPECT_EQ(fileDialogShown, 0);
    const std::string file = savePath("made.lvl");
    std::vector<uint8_t> expected;
    ASSERT_TRUE(buildLevelFileImage(
        map->headerBlock, map->itemCounts,
        std::span<const BrickPlacement>(map->placements.items, static_cast<size_t>(map->placements.count)),
        expected));
    EXPECT_EQ(expected.size(), 72u + 6u * 24u);
    EXPECT_EQ(asBytes(testsupport::readFileBytes(file)), expected);

    // Saved: the exit asks nothing. Then the level is played from its file.
    pressButton(EXIT);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(gameMode, MODE_MENU);
    LevelContainer* playMap = new LevelContainer();
    playMap->setTemplateCodes();
    insertObject(playMap);
    levelContainer = playMap;
    ASSERT_TRUE(loadLevelFile(file.c_str()));
    Placements built;
    std::map<int, int> items;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_BRICK)
            continue;
        const Brick& b = *static_cast<const Brick*>(o);
        built.insert({static_cast<int>(b.x), static_cast<int>(b.y), b.code});
        ++items[b.carriedItem];
    }
    EXPECT_EQ(built, made);
    EXPECT_EQ(items, (std::map<int, int>{{-1, 19}, {ITEM_MULTIBALL, 3}, {ITEM_LASER, 2}}));
    EXPECT_EQ(gameSession.levelFileName, String("made"));
    expectTheNextClickInPlayActs();
}
