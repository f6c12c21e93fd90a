// Keys of every screen, the key-map page and "controls.dat".
#include "frontend/GameApp.h"

#include "framework/InputHelpers.h"
#include "framework/MessageBoxStyles.h"
#include "framework/SerialStream.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerList.h"
#include "frontend/state/PlayerProfile.h"
#include "game/play/GameMode.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "sound/SoundManager.h"

#include <iterator>

namespace {

// The name is kept as a string number and looked up when the defaults are applied, so it comes out
// in the language loaded at that moment.
struct DefaultAction {
    int nameString;
    int32_t key;
};
// A row's position is its action number, and the key handlers use those numbers directly: key(8)
// is the ninth row, Escape (0x1B) by default, and key(0) is Enter. Moving or inserting a row would
// give every later action another meaning.
constexpr DefaultAction DEFAULT_ACTIONS[] = {
    {7, 0x0D},  {8, 0x25},  {506, 0x26}, {9, 0x27},  {10, 0x28}, {11, 0x2E},
    {12, 0x22}, {13, 0x10}, {14, 0x1B},  {15, 0x52}, {16, 0x4D}, {17, 0x78},
    {18, 0x79}, {19, 0x7A}, {20, 0x70},  {21, 0x71}, {22, 0x72}, {23, 0x73},
};
static_assert(std::size(DEFAULT_ACTIONS) == 18);

// The key-map page's set of buttons and their ids.
constexpr int KEY_MAP_PAGE = 5;
constexpr int BUTTON_BACK = 22;
constexpr int BUTTON_DEFAULT_KEYS = 23;
constexpr int BUTTON_ASSIGN = 24;
// Index into hotSpots.images, where buildMenus puts the large image third.
constexpr int LARGE_BUTTON = 2;

// Reads the binding afresh on each call, so a reassigned key works from the next key press.
int key(int action) {
    return keyBindings.actionKey(action);
}

const char* text(int n) {
    return languageTable.text(n).cStr();
}

// The page shows and asks for the named actions whose flag bit 0 is clear.
bool shownAction(int action) {
    return (*keyBindings.actionFlags.at(action) & 1) == 0;
}

// Names and flags are separate arrays, so the shorter one sets the limit and an index below it is
// valid in both. Hidden actions are counted too; callers still have to ask shownAction.
int shownActionCount() {
    const int names = keyBindings.actionNames.count;
    return names < keyBindings.actionFlags.count ? names : keyBindings.actionFlags.count;
}

// The next action after `from` that asks for a key, -1 past the last.
int nextAssignedAction(int from) {
    const int n = shownActionCount();
    for (int i = from + 1; i < n; ++i) {
        if (shownAction(i))
            return i;
    }
    return -1;
}

} // namespace

// Replaces the bindings in memory only; the caller saves them. Flags of 0 make all the default
// actions visible on the key-map page.
void GameApp::setDefaultKeyBindings() {
    keyBindings.clearActions();
    for (const DefaultAction& action : DEFAULT_ACTIONS) {
        keyBindings.addAction(languageTable.text(action.nameString), action.key, 0);
    }
}

// The waiting action gets the key (or -1); the assignment moves on and, after the last
// action, the file is saved.
void GameApp::assignWaitingKey(int32_t virtualKey) {
    // The index is checked against the keys' own count, because nextAssignedAction limits it by
    // names and flags only.
    if (remapIndex >= 0 && remapIndex < keyBindings.actionKeys.count) {
        *keyBindings.actionKeys.at(remapIndex) = virtualKey;
    }
    // Hidden actions are skipped. With 18 visible actions, the step from 17 gives -1, which both
    // ends the assignment and triggers the save; until then the new keys exist in memory only.
    remapIndex = nextAssignedAction(remapIndex);
    if (remapIndex < 0) {
        loadSaveKeyBindings(true);
    }
}

// Keys are tested in a fixed order: the key-map page first, then the actions that work on every
// screen, then the current screen's own keys. The first match ends the search, so when two actions
// share a key the one tested earlier gets it.
void GameApp::handleKey(int virtualKey) {
    if (remapActive) {
        // The page takes every key.
        if (remapIndex == -1) {
            // With no action waiting, any key closes the page.
            remapActive = 0;
            playClickSound(0);
        } else {
            assignWaitingKey(virtualKey);
            playClickSound(1);
        }
        return;
    }
    if (virtualKey == key(11)) {
        saveScreenshot(0);
        return;
    }
    if (virtualKey == key(12)) {
        saveScreenshot(1);
        return;
    }
    if (virtualKey == key(14)) {
        showHelp();
        return;
    }
    // Swallowed here so that it does not reach the screen's own handling; on the information
    // screen it would otherwise count as the key that leaves it.
    if (virtualKey == key(16)) {
        return;
    }
    if (virtualKey == key(17)) {
        soundManager.nextTrack();
        musicInfoTime = 5.0f;
        return;
    }
    // One key both stops and starts the music. Starting goes back to track 0, not to the track
    // that was playing.
    if (virtualKey == key(15)) {
        if (soundManager.fileSongStopped()) {
            soundManager.playTrack(0);
        } else {
            soundManager.stopPlaylist();
        }
        musicInfoTime = 0;
        return;
    }
    if (virtualKey == key(13)) {
        gameSession.fullScreen = gameSession.fullScreen ? 0 : 1;
        return;
    }
    switch (screen) {
    case SCREEN_TITLE:
    case SCREEN_PAUSE:
        menuKey(virtualKey);
        break;
    case SCREEN_PLAY:
        if (virtualKey == key(8) || virtualKey == key(10)) {
            if (virtualKey == key(8)) {
                // From the editor the key leads straight to the title screen; in the other modes
                // it pauses the game.
                setScreen(gameMode == MODE_EDITOR ? SCREEN_TITLE : SCREEN_PAUSE);
            } else {
                requestMinimize();
            }
            playClickSound(0);
        }
        break;
    case SCREEN_PLAYERS:
        playersKey(virtualKey);
        break;
    case SCREEN_INFO:
        // Any key that was not taken above leaves this screen.
        setScreen(SCREEN_TITLE);
        break;
    default:
        break;
    }
}

// The option pages' keys on the title and pause screens.
void GameApp::menuKey(int virtualKey) {
    if (virtualKey == key(8)) {
        // Going back follows the page tree built in Menus.cpp, repeated here by page number: from
        // 10 to 2, then 1, then 0 on the title screen or 5 on the pause screen. Back on page 0
        // quits and on page 5 resumes play. A new page needs its own case here, or the key only
        // clicks.
        switch (optionsMenu.currentCategory) {
        case 0:
            quitGame();
            break;
        case 1:
        case 6:
            optionsMenu.selectCategory(screen == SCREEN_TITLE ? 0 : 5);
            break;
        case 5:
            setScreen(SCREEN_PLAY);
            break;
        case 8:
        case 10:
            optionsMenu.selectCategory(2);
            break;
        case 2:
        case 3:
        case 4:
        case 7:
        case 9:
            optionsMenu.selectCategory(1);
            break;
        default:
            break;
        }
        playClickSound(0);
    } else if (virtualKey == key(2)) {
        optionsMenu.selectPrevious();
        playClickSound(1);
    } else if (virtualKey == key(4)) {
        optionsMenu.selectNext();
        playClickSound(1);
    } else if (virtualKey == key(1) || virtualKey == key(3) || virtualKey == key(0)) {
        // With no row selected, as after the mouse has left the rows, the first press only selects
        // the top entry and runs nothing.
        if (optionsMenu.currentCategory < 0 || optionsMenu.currentEntry < 0) {
            optionsMenu.selectEntry(0);
            return;
        }
        // The sound is chosen before the change, because the entry's command may switch pages or
        // rebuild the menu, and the current entry would then be a different one.
        playClickSound(optionsMenu.isAdjustable(optionsMenu.currentCategory, optionsMenu.currentEntry) ? 1
                                                                                                       : 0);
        // The second argument names the key that steps a value down; a key that differs from it
        // steps up. The mouse handler uses the same convention with 1 and -1.
        optionsMenu.changeSelected(virtualKey, key(1));
    }
}

// The players screen's keys: back, the player, the level and starting it.
void GameApp::playersKey(int virtualKey) {
    if (virtualKey == key(8)) {
        setNameEditing(false);
        // Leaving drops the level picked here and returns to the furthest one the player has
        // reached.
        selectedLevel = currentLevelsReached();
        setScreen(SCREEN_TITLE);
        playClickSound(0);
    } else if (virtualKey == key(1) || virtualKey == key(3)) {
        setNameEditing(false);
        if (virtualKey == key(1)) {
            selectPreviousPlayer();
        } else {
            selectNextPlayer();
        }
        // Asked only after the player has changed, since the reached level belongs to the current
        // player. The name field is refilled for the same reason.
        selectedLevel = currentLevelsReached();
        nameEdit = gameSession.currentPlayerName;
        playClickSound(1);
    } else if (virtualKey == key(4)) {
        // The level wraps within 0 to the reached level, both included: with 5 reached, one step
        // down from 0 gives 5 and one step up from 5 gives 0. With 0 reached it stays at 0.
        selectedLevel = selectedLevel - 1 < 0 ? currentLevelsReached() : selectedLevel - 1;
        playClickSound(1);
    } else if (virtualKey == key(2)) {
        selectedLevel = selectedLevel + 1 > currentLevelsReached() ? 0 : selectedLevel + 1;
        playClickSound(1);
    } else if (virtualKey == key(0)) {
        const PackageRecord* record = currentPackageRecord();
        // Play starts only with a valid package record; otherwise a message appears and the
        // players screen stays.
        if (record != nullptr && record->valid) {
            setScreen(SCREEN_LOADING);
            playClickSound(0);
        } else {
            MessageBoxA(gameWindow, text(243), text(244), MB_STYLE_DEFAULT | MB_ICONHAND);
        }
    }
}

// Called with a click, it handles the click and returns without drawing; called without one, it
// draws the whole page. The buttons are set up before either, so that hitTest looks at this page's
// buttons and not those of the screen shown before.
void GameApp::keyMapScreen(bool click) {
    const int c = renderWidth / 40;
    const Bitmap* large = hotSpots.images.count > LARGE_BUTTON ? *hotSpots.images.at(LARGE_BUTTON) : nullptr;
    // A missing image counts as 0 by 0, so the layout still works out, though the buttons are then
    // neither drawn nor hit.
    const int w2 = large != nullptr ? large->width : 0;
    const int h2 = large != nullptr ? large->height : 0;
    // Built once per visit. buildMenus resets the page number to 0, which forces a rebuild with
    // captions in the new language.
    if (hotSpots.page != KEY_MAP_PAGE) {
        hotSpots.page = KEY_MAP_PAGE;
        hotSpots.clearButtons(16);
        const int y = renderHeight * 430 / 480;
        // The three buttons stand one image width plus c apart: with c 16 and an image 180 wide,
        // they start at x 32, 228 and 424.
        hotSpots.add(BUTTON_BACK, 2 * c, y, LARGE_BUTTON, languageTable.text(58));
        hotSpots.add(BUTTON_ASSIGN, w2 + 3 * c, y, LARGE_BUTTON, languageTable.text(154));
        hotSpots.add(BUTTON_DEFAULT_KEYS, 2 * (2 * c + w2), y, LARGE_BUTTON, languageTable.text(155));
    }
    if (click) {
        // While an action waits, a click anywhere, even on a button, leaves that action without a
        // key (-1) and moves on to the next.
        if (remapIndex >= 0) {
            assignWaitingKey(-1);
            return;
        }
        switch (hotSpots.hitTest(mouse.x, mouse.y)) {
        case BUTTON_BACK:
            remapActive = 0;
            break;
        case BUTTON_ASSIGN:
            remapIndex = 0;
            break;
        case BUTTON_DEFAULT_KEYS:
            setDefaultKeyBindings();
            // The defaults are written to the file at once, with no further confirmation.
            loadSaveKeyBindings(true);
            break;
        default:
            break;
        }
        return;
    }

    BitmapFont& titleFont = fonts[0];
    BitmapFont& font = fonts[3];
    const int lh0 = titleFont.lineHeight();
    const int lh3 = font.lineHeight();
    const int gap = renderWidth * 12 / 640;
    const int inner = screenWidth - 2 * c;
    Bitmap* target = &screenBitmap;
    // The whole bitmap is painted over, so nothing of the previous frame shows through.
    target->fillRect(0, 0, target->width, target->height, 0x808080, 255);
    titleFont.drawTextTo(target, screenWidth / 2, lh3, TEXT_CENTRE, text(110));

    const int top = lh3 + gap + lh0;
    // Leaves room under the table for the button row: its height, the gap and two margins.
    const int bottom = screenHeight - 2 * c - gap - h2;
    target->fillRect(c, top, c + inner, bottom, 0, 145);
    target->frameRect(c, top, c + inner, bottom, 0, 255);
    const int nameX = c + lh3 / 2;
    const int keyX = c + inner - lh3 / 2;
    int y = top + lh3 / 2;
    font.drawTextTo(target, nameX, y, 0, text(156));
    font.drawTextTo(target, keyX, y, TEXT_RIGHT, text(157));
    target->hLine(y + lh3, nameX, keyX, 0xFFFFFF, 255);
    y += lh3 + lh3 / 2;
    const int n = shownActionCount();
    // i remains the action number while y advances only for visible actions, so hidden ones leave
    // no empty row.
    for (int i = 0; i < n; ++i) {
        if (!shownAction(i))
            continue;
        font.drawTextTo(target, nameX, y, 0, keyBindings.actionNames.at(i)->cStr());
        const String name = keyBindings.keyName(keyBindings.actionKey(i));
        if (name.length > 0) {
            font.drawTextTo(target, keyX, y, TEXT_RIGHT, name.cStr());
        } else {
            font.printfTo(target, keyX, y, TEXT_RIGHT, "%d", i);
        }
        if (i == remapIndex) {
            target->frameRect(c + lh3 / 4, y, c + inner - lh3 / 4, y + lh3, 0xFFFFFF, 255);
        }
        y += lh3;
    }
    // remapIndex is -1 when nothing waits, so the prompt appears only during an assignment, right
    // below the last row.
    if (remapIndex >= 0 && remapIndex < keyBindings.actionNames.count) {
        // The language table checked the format's one "%s" when it loaded.
        font.printfTo(target, screenWidth / 2, y, TEXT_CENTRE, text(158),
                      keyBindings.actionNames.at(remapIndex)->cStr());
        font.drawTextTo(target, screenWidth / 2, y + lh3, TEXT_CENTRE, text(159));
    }
    hotSpots.draw(target, font, mouse.x, mouse.y);
}

// Saving and loading share one path and one object, so the two cannot drift apart. A result of 0
// or less counts as failure.
bool GameApp::loadSaveKeyBindings(bool save) {
    const String path = controlsFilePath();
    return (save ? saveObject(keyBindings, path.cStr()) : loadObject(keyBindings, path.cStr())) > 0;
}
