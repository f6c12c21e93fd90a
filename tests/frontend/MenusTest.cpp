// The menu tree: the pages and entries built from the language table (kinds, bound fields,
// ranges, formats, targets), the queues, button images and key names set up with them, and a
// missing GUI image ending the loading; then the whole game run in-process, clicking the rows
// the title screen shows: the commands of the entries, the key filter, the rows' rectangle and
// click sounds, the language change, and captions of equal text that must not run each
// other's command.
#include "GameAppTestSupport.h"

#include "framework/CrtRandom.h"
#include "framework/InputHelpers.h"
#include "framework/SerialStream.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerProfile.h"
#include "frontend/state/SettingsFile.h"
#include "game/play/GameMode.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "graphics/gui/OptionsMenu.h"
#include "platform/Joystick.h"

#include "PackInfo.h"
#include "support/RecordingOpener.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace gameapptest;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string fileText(const fs::path& path) {
    return testsupport::readFileBytes(path);
}

// ---- The tree as the game must build it ----

// What an entry is bound to, found in the session or the application.
enum class Bound {
    // Stands for a null variable, which is what text rows and jumps must carry.
    NONE,
    FULL_SCREEN,
    OUTLINE,
    BRICK_SOUNDS,
    MUSIC_INFO,
    EFFECTS_VOLUME,
    MUSIC_VOLUME,
    HARDWARE,
    AUTO_PAUSE,
    AUTO_SUBMIT,
    BAT_SPEED,
    RAMP_TIME,
    SWAP_BUTTONS,
    JOYSTICK_ON,
    DEAD_ZONE,
    SENSITIVITY,
    DRIFTERS,
    STAR_FIELD,
    SPACE_GAS,
    ITEM_MORPH,
    PARTICLES,
    ITEM_HIGHLIGHT,
    BONUS_MESSAGES,
    NEW_BALL_AT_BAT,
    BALLS_COLLIDE,
    HINTS_ON,
    LANGUAGE,
    PARTIAL_PRESENT,
    PARTIAL_RATE,
    DEBUG_OVERLAY,
    MAX_FPS
};

// Turns the tag into an address only when asked, because the expected tree is built once while
// each fixture has its own GameApp. The switch has no default, so a compiler that warns about
// unhandled enumerators will point out a tag added without its case.
const void* boundAddress(Bound b, GameApp& app) {
    GameSession& s = gameSession;
    switch (b) {
    case Bound::NONE:
        return nullptr;
    case Bound::FULL_SCREEN:
        return &s.fullScreen;
    case Bound::OUTLINE:
        return &s.outlineBallAndBat;
    case Bound::BRICK_SOUNDS:
        return &s.brickSounds;
    case Bound::MUSIC_INFO:
        return &s.musicInfoAlways;
    case Bound::EFFECTS_VOLUME:
        return &s.effectsVolume;
    case Bound::MUSIC_VOLUME:
        return &s.musicVolume;
    case Bound::HARDWARE:
        return &app.soundUseHardware; // its low byte: the value's address
    case Bound::AUTO_PAUSE:
        return &s.autoPause;
    case Bound::AUTO_SUBMIT:
        return &s.autoSubmitStats;
    case Bound::BAT_SPEED:
        return &s.keyboardBatSpeed;
    case Bound::RAMP_TIME:
        return &s.keyboardRampTime;
    case Bound::SWAP_BUTTONS:
        return &s.swapMouseButtons;
    case Bound::JOYSTICK_ON:
        return &s.joystickOn;
    case Bound::DEAD_ZONE:
        return &s.joystickDeadZone;
    case Bound::SENSITIVITY:
        return &s.joystickSensitivity;
    case Bound::DRIFTERS:
        return &s.backgroundDrifters;
    case Bound::STAR_FIELD:
        return &s.starField;
    case Bound::SPACE_GAS:
        return &s.spaceGas;
    case Bound::ITEM_MORPH:
        return &s.itemMorph;
    case Bound::PARTICLES:
        return &s.flyingParticles;
    case Bound::ITEM_HIGHLIGHT:
        return &s.itemHighlight;
    case Bound::BONUS_MESSAGES:
        return &s.showBonusMessages;
    case Bound::NEW_BALL_AT_BAT:
        return &s.newBallAtBat;
    case Bound::BALLS_COLLIDE:
        return &s.ballsCollide;
    case Bound::HINTS_ON:
        return &s.hintsOn;
    case Bound::LANGUAGE:
        return &s.languageIndex;
    case Bound::PARTIAL_PRESENT:
        return &s.partialPresent;
    case Bound::PARTIAL_RATE:
        return &s.partialPresentRate;
    case Bound::DEBUG_OVERLAY:
        return &s.debugOverlay;
    case Bound::MAX_FPS:
        return &s.maxFps;
    }
    return nullptr;
}

// One expected entry, written in the order of these fields. Apart from the help text and the jump
// target, which are compared only where they apply, the fields are checked for rows of each kind,
// so the defaults of a text row matter as well.
struct EntryRow {
    int caption; // language string; -1 "Language", -2 page 0's tip entry (caption 14)
    // A negative number means that the help is not compared with the numbered table; this is so
    // for the language row and the tip row, whose helps have checks of their own.
    int help;
    int kind;
    int target; // page of a jump
    Bound bound;
    float min, max, step;
    const char* format;
};
struct PageRow {
    // The name is the short caption that leads to the page, as in the jump with caption 28 to page
    // 1, whose name is 28.
    int name, title; // -1: empty title
    std::vector<EntryRow> entries;
};

// The range 0 to 0, the step 1 and the format "%d" are what an entry without a number must hold.
// They are compared like the rest, so a changed default in the menu code shows up here.
EntryRow label(int c, int h) {
    return {c, h, OPT_LABEL, 0, Bound::NONE, 0, 0, 1, "%d"};
}
EntryRow jump(int c, int h, int page) {
    return {c, h, OPT_JUMP, page, Bound::NONE, 0, 0, 1, "%d"};
}
EntryRow toggle(int c, int h, Bound b) {
    return {c, h, OPT_BOOL, 0, b, 0, 0, 1, "%d"};
}
EntryRow whole(int c, int h, Bound b, float lo, float hi, float st, const char* f) {
    return {c, h, OPT_INT, 0, b, lo, hi, st, f};
}
// The bounds and the step are compared exactly, without a tolerance, so they must be the same
// float literals as in the menu code: 0.1f, not a value computed from others.
EntryRow decimal(int c, int h, Bound b, float lo, float hi, float st, const char* f) {
    return {c, h, OPT_FLOAT, 0, b, lo, hi, st, f};
}

// The position in the outer list is the page number that jump targets refer to, so pages must not
// be reordered or inserted without changing the targets. The row with caption 58 is a jump on the
// deeper pages but a text row on page 1: a command decides there, since the way back leads to page
// 0 from the title and to page 5 from the pause.
const std::vector<PageRow>& expectedTree() {
    static const std::vector<PageRow> tree = {
        {24,
         25,
         {label(26, 27), jump(28, 29, 1), jump(30, 31, 6), label(32, 33), label(20, 34), label(-2, -2)}},
        {28,
         47,
         {jump(48, 49, 7), jump(50, 51, 2), jump(54, 55, 3), jump(52, 53, 9), jump(56, 57, 4),
          label(58, 59)}},
        {50,
         -1,
         {toggle(60, 61, Bound::FULL_SCREEN), toggle(512, 513, Bound::OUTLINE), jump(514, 515, 8),
          jump(68, 69, 10), jump(58, 72, 1)}},
        {54,
         -1,
         {toggle(73, 74, Bound::BRICK_SOUNDS), toggle(75, 76, Bound::MUSIC_INFO),
          whole(77, 78, Bound::EFFECTS_VOLUME, 0, 100, 10, "%d%%"),
          whole(79, 80, Bound::MUSIC_VOLUME, 0, 100, 10, "%d%%"), toggle(81, 82, Bound::HARDWARE),
          jump(58, 72, 1)}},
        {56,
         -1,
         {toggle(132, 133, Bound::AUTO_PAUSE), toggle(134, 135, Bound::AUTO_SUBMIT), label(136, 137),
          jump(58, 72, 1)}},
        {83, 84, {label(85, 86), label(16, 87), label(28, 88), label(89, 90)}},
        {30, 31, {label(91, 92), jump(58, 72, 0)}},
        {48,
         -1,
         {label(95, 96), decimal(97, 98, Bound::BAT_SPEED, 0.1f, 2.0f, 0.1f, "%.1f X"),
          decimal(99, 100, Bound::RAMP_TIME, 0.0f, 0.5f, 0.05f, "%.2f s"),
          toggle(101, 102, Bound::SWAP_BUTTONS), toggle(103, 104, Bound::JOYSTICK_ON),
          whole(105, 106, Bound::DEAD_ZONE, 0, 100, 1, "%d%%"),
          whole(107, 108, Bound::SENSITIVITY, 50, 200, 10, "%d%%"), jump(58, 72, 1)}},
        {514,
         -1,
         {toggle(62, 63, Bound::DRIFTERS), toggle(115, 116, Bound::STAR_FIELD),
          toggle(117, 118, Bound::SPACE_GAS), toggle(119, 120, Bound::ITEM_MORPH),
          toggle(121, 122, Bound::PARTICLES), toggle(64, 65, Bound::ITEM_HIGHLIGHT),
          toggle(66, 67, Bound::BONUS_MESSAGES), jump(58, 125, 2)}},
        {52,
         -1,
         {toggle(126, 127, Bound::NEW_BALL_AT_BAT),
          toggle(128, 129, Bound::BALLS_COLLIDE),
          toggle(571, 572, Bound::HINTS_ON),
          {-1, -1, OPT_CHOICE, 0, Bound::LANGUAGE, 0, 7, 1, "%d"},
          label(138, 139),
          jump(58, 72, 1)}},
        {68,
         -1,
         {toggle(142, 143, Bound::PARTIAL_PRESENT), whole(144, 145, Bound::PARTIAL_RATE, 0, 10, 1, "%d"),
          toggle(130, 131, Bound::DEBUG_OVERLAY), decimal(123, 124, Bound::MAX_FPS, 0, 100, 10, "%.0f"),
          jump(58, 125, 2)}},
    };
    return tree;
}

// Language string n of the numbered test table.
std::string numbered(int n) {
    return "text " + std::to_string(n);
}

// ---- Running the game and clicking its rows ----

// One action per frame once the title is up; an action returning false runs again next frame.
using Step = std::function<bool(ScriptedGameApp&)>;

// Drives a complete run of the game from a list of steps. The helpers that click are static and
// take the application as an argument, so that steps can be put together before the run starts and
// work on whichever application calls them.
class MenusTest : public GameAppRun {
protected:
    // Runs the game to its title, then the steps one per frame, then closes the window unless a
    // step ended the game. The number of steps done.
    size_t runSteps(ScriptedGameApp& app, const std::vector<Step>& steps) {
        // Serves both as the index of the step to run and as the result, so a value below the
        // number of steps tells the caller that the run ended early.
        size_t next = 0;
        bool closed = false;
        // The script holds references to the locals and to the step list. That works because it is
        // called during runApp below; the application must not be run again later with this script
        // still in it.
        app.script = [&](ScriptedGameApp& a) {
            // Only the first step waits for the title. Later ones run on whatever screen the
            // earlier ones brought up, such as play or pause.
            if (next == 0 && a.screen != SCREEN_TITLE)
                return;
            if (next < steps.size()) {
                // A step that returns false leaves the index alone and is called again in the next
                // frame, which is how a step waits for a screen to appear.
                if (steps[next](a))
                    ++next;
            } else if (!closed && !a.quitting) {
                // Further frames may pass after the request to close, so the flag keeps it from
                // being sent twice. Nothing is sent when a step has already made the game quit.
                closed = true;
                a.send(WM_CLOSE);
            }
        };
        runApp(app);
        return next;
    }

    // The point of the current page's row: in its right half (stepping up) or left half.
    static std::pair<int, int> rowPoint(const GameApp& app, int entry, bool leftHalf = false) {
        const int lh = app.fonts[0].lineHeight(); // the English menu font
        const OptionsMenu& menu = app.optionsMenu;
        // The number of rows decides where the first one lies, so the point is valid only for the
        // page shown at the moment of the call.
        const int n = menu.categories.at(menu.currentCategory)->entries.count;
        // The rows form a block centred two line heights below the shifted middle of the screen,
        // and this must agree with the game's own layout. With a height of 480, no offset, a line
        // height of 20 and 6 rows, the top is 240 + 40 - 60 = 220, and the middle of row 2 is 220
        // + 40 + 10 = 270.
        const int top = app.screenHeight / 2 + app.menuOffset + 2 * lh - n * lh / 2;
        return {leftHalf ? app.screenWidth / 4 : app.screenWidth * 3 / 4, top + entry * lh + lh / 2};
    }
    // Sends a full click, press and release at the same point, so that no button stays down for
    // the next step. The 1 is the flag for the held left button, and the position is packed with x
    // in the low half and y in the high half.
    static void clickAt(ScriptedGameApp& a, int x, int y) {
        a.send(WM_LBUTTONDOWN, 1, MAKELPARAM(x, y));
        a.send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static void clickRow(ScriptedGameApp& a, int entry, bool leftHalf = false) {
        const auto [x, y] = rowPoint(a, entry, leftHalf);
        clickAt(a, x, y);
    }
    // A step that clicks a row of the current page and expects the page shown afterwards.
    static Step click(int page, int entry, int pageAfter) {
        // The numbers are captured by value because the step runs long after this function has
        // returned.
        return [=](ScriptedGameApp& a) {
            // Steps use EXPECT and not ASSERT, since a fatal assertion returns without a value and
            // does not compile in a function that returns bool.
            EXPECT_EQ(a.optionsMenu.currentCategory, page) << "before clicking row " << entry;
            clickRow(a, entry);
            // Checked in the same step as the click, so the command must have run by the time the
            // messages have been sent, not in a later frame.
            EXPECT_EQ(a.optionsMenu.currentCategory, pageAfter)
                << "after clicking row " << entry << " of " << page;
            return true;
        };
    }
    static Step show(int page) {
        return [=](ScriptedGameApp& a) {
            a.optionsMenu.selectCategory(page);
            return true;
        };
    }

    // The saved settings read back into the session.
    void loadSavedSettings(GameApp& app) {
        resetOptions();
        // Cleared by hand after the reset, so that a 1 found afterwards can only have come from
        // the file.
        gameSession.ballsCollide = 0;
        EXPECT_GT(loadSettingsFile(app), 0);
    }
};

// The language table numbered "text n" and the pack's images, for calling buildMenus directly.
class MenuTreeTest : public MenusTest {
protected:
    void SetUp() override {
        // These tests call buildMenus without the start-up of a run, so the content, the pack
        // source, the language table and the screen size have to be prepared here first.
        installContent();
        setPackSource(true);
        useNumberedLanguage();
        app.screenWidth = 640;
        app.screenHeight = 480;
    }
    // The language table is global, so without this the numbered texts would still be there for
    // the next test.
    void TearDown() override { languageTable.entries.clear(); }

    GameApp app;
};

TEST_F(MenuTreeTest, PagesEntriesKindsAndBindingsAreThoseOfTheTree) {
    ASSERT_TRUE(app.buildMenus());
    const OptionsMenu& menu = app.optionsMenu;
    const std::vector<PageRow>& tree = expectedTree();
    // Eleven pages are listed in the expected tree; the twelfth, page 11, is checked separately
    // below.
    ASSERT_EQ(menu.categoryCount(), 12);
    for (size_t p = 0; p < tree.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const OptionsCategory& page = *menu.categories.at(static_cast<int>(p));
        EXPECT_EQ(page.name.cStr(), numbered(tree[p].name));
        EXPECT_EQ(page.title.cStr(), tree[p].title < 0 ? std::string() : numbered(tree[p].title));
        // Fatal on purpose: the loop below indexes both lists with the same number and must not
        // run past the shorter one.
        ASSERT_EQ(page.entries.count, static_cast<int>(tree[p].entries.size()));
        for (size_t e = 0; e < tree[p].entries.size(); ++e) {
            SCOPED_TRACE("entry " + std::to_string(e));
            const EntryRow& want = tree[p].entries[e];
            // The array stores pointers to entries and at() gives a pointer to its element, hence
            // the two stars.
            const OptionsEntry& got = **page.entries.at(static_cast<int>(e));
            // The two negative numbers are decoded here: -1 is the literal "Language", which does
            // not come from the table, and -2 is text 14.
            const std::string caption = want.caption == -1   ? "Language"
                                        : want.caption == -2 ? numbered(14)
                                                             : numbered(want.caption);
            EXPECT_EQ(got.name.cStr(), caption);
            if (want.help >= 0) {
                EXPECT_EQ(got.help.cStr(), numbered(want.help));
            }
            EXPECT_EQ(got.type, want.kind);
            // Comparing addresses proves the binding without changing a setting, and catches two
            // rows bound to each other's field even when both hold the same value.
            EXPECT_EQ(got.variable, boundAddress(want.bound, app));
            EXPECT_EQ(got.minValue, want.min);
            EXPECT_EQ(got.maxValue, want.max);
            EXPECT_EQ(got.step, want.step);
            EXPECT_STREQ(got.format.cStr(), want.format);
            if (want.kind == OPT_JUMP) {
                EXPECT_EQ(got.targetCategory, want.target);
            }
            if (want.kind == OPT_BOOL) { // the on/off texts are strings 504 and 505
                // Either text will do, because the current value of the setting is not fixed here;
                // which text belongs to which value is checked in the next test.
                EXPECT_TRUE(got.valueText.cStr() == numbered(504) || got.valueText.cStr() == numbered(505));
            }
        }
    }
    // The unreachable page 11.
    const OptionsCategory& last = *menu.categories.at(11);
    EXPECT_EQ(last.name.cStr(), numbered(149));
    EXPECT_EQ(last.title.cStr(), numbered(150));
    ASSERT_EQ(last.entries.count, 1);
    EXPECT_EQ((*last.entries.at(0))->name.length, 0);
    EXPECT_EQ((*last.entries.at(0))->help.cStr(), numbered(151));
    EXPECT_EQ((*last.entries.at(0))->type, OPT_LABEL);

    // The language choice's fixed texts.
    const OptionsEntry& language = **menu.categories.at(9)->entries.at(3);
    // Literal English, although the table holds only "text n": this row must stay readable
    // whatever language is loaded.
    EXPECT_STREQ(language.help.cStr(), "Change the language the game is played in.");
    std::vector<std::string> choices;
    for (int i = 0; i < language.choices.count; ++i)
        choices.push_back(language.choices.at(i)->cStr());
    // Eight texts at positions 0 to 7, matching the range 0 to 7 that the tree gives this row. The
    // order counts, since the position is the value kept in languageIndex.
    EXPECT_EQ(choices, (std::vector<std::string>{"System", "English", "German", "Dutch", "Spanish", "Italian",
                                                 "French", "Portuguese"}));
}

TEST_F(MenuTreeTest, TheSwitchesOfThirtyTwoBitSettingsToggleTheirLowByte) {
    ASSERT_TRUE(app.buildMenus());
    // Set after the build, so the first change has to start from the live field and not from a
    // value the menu copied while it was built.
    gameSession.joystickOn = 1;
    OptionsMenu& menu = app.optionsMenu;
    menu.selectCategory(7);
    menu.selectEntry(4);
    menu.changeSelected(0, 1);
    // The whole field is compared, not just one byte, so the other bytes must stay zero through
    // both changes.
    EXPECT_EQ(gameSession.joystickOn, 0);
    EXPECT_STREQ(menu.entryValueText(7, 4), numbered(505).c_str());
    menu.changeSelected(0, 1);
    EXPECT_EQ(gameSession.joystickOn, 1);
    EXPECT_STREQ(menu.entryValueText(7, 4), numbered(504).c_str());
}

TEST_F(MenuTreeTest, ThePageZeroTipIsStringThirtyEightToFortySixOrThirtySeven) {
    // One mark for each possible draw, 0 to 9. Seeds are tried until all ten have come up, with a
    // limit that keeps the loop finite.
    std::vector<bool> seen(10, false);
    for (uint32_t seed = 1; seed < 400 && std::count(seen.begin(), seen.end(), true) < 10; ++seed) {
        crtSrand(seed);
        // Foretells the draw of the build: after the same seed, the first number drawn is the
        // same. This holds only while the tip is the first thing buildMenus takes from the
        // generator.
        const int r = crtRand() % 10;
        seen[r] = true;
        crtSrand(seed);
        ASSERT_TRUE(app.buildMenus());
        // Draws 0 to 8 give texts 38 to 46 and draw 9 gives 37: r = 0 is "text 38", r = 8 is "text
        // 46".
        EXPECT_STREQ(app.optionsMenu.entryTooltip(0, 5), numbered(r <= 8 ? 38 + r : 37).c_str()) << seed;
    }
    // Without this the test could pass having seen only some of the tips.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10);
}

TEST_F(MenuTreeTest, QueuesButtonImagesAndKeyNamesAreSetUp) {
    // The box measures below depend on the render size, so it must be set before the build.
    renderWidth = 640;
    renderHeight = 480;
    ASSERT_TRUE(app.buildMenus());
    Bitmap* skins[4] = {};
    const char* names[4] = {"gui\\blue\\dialog.bmp", "gui\\blue\\button.bmp", "gui\\blue\\tt arrow up.bmp",
                            "gui\\blue\\tt arrow down.bmp"};
    // The images are fetched by name once more and compared as pointers, which relies on the cache
    // giving the same bitmap for the same name.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(getImage(names[i], &skins[i])) << names[i];
    // Both queues must get the same font, images, labels and style; a setting made for only one of
    // them fails here.
    for (MessageBoxQueue* queue : {&messageBoxQueue, &editorMessageBoxQueue}) {
        EXPECT_EQ(queue->font, &app.fonts[3]);
        EXPECT_EQ(queue->frameSkin, skins[0]);
        EXPECT_EQ(queue->buttonSkin, skins[1]);
        EXPECT_EQ(queue->tabUp, skins[2]);
        EXPECT_EQ(queue->tabDown, skins[3]);
        EXPECT_EQ(queue->buttonWidth, 80);
        EXPECT_EQ(queue->maxWidth, 480);
        // With 640 by 480 this is 1120 / 140 = 8.
        EXPECT_EQ(queue->margin, (640 + 480) / 140);
        EXPECT_STREQ(queue->yesLabel.cStr(), numbered(500).c_str());
        EXPECT_STREQ(queue->noLabel.cStr(), numbered(501).c_str());
        EXPECT_STREQ(queue->okLabel.cStr(), numbered(502).c_str());
        EXPECT_EQ(queue->textStyle.drawMode, TEXT_SILHOUETTE);
        EXPECT_EQ(queue->textStyle.shadow, 1u);
        EXPECT_EQ(queue->textStyle.shadowDx, 1);
        EXPECT_EQ(queue->textStyle.shadowDy, 1);
        EXPECT_EQ(queue->textStyle.shadowColour, 0x67D6FFu);
        EXPECT_EQ(queue->textStyle.textColour, 0u);
        EXPECT_EQ(queue->textStyle.texture, nullptr);
    }
    // The queue now takes boxes.
    messageBoxQueue.add(nullptr, "hello", -1, -1, MB_NOTE, 5);
    EXPECT_EQ(messageBoxQueue.count(), 1);

    // Fatal, because the loop below reads three elements.
    ASSERT_EQ(app.hotSpots.images.count, 3);
    const char* buttons[3] = {"gui\\button small.bmp", "gui\\button med.bmp", "gui\\button large.bmp"};
    for (int i = 0; i < 3; ++i) {
        Bitmap* image = nullptr;
        ASSERT_TRUE(getImage(buttons[i], &image));
        EXPECT_EQ(*app.hotSpots.images.at(i), image) << buttons[i];
    }
    // Built again, the images are not appended twice.
    ASSERT_TRUE(app.buildMenus());
    EXPECT_EQ(app.hotSpots.images.count, 3);

    std::vector<std::pair<int, std::string>> keyNames;
    // Codes and names lie in two arrays that belong together by position, so they are joined into
    // pairs. The comparison then covers the order too, not just the contents.
    for (int i = 0; i < keyBindings.keyNameCodes.count; ++i)
        keyNames.emplace_back(*keyBindings.keyNameCodes.at(i), keyBindings.keyNames.at(i)->cStr());
    std::vector<std::pair<int, std::string>> expected = {
        {0xC1, numbered(520)}, {0xC2, numbered(521)}, {0xC3, numbered(522)}, {0xC4, numbered(523)},
        {0xC5, numbered(524)}, {0x86, numbered(525)}, {0x25, numbered(8)},   {0x26, numbered(506)},
        {0x27, numbered(9)},   {0x28, numbered(10)},  {0x2E, numbered(526)}, {0x22, numbered(527)},
        {0x20, numbered(528)}, {0x0D, numbered(529)}, {0x1B, numbered(530)}, {0x08, numbered(531)},
        {0x09, numbered(532)}, {0x14, numbered(533)}, {0x10, numbered(534)}, {0x11, numbered(535)},
    };
    // The function keys have consecutive codes, F1 at 0x70 up to F12 at 0x7B, and their names are
    // literal, not taken from the language table.
    for (int f = 1; f <= 12; ++f)
        expected.emplace_back(0x6F + f, "F" + std::to_string(f));
    // The entry with code -1 must come last, after the function keys.
    expected.emplace_back(-1, numbered(536));
    EXPECT_EQ(keyNames, expected);
}

// Goes through the images one at a time, so a build that ignores the failure of just one of them
// is found, and the message names it.
TEST_F(MenuTreeTest, AnyMissingGuiImageFailsTheBuild) {
    for (const char* name : {"gui\\blue\\dialog.bmp", "gui\\blue\\button.bmp", "gui\\blue\\tt arrow up.bmp",
                             "gui\\blue\\tt arrow down.bmp", "gui\\button small.bmp", "gui\\button med.bmp",
                             "gui\\button large.bmp"}) {
        // Each round starts from a fresh file layer, so the name marked in the round before no
        // longer fails and the result depends on one image alone. The pack source has to be
        // switched on again after the reset.
        resetFileLayer();
        setPackSource(true);
        // The cache answers a name that failed once at once from then on.
        ASSERT_TRUE(imageCache.failedNames.append(String(name)));
        EXPECT_FALSE(app.buildMenus()) << name;
    }
    resetFileLayer();
    setPackSource(true);
    // The counterpart of the loop: with no name marked the same build succeeds, so the failures
    // above came from the marks.
    EXPECT_TRUE(app.buildMenus());
}

TEST_F(MenusTest, APackLackingTheButtonSkinEndsTheLoading) {
    installContent(true, true);
    // Rename the entry in the pack's index (names are stored inverted) at a byte the start-up
    // checksum does not sample, so that only the image goes missing.
    const fs::path pack = contentFolder() / "zorp.pak";
    std::string bytes = fileText(pack);
    std::string name = "gui\\blue\\button.bmp";
    for (char& c : name)
        c = static_cast<char>(~c);
    // Added after the inversion, because the index ends its names with a plain NUL. Searching for
    // it as well keeps a longer name with the same beginning from matching.
    name.push_back('\0');
    const size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    size_t change = std::string::npos;
    for (size_t i = at; i + 1 < at + name.size(); ++i) {
        // The sampled bytes are the first 1024 of each stretch of 11264. Offset 2000 is free to
        // change, while 11300 lies 36 bytes into the second stretch and is not. The bound of the
        // loop leaves out the closing NUL.
        if (static_cast<int64_t>(i) % (1024 + 10240) >= 1024) {
            change = i;
            break;
        }
    }
    if (change == std::string::npos)
        GTEST_SKIP() << "the whole name lies in sampled bytes";
    // One character is swapped for another, stored inverted like the rest, so the length of the
    // name and all offsets in the pack stay as they were.
    bytes[change] = static_cast<char>(~'#');
    { std::ofstream(pack, std::ios::binary | std::ios::trunc) << bytes; }

    ScriptedGameApp app(clock);
    runApp(app);
    const std::string log = logText();
    // Together with the next two lines this places the failure: after the menu system has started,
    // before the message that follows a finished build.
    EXPECT_TRUE(contains(log, "Initialized menu system.\n"));
    EXPECT_FALSE(contains(log, "Init guis.\n"));
    EXPECT_TRUE(contains(log, "One time init failed.\n"));
    // The run must never have shown the title, not even for a moment before it ended.
    EXPECT_EQ(std::count(app.screens.begin(), app.screens.end(), SCREEN_TITLE), 0);
}

// ---- The commands ----

TEST_F(MenusTest, OptionsGameBallsCollideThenBackAndQuitEndsTheGameWithTheSettingSaved) {
    // The built English, one that stops after string 50 (every later caption reads "Todo") and
    // one whose texts are all equal: the commands are the same in all three.
    struct Language {
        const char* what;
        // Makes the language file for one round out of the built English text.
        std::function<std::string(const std::string&)> make;
    } languages[] = {
        {"built English", [](const std::string& english) { return english; }},
        {"stops after string 50",
         [](const std::string& english) { return english.substr(0, english.find("<51>")); }},
        {"all texts equal",
         [](const std::string&) {
             std::string text = "<LANGUAGE>English</LANGUAGE>\r\n";
             // Goes up to 600 and so covers the highest number in the expected tree, 572.
             for (int n = 0; n <= 600; ++n)
                 text += "<" + std::to_string(n) + ">Same</" + std::to_string(n) + ">\r\n";
             return text;
         }},
    };
    const std::string english = fileText(builtContent() / "languages" / "English.txt");
    // An empty text would make the first two languages the same and the comparison worthless.
    ASSERT_FALSE(english.empty());
    installContent();
    for (const Language& language : languages) {
        SCOPED_TRACE(language.what);
        // Drops the settings saved by the round before. Otherwise balls collide would start at 1
        // and the click would turn it off.
        fs::remove_all(temp.path() / "data");
        {
            // The block closes the stream, so the file is complete on disk before the game reads
            // it.
            std::ofstream(contentFolder() / "languages" / "English.txt", std::ios::binary)
                << language.make(english);
        }
        resetFileLayer();

        ScriptedGameApp app(clock);
        int framesAtQuit = -1;
        const size_t done = runSteps(app, {
                                              click(0, 1, 1), // Options
                                              click(1, 3, 9), // Game
                                              [](ScriptedGameApp& a) {
                                                  // Must start at 0, or the click below would prove
                                                  // nothing about turning it on.
                                                  EXPECT_EQ(gameSession.ballsCollide, 0);
                                                  clickRow(a, 1); // Balls collide
                                                  EXPECT_EQ(gameSession.ballsCollide, 1);
                                                  // If commands were found by their caption, the
                                                  // language with equal texts could run another row's
                                                  // command here, such as the one that quits.
                                                  EXPECT_EQ(a.quitting, 0);
                                                  EXPECT_EQ(a.screen, SCREEN_TITLE);
                                                  EXPECT_EQ(a.optionsMenu.currentCategory, 9);
                                                  return true;
                                              },
                                              click(9, 5, 1), // back (a jump)
                                              click(1, 5, 0), // back (the command)
                                              [&](ScriptedGameApp& a) {
                                                  EXPECT_EQ(a.quitting, 0);
                                                  // Taken just before the click and compared after the
                                                  // run, to show that no further frame was counted
                                                  // once the game had been told to quit.
                                                  framesAtQuit = a.frames;
                                                  clickRow(a, 5); // quit
                                                  EXPECT_EQ(a.quitting, 1);
                                                  return true;
                                              },
                                          });
        EXPECT_EQ(done, 6u);
        EXPECT_EQ(app.frames, framesAtQuit) << "the game ends on the quit click";
        EXPECT_TRUE(contains(logText(), "Saved settings.\nDone.\n"));
        // Read back from disk, since the session in memory would hold the 1 whether or not it had
        // been saved.
        loadSavedSettings(app);
        EXPECT_EQ(gameSession.ballsCollide, 1);
    }
}

TEST_F(MenusTest, CommandsOfTheTitleScreensPages) {
    installContent();
    testsupport::RecordingOpener opener(0);
    ScriptedGameApp app(clock);
    struct Case {
        const char* what;
        int page, entry;
        // Called straight after the click, in the same step, before the state is put back for the
        // next case.
        std::function<void(ScriptedGameApp&)> check;
    } cases[] = {
        {"Play shows the players screen", 0, 0,
         [](ScriptedGameApp& a) { EXPECT_EQ(a.screen, SCREEN_PLAYERS); }},
        {"Information shows its page", 0, 3, [](ScriptedGameApp& a) { EXPECT_EQ(a.screen, SCREEN_INFO); }},
        {"Help opens the page and makes way, the title as it is", 0, 4,
         [](ScriptedGameApp& a) {
             EXPECT_EQ(a.screen, SCREEN_TITLE);
             EXPECT_EQ(a.quitting, 0);
             EXPECT_EQ(a.minimizeRequested, 1);
             // Stay in front, so the frames of the next cases run.
             a.minimizeRequested = 0;
         }},
        {"the editor enters play in the editor's mode", 6, 0,
         [](ScriptedGameApp& a) {
             EXPECT_EQ(gameMode, MODE_EDITOR);
             EXPECT_EQ(a.screen, SCREEN_PLAY);
         }},
        {"the key map starts re-mapping", 7, 0, [](ScriptedGameApp& a) { EXPECT_EQ(a.remapActive, 1); }},
        {"back on page 1 shows page 0", 1, 5,
         [](ScriptedGameApp& a) { EXPECT_EQ(a.optionsMenu.currentCategory, 0); }},
        {"back of the extras is a jump to page 0", 6, 1,
         [](ScriptedGameApp& a) { EXPECT_EQ(a.optionsMenu.currentCategory, 0); }},
        {"effects volume steps up and wraps", 3, 2,
         [](ScriptedGameApp& a) {
             EXPECT_EQ(gameSession.effectsVolume, 0);
             EXPECT_STREQ(a.optionsMenu.entryValueText(3, 2), "0%");
         }},
        {"music volume steps up and wraps", 3, 3,
         [](ScriptedGameApp& a) {
             EXPECT_EQ(gameSession.musicVolume, 0);
             EXPECT_STREQ(a.optionsMenu.entryValueText(3, 3), "0%");
         }},
    };
    std::vector<Step> steps;
    // Each case becomes two steps, the click with its check and the return to the title, so the
    // nine cases make 18 steps and a frame passes between a command and the clean-up.
    for (const Case& c : cases) {
        // The case is captured by reference; the array lives in the test function and so outlasts
        // the run.
        steps.push_back([&c](ScriptedGameApp& a) {
            SCOPED_TRACE(c.what);
            // 100 is the top of both ranges, so one step of 10 upwards passes the end and comes
            // round to 0, which the last two cases expect.
            gameSession.effectsVolume = 100;
            gameSession.musicVolume = 100;
            a.optionsMenu.selectCategory(c.page);
            clickRow(a, c.entry);
            c.check(a);
            return true;
        });
        // Back to the title for the next case.
        steps.push_back([](ScriptedGameApp& a) {
            a.remapActive = 0;
            gameMode = MODE_MENU;
            a.setScreen(SCREEN_TITLE);
            return true;
        });
    }
    // Fewer steps would mean that one of the commands had ended the run.
    EXPECT_EQ(runSteps(app, steps), steps.size());
}

TEST_F(MenusTest, OnlyActivateLeftRightAndTheClickRunCommands) {
    installContent();
    ScriptedGameApp app(clock);
    struct Case {
        int key;
        // Whether this key must start the command of a text row.
        bool runs;
    } cases[] = {
        {VK_RETURN, true}, {VK_LEFT, true},    {VK_RIGHT, true}, {1, true},  {VK_UP, false},
        {VK_DOWN, false},  {VK_ESCAPE, false}, {'X', false},     {0, false},
    };
    runSteps(app, {[&](ScriptedGameApp& a) {
                 // The key-map entry, a text-only row.
                 a.optionsMenu.selectCategory(7);
                 for (const Case& c : cases) {
                     // Cleared before each key, since a key that ran the command leaves it at 1
                     // and would hide a following one that did nothing.
                     a.remapActive = 0;
                     a.optionsMenu.selectEntry(0);
                     a.optionsMenu.changeSelected(c.key, VK_LEFT);
                     EXPECT_EQ(a.remapActive, c.runs ? 1 : 0) << c.key;
                 }
                 a.remapActive = 0;
                 // Nor does the quit row quit for another key.
                 a.optionsMenu.selectCategory(0);
                 // Row 5 of page 0 is the row with the changing tip; the click in the test above
                 // uses it to quit.
                 a.optionsMenu.selectEntry(5);
                 a.optionsMenu.changeSelected('Q', VK_LEFT);
                 EXPECT_EQ(a.quitting, 0);
                 return true;
             }});
}

TEST_F(MenusTest, RowsRectangleSelectionAndClickSounds) {
    installContent();
    ScriptedGameApp app(clock);
    runSteps(app, {[](ScriptedGameApp& a) {
                 a.optionsMenu.selectCategory(9);
                 const int lh = a.fonts[0].lineHeight();
                 EXPECT_GT(lh, 0);
                 // A plain assertion cannot leave this lambda, so the step gives up by hand when
                 // the font has no height and the positions below would be meaningless.
                 if (lh <= 0)
                     return true;
                 // Page 9 has six rows; the number must follow the expected tree.
                 const int n = 6;
                 const int top = a.screenHeight / 2 + a.menuOffset + 2 * lh - n * lh / 2;
                 const int margin = a.menuMargin;
                 struct Case {
                     const char* what;
                     int x, y;
                     // The row that must be selected afterwards, -1 for none.
                     int selected;
                 } cases[] = {
                     {"first row at the left margin", margin, top, 0},
                     {"left of the margin", margin - 1, top, -1},
                     {"last column", a.screenWidth - margin - 1, top + lh, 1},
                     {"right margin is outside", a.screenWidth - margin, top + lh, -1},
                     {"above the rows", 320, top - 1, -1},
                     {"last row's last line", 320, top + n * lh - 1, 5},
                     {"below the rows", 320, top + n * lh, -1},
                 };
                 for (const Case& c : cases) {
                     // Row 2 is selected first and no case expects it, so a call that left the
                     // selection untouched would fail each of them.
                     a.optionsMenu.selectEntry(2);
                     EXPECT_FALSE(a.handleMenuMouse(c.x, c.y, false)) << c.what;
                     EXPECT_EQ(a.optionsMenu.currentEntry, c.selected) << c.what;
                 }
                 EXPECT_FALSE(a.handleMenuMouse(320, top - 1, true)) << "a click outside changes nothing";

                 // A click on an adjustable row sounds "MENU3.WAV", on a text row "MENU.WAV".
                 struct Sound {
                     int entry;
                     const char* sound;
                 } sounds[] = {{2, "MENU3.WAV"}, {4, "MENU.WAV"}};
                 for (const Sound& s : sounds) {
                     // Emptied before each click, so that the count below covers the sounds of
                     // this click alone.
                     a.soundNames.clear();
                     a.soundWatches.clear();
                     // Row 2 is the hints switch, so clicking it changes the setting; the value is
                     // kept here and put back after the check.
                     const uint8_t hints = gameSession.hintsOn;
                     EXPECT_TRUE(a.handleMenuMouse(400, top + s.entry * lh, true));
                     EXPECT_EQ(a.soundNames.count, 1) << s.sound;
                     if (a.soundNames.count == 1) {
                         EXPECT_STREQ(a.soundNames.at(0)->cStr(), s.sound);
                     }
                     gameSession.hintsOn = hints;
                 }
                 return true;
             }});
}

TEST_F(MenusTest, TheLanguageRowClickedLeftAtZeroGivesSevenReloadsAndRebuilds) {
    installContent();
    ScriptedGameApp app(clock);
    std::string english;
    runSteps(app, {[&](ScriptedGameApp& a) {
                 // Text 128 is the caption of row 1 on page 9, the row read again after the
                 // language change.
                 english = languageTable.text(128).cStr();
                 gameSession.languageIndex = 0;
                 a.optionsMenu.selectCategory(9);
                 // A caption changed in the table shows only after the file is read again and the
                 // pages are built again.
                 *languageTable.entries.at(128) = String("changed");
                 // The left half steps down, and below 0 the choice wraps to 7, the last of the
                 // eight.
                 clickRow(a, 3, true);
                 EXPECT_EQ(gameSession.languageIndex, 7);
                 // Building the pages again must not throw the user back to the first page: page
                 // and row stay as they were.
                 EXPECT_EQ(a.optionsMenu.currentCategory, 9);
                 EXPECT_EQ(a.optionsMenu.currentEntry, 3);
                 EXPECT_STREQ(a.optionsMenu.entryValueText(9, 3), "Portuguese");
                 EXPECT_STREQ(a.optionsMenu.entryCaption(9, 1), english.c_str());
                 // Guards the line above, which would prove nothing if the text had been "changed"
                 // from the start.
                 EXPECT_NE(english, "changed");
                 // Once more, from the right half: 7 wraps to 0.
                 clickRow(a, 3);
                 EXPECT_EQ(gameSession.languageIndex, 0);
                 EXPECT_STREQ(a.optionsMenu.entryValueText(9, 3), "System");
                 return true;
             }});
    // One build at the start and one for each of the two clicks.
    EXPECT_EQ(occurrences(logText(), "Initialized menu system.\n"), 3);
}

TEST_F(MenusTest, ResetHintsSavesThePlayerAndResendClearsTheSentFlags) {
    installContent();
    ScriptedGameApp app(clock);
    std::string player;
    runSteps(app, {[&](ScriptedGameApp& a) {
                 // Kept outside the step, because the saved file is looked up by this name after
                 // the run.
                 player = gameSession.currentPlayerName.cStr();
                 EXPECT_FALSE(player.empty());
                 // The first and the last of the 256 flags, so that a loop stopping short at
                 // either end is noticed.
                 gameSession.profile.hintsSeen[0] = 1;
                 gameSession.profile.hintsSeen[255] = 1;
                 // Writes the profile with the flags set, so the file read at the end would still
                 // hold them if nothing saved the player afterwards.
                 EXPECT_TRUE(resolveLevelChecksumsAndSave());
                 a.optionsMenu.selectCategory(9);
                 clickRow(a, 4);
                 EXPECT_EQ(std::count(std::begin(gameSession.profile.hintsSeen),
                                      std::end(gameSession.profile.hintsSeen), 0),
                           256);

                 PackageRecord* record = currentPackageRecord();
                 EXPECT_NE(record, nullptr);
                 if (record == nullptr)
                     return true;
                 for (int i = 0; i < 3; ++i) {
                     // Zeroed first, so the sent flag is the only thing set in the record.
                     LevelRecord level{};
                     level.sent = 1;
                     EXPECT_TRUE(record->levelRecords.append(level));
                 }
                 a.optionsMenu.selectCategory(4);
                 clickRow(a, 2);
                 // Goes over all records of the package, including those it may have held before
                 // the three were added.
                 for (int i = 0; i < record->levelRecords.count; ++i)
                     EXPECT_EQ(record->levelRecords.at(i)->sent, 0) << i;
                 return true;
             }});
    // The saved player holds no hint flag.
    PlayerProfile saved;
    ASSERT_GT(loadObject(saved, savedGamePath(String(player.c_str())).cStr()), 0);
    EXPECT_EQ(std::count(std::begin(saved.hintsSeen), std::end(saved.hintsSeen), 0), 256);
}

TEST_F(MenusTest, TheJoystickRowCapturesTheJoystick) {
    installContent();
    // The stick is there from the start: the loading detects it once.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Attached before the application runs, since the loading is what looks for a stick.
    ASSERT_TRUE(attachVirtualJoystick(2, 4)) << SDL_GetError();
    // This state is global and outlives a run, so it is cleared to let the loading look for the
    // stick again.
    joystickState.noJoystick = 0;
    ScriptedGameApp app(clock);
    runSteps(app, {[&](ScriptedGameApp& a) {
                 EXPECT_EQ(gameSession.joystickCaptured, 1) << "captured by the loading";
                 // Undoes the capture made by the loading, and with the flags cleared as well only
                 // the click can set them again.
                 joyReleaseCapture(JOYSTICKID1);
                 gameSession.joystickOn = 0;
                 gameSession.joystickCaptured = 0;
                 a.optionsMenu.selectCategory(7);
                 clickRow(a, 4); // on: captured
                 EXPECT_EQ(gameSession.joystickOn, 1);
                 EXPECT_EQ(gameSession.joystickCaptured, 1);
                 joyReleaseCapture(JOYSTICKID1);
                 // Cleared once more, so that the 0 expected after switching off shows that no new
                 // capture took place.
                 gameSession.joystickCaptured = 0;
                 clickRow(a, 4); // off: the capture itself sees the option off
                 EXPECT_EQ(gameSession.joystickOn, 0);
                 EXPECT_EQ(gameSession.joystickCaptured, 0);
                 return true;
             }});
    // Without this the virtual stick would still be there for later tests in the same process.
    detachVirtualJoystick();
}

// Covers the row with caption 58 on page 1 from the other side: opened from the pause page it must
// lead back to page 5, where the title gives page 0.
TEST_F(MenusTest, PauseOptionsBackReturnsToThePausePageAndLeaveEndsPlay) {
    installContent();
    if (!fs::exists(contentFolder() / "levels" / "Demo.package"))
        GTEST_SKIP() << "the build has no Demo package yet";
    ScriptedGameApp app(clock);
    const size_t done = runSteps(app, {
                                          [](ScriptedGameApp& a) {
                                              gameSession.autoPause = 0;
                                              // Starts play by way of the loading screen. This
                                              // takes a number of frames, so the next step repeats
                                              // until the play screen is up.
                                              a.setScreen(SCREEN_LOADING);
                                              return true;
                                          },
                                          [](ScriptedGameApp& a) { return a.screen == SCREEN_PLAY; },
                                          [](ScriptedGameApp& a) {
                                              a.send(WM_KEYDOWN, VK_ESCAPE);
                                              a.send(WM_KEYUP, VK_ESCAPE);
                                              EXPECT_EQ(a.screen, SCREEN_PAUSE);
                                              return true;
                                          },
                                          click(5, 2, 1), // Options
                                          click(1, 5, 5), // back
                                          [](ScriptedGameApp& a) {
                                              clickRow(a, 0); // Resume
                                              EXPECT_EQ(a.screen, SCREEN_PLAY);
                                              a.send(WM_KEYDOWN, VK_ESCAPE);
                                              a.send(WM_KEYUP, VK_ESCAPE);
                                              return true;
                                          },
                                          [](ScriptedGameApp& a) {
                                              // Checked one step later than the first Escape, so
                                              // here the pause must also still be there after a
                                              // frame has passed.
                                              EXPECT_EQ(a.screen, SCREEN_PAUSE);
                                              clickRow(a, 3); // Leave the game
                                              EXPECT_EQ(a.screen, SCREEN_TITLE);
                                              EXPECT_EQ(gameMode, MODE_MENU);
                                              return true;
                                          },
                                      });
    // A lower count would mean that play never began or that the run ended on the way.
    EXPECT_EQ(done, 7u);
}

} // namespace
