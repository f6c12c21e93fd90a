// The first-play explanations: the answers to the level intro's tour and brick questions,
// read from the message-box queue's results; the tour's notes in order with their anchors;
// the hint flags the answers set in the saved player file; and a new player's first Demo
// level run frame by frame from the intro's questions to the saved answers.
#include "LevelFlowTestWorld.h"
#include "PlayTestWorld.h"

#include "framework/SerialStream.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerList.h"
#include "frontend/state/PlayerProfile.h"
#include "game/bricks/CurrentLevelIndex.h"
#include "game/play/FirstPlayHints.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"
#include "support/TestMessageBoxQueue.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int CENTRED = -1;

struct Note {
    std::string text;
    int x = CENTRED;
    int y = CENTRED;
    bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << '"' << n.text << "\" at (" << n.x << ", " << n.y << ")";
}

// The queued boxes from the first one; every one a plain note on the back buffer.
std::vector<Note> queuedNotes(int from = 0) {
    std::vector<Note> notes;
    for (int i = from; i < messageBoxQueue.boxes.count; ++i) {
        const MessageBox& b = **messageBoxQueue.boxes.at(i);
        EXPECT_EQ(b.target, &screenBitmap) << i;
        EXPECT_EQ(b.flags, MB_NOTE) << i;
        EXPECT_EQ(b.id, 0) << i;
        notes.push_back({b.text.cStr(), b.anchorX, b.anchorY});
    }
    return notes;
}

std::string t(int n) {
    return "text " + std::to_string(n);
}

std::string controlsText() {
    return t(252) + "  " + t(254) + "  " + t(255);
}

// The notes of the tour before the brick hints, with the anchors of the bat and of the last
// needed bricks without and with an item.
std::vector<Note> tourNotes(Note bat, Note plainBrick, Note itemBrick) {
    bat.text = controlsText();
    plainBrick.text = t(404);
    itemBrick.text = t(405);
    return {{t(403)},           bat,
            plainBrick,         itemBrick,
            {t(406), 322, 29},  {t(407), 540, 29},
            {t(408), 180, 360}, {t(409), 23, 150}};
}

const Note CLOSING_NOTE = {t(410) + t(412) + t(413)};

void answerQuestion(int id, int result) {
    ASSERT_TRUE(messageBoxQueue.results.append(MessageResult{id, result}));
}

// The hint flag bytes of the saved player file: its 256 bytes before the closing skill value.
std::string savedHintBytes(const String& player) {
    const std::string file = testsupport::readFileBytes(platform::toNativePath(savedGamePath(player).cStr()));
    return file.size() >= 260 ? file.substr(file.size() - 260, 256) : std::string();
}

class FirstPlayHintsTest : public PlayTestWorld {
protected:
    FirstPlayHintsTest() : xdg("XDG_DATA_HOME", dataHome.path().string()) {
        languageTable.entries.clear();
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String(t(n).c_str()));
        gameSession.hintsOn = 1;
        gameSession.currentPlayerName = String("Tester");
        std::memset(gameSession.profile.hintsSeen, 0, 256);
        messageBoxQueue.clear();
        messageBoxQueue.results.clear();
        EXPECT_TRUE(testsupport::initMessageBoxQueue(messageBoxQueue));
        EXPECT_TRUE(testsupport::initMessageBoxQueue(editorMessageBoxQueue));
    }
    ~FirstPlayHintsTest() override {
        GameTestWorld::clearWorld();
        messageBoxQueue.clear();
        messageBoxQueue.results.clear();
        languageTable.entries.clear();
        gameSession.currentPlayerName.clear();
        std::memset(gameSession.profile.hintsSeen, 0, 256);
    }

    // Bricks in list order: a plain one, a dirt one with an item, a glass one, and two metal
    // ones (not needed), the second with an item. An object goes in before the others of its
    // layer, so they are added last first.
    void addBricks() {
        metalWithItem = addBrick(500, 380, 25, 14, BRICK_METAL);
        metalWithItem->carriedItem = 5;
        metal = addBrick(400, 360, 25, 14, BRICK_METAL);
        glass = addBrick(300.9f, 340.5f, 25, 14, BRICK_GLASS);
        dirtWithItem = addBrick(200, 320, 25, 14, BRICK_DIRT);
        dirtWithItem->carriedItem = 3;
        plain = addBrick(100, 300, 25, 14, BRICK_PLAIN);
        const GameObject* order[] = {plain, dirtWithItem, glass, metal, metalWithItem};
        const GameObject* o = worldHead;
        while (o != nullptr && o->kind != OBJ_BRICK)
            o = o->next;
        for (const GameObject* expected : order) {
            ASSERT_EQ(o, expected);
            o = o->next;
        }
    }

    testsupport::TempDir dataHome;
    testsupport::ScopedEnv xdg;
    Brick* plain = nullptr;
    Brick* dirtWithItem = nullptr;
    Brick* glass = nullptr;
    Brick* metal = nullptr;
    Brick* metalWithItem = nullptr;
};

TEST_F(FirstPlayHintsTest, YesToTheTourQueuesItsNotesInOrder) {
    addBat(320);
    addBricks();
    answerQuestion(TOUR_QUESTION_ID, MB_RESULT_YES);
    showFirstPlayHints();

    std::vector<Note> expected = tourNotes({"", 320, 430}, {"", 300, 139}, {"", 200, 160});
    // The brick hints in list order: the plain brick's is shown only on demand and the second
    // metal brick's was marked seen by the first.
    expected.push_back({t(269), 200, 160});
    expected.push_back({t(270), 300, 139});
    expected.push_back({t(268), 400, 120});
    expected.push_back(CLOSING_NOTE);
    EXPECT_EQ(queuedNotes(), expected);

    // The question comes again at the next level; the brick hints were saved as seen.
    const uint8_t* seen = gameSession.profile.hintsSeen;
    EXPECT_EQ(seen[TOUR_DECLINED_FLAG], 0);
    EXPECT_EQ(seen[BRICK_QUESTION_ANSWERED_FLAG], 0);
    EXPECT_EQ(savedHintBytes(gameSession.currentPlayerName),
              std::string(reinterpret_cast<const char*>(seen), 256));
    EXPECT_EQ(messageBoxQueue.results.count, 0);

    // Answered once: the next frames add nothing.
    showFirstPlayHints();
    EXPECT_EQ(messageBoxQueue.count(), static_cast<int>(expected.size()));
}

TEST_F(FirstPlayHintsTest, TheTourCentresWhatIsMissing) {
    struct Case {
        const char* what;
        bool bat;
        bool itemBrick;
        Note batAt, itemAt;
    } cases[] = {
        {"no bat", false, true, {}, {"", 200, 160}},
        {"no needed brick with an item", true, false, {"", 320, 430}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameTestWorld::clearWorld();
        worldBat = nullptr;
        messageBoxQueue.clear();
        std::memset(gameSession.profile.hintsSeen, 0, 256);
        gameSession.profile.hintsSeen[HINTS_DECLINED_FLAG] = 1; // no brick hints between
        if (c.bat)
            addBat(320);
        addBricks();
        if (!c.itemBrick)
            dirtWithItem->carriedItem = -1; // the metal brick with an item need not be destroyed
        answerQuestion(TOUR_QUESTION_ID, MB_RESULT_YES);
        showFirstPlayHints();
        std::vector<Note> expected = tourNotes(c.batAt, {"", 300, 139}, c.itemAt);
        expected.push_back(CLOSING_NOTE);
        EXPECT_EQ(queuedNotes(), expected);
    }
}

TEST_F(FirstPlayHintsTest, AnEmptyFieldCentresTheBrickNotes) {
    addBat(100);
    answerQuestion(TOUR_QUESTION_ID, MB_RESULT_YES);
    showFirstPlayHints();
    std::vector<Note> expected = tourNotes({"", 100, 430}, {}, {});
    expected.push_back(CLOSING_NOTE);
    EXPECT_EQ(queuedNotes(), expected);
}

TEST_F(FirstPlayHintsTest, AnswersSetTheFlagsAndSaveThePlayer) {
    struct Case {
        const char* what;
        int id, result;
        std::vector<int> flags; // set afterwards, besides the brick hints'
        bool brickHints;
    } cases[] = {
        {"no tour", TOUR_QUESTION_ID, MB_RESULT_NO, {TOUR_DECLINED_FLAG}, false},
        {"brick notes", BRICK_QUESTION_ID, MB_RESULT_YES, {BRICK_QUESTION_ANSWERED_FLAG}, true},
        {"no brick notes",
         BRICK_QUESTION_ID,
         MB_RESULT_NO,
         {BRICK_QUESTION_ANSWERED_FLAG, HINTS_DECLINED_FLAG},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameTestWorld::clearWorld();
        messageBoxQueue.clear();
        std::memset(gameSession.profile.hintsSeen, 0, 256);
        std::filesystem::remove(platform::toNativePath(savedGamePath(gameSession.currentPlayerName).cStr()));
        addBricks();
        answerQuestion(c.id, c.result);
        showFirstPlayHints();

        std::vector<Note> expected;
        if (c.brickHints)
            expected = {{t(269), 200, 160}, {t(270), 300, 139}, {t(268), 400, 120}};
        EXPECT_EQ(queuedNotes(), expected);
        const uint8_t* seen = gameSession.profile.hintsSeen;
        for (int flag : {TOUR_DECLINED_FLAG, BRICK_QUESTION_ANSWERED_FLAG, HINTS_DECLINED_FLAG}) {
            const bool set = std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
            EXPECT_EQ(seen[flag], set ? 1 : 0) << flag;
        }
        const std::string saved = savedHintBytes(gameSession.currentPlayerName);
        ASSERT_EQ(saved.size(), 256u);
        EXPECT_EQ(saved, std::string(reinterpret_cast<const char*>(seen), 256));
    }
}

TEST_F(FirstPlayHintsTest, NoToTheBrickNotesSilencesEveryFirstTimeHint) {
    addBricks();
    answerQuestion(BRICK_QUESTION_ID, MB_RESULT_NO);
    showFirstPlayHints();
    EXPECT_FALSE(showHint(HINT_ITEM, 4, 10, 10, true));
    EXPECT_FALSE(showHint(HINT_BONUS, 0, 10, 10, true));
    EXPECT_FALSE(showHint(HINT_GENERAL, 1, 10, 10, true));
    EXPECT_FALSE(showHint(HINT_BRICK, 14, 10, 10, true));
    EXPECT_EQ(messageBoxQueue.count(), 0);
    // The pause help and the editor still explain on demand.
    EXPECT_TRUE(showHint(HINT_ITEM, 4, 10, 10, false));
    EXPECT_EQ(editorMessageBoxQueue.count(), 1);
    editorMessageBoxQueue.clear();
}

TEST_F(FirstPlayHintsTest, WithoutAnAnswerNothingHappens) {
    addBat(320);
    addBricks();
    answerQuestion(1, MB_RESULT_YES); // another asker's answer stays
    showFirstPlayHints();
    EXPECT_EQ(messageBoxQueue.count(), 0);
    EXPECT_EQ(messageBoxQueue.results.count, 1);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(gameSession.profile.hintsSeen[i], 0) << i;
    EXPECT_TRUE(savedHintBytes(gameSession.currentPlayerName).empty());
}

// A new player in a temporary data folder plays the first Demo level: the intro asks both
// questions, the tour is taken and the brick notes declined.
class FirstPlayDemoLevel : public flowtest::LevelFlowTest {};

TEST_F(FirstPlayDemoLevel, TourTakenAndBrickNotesDeclined) {
    // The built Demo package as loose files beside the game.
    const std::filesystem::path builtLevels =
        std::filesystem::path(QUIB_BIN_DIR) / ".." / "content" / "levels";
    ASSERT_TRUE(std::filesystem::exists(builtLevels / "Demo.package"));
    std::filesystem::copy(builtLevels, std::filesystem::current_path() / "levels",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    GameSession& s = gameSession;
    s.playerNames.clear();
    s.currentPlayerName.clear();
    ASSERT_TRUE(createPlayer(false));
    const String player = s.currentPlayerName;
    ASSERT_EQ(currentPackageRecord()->name, "Demo");
    ASSERT_EQ(currentPackageRecord()->nextLevel, 0);
    ASSERT_GT(s.levelNames.count, 1);
    ASSERT_EQ(savedHintBytes(player), std::string(256, '\0'));

    // Started as the menu starts a game; the frames run until the intro has asked.
    s.starField = 0;
    gameMode = MODE_PLAY;
    levelLoadState = LOAD_REQUESTED;
    platform::SteppedClock clock;
    const auto askedAt = [](int id) {
        for (int i = 0; i < messageBoxQueue.boxes.count; ++i) {
            if ((*messageBoxQueue.boxes.at(i))->id == id)
                return i;
        }
        return -1;
    };
    for (int frame = 0; frame < 600 && askedAt(BRICK_QUESTION_ID) < 0; ++frame) {
        clock.advance(0.05);
        runGameFrame();
    }
    ASSERT_EQ(currentLevelIndex(), 0);
    const int tourAt = askedAt(TOUR_QUESTION_ID);
    ASSERT_GE(tourAt, 0);
    ASSERT_EQ(askedAt(BRICK_QUESTION_ID), tourAt + 1);

    // YES to the tour: the click closes the question and leaves its answer.
    delete *messageBoxQueue.boxes.at(tourAt);
    messageBoxQueue.boxes.removeAt(tourAt, 1);
    answerQuestion(TOUR_QUESTION_ID, MB_RESULT_YES);
    // Where the notes will point: the bat and the last needed bricks without and with an item.
    Note batAt, plainAt, itemAt;
    std::vector<Note> brickHints;
    ASSERT_NE(worldBat, nullptr);
    batAt = {"", static_cast<int>(worldBat->x),
             static_cast<int>(static_cast<float>(renderHeight) - worldBat->y)};
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_BRICK)
            continue;
        const Note at = {"", static_cast<int>(o->x),
                         static_cast<int>(static_cast<float>(renderHeight) - o->y)};
        if (mustBeDestroyed(o->subtype))
            (static_cast<const Brick*>(o)->carriedItem == -1 ? plainAt : itemAt) = at;
    }
    ASSERT_NE(plainAt, Note{});
    ASSERT_NE(itemAt, Note{});
    const int before = messageBoxQueue.count();
    clock.advance(0.05);
    runGameFrame();

    const std::vector<Note> queued = queuedNotes(before);
    const std::vector<Note> tour = tourNotes(batAt, plainAt, itemAt);
    ASSERT_GT(queued.size(), tour.size());
    EXPECT_EQ(std::vector<Note>(queued.begin(), queued.begin() + tour.size()), tour);
    // Then the first-time notes of the level's kinds of brick, each at a brick, then the close.
    const auto closing = std::find(queued.begin() + tour.size(), queued.end(), CLOSING_NOTE);
    ASSERT_NE(closing, queued.end());
    const std::vector<Note> bricks(queued.begin() + tour.size(), closing);
    EXPECT_FALSE(bricks.empty());
    for (const Note& n : bricks) {
        bool isBrickText = false;
        for (int k = 268; k <= 287; ++k)
            isBrickText = isBrickText || n.text == t(k);
        EXPECT_TRUE(isBrickText) << n;
        EXPECT_NE(n.x, CENTRED) << n;
    }

    // NO to the brick notes.
    const int brickAt = askedAt(BRICK_QUESTION_ID);
    ASSERT_GE(brickAt, 0);
    delete *messageBoxQueue.boxes.at(brickAt);
    messageBoxQueue.boxes.removeAt(brickAt, 1);
    answerQuestion(BRICK_QUESTION_ID, MB_RESULT_NO);
    clock.advance(0.05);
    runGameFrame();

    // Read back from the player's saved file.
    PlayerProfile saved;
    ASSERT_GT(loadObject(saved, savedGamePath(player).cStr()), 0);
    EXPECT_EQ(saved.hintsSeen[BRICK_QUESTION_ANSWERED_FLAG], 1);
    EXPECT_EQ(saved.hintsSeen[HINTS_DECLINED_FLAG], 1);
    EXPECT_EQ(saved.hintsSeen[TOUR_DECLINED_FLAG], 0);
    const std::string bytes = savedHintBytes(player);
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes[BRICK_QUESTION_ANSWERED_FLAG], 1);
    EXPECT_EQ(bytes[HINTS_DECLINED_FLAG], 1);
}

} // namespace
