// The players screen in a running game: its buttons' enabled rules and the play button's
// caption, the arrows, name editing through typed characters and the boxes, the questions
// answered Yes and No, the statistics against a local HTTP server and a recording xdg-open,
// the texts with their dates, and the pixels of a hovered and a disabled button.
#include "frontend/PlayersScreen.h"
#include "GameAppTestSupport.h"
#include "framework/MessageBoxStyles.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/PlayerList.h"
#include "frontend/state/PlayerProfile.h"
#include "game/hud/Trophy.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "platform/Net.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingOpener.h"
#include "web/StatsSubmission.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace gameapptest;
using namespace std::chrono_literals;

namespace {

// Drives the players screen inside a running game and checks what it draws, stores and opens. A
// test hands onPlayers a function, which runs once with the screen open; within it, click redraws
// the screen and releases the mouse on a button, and type sends characters. Message boxes do not
// wait for a person: they are recorded in boxes and answered from the answers queue, so a test
// fills the queue before the click that asks. The player, the packages and the statistics worker
// are global state, which is why the fixture stops the worker when a test ends.
const char* const GUID = "{12AB-34}";

std::string str(const String& s) {
    return s.cStr();
}

class PlayersScreenTest : public GameAppRun {
protected:
    // Sets the time zone before anything else runs; tzset makes the C library read the new value.
    // With UTC the local dates on the screen equal the stored ones wherever the tests run.
    PlayersScreenTest() : zone("TZ", "UTC0") {
        tzset();
        installContent();
        // Each box is recorded and takes the next queued answer (OK when none is queued).
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            if (answers.empty()) {
                return IDOK;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // Fixes the answer to whether the machine is online, so the statistics tests do not depend
        // on the real network. The destructor takes the override back.
        platform::setOnlineOverride(true);
    }
    ~PlayersScreenTest() override {
        // The worker is stopped before its queue is deleted, so that it cannot still be using the
        // queue.
        stopStatsWorker();
        deleteStatsQueue();
        platform::setOnlineOverride(std::nullopt);
        tzset();
    }

    // Runs to the title, opens the players screen (its first-visit question already
    // answered), draws it once and runs the check; then closes the window.
    void onPlayers(const std::function<void(ScriptedGameApp&)>& check) {
        ScriptedGameApp app(clock);
        bool done = false;
        // The script may be called many times while the game runs, so done lets the body run once,
        // on the first call that finds the title screen.
        app.script = [&](ScriptedGameApp& a) {
            if (done || a.screen != SCREEN_TITLE)
                return;
            done = true;
            gameSession.profile.hintsSeen[7] = 1;
            a.setScreen(SCREEN_PLAYERS);
            // The first draw sets up the buttons, so check can look them up at once.
            a.playersScreen(false);
            check(a);
            // Without the close message the game would go on running and runApp would not return.
            // A failed ASSERT inside check leaves only that function, so this line is still
            // reached.
            a.send(WM_CLOSE);
        };
        runApp(app);
        // If the title never appeared, check never ran; without this line such a test would pass
        // with nothing tested.
        EXPECT_TRUE(done) << "the title was never reached";
    }

    // Finds a button by its id among those now on the screen. The result points into the screen's
    // own list and is null if the id is not there.
    static const HotSpot* button(const GameApp& a, int id) {
        for (int i = 0; i < a.hotSpots.buttons.count; ++i) {
            if (a.hotSpots.buttons.at(i)->id == id)
                return a.hotSpots.buttons.at(i);
        }
        return nullptr;
    }
    // A missing button counts as disabled, so a test that expects an enabled one also fails when
    // the button is absent.
    static bool enabled(const GameApp& a, int id) {
        const HotSpot* b = button(a, id);
        return b != nullptr && b->enabled != 0;
    }
    // A left-button release in the middle of the button, after a draw for the current state.
    static bool click(ScriptedGameApp& a, int id) {
        // Positions and enabled flags come from the last draw, and tests change the state
        // directly, so a draw has to come before the hit test. The second call, with true, is the
        // mouse release. Its result tells whether a button took the click: false for a disabled
        // button or an empty spot.
        a.playersScreen(false);
        const HotSpot* b = button(a, id);
        EXPECT_NE(b, nullptr) << "no button " << id;
        if (b == nullptr)
            return false;
        a.mouse.x = (b->left + b->right) / 2;
        a.mouse.y = (b->top + b->bottom) / 2;
        return a.playersScreen(true);
    }
    static void type(ScriptedGameApp& a, const std::string& keys) {
        for (const char c : keys) {
            // The cast keeps characters above 127 from being sign-extended into a huge value. The
            // 1 is the repeat count that goes with a key message.
            a.send(WM_CHAR, static_cast<unsigned char>(c), 1);
        }
    }

    // The current player's packages replaced by records of these names; the first is current.
    static void setPackages(const std::vector<const char*>& names, int nextLevel) {
        PlayerProfile& profile = gameSession.profile;
        profile.deletePackages();
        for (const char* name : names) {
            auto* record = new PackageRecord(String(name));
            record->nextLevel = static_cast<uint16_t>(nextLevel);
            // Marks the package as playable, which the play button's caption and click depend on.
            record->valid = 1;
            ASSERT_TRUE(profile.packages.append(record));
        }
        profile.currentPackage = 0;
    }
    // Changes just the list of names, up or down; no profile files are made or removed. That is
    // enough for the rules that depend on how many players there are.
    static void setPlayerCount(int count) {
        DynArray<String>& names = gameSession.playerNames;
        while (names.count < count) {
            ASSERT_TRUE(names.append(String(("Extra" + std::to_string(names.count)).c_str())));
        }
        names.count = count;
    }

    // Collects the lines in drawing order, without the name cursor. The tests refer to lines by
    // their index, so a line added or left out moves the ones behind it.
    static std::vector<std::string> texts(const GameApp& a) {
        std::vector<std::string> out;
        for (const PlayersScreenText& t : playersScreenLayout(a, false).texts) {
            out.push_back(t.text);
        }
        return out;
    }
    static bool shows(const GameApp& a, const std::string& line) {
        for (const std::string& t : texts(a)) {
            if (t == line)
                return true;
        }
        return false;
    }
    // Looks up a text by number, so the expected strings follow the game's language table and are
    // not written out here.
    static std::string lang(int n) { return languageTable.text(n).cStr(); }

    testsupport::ScopedEnv zone;
    std::deque<int> answers;
};

// A level record the statistics would send: played with bat bounces, not sent.
LevelRecord playedLevel(uint32_t score, uint8_t sent) {
    LevelRecord record;
    record.reset();
    record.levelScore = score;
    record.totalScore = score;
    // Tenths of a second: the screen shows this as 90.5 s.
    record.levelTimeTenths = 905;
    record.batBounces = 9;
    record.skill = 2;
    record.sent = sent;
    return record;
}

// Checks the condition every 5 ms until it holds or the time is up. The condition is tested before
// the clock, so one that is already true returns at once. The steady clock is not affected by
// changes to the system time.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace

TEST_F(PlayersScreenTest, TheButtonsAndTheirEnabledRules) {
    struct Case {
        int players;
        std::vector<const char*> packages;
        int nextLevel;
        bool playerArrows;  // 0, 1 and 4
        bool packageArrows; // 5 and 6
        bool levelArrows;   // 9 and 10
        bool tenArrows;     // 15 and 16
        bool remove;        // 8
    };
    // The rows sit on both sides of each limit. Player and package arrows need at least two
    // entries, the single-level arrows need a next level above 0, and the ten-step arrows need 11,
    // as 10 is still too few. Removing depends on the current package, the first name in the list:
    // Added can be removed, Demo and Main cannot.
    const Case cases[] = {
        {1, {"Demo"}, 0, false, false, false, false, false},
        {2, {"Main", "Demo"}, 5, true, true, true, false, false},
        {3, {"Added", "Demo"}, 11, true, true, true, true, true},
        {1, {"Added"}, 10, false, false, true, false, true},
    };
    onPlayers([&](ScriptedGameApp& a) {
        EXPECT_EQ(a.hotSpots.page, PLAYERS_BUTTON_PAGE);
        std::vector<int> ids;
        for (int i = 0; i < a.hotSpots.buttons.count; ++i) {
            ids.push_back(a.hotSpots.buttons.at(i)->id);
        }
        // The order counts as well as the set: this is the order in which the buttons stand in the
        // list.
        EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 17, 18, 5, 6, 7, 8, 9, 10, 15, 16, 11, 13, 12, 14}));
        // The arrows stand left of the text column, the right one a button's width on.
        const HotSpot& previous = *button(a, PLAYERS_PREVIOUS_PLAYER);
        const int w0 = previous.right - previous.left;
        // The pair of arrows ends two pixels before the text column at 60. With a button 20 pixels
        // wide, the left arrow starts at 18 and the right one at 38, ending at 58.
        EXPECT_EQ(previous.left, 60 - 2 * w0 - 2);
        EXPECT_EQ(button(a, PLAYERS_NEXT_PLAYER)->left, previous.left + w0);
        EXPECT_EQ(previous.top, 60 + a.fonts[1].lineHeight());
        // Rows are counted in text lines from y = 60, so the arrows stay beside their text when
        // the font height changes.
        EXPECT_EQ(button(a, PLAYERS_PREVIOUS_LEVEL)->top, 60 + 15 * a.fonts[1].lineHeight());
        EXPECT_EQ(button(a, PLAYERS_STATISTICS)->left, 440);
        EXPECT_EQ(button(a, PLAYERS_STATISTICS)->top, 360);
        EXPECT_EQ(str(button(a, PLAYERS_CLOSE)->caption), "x");
        EXPECT_EQ(str(button(a, PLAYERS_LEVEL_BACK_TEN)->caption), "<<");

        for (const Case& c : cases) {
            setPlayerCount(c.players);
            setPackages(c.packages, c.nextLevel);
            a.playersScreen(false);
            const std::string where = std::to_string(c.players) + " players, " + c.packages[0] + ", next " +
                                      std::to_string(c.nextLevel);
            for (int id : {0, 1, 4})
                EXPECT_EQ(enabled(a, id), c.playerArrows) << id << " with " << where;
            for (int id : {5, 6})
                EXPECT_EQ(enabled(a, id), c.packageArrows) << id << " with " << where;
            for (int id : {9, 10})
                EXPECT_EQ(enabled(a, id), c.levelArrows) << id << " with " << where;
            for (int id : {15, 16})
                EXPECT_EQ(enabled(a, id), c.tenArrows) << id << " with " << where;
            EXPECT_EQ(enabled(a, 8), c.remove) << where;
            // These nine buttons are enabled whatever the numbers of players, packages and levels.
            for (int id : {2, 3, 7, 11, 12, 13, 14, 17, 18})
                EXPECT_TRUE(enabled(a, id)) << id << " with " << where;
        }
        // A disabled button takes no click.
        setPlayerCount(1);
        boxes.clear();
        // With one player left, the delete button is drawn but disabled: the click is refused and
        // no question appears.
        EXPECT_FALSE(click(a, PLAYERS_DELETE_PLAYER));
        EXPECT_TRUE(boxes.empty());
        a.mouse.x = 1;
        a.mouse.y = 1;
        EXPECT_FALSE(a.playersScreen(true)) << "no button there";
    });
}

TEST_F(PlayersScreenTest, ThePlayButtonsCaptionAndItsClick) {
    onPlayers([&](ScriptedGameApp& a) {
        setPackages({"Demo"}, 3);
        PackageRecord& record = *currentPackageRecord();
        struct Case {
            bool valid;
            int selected;
            int caption;
        } cases[] = {{false, 3, 224}, {true, 3, 177}, {true, 0, 225}, {true, 2, 225}};
        // An unplayable package decides the caption before the level does, as the first row shows
        // with the next level selected. In a playable package, the next level (3) has one caption
        // and the levels below it share another.
        for (const Case& c : cases) {
            record.valid = c.valid ? 1 : 0;
            a.selectedLevel = c.selected;
            a.playersScreen(false);
            EXPECT_EQ(str(button(a, PLAYERS_PLAY)->caption), lang(c.caption)) << c.valid << " " << c.selected;
        }
        // A package that cannot be played: the box, and the screen stays.
        record.valid = 0;
        boxes.clear();
        // The click counts as taken even though no level starts, because the button reacted by
        // showing the box.
        EXPECT_TRUE(click(a, PLAYERS_PLAY));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, lang(243));
        EXPECT_EQ(boxes[0].caption, lang(244));
        // The style packs buttons, icon and default button into one number, so the mask picks out
        // the icon before comparing.
        EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONHAND);
        EXPECT_EQ(a.screen, SCREEN_PLAYERS);
        // A playable one loads the selected level.
        record.valid = 1;
        EXPECT_TRUE(click(a, PLAYERS_PLAY));
        EXPECT_EQ(a.screen, SCREEN_LOADING);
    });
}

TEST_F(PlayersScreenTest, TheArrowsWrapTheLevelAndTheSkill) {
    onPlayers([&](ScriptedGameApp& a) {
        struct Case {
            int nextLevel;
            int from;
            int id;
            int to;
        } cases[] = {
            {5, 0, PLAYERS_PREVIOUS_LEVEL, 5},
            {5, 5, PLAYERS_NEXT_LEVEL, 0},
            {5, 2, PLAYERS_NEXT_LEVEL, 3},
            {12, 0, PLAYERS_LEVEL_BACK_TEN, 12},
            {12, 5, PLAYERS_LEVEL_BACK_TEN, 12},
            {12, 11, PLAYERS_LEVEL_BACK_TEN, 1},
            {12, 2, PLAYERS_LEVEL_ON_TEN, 12},
            {12, 3, PLAYERS_LEVEL_ON_TEN, 0},
            {12, 12, PLAYERS_LEVEL_ON_TEN, 0},
            // Ten at a time only from eleven levels reached: with five, "<<" stays disabled.
            {5, 0, PLAYERS_LEVEL_BACK_TEN, 0},
        };
        for (const Case& c : cases) {
            setPackages({"Demo"}, c.nextLevel);
            a.selectedLevel = c.from;
            // The result is not checked, because in the last row the button is disabled and
            // refuses the click; the unchanged level is what counts there.
            click(a, c.id);
            EXPECT_EQ(a.selectedLevel, c.to)
                << "next " << c.nextLevel << ", from " << c.from << ", button " << c.id;
        }
        struct SkillCase {
            int from;
            int id;
            int to;
        } skills[] = {{0, PLAYERS_SKILL_DOWN, 3},
                      {2, PLAYERS_SKILL_DOWN, 1},
                      {3, PLAYERS_SKILL_UP, 0},
                      {1, PLAYERS_SKILL_UP, 2}};
        for (const SkillCase& c : skills) {
            gameSession.profile.skill = c.from;
            // Clears the sounds of earlier clicks, so the count of 1 below belongs to this click
            // alone.
            a.soundNames.clear();
            EXPECT_TRUE(click(a, c.id));
            EXPECT_EQ(gameSession.profile.skill, c.to) << c.from << " " << c.id;
            ASSERT_EQ(a.soundNames.count, 1);
            EXPECT_EQ(*a.soundNames.at(0), "MENU3.WAV");
        }
        // The last row leaves skill 2. The skill texts follow one another from number 193, so
        // skill 2 is 193 + 2 = 195.
        EXPECT_TRUE(shows(a, "Skill: " + lang(195)));
    });
}

TEST_F(PlayersScreenTest, EditingTheNameRenamesThePlayerOrShowsTheBox) {
    onPlayers([&](ScriptedGameApp& a) {
        const String original = gameSession.currentPlayerName;
        ASSERT_GT(original.length, 0);
        const fs::path originalFile = userFolder() / (std::string(original.cStr()) + ".savedgame");
        ASSERT_TRUE(fs::exists(originalFile));

        // Two letters: the box, and the name stays.
        EXPECT_TRUE(click(a, PLAYERS_EDIT_NAME));
        EXPECT_EQ(a.editingName, 1);
        EXPECT_EQ(str(a.nameEdit), str(original));
        // A name has at most sixteen characters, so twenty Backspaces empty any name and go on
        // into the empty field.
        type(a, std::string(20, '\b'));
        EXPECT_EQ(a.nameEdit.length, 0) << "Backspace on an empty name does nothing";
        // The exclamation mark is dropped as it is typed, which leaves two letters, too few for a
        // name.
        type(a, "A!b");
        EXPECT_STREQ(a.nameEdit.cStr(), "Ab");
        EXPECT_EQ(texts(a)[1], "Name: Ab");
        EXPECT_EQ(playersScreenLayout(a, true).texts[1].text, "Name: Ab_") << "the cursor";
        boxes.clear();
        // The same button starts and ends the editing. On a refused name the editing still ends,
        // and both the player's name and the file stay as they were.
        EXPECT_TRUE(click(a, PLAYERS_EDIT_NAME));
        EXPECT_EQ(a.editingName, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, lang(170));
        EXPECT_EQ(boxes[0].caption, lang(171));
        EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONHAND);
        EXPECT_EQ(str(gameSession.currentPlayerName), str(original));
        EXPECT_TRUE(fs::exists(originalFile));

        // Five characters with a space: the file moves to the new name.
        click(a, PLAYERS_EDIT_NAME);
        type(a, std::string(20, '\b') + "Zo ey");
        // Five characters are there already, so eleven of these sixteen fit and the rest are
        // ignored. The eleven Backspaces below lead back to the first five.
        type(a, "abcdefghijklmnop");
        EXPECT_STREQ(a.nameEdit.cStr(), "Zo eyabcdefghijk") << "sixteen at most";
        type(a, std::string(11, '\b'));
        boxes.clear();
        click(a, PLAYERS_EDIT_NAME);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(str(gameSession.currentPlayerName), "Zo ey");
        EXPECT_FALSE(fs::exists(originalFile));
        EXPECT_TRUE(fs::exists(userFolder() / "Zo ey.savedgame"));
        EXPECT_EQ(texts(a)[1], "Name: Zo ey");

        // Ending the editing keeps letters, digits and spaces only; the close button ends it.
        a.setNameEditing(true);
        // Set directly and not typed, because typing would already drop the punctuation and the
        // clean-up at the end of editing would have nothing to do.
        a.nameEdit = String("Q-u.i_b 7");
        EXPECT_TRUE(click(a, PLAYERS_CLOSE));
        EXPECT_EQ(a.screen, SCREEN_TITLE);
        EXPECT_EQ(str(gameSession.currentPlayerName), "Quib 7");
        EXPECT_TRUE(fs::exists(userFolder() / "Quib 7.savedgame"));
    });
}

TEST_F(PlayersScreenTest, DeleteResetAndRemoveAskFirst) {
    onPlayers([&](ScriptedGameApp& a) {
        // A second player, made by the button: the first is saved, the new one is current.
        const String first = gameSession.currentPlayerName;
        EXPECT_TRUE(click(a, PLAYERS_NEW_PLAYER));
        ASSERT_EQ(gameSession.playerNames.count, 2);
        const String second = gameSession.currentPlayerName;
        EXPECT_NE(str(second), str(first));
        const fs::path secondFile = userFolder() / (std::string(second.cStr()) + ".savedgame");
        ASSERT_TRUE(fs::exists(secondFile));

        // First the refusal, then the consent: after No the count of names must be unchanged, so
        // the deletion after Yes is known to come from the answer and not from the click.
        answers = {IDNO};
        boxes.clear();
        EXPECT_TRUE(click(a, PLAYERS_DELETE_PLAYER));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, lang(180));
        EXPECT_EQ(boxes[0].caption, lang(181));
        // The second button, No, is the default, so pressing Enter without reading deletes
        // nothing.
        EXPECT_EQ(boxes[0].style & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_EQ(gameSession.playerNames.count, 2);
        answers = {IDYES};
        EXPECT_TRUE(click(a, PLAYERS_DELETE_PLAYER));
        EXPECT_EQ(gameSession.playerNames.count, 1);
        EXPECT_FALSE(fs::exists(secondFile));
        EXPECT_EQ(str(gameSession.currentPlayerName), str(first));

        // Reset: No keeps the progress, Yes clears it and the choice goes to the first level.
        setPackages({"Demo", "Added"}, 2);
        // Any value but 0 would do: the reset has to move the choice to the first level, and that
        // must be visible.
        a.selectedLevel = 1;
        answers = {IDNO};
        boxes.clear();
        click(a, PLAYERS_RESET_PACKAGE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, lang(182));
        EXPECT_EQ(currentPackageRecord()->nextLevel, 2);
        EXPECT_EQ(a.selectedLevel, 1);
        answers = {IDYES};
        click(a, PLAYERS_RESET_PACKAGE);
        EXPECT_EQ(currentPackageRecord()->nextLevel, 0);
        EXPECT_EQ(a.selectedLevel, 0);

        // Remove: only an added package; the choice becomes the next current package's level.
        gameSession.profile.currentPackage = 1;
        (*gameSession.profile.packages.at(0))->nextLevel = 1;
        answers = {IDNO};
        boxes.clear();
        click(a, PLAYERS_REMOVE_PACKAGE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, lang(184));
        EXPECT_EQ(gameSession.profile.packages.count, 2);
        // Removing the package at index 1, the last one, must also move the current index, or it
        // would point past the end of the list. The check of the current name shows that it lands
        // on Demo.
        answers = {IDYES};
        click(a, PLAYERS_REMOVE_PACKAGE);
        ASSERT_EQ(gameSession.profile.packages.count, 1);
        EXPECT_EQ(str(currentPackageRecord()->name), "Demo");
        EXPECT_EQ(a.selectedLevel, 1);
    });
}

TEST_F(PlayersScreenTest, APackageOrPlayerChangeByButtonChoosesTheNewLevelsReached) {
    onPlayers([&](ScriptedGameApp& a) {
        setPackages({"Demo", "Main"}, 0);
        (*gameSession.profile.packages.at(0))->nextLevel = 1;
        a.selectedLevel = 1;
        click(a, PLAYERS_NEXT_PACKAGE);
        EXPECT_EQ(gameSession.profile.currentPackage, 1);
        EXPECT_EQ(a.selectedLevel, 0) << "not past the new package's levels reached";
        click(a, PLAYERS_PREVIOUS_PACKAGE);
        EXPECT_EQ(a.selectedLevel, 1);

        // A new player starts at the first level, whatever was chosen before; going back to
        // the first player chooses its level again.
        a.selectedLevel = 1;
        click(a, PLAYERS_NEW_PLAYER);
        EXPECT_EQ(a.selectedLevel, 0);
        // With two players, going back from the new one leads to the first. Its level reached must
        // have survived the change of player, as the check on nextLevel shows.
        click(a, PLAYERS_PREVIOUS_PLAYER);
        ASSERT_EQ(gameSession.profile.currentPackage, 0);
        EXPECT_EQ(currentPackageRecord()->nextLevel, 1);
        EXPECT_EQ(a.selectedLevel, 1);
        click(a, PLAYERS_NEXT_PLAYER);
        EXPECT_EQ(a.selectedLevel, 0);
    });
}

TEST_F(PlayersScreenTest, TheTextsWithLocalDatesAndTheSelectedLevelsResult) {
    onPlayers([&](ScriptedGameApp& a) {
        PlayerProfile& profile = gameSession.profile;
        // SYSTEMTIME lists the day of the week before the day, so this is 1 March 2005, 14:05:09.
        // The screen shows it as month, day and two-digit year, without the seconds.
        profile.created = SYSTEMTIME{2005, 3, 2, 1, 14, 5, 9, 0};
        profile.lastPlayed = SYSTEMTIME{2006, 11, 4, 30, 23, 59, 1, 0};
        profile.skill = 0;
        profile.gameGuid = String(GUID);
        PackageRecord& record = *currentPackageRecord();
        // Level 0 is below the next level and has a record, so it shows a full result. The record
        // was played at skill 2 while the profile stands at 0, so the two skill lines cannot be
        // mistaken for each other.
        record.nextLevel = 1;
        record.levelRecords.clear();
        ASSERT_TRUE(record.levelRecords.append(playedLevel(1234, 0)));
        a.selectedLevel = 0;
        const int L = a.fonts[1].lineHeight();

        const PlayersScreenLayout layout = playersScreenLayout(a, false);
        std::vector<std::string> lines;
        for (const PlayersScreenText& t : layout.texts) {
            lines.push_back(t.text);
        }
        // Stops here if there are too few lines; the indexes and the step back by eight below
        // would otherwise leave the list.
        ASSERT_GE(lines.size(), 18u);
        EXPECT_EQ(lines[0], lang(197));
        EXPECT_EQ(lines[2], lang(563) + ": 03/01/05 14:05");
        EXPECT_EQ(lines[3], lang(564) + ": 11/30/06 23:59");
        EXPECT_EQ(lines[4], "Skill: " + lang(193));
        EXPECT_EQ(lines[5], "Package: " + std::string(record.name.cStr()));
        EXPECT_EQ(lines[6], "Next level: 2");
        EXPECT_EQ(layout.texts[5].y, 60 + 6 * L) << "the package line beside its arrows";
        EXPECT_EQ(layout.texts[1].y, 60 + L);
        // The level block below the last divider, beside the level arrows.
        const std::vector<std::string> result(lines.end() - 8, lines.end());
        ASSERT_GT(gameSession.levelNames.count, 0);
        std::string levelName = gameSession.levelNames.at(0)->cStr();
        // Cuts the file extension at the last dot. A name without a dot stays whole, since rfind
        // then gives npos and substr takes everything.
        levelName = levelName.substr(0, levelName.rfind('.'));
        EXPECT_EQ(result, (std::vector<std::string>{"Level 1", "Name: " + levelName, "Status: " + lang(216),
                                                    "Score: 1234", "Time: 90.5 s", "Skill: " + lang(195),
                                                    "Submitted: No", std::string("GameID: ") + GUID}));
        EXPECT_EQ(layout.texts[layout.texts.size() - 8].y, 60 + 15 * L);
        EXPECT_EQ(layout.texts.back().font, 3);
        EXPECT_EQ(layout.texts.back().x, 2);
        // The game id stands apart from the other lines, in a smaller place of its own at the
        // bottom left corner, two pixels from both edges.
        EXPECT_EQ(layout.texts.back().y, a.screenHeight - a.fonts[3].lineHeight() - 2);
        // The dividers lie half a line away from the neighbouring rows. With a line height of 16
        // they are at 68, 148 and 292.
        EXPECT_EQ(layout.dividerRows,
                  (std::vector<int>{60 + L / 2, 60 + 6 * L - L / 2, 60 + 14 * L + L / 2}));
        // Fast, but no 500-points item caught: silver, drawn keyed on black left of the text.
        EXPECT_EQ(layout.trophy, TROPHY_SILVER);
        Bitmap* silver = nullptr;
        ASSERT_TRUE(getImage("gui\\trophy silver.bmp", &silver));
        ASSERT_EQ(silver->getPixel(0, 0) & 0xFFFFFF, 0u) << "black around the trophy";
        // 640 / 160 is 4, so the trophy's right edge ends four pixels before the text column at
        // 60.
        const int tx = 60 - 640 / 160 - silver->width;
        const int cx = tx + silver->width / 2;
        const int cy = 370 + silver->height / 2;
        a.playersScreen(false);
        const uint32_t withTrophy = screenBitmap.getPixel(cx, cy);
        // The trophy's corner is black and keyed out, so this pixel should be plain background. It
        // is kept to compare with a later draw that has no trophy.
        const uint32_t corner = screenBitmap.getPixel(tx, 370);
        EXPECT_EQ(withTrophy & 0xFFFFFF, silver->getPixel(silver->width / 2, silver->height / 2) & 0xFFFFFF);

        // A date that cannot be formatted leaves its line out; the rest move up.
        profile.lastPlayed = SYSTEMTIME{};
        const PlayersScreenLayout shorter = playersScreenLayout(a, false);
        EXPECT_EQ(shorter.texts[3].text, "Skill: " + lang(193));
        EXPECT_EQ(shorter.texts[3].y, 60 + 3 * L);
        EXPECT_EQ(shorter.texts.size(), layout.texts.size() - 1);

        // The next new level: its status, no result and no trophy.
        a.selectedLevel = 1;
        const PlayersScreenLayout next = playersScreenLayout(a, false);
        EXPECT_EQ(next.trophy, 0);
        a.playersScreen(false);
        EXPECT_NE(screenBitmap.getPixel(cx, cy), withTrophy);
        EXPECT_EQ(screenBitmap.getPixel(tx, 370), corner) << "the black around the trophy is keyed out";
        EXPECT_TRUE(shows(a, "Status: " + lang(215)));
        EXPECT_FALSE(shows(a, "Score: 1234"));
    });
}

TEST_F(PlayersScreenTest, UnsentResultsAreSubmittedWithProgressAndMarkedAfterwards) {
    // Declared before the run, so the server, the environment values and the opener stay in place
    // until the game has ended.
    httptest::LocalHttpServer server;
    testsupport::ScopedEnv host("QUIB_STATS_HOST", server.host());
    // Keeps whatever goes into the user's cache folder inside the test's own temporary folder.
    testsupport::ScopedEnv cache("XDG_CACHE_HOME", (temp.path() / "cache").string());
    testsupport::RecordingOpener opener(0);
    onPlayers([&](ScriptedGameApp& a) {
        PackageRecord& record = *currentPackageRecord();
        record.nextLevel = 2;
        record.levelRecords.clear();
        ASSERT_TRUE(record.levelRecords.append(playedLevel(100, 0)));
        ASSERT_TRUE(record.levelRecords.append(playedLevel(200, 0)));

        // A server that does not answer: the progress shows instead of the level's result,
        // and leaving the screen stops the submission with nothing marked.
        server.route("/stats.asp", {200, "", true});
        answers = {IDYES};
        boxes.clear();
        a.soundNames.clear();
        EXPECT_TRUE(click(a, PLAYERS_STATISTICS));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, lang(186));
        EXPECT_EQ(boxes[0].caption, lang(187));
        EXPECT_EQ(boxes[0].style & (MB_TYPEMASK | MB_ICONMASK), MB_YESNO | MB_ICONQUESTION);
        ASSERT_EQ(a.soundNames.count, 1);
        EXPECT_EQ(*a.soundNames.at(0), "MENU.WAV");
        // The thread pointer doubles as the sign that a submission is running; it is null again
        // once the worker has ended.
        ASSERT_NE(statsThread.load(), nullptr);
        EXPECT_EQ(a.screen, SCREEN_PLAYERS);
        // Waits until the request has really reached the server. From then on the worker hangs on
        // the missing answer, so the progress numbers stand still while they are read.
        ASSERT_TRUE(server.waitForRequests(1, 10s));
        const std::vector<std::string> waiting = texts(a);
        const std::vector<std::string> lower(waiting.end() - 5, waiting.end());
        EXPECT_EQ(lower, (std::vector<std::string>{"*** PLEASE WAIT ***", "Submitting 0 of 3 (0 failed)",
                                                   "Exit GAMES screen to cancel submit.",
                                                   "If trouble submitting try opening",
                                                   "a webpage in Internet Explorer first."}));
        // Closing the screen has to end the worker before the click returns, since the pointer is
        // checked right after it. An unfinished submission leaves the records unsent, so they can
        // be sent again.
        click(a, PLAYERS_CLOSE);
        EXPECT_EQ(statsThread.load(), nullptr);
        EXPECT_EQ(record.levelRecords.at(0)->sent, 0);

        // A server that answers: once the worker has ended, the next draw marks the records.
        server.route("/stats.asp", {200, "OK", false});
        a.setScreen(SCREEN_PLAYERS);
        answers = {IDYES};
        click(a, PLAYERS_STATISTICS);
        // The worker's end and the marking are two steps: waiting for the thread alone marks
        // nothing, and the draw that follows sets the sent flags.
        ASSERT_TRUE(waitFor([] { return statsThread.load() == nullptr; }, 20s));
        a.playersScreen(false);
        PackageRecord& after = *currentPackageRecord();
        EXPECT_EQ(after.levelRecords.at(0)->sent, 1);
        EXPECT_EQ(after.levelRecords.at(1)->sent, 1);
        a.selectedLevel = 1;
        EXPECT_TRUE(shows(a, "Submitted: " + lang(222)));
        EXPECT_TRUE(opener.calls().empty()) << "the page opens only when asked for with nothing to send";
    });
}

TEST_F(PlayersScreenTest, TheStatisticsPageOpensOnTheStatisticsHost) {
    testsupport::ScopedEnv host("QUIB_STATS_HOST", "stats.example:8080");
    const std::string base = "http://stats.example:8080/stats.asp";
    struct Case {
        const char* what;
        std::vector<uint8_t> sent; // the level records below the next level
        std::vector<int> answers;
        std::vector<int> boxCaptions;
        std::string opened; // empty: nothing opened
    };
    // With nothing unsent, an information box comes first, and Cancel there opens nothing. With
    // something unsent, the question comes instead, and No still opens the page. The address
    // carries the login part as soon as one result has been sent, as the row with 0 and 1 shows.
    // The GUID is percent-encoded in it: braces become %7B and %7D, the hyphen %2D.
    const Case cases[] = {
        {"no results", {}, {IDOK}, {191}, base + "?pid=qv"},
        {"all sent, OK", {1, 1}, {IDOK}, {191}, base + "?Action=LoginSubmit&GameGUID=%7B12AB%2D34%7D&pid=qv"},
        {"all sent, Cancel", {1, 1}, {IDCANCEL}, {191}, ""},
        {"unsent, not now",
         {0, 1},
         {IDNO},
         {187},
         base + "?Action=LoginSubmit&GameGUID=%7B12AB%2D34%7D&pid=qv"},
        {"none sent, not now", {0}, {IDNO}, {187}, base + "?pid=qv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each row, so the calls checked after the run belong to that row.
        testsupport::RecordingOpener opener(0);
        onPlayers([&](ScriptedGameApp& a) {
            gameSession.profile.gameGuid = String(GUID);
            PackageRecord& record = *currentPackageRecord();
            record.levelRecords.clear();
            for (const uint8_t sent : c.sent) {
                ASSERT_TRUE(record.levelRecords.append(playedLevel(10, sent)));
            }
            // A record at the next level (an attempt begun) does not count.
            ASSERT_TRUE(record.levelRecords.append(playedLevel(10, 0)));
            // The records below this index are the ones that count. For two sent results it is 2,
            // so the unsent extra record at index 2 raises no question.
            record.nextLevel = static_cast<uint16_t>(c.sent.size());
            answers.assign(c.answers.begin(), c.answers.end());
            boxes.clear();
            a.minimizeRequested = 0;
            EXPECT_TRUE(click(a, PLAYERS_STATISTICS));
            std::vector<int> captions;
            for (const MessageBoxCall& box : boxes) {
                // Reduces each box to the number of its caption so that a whole sequence can be
                // compared at once. A box that is neither of the two gives -1 and fails the
                // comparison.
                captions.push_back(box.caption == lang(191) && box.text == lang(190) ? 191
                                   : box.text == lang(186)                           ? 187
                                                                                     : -1);
            }
            EXPECT_EQ(captions, c.boxCaptions);
            if (!boxes.empty() && captions[0] == 191) {
                EXPECT_EQ(boxes[0].style & (MB_TYPEMASK | MB_ICONMASK), MB_OKCANCEL | MB_ICONINFORMATION);
            }
            EXPECT_EQ(statsThread.load(), nullptr) << "nothing submitted";
            // Opening the page also asks for the game window to be minimised; when nothing is
            // opened, the request must stay unset.
            EXPECT_EQ(a.minimizeRequested, c.opened.empty() ? 0 : 1);
        });
        const auto calls = opener.calls();
        if (c.opened.empty()) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], std::vector<std::string>{c.opened});
        }
    }
}

TEST_F(PlayersScreenTest, AHoveredButtonIsFramedAndADisabledOneVeiled) {
    onPlayers([&](ScriptedGameApp& a) {
        const HotSpot& stats = *button(a, PLAYERS_STATISTICS);
        // One pixel inside the left edge at half height: there the hover frame covers the button,
        // so this pixel changes when the mouse comes over it.
        const int x = stats.left + 1;
        const int y = (stats.top + stats.bottom) / 2;
        // The corner of the window has no button, so the first draw gives the pixel without a
        // frame.
        a.mouse.x = 0;
        a.mouse.y = 0;
        a.playersScreen(false);
        const uint32_t plain = screenBitmap.getPixel(x, y) & 0xFFFFFF;
        a.mouse.x = (stats.left + stats.right) / 2;
        a.mouse.y = y;
        a.playersScreen(false);
        const uint32_t hovered = screenBitmap.getPixel(x, y) & 0xFFFFFF;
        // The outer frame, 0x7FDEE8 at alpha 185, over the button's own pixel.
        for (int shift : {16, 8, 0}) {
            const int under = static_cast<int>((plain >> shift) & 0xFF);
            const int frame = (0x7FDEE8 >> shift) & 0xFF;
            // Ordinary alpha blending, worked out per colour channel. For red the frame is 0x7F =
            // 127; over a pixel of 100 that gives (127 * 185 + 100 * 70) / 255 = 119. The
            // tolerance of 2 allows for different rounding.
            const int expected = (frame * 185 + under * (255 - 185)) / 255;
            EXPECT_NEAR(static_cast<int>((hovered >> shift) & 0xFF), expected, 2) << "channel at " << shift;
        }

        // The delete button with two players and with one: black at alpha 64 inside its edge.
        const HotSpot& erase = *button(a, PLAYERS_DELETE_PLAYER);
        const int ex = (erase.left + erase.right) / 2;
        // Two pixels below the top edge, inside the border and above the caption in the middle, so
        // the veil is measured on plain button surface.
        const int ey = erase.top + 2;
        a.mouse.x = 0;
        a.mouse.y = 0;
        setPlayerCount(2);
        a.playersScreen(false);
        const uint32_t open = screenBitmap.getPixel(ex, ey) & 0xFFFFFF;
        setPlayerCount(1);
        a.playersScreen(false);
        const uint32_t veiled = screenBitmap.getPixel(ex, ey) & 0xFFFFFF;
        for (int shift : {16, 8, 0}) {
            const int under = static_cast<int>((open >> shift) & 0xFF);
            // Black adds nothing, so the veil just scales each channel by 191 / 255: a value of
            // 200 becomes 149.
            EXPECT_NEAR(static_cast<int>((veiled >> shift) & 0xFF), under * (255 - 64) / 255, 2)
                << "channel at " << shift;
        }
        // The hover frame is for enabled buttons only.
        a.mouse.x = ex;
        // The mouse is now on the disabled button, and the pixel must equal the veiled one
        // exactly, with no tolerance, because the drawing should not differ at all.
        a.mouse.y = (erase.top + erase.bottom) / 2;
        a.playersScreen(false);
        EXPECT_EQ(screenBitmap.getPixel(ex, ey) & 0xFFFFFF, veiled);
    });
}
