// The menu tree of the title and pause screens: the option pages built from the language
// table, the message-box queues and button images set up with them, the key names, the mouse
// over the rows and the commands the entries run.
#include "frontend/Menus.h"

#include "framework/CrtRandom.h"
#include "framework/LogFile.h"
#include "framework/VirtualResolution.h"
#include "frontend/GameApp.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerProfile.h"
#include "game/editor/LevelEditor.h"
#include "game/play/LevelEnd.h"
#include "graphics/ImageLoader.h"
#include "graphics/TextStyle.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "graphics/gui/OptionsMenu.h"
#include "sound/SoundManager.h"

#include <bit>
#include <cstring>

namespace {

const char* text(int n) {
    return languageTable.text(n).cStr();
}

// The switches bound to a 32-bit setting act on its low byte, which on a little-endian machine
// is the first byte of the value.
static_assert(std::endian::native == std::endian::little, "byte switches over 32-bit settings");
// Lets a byte switch work on a 32-bit setting. A setting of 1 is stored as the bytes 1, 0, 0, 0,
// so writing 0 to the first makes the whole value 0. This holds only while the upper three bytes
// are 0, because the switch never touches them.
uint8_t* lowByte(int32_t& value) {
    return reinterpret_cast<uint8_t*>(&value);
}

// Adds the pages and entries in order and marks each entry's caption beside the menu.
class TreeBuilder {
public:
    // Keeps references to both, so the menu and its marks must outlive the builder.
    TreeBuilder(OptionsMenu& options, MenuCaptionMarks& captionMarks) : menu(options), marks(captionMarks) {}

    // A page named by language string name, titled by string title (-1: no title).
    void page(int name, int title) {
        menu.addCategory(String(text(name)), String(title < 0 ? "" : text(title)));
    }

    // A label changes no setting and leads to no page by itself; it acts only if its caption has a
    // row in MENU_COMMANDS.
    void label(int caption, int help) { add(caption, text(caption), text(help), OPT_LABEL, 0, nullptr); }
    // The target is a page number, which is the position of that page's call to page() in
    // buildTree.
    void jump(int caption, int help, int target) {
        add(caption, text(caption), text(help), OPT_JUMP, target, nullptr);
    }
    // The entry holds a pointer to the setting itself, so the setting must stay in place for as
    // long as the menu exists. The same goes for the number entries below.
    void toggle(int caption, int help, uint8_t* variable) {
        add(caption, text(caption), text(help), OPT_BOOL, 0, variable);
    }
    void whole(int caption, int help, int32_t* variable, float min, float max, float step,
               const char* format) {
        add(caption, text(caption), text(help), OPT_INT, 0, variable, min, max, step, format);
    }
    void decimal(int caption, int help, float* variable, float min, float max, float step,
                 const char* format) {
        add(caption, text(caption), text(help), OPT_FLOAT, 0, variable, min, max, step, format);
    }

    // Any entry; mark is the caption's language string or one of the MENU_CAPTION_ marks.
    void add(int32_t mark, const char* caption, const char* help, int kind, int target, void* variable,
             float min = 0, float max = 0, float step = 1, const char* format = "%d",
             const char* const* choices = nullptr) {
        // The mark is set only after the entry went in, and its position is read back from the
        // menu: the new entry is the last one on the last page. An entry that could not be added
        // therefore gets no mark and cannot shift the marks of others.
        if (menu.addEntry(caption, help, target, kind, variable, min, max, step, format, choices)) {
            const int page = menu.categories.count - 1;
            marks.set(page, menu.categories.at(page)->entries.count - 1, mark);
        }
    }

private:
    OptionsMenu& menu;
    MenuCaptionMarks& marks;
};

// Page 0's last entry shows a random tip: strings 38 to 46, or 37.
int randomTip() {
    // The remainder runs from 0 to 9: 0 gives string 38, 8 gives 46 and 9 gives 37. The tip is
    // drawn when the menu is built and stays the same until the next build.
    const int r = crtRand() % 10;
    return r <= 8 ? 38 + r : 37;
}

// Builds pages 0 to 10 in order. Their numbers are written out in the jumps, in menuKey and in
// runMenuCommand, so a page inserted in the middle would send all of these to the wrong place. The
// hardware sound switch comes in by reference because it is not part of the game session.
void buildTree(OptionsMenu& menu, MenuCaptionMarks& marks, int32_t& soundUseHardware) {
    GameSession& s = gameSession;
    TreeBuilder b(menu, marks);

    b.page(24, 25); // 0: the title screen's main page
    b.label(26, 27);
    b.jump(28, 29, 1);
    b.jump(30, 31, 6);
    b.label(32, 33);
    b.label(20, 34);
    // The QUIT command is found by the special mark, not by string 14, which also serves as the
    // name of a key action.
    b.add(MENU_CAPTION_QUIT, text(14), text(randomTip()), OPT_LABEL, 0, nullptr);

    b.page(28, 47); // 1: options
    b.jump(48, 49, 7);
    b.jump(50, 51, 2);
    b.jump(54, 55, 3);
    b.jump(52, 53, 9);
    b.jump(56, 57, 4);
    // A label and not a jump, because the way back from page 1 depends on the screen: the BACK
    // command picks page 0 or page 5.
    b.label(58, 59);

    b.page(50, -1); // 2: display
    b.toggle(60, 61, &s.fullScreen);
    b.toggle(512, 513, &s.outlineBallAndBat);
    b.jump(514, 515, 8);
    b.jump(68, 69, 10);
    b.jump(58, 72, 1);

    b.page(54, -1); // 3: sound
    b.toggle(73, 74, &s.brickSounds);
    b.toggle(75, 76, &s.musicInfoAlways);
    b.whole(77, 78, &s.effectsVolume, 0, 100, 10, "%d%%");
    b.whole(79, 80, &s.musicVolume, 0, 100, 10, "%d%%");
    b.toggle(81, 82, lowByte(soundUseHardware));
    b.jump(58, 72, 1);

    b.page(56, -1); // 4: pause and statistics
    b.toggle(132, 133, &s.autoPause);
    b.toggle(134, 135, &s.autoSubmitStats);
    b.label(136, 137);
    b.jump(58, 72, 1);

    // Each entry here is a label whose action comes from the command table: resume, minimize,
    // options and leave.
    b.page(83, 84); // 5: the pause screen's page
    b.label(85, 86);
    b.label(16, 87);
    b.label(28, 88);
    b.label(89, 90);

    b.page(30, 31); // 6: extras
    b.label(91, 92);
    // A fixed jump to page 0 is enough, as page 0 holds the only jump to this page.
    b.jump(58, 72, 0);

    b.page(48, -1); // 7: controls
    b.label(95, 96);
    b.decimal(97, 98, &s.keyboardBatSpeed, 0.1f, 2.0f, 0.1f, "%.1f X");
    b.decimal(99, 100, &s.keyboardRampTime, 0.0f, 0.5f, 0.05f, "%.2f s");
    b.toggle(101, 102, &s.swapMouseButtons);
    b.toggle(103, 104, lowByte(s.joystickOn));
    b.whole(105, 106, &s.joystickDeadZone, 0, 100, 1, "%d%%");
    b.whole(107, 108, &s.joystickSensitivity, 50, 200, 10, "%d%%");
    b.jump(58, 72, 1);

    b.page(514, -1); // 8: effects
    b.toggle(62, 63, lowByte(s.backgroundDrifters));
    b.toggle(115, 116, &s.starField);
    b.toggle(117, 118, &s.spaceGas);
    b.toggle(119, 120, &s.itemMorph);
    b.toggle(121, 122, &s.flyingParticles);
    b.toggle(64, 65, &s.itemHighlight);
    b.toggle(66, 67, lowByte(s.showBonusMessages));
    b.jump(58, 125, 2);

    b.page(52, -1); // 9: game
    b.toggle(126, 127, &s.newBallAtBat);
    b.toggle(128, 129, &s.ballsCollide);
    b.toggle(571, 572, &s.hintsOn);
    // The setting is an index into LANGUAGE_NAMES, so the range 0 to 7 needs eight names there.
    // The caption has no language string, hence its own mark.
    b.add(MENU_CAPTION_LANGUAGE, "Language", "Change the language the game is played in.", OPT_CHOICE, 0,
          &s.languageIndex, 0, 7, 1, "%d", LANGUAGE_NAMES);
    b.label(138, 139);
    b.jump(58, 72, 1);

    b.page(68, -1); // 10: advanced display
    b.toggle(142, 143, &s.partialPresent);
    b.whole(144, 145, &s.partialPresentRate, 0, 10, 1, "%d");
    b.toggle(130, 131, &s.debugOverlay);
    b.decimal(123, 124, &s.maxFps, 0, 100, 10, "%.0f");
    b.jump(58, 125, 2);
}

// The names the key-map page shows for key codes, in the order they are looked up.
struct KeyNameRow {
    int32_t code;
    int string;
};
constexpr KeyNameRow KEY_NAMES[] = {
    {0xC1, 520}, {0xC2, 521}, {0xC3, 522}, {0xC4, 523}, {0xC5, 524}, {0x86, 525}, {0x25, 8},
    {0x26, 506}, {0x27, 9},   {0x28, 10},  {0x2E, 526}, {0x22, 527}, {0x20, 528}, {0x0D, 529},
    {0x1B, 530}, {0x08, 531}, {0x09, 532}, {0x14, 533}, {0x10, 534}, {0x11, 535},
};

// Clears the old names first, because it runs again whenever the language changes and would
// otherwise pile up duplicates.
void buildKeyNames() {
    keyBindings.clearKeyNames();
    for (const KeyNameRow& row : KEY_NAMES) {
        keyBindings.addKeyName(row.code, languageTable.text(row.string));
    }
    for (int f = 1; f <= 12; ++f) {
        // Function keys have consecutive codes: f = 1 gives 0x70 for F1 and f = 12 gives 0x7B for
        // F12.
        keyBindings.addKeyName(0x6F + f, String("F") + String(static_cast<int32_t>(f)));
    }
    // -1 is the code of an action left without a key on the key-map page, and this gives it a text
    // to show there.
    keyBindings.addKeyName(-1, languageTable.text(536));
}

// The commands of the entries, chosen by caption in this order (the first match wins).
enum class MenuCommand {
    QUIT,
    LEAVE,
    RESUME,
    MINIMIZE,
    OPTIONS,
    PLAYERS,
    INFORMATION,
    EDITOR,
    HELP,
    LANGUAGE,
    RESET_HINTS,
    RESEND_STATISTICS,
    APPLY_SOUND,
    KEY_MAP,
    APPLY_MUSIC,
    JOYSTICK,
    BACK,
};
struct MenuCommandRow {
    int32_t caption;
    MenuCommand command;
};
// Entries on different pages may share a row: caption 28 is a jump on the main page and a label on
// the pause page, and its command selects page 1 in both cases. A caption missing from this table
// runs no command.
constexpr MenuCommandRow MENU_COMMANDS[] = {
    {MENU_CAPTION_QUIT, MenuCommand::QUIT},
    {89, MenuCommand::LEAVE},
    {85, MenuCommand::RESUME},
    {16, MenuCommand::MINIMIZE},
    {28, MenuCommand::OPTIONS},
    {26, MenuCommand::PLAYERS},
    {32, MenuCommand::INFORMATION},
    {91, MenuCommand::EDITOR},
    {20, MenuCommand::HELP},
    {MENU_CAPTION_LANGUAGE, MenuCommand::LANGUAGE},
    {138, MenuCommand::RESET_HINTS},
    {136, MenuCommand::RESEND_STATISTICS},
    {77, MenuCommand::APPLY_SOUND},
    {95, MenuCommand::KEY_MAP},
    {79, MenuCommand::APPLY_MUSIC},
    {103, MenuCommand::JOYSTICK},
    {58, MenuCommand::BACK},
    {251, MenuCommand::BACK},
};

// The entry's index on its page, -1 when it is not there.
int entryIndex(const OptionsMenu& menu, int page, const OptionsEntry* entry) {
    if (page < 0 || page >= menu.categories.count) {
        return -1;
    }
    const DynArray<OptionsEntry*>& entries = menu.categories.at(page)->entries;
    for (int i = 0; i < entries.count; ++i) {
        // Compared by address, since two entries may have the same caption.
        if (*entries.at(i) == entry) {
            return i;
        }
    }
    // No mark is stored under entry -1, so the lookup yields MENU_CAPTION_NONE, which matches no
    // command.
    return -1;
}

} // namespace

// Runs again after a language change, so each part is emptied before it is filled. It returns
// false at the first image or queue that fails; the steps before that point keep their new
// contents and the later ones are not run.
bool GameApp::buildMenus() {
    optionsMenu.clear();
    // The marks go together with the pages, as they refer to entries by position and would
    // otherwise describe the old menu.
    menuCaptions.clear();
    buildTree(optionsMenu, menuCaptions, soundUseHardware);
    optionsMenu.setOnOffLabels(languageTable.text(504), languageTable.text(505));
    // Page 11: reached by nothing.
    optionsMenu.addCategory(languageTable.text(149), languageTable.text(150));
    // Added without the builder, so it has no mark and runs no command.
    optionsMenu.addEntry("", text(151), 0, OPT_LABEL, nullptr, 0, 0, 1, "%d", nullptr);
    writeLog("Initialized menu system.\n");

    Bitmap* skins[4] = {};
    const char* const SKIN_NAMES[4] = {"dialog.bmp", "button.bmp", "tt arrow up.bmp", "tt arrow down.bmp"};
    // All four images are fetched before a queue is touched, so a missing one leaves both
    // message-box queues as they were.
    for (int i = 0; i < 4; ++i) {
        if (!getImage(String("gui\\") + "blue" + "\\" + SKIN_NAMES[i], &skins[i])) {
            return false;
        }
    }
    for (MessageBoxQueue* queue : {&messageBoxQueue, &editorMessageBoxQueue}) {
        queue->clear();
        // The last argument scales with the resolution: at 640 by 480 it is 1120 / 140 = 8.
        if (!queue->init(&fonts[3], skins[0], skins[1], skins[2], skins[3], 80, screenWidth * 3 / 4,
                         (renderWidth + renderHeight) / 140)) {
            return false;
        }
        queue->setButtonLabels(text(500), text(501), text(502));
        queue->setTextStyle(TextStyle{TEXT_SILHOUETTE, 1, 1, 1, 0x67D6FF, 0, nullptr});
    }

    // Page 0 matches no screen's set, so the next screen to be shown builds its buttons anew, with
    // the new captions and images.
    hotSpots.page = 0;
    hotSpots.images.clear();
    // Passing the current grow step back in empties the list without changing the step.
    hotSpots.clearButtons(hotSpots.buttons.growBy);
    // The order matters: buttons refer to these images by index, 0 for small, 1 for medium and 2
    // for large.
    for (const char* name : {"gui\\button small.bmp", "gui\\button med.bmp", "gui\\button large.bmp"}) {
        Bitmap* image = nullptr;
        if (!getImage(name, &image) || !hotSpots.images.append(image)) {
            return false;
        }
    }
    writeLog("Init guis.\n");

    buildKeyNames();
    writeLog("Setup button map.\n");
    return true;
}

// Returns true only when a click landed on a row. Moving the mouse over a row just selects it, and
// the selection is cleared first so that no row stays selected once the mouse is elsewhere.
bool GameApp::handleMenuMouse(int x, int y, bool click) {
    optionsMenu.selectEntry(-1);
    // The row height comes from this font, so it has to be the one the rows are drawn in, or the
    // mouse would select the wrong row.
    const BitmapFont& font = fonts[languageTable.languageName == "English" ? 0 : 1];
    const int lh = font.lineHeight();
    const int page = optionsMenu.currentCategory;
    const int n =
        page >= 0 && page < optionsMenu.categories.count ? optionsMenu.categories.at(page)->entries.count : 0;
    // The rows the title screen draws.
    const int top = screenHeight / 2 + menuOffset + 2 * lh - (n * lh) / 2;
    // The bottom edge is exclusive, so the division below gives 0 to n - 1. With a screen height
    // of 480, no offset, a line height of 20 and 6 entries, top is 220 and the rows end at 340; y
    // 265 selects row 2. A page without entries always returns here.
    if (x < menuMargin || x >= screenWidth - menuMargin || y < top || y >= top + n * lh) {
        return false;
    }
    optionsMenu.selectEntry((y - top) / lh);
    if (!click) {
        return false;
    }
    // The left half steps down, the right half up.
    optionsMenu.changeSelected(1, x < screenWidth / 2 ? 1 : -1);
    playClickSound(optionsMenu.isAdjustable(optionsMenu.currentCategory, optionsMenu.currentEntry) ? 1 : 0);
    return true;
}

// Finds the command by the mark of the entry's caption, not by its text, and then runs it. Key 1
// is what handleMenuMouse passes for a click.
void GameApp::runMenuCommand(OptionsMenu* menu, int key, int page, const String&, OptionsEntry* entry) {
    // Activate, left, right, or a click.
    if (key != keyBindings.actionKey(ACTION_CONFIRM) && key != keyBindings.actionKey(ACTION_LEFT) &&
        key != keyBindings.actionKey(ACTION_RIGHT) && key != 1) {
        return;
    }
    const int32_t caption = menuCaptions.mark(page, entryIndex(*menu, page, entry));
    const MenuCommandRow* row = nullptr;
    for (const MenuCommandRow& r : MENU_COMMANDS) {
        if (r.caption == caption) {
            row = &r;
            break;
        }
    }
    // Normal for switches and values that need nothing beyond the change of their setting.
    if (row == nullptr) {
        return;
    }
    switch (row->command) {
    case MenuCommand::QUIT:
        quitGame();
        break;
    case MenuCommand::LEAVE:
        leaveGame();
        break;
    case MenuCommand::RESUME:
        setScreen(SCREEN_PLAY);
        break;
    case MenuCommand::MINIMIZE:
        requestMinimize();
        break;
    case MenuCommand::OPTIONS:
        menu->selectCategory(1);
        break;
    case MenuCommand::PLAYERS:
        setScreen(SCREEN_PLAYERS);
        break;
    case MenuCommand::INFORMATION:
        setScreen(SCREEN_INFO);
        break;
    case MenuCommand::EDITOR:
        startEditor();
        setScreen(SCREEN_PLAY);
        break;
    case MenuCommand::HELP:
        showHelp();
        break;
    case MenuCommand::LANGUAGE:
        // The rebuild frees the entry; nothing of it is used after this.
        if (loadLanguage("") == 0) {
            // Captions, help texts and key names were taken from the language table when the menu
            // was built, so they all have to be built again. If loading fails, the present menu
            // stays.
            buildMenus();
        }
        break;
    case MenuCommand::RESET_HINTS:
        // sizeof covers the whole array only as long as hintsSeen is an array member and not a
        // pointer.
        std::memset(gameSession.profile.hintsSeen, 0, sizeof gameSession.profile.hintsSeen);
        resolveLevelChecksumsAndSave();
        break;
    case MenuCommand::RESEND_STATISTICS:
        // Only clears the sent flag of each level record in the current package; nothing is sent
        // at this point. Without a current record there is nothing to do.
        if (PackageRecord* record = currentPackageRecord()) {
            for (int i = 0; i < record->levelRecords.count; ++i) {
                record->levelRecords.at(i)->sent = 0;
            }
        }
        break;
    case MenuCommand::APPLY_SOUND:
        restartSound();
        break;
    case MenuCommand::KEY_MAP:
        // The key-map page opens with no action waiting; assignment begins with the page's own
        // button, and until then any key closes the page.
        remapActive = 1;
        remapIndex = -1;
        break;
    case MenuCommand::APPLY_MUSIC:
        // The volume is set after the restart so that it applies to the restarted sound.
        restartSound();
        soundManager.setMusicVolume(gameSession.musicVolume);
        break;
    case MenuCommand::JOYSTICK:
        // The capture itself checks whether the joystick is on.
        captureJoystick();
        break;
    case MenuCommand::BACK:
        // Back entries on other pages carry the same mark 58 but are jumps with a target of their
        // own. The page test keeps this command from sending them somewhere else.
        if (page == 1 && (screen == SCREEN_TITLE || screen == SCREEN_PAUSE)) {
            menu->selectCategory(screen == SCREEN_TITLE ? 0 : 5);
        }
        break;
    }
}

// The plain function the menu can call back. userData has to be the GameApp, because the cast does
// not check it; with null the command is ignored.
void onMenuCommand(OptionsMenu* menu, void* userData, int key, int category, const String& categoryTitle,
                   OptionsEntry* entry) {
    if (userData != nullptr) {
        static_cast<GameApp*>(userData)->runMenuCommand(menu, key, category, categoryTitle, entry);
    }
}
