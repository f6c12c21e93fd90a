// Scoring: awardPoints and its queue, follow-up and status line; every streak row through its
// caller (a ball destroying bricks, the saucer's destruction, the two item streaks), the wrap
// and the doubling from 100; the meters, onMeterFull and the start of ZorpMode.
#include "support/RecordingFrontEnd.h"
#include "LevelTestImages.h"
#include "PlayTestWorld.h"
#include "support/TestMessageBoxQueue.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/BallHitResponses.h"
#include "game/hud/BonusMessage.h"
#include "game/hud/FlyingSaucer.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/play/ObjectHints.h"
#include "graphics/gui/MessageBoxQueue.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Time step handed to the ball's brick response. Nothing here runs a frame loop, so it takes
// effect only inside destroyBrick.
constexpr float DT = 0.02f;

// Value copy of one waiting bonus message. Holding std::string rather than pointers lets a test
// compare a whole queue by content and keep the result after the queue changes.
struct Queued {
    std::string text;
    int points;
    float time;
    std::string sound;
};

// Times are compared exactly. That works because the expected durations are the same float
// literals that reach the queue unchanged; a computed duration would need a tolerance.
bool operator==(const Queued& a, const Queued& b) {
    return a.text == b.text && a.points == b.points && a.time == b.time && a.sound == b.sound;
}

// GoogleTest finds this by argument-dependent lookup and prints a failed queue comparison as
// readable entries instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Queued& q) {
    return out << "{\"" << q.text << "\", " << q.points << ", " << q.time << ", \"" << q.sound << "\"}";
}

// Snapshot of the global queue from the oldest message (index 0) to the newest, so comparing it
// with a vector also checks the order.
std::vector<Queued> queued() {
    std::vector<Queued> all;
    for (int i = 0; i < bonusQueue.count; ++i) {
        const BonusMessage& m = *bonusQueue.at(i);
        all.push_back({m.text.cStr(), m.points, m.displayTime, m.sound.cStr()});
    }
    return all;
}

std::vector<std::string> queuedTexts() {
    std::vector<std::string> texts;
    for (const Queued& q : queued())
        texts.push_back(q.text);
    return texts;
}

// Counting instead of testing for presence lets a test tell a message queued twice from one queued
// once.
int countQueued(const std::string& text) {
    int n = 0;
    for (const Queued& q : queued())
        n += q.text == text ? 1 : 0;
    return n;
}

// First message with the text, or null. The snapshot being searched is a temporary, so the match
// is copied into a static; the next successful call overwrites it, and callers must not keep two
// results. The tests assert the count first, so the dereference that follows never meets a null.
const Queued* findQueued(const std::string& text) {
    static Queued found;
    for (const Queued& q : queued()) {
        if (q.text == text) {
            found = q;
            return &found;
        }
    }
    return nullptr;
}

// The same wording the fixture stores at entry n of the language table, so a queued text shows
// which table index the scoring code looked up.
std::string text(int n) {
    return "text " + std::to_string(n);
}

// Matches the anchor exactly, in render pixels; a box's text is not looked at. The queue stores
// pointers, hence the double dereference.
bool hasHintBoxAt(int x, int y) {
    for (int i = 0; i < messageBoxQueue.boxes.count; ++i) {
        const MessageBox& box = **messageBoxQueue.boxes.at(i);
        if (box.anchorX == x && box.anchorY == y)
            return true;
    }
    return false;
}

// Runs the real bricks, ball, saucer and score panel against global state. The tests loop over
// tables of cases, so one fixture object lives through many cases and each case has to start with
// resetPlay.
class ScoringTest : public PlayTestWorld {
public:
    ScoringTest() {
        leveltest::cacheLevelImages(world);
        languageTable.entries.clear();
        // Entries run to 599, which covers the indices the tests use, up to 503. Two are then
        // replaced: 325 needs a %s for the meter's name, and 503 is the word that gets spelled
        // out.
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String(text(n).c_str()));
        *languageTable.entries.at(325) = String("%s full");
        *languageTable.entries.at(503) = String("ZORP");
        gameSession.brickSounds = 1;
        gameSession.hintsOn = 1;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. The queue must be ready before resetPlay clears it.
        EXPECT_TRUE(testsupport::initMessageBoxQueue(messageBoxQueue));
        resetPlay();
    }
    // The session, queues and language table are globals that outlive the fixture, so they are
    // emptied here for the next test.
    ~ScoringTest() override {
        resetPlay();
        languageTable.entries.clear();
        worldSaucer = nullptr;
    }

    // Everything a bonus touches, back to the start of a level.
    void resetPlay() {
        GameSession& s = gameSession;
        s.scoreMultiplier = 1;
        s.showBonusMessages = 1;
        s.ZorpMode = 0;
        // All streak counters return to 0 together, so the tenth brick after a reset is the tenth
        // hit for both the wall and the bat streak.
        s.hitsSinceWall = s.hitsSinceBat = s.sameCodeStreak = s.lastBrickCode = 0;
        s.pointItemStreak = s.powerItemStreak = 0;
        std::memset(s.powerMeters, 0, sizeof s.powerMeters);
        std::memset(s.ammoPools, 0, sizeof s.ammoPools);
        // Hints are shown the first time only; without this, a later case would find its hint
        // already seen and no box queued.
        std::memset(s.profile.hintsSeen, 0, sizeof s.profile.hintsSeen);
        s.liveLevelRecord.reset();
        bonusQueue.clear();
        messageBoxQueue.clear();
        statusMessage[0] = '\0';
        statusMessageTime = 0;
        // The panel is made on the first call and only zeroed afterwards. worldScore is set in
        // this branch alone, so a test that clears it has to put it back itself.
        if (score == nullptr) {
            score = new ScoreDisplay();
            insertObject(score);
            worldScore = score;
        }
        score->levelScore = score->totalScore = 0;
    }

    // A ball destroys a one-hit brick as the sweep's response does: it came straight up and
    // touched the brick's bottom edge.
    Brick* destroyBrick(int code) {
        // Each brick is created at the same spot; the one before it is already dead by then.
        Brick* b = createBrick(300, 300, code, -1);
        EXPECT_NE(b, nullptr);
        // One ball serves the whole test and is repositioned for each brick.
        if (ball == nullptr)
            ball = addBall(0, 0, 0, 0);
        // Positive y is up: the ball goes from 30 below the brick's position to 20 below it with
        // vy 260, so the contact is on the bottom edge.
        ball->prevX = ball->x = b->x;
        ball->prevY = b->y - 30;
        ball->y = b->y - 20;
        ball->vx = 0;
        ball->vy = 260;
        // Clears the hit left by the previous brick, so each call is a fresh contact.
        ball->lastHit = nullptr;
        ball->respondToBrick(*b, DT, 5, 0, ball->x, ball->y - 5);
        EXPECT_EQ(b->dead, 1);
        // Kept for the hint check, which computes the expected anchor from this brick after its
        // destruction.
        lastBrick = b;
        return b;
    }
    // Bricks of two codes in turn, so that no same-code streak grows.
    void destroyMixedBricks(int n) {
        // After a reset the last code is 0, so the sequence is 3, 4, 3, 4 and so on. This relies
        // on the ball's response storing each brick's code in lastBrickCode.
        for (int i = 0; i < n; ++i)
            destroyBrick(gameSession.lastBrickCode == 3 ? 4 : 3);
    }

    void destroyASaucer() {
        FlyingSaucer* saucer = addFlyingSaucer(300, 380);
        EXPECT_TRUE(destroySaucer(saucer, false, 0, 0));
        // The global is cleared before the delete so that it never points at a freed saucer.
        worldSaucer = nullptr;
        deleteObject(saucer);
    }

    ScoreDisplay* score = nullptr;
    Ball* ball = nullptr;
    Brick* lastBrick = nullptr;
};

TEST_F(ScoringTest, AwardPointsAddsQueuesAndShowsTheStatusLine) {
    // added is points x multiplier x factor, and queue and statusLine are the complete state
    // expected afterwards. A statusLine of "old" means the line must be left alone.
    struct Case {
        const char* name;
        int multiplier, points, factor, status, messagesOn;
        int added;
        std::vector<Queued> queue;
        const char* statusLine;
    };
    // With 50 points, multiplier 2 and factor 3 the award is 300, and the follow-up shows the
    // combined 2 x 3 as "x 6". A combined factor of 1, or an award of 0 points, queues no
    // follow-up.
    const Case cases[] = {
        {"plain", 1, 100, 1, 1, 1, 100, {{"Bonus", 100, 0.7f, "a.wav"}}, "Bonus 100"},
        {"a same-code bonus under multiplier 2",
         2,
         200,
         1,
         1,
         1,
         400,
         {{"Bonus", 400, 0.7f, "a.wav"}, {"x 2", 0, 0.5f, "MERGING.WAV"}},
         "Bonus 400"},
        {"factor and multiplier together",
         2,
         50,
         3,
         1,
         1,
         300,
         {{"Bonus", 300, 0.7f, "a.wav"}, {"x 6", 0, 0.5f, "MERGING.WAV"}},
         "Bonus 300"},
        {"no points: no follow-up, the text alone", 2, 0, 1, 1, 1, 0, {{"Bonus", 0, 0.7f, "a.wav"}}, "Bonus"},
        {"no status flag", 1, 100, 1, 0, 1, 100, {{"Bonus", 100, 0.7f, "a.wav"}}, "old"},
        {"bonus messages off: only the points", 2, 100, 1, 1, 0, 200, {}, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlay();
        gameSession.scoreMultiplier = c.multiplier;
        gameSession.showBonusMessages = c.messagesOn;
        // A marker text, so that a status line left untouched can be told from one that was
        // cleared.
        std::strcpy(statusMessage, "old");
        awardPoints("Bonus", c.points, 0.7f, "a.wav", c.status, c.factor);
        EXPECT_EQ(score->levelScore, c.added);
        EXPECT_EQ(score->totalScore, c.added);
        EXPECT_EQ(queued(), c.queue);
        EXPECT_STREQ(statusMessage, c.statusLine);
        // An untouched line keeps the time 0 set by resetPlay; a written one gets 15.
        EXPECT_EQ(statusMessageTime, std::strcmp(c.statusLine, "old") == 0 ? 0.0f : 15.0f);
    }
}

TEST_F(ScoringTest, TheQueueKeepsTenWaitingBeforeANewBonus) {
    struct Case {
        int waiting, points, multiplier;
        int after;
        const char* first;
    };
    // Waiting messages are "0", "1", ...; the oldest go first.
    const Case cases[] = {
        {10, 0, 1, 11, "0"},
        {11, 0, 1, 11, "1"},
        {12, 0, 1, 11, "2"},
        {11, 200, 2, 12, "1"}, // the follow-up stands beyond the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiting);
        resetPlay();
        gameSession.scoreMultiplier = c.multiplier;
        // Filled directly, because awardPoints would trim the queue and never let 12 messages
        // wait.
        for (int i = 0; i < c.waiting; ++i)
            bonusQueue.append(BonusMessage(0, std::to_string(i).c_str(), 0.1f, nullptr));
        awardPoints("new", c.points, 0.7f, nullptr, 0, 1);
        ASSERT_EQ(bonusQueue.count, c.after);
        EXPECT_STREQ(bonusQueue.at(0)->text.cStr(), c.first);
        // The case with points also has multiplier 2, so its "x 2" follow-up is last and the new
        // message second to last. A case with points but multiplier 1 would need a different
        // index.
        EXPECT_STREQ(bonusQueue.at(c.points > 0 ? c.after - 2 : c.after - 1)->text.cStr(), "new");
    }
}

TEST_F(ScoringTest, TheStatusLineHoldsSixtyThreeCharacters) {
    const std::string longText(100, 'w');
    // The text alone overfills the line, so the points after it are cut off as well.
    awardPoints(longText.c_str(), 5, 0.7f, nullptr, 1, 1);
    EXPECT_EQ(std::strlen(statusMessage), 63u);
    EXPECT_EQ(statusMessageTime, 15.0f);
    // A null text counts as empty, but the space in front of the points remains.
    awardPoints(nullptr, 5, 0.7f, nullptr, 1, 1);
    EXPECT_STREQ(statusMessage, " 5") << "no text";
}

TEST_F(ScoringTest, AddScoreAddsThroughTheMultiplier) {
    gameSession.scoreMultiplier = 2;
    addScore(7);
    EXPECT_EQ(score->totalScore, 14);
    EXPECT_EQ(bonusQueue.count, 0);
    // A missing panel must be tolerated. The pointer is restored by hand, since resetPlay would
    // not do it while the fixture still holds its panel.
    worldScore = nullptr;
    addScore(7); // no panel: nothing
    worldScore = score;
    EXPECT_EQ(score->totalScore, 14);
}

// Every row through its caller: the step before pays nothing, the step pays its points with its
// text and sound, raises its meter, counts in the live record and shows its first-time hint.
TEST_F(ScoringTest, EachStreakRowPaysAtItsStep) {
    // The hint positions in the table are design coordinates, which scaleX and scaleY convert to
    // this render size before the boxes are looked up.
    renderWidth = 1280;
    renderHeight = 960;
    // One streak bonus. drive advances the streak by n steps through the real caller, record
    // selects the live record's counter by member pointer, meter is -1 where no meter belongs to
    // the streak, and hint counts from entry 96 of hintsSeen.
    struct Row {
        const char* name;
        int steps;
        std::function<void(ScoringTest&, int)> drive;
        int text, points;
        const char* sound;
        int meter;
        uint16_t LevelRecord::*record;
        int hint;
        int hintX, hintY; // design position; -1: at the last brick
    };
    const auto bricks = [](ScoringTest& t, int n) { t.destroyMixedBricks(n); };
    // Repeating code 3 lets the same-code streak grow, where destroyMixedBricks breaks it at every
    // brick.
    const auto sameCode = [](ScoringTest& t, int n) {
        for (int i = 0; i < n; ++i)
            t.destroyBrick(3);
    };
    const auto pointItems = [](ScoringTest&, int n) {
        for (int i = 0; i < n; ++i)
            onPointsItemStreak(true);
    };
    const auto powerItems = [](ScoringTest&, int n) {
        for (int i = 0; i < n; ++i)
            onPowerItemStreak(false);
    };
    const auto saucers = [](ScoringTest& t, int n) {
        for (int i = 0; i < n; ++i)
            t.destroyASaucer();
    };
    // Points are for the first step under multiplier 1. The saucer pays on every destruction, so
    // its step count is 1 and the check before the step runs with nothing driven.
    const Row rows[] = {
        {"wall", 10, bricks, 344, 150, "SquarePickup2.wav", METER_WALL_STREAK,
         &LevelRecord::wallStreakBonuses, 0, 90, 60},
        {"bat", 10, bricks, 347, 100, "SquarePickup3.wav", METER_BAT_STREAK, &LevelRecord::batStreakBonuses,
         4, 546, 60},
        {"same code", 10, sameCode, 349, 200, "SquarePickup6.wav", -1, &LevelRecord::chainBonuses, 5, -1, -1},
        {"point items", 5, pointItems, 350, 100, "SquarePickup4.wav", METER_POINTS_STREAK,
         &LevelRecord::pointsStreakBonuses, 2, 320, 60},
        {"power items", 10, powerItems, 352, 150, "SquarePickup5.wav", METER_ITEM_STREAK,
         &LevelRecord::powerStreakBonuses, 3, 435, 62},
        {"saucer", 1, saucers, 341, 1000, "SquarePickup1.wav", METER_SAUCER, &LevelRecord::saucersDestroyed,
         1, 203, 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetPlay();
        // Stops one step short, which catches a bonus paid too early; the single step below must
        // then pay.
        row.drive(*this, row.steps - 1);
        // Looks for this row's text only, because streaks overlap: the tenth brick completes the
        // wall and the bat streak at once, and the same-code streak too if the codes match.
        EXPECT_EQ(countQueued(text(row.text)), 0);
        EXPECT_EQ(gameSession.liveLevelRecord.*row.record, 0);

        row.drive(*this, 1);
        ASSERT_EQ(countQueued(text(row.text)), 1);
        EXPECT_EQ(*findQueued(text(row.text)), (Queued{text(row.text), row.points, 0.7f, row.sound}));
        EXPECT_EQ(gameSession.liveLevelRecord.*row.record, 1);
        if (row.meter >= 0) {
            EXPECT_EQ(gameSession.powerMeters[row.meter], 1);
        }
        EXPECT_EQ(gameSession.profile.hintsSeen[96 + row.hint], 1);
        if (row.hintX >= 0) {
            EXPECT_TRUE(hasHintBoxAt(scaleX(row.hintX), scaleY(row.hintY)));
        } else {
            // This hint belongs to the brick that completed the streak, so the box must stand at
            // that brick's own anchor instead of a fixed design position.
            const IntVec2 at = hintAnchor(*lastBrick);
            EXPECT_TRUE(hasHintBoxAt(at.x, at.y));
        }
    }
}

TEST_F(ScoringTest, TheWallStreakComesBeforeTheBatStreak) {
    // Both streaks complete on the tenth brick. Alternating codes keep the same-code bonus out,
    // which leaves exactly two messages.
    destroyMixedBricks(10);
    const std::vector<std::string> texts = queuedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], text(344));
    EXPECT_EQ(texts[1], text(347));
    // Each award overwrites the status line, so the later one, the bat's, is what remains.
    EXPECT_EQ(statusMessage, text(347) + " 100");
}

TEST_F(ScoringTest, ItemStreaksBreakEachOtherAndOnlyTheFlagPlaysThePowerSound) {
    testsupport::RecordingFrontEnd sounds;
    // One short of the five that pay, so the queue can still be expected empty at the end.
    for (int i = 0; i < 4; ++i)
        onPointsItemStreak(true);
    EXPECT_EQ(gameSession.pointItemStreak, 4);
    onPowerItemStreak(false);
    EXPECT_EQ(gameSession.pointItemStreak, 0);
    EXPECT_EQ(gameSession.powerItemStreak, 1);
    EXPECT_EQ(sounds.playCount("POWER1.WAV"), 0);
    onPowerItemStreak(true);
    // Fatal on failure, because the next line reads the last recorded sound and needs the list not
    // to be empty.
    ASSERT_EQ(sounds.playCount("POWER1.WAV"), 1);
    EXPECT_EQ(sounds.sounds.back().pan, 0) << "centred";
    onPointsItemStreak(true);
    EXPECT_EQ(gameSession.powerItemStreak, 0);
    EXPECT_EQ(sounds.playCount("POWER1.WAV"), 1);
    EXPECT_EQ(bonusQueue.count, 0);
}

// Counters preset for the 16-bit wrap and for the doubling from 100.
TEST_F(ScoringTest, AWrappedCounterPaysNothingAndTheBallStreaksDoubleFromOneHundred) {
    // counter selects the streak under test and preset is its value just before the step. queue is
    // the complete expected result; an empty one means the step must pay nothing.
    struct Case {
        const char* name;
        uint16_t GameSession::*counter;
        uint16_t preset;
        int multiplier;
        std::function<void(ScoringTest&)> step;
        std::vector<Queued> queue;
    };
    const auto brick = [](ScoringTest& t) { t.destroyMixedBricks(1); };
    const auto sameBrick = [](ScoringTest& t) { t.destroyBrick(3); };
    const auto pointItem = [](ScoringTest&) { onPointsItemStreak(false); };
    const auto powerItem = [](ScoringTest&) { onPowerItemStreak(false); };
    const Queued times2{"x 2", 0, 0.5f, "MERGING.WAV"};
    // A step pays its base points times the number of steps reached: the bat at 90 gives 9 x 100 =
    // 900. From 100 a factor of 2 is added, so the wall at 100 gives 10 x 150 x 2 = 3000 and at
    // 110 gives 3300, with another text. A wrapped counter is 0, which is also a multiple of the
    // step, yet it must not pay.
    const Case cases[] = {
        {"wall wraps", &GameSession::hitsSinceWall, 65535, 1, brick, {}},
        {"bat wraps", &GameSession::hitsSinceBat, 65535, 1, brick, {}},
        {"same code wraps", &GameSession::sameCodeStreak, 65535, 1, sameBrick, {}},
        {"point items wrap", &GameSession::pointItemStreak, 65535, 1, pointItem, {}},
        {"power items wrap", &GameSession::powerItemStreak, 65535, 1, powerItem, {}},
        {"wall at 100",
         &GameSession::hitsSinceWall,
         99,
         1,
         brick,
         {{text(343), 3000, 0.7f, "SquarePickup2.wav"}, times2}},
        {"wall at 100 under multiplier 2",
         &GameSession::hitsSinceWall,
         99,
         2,
         brick,
         {{text(343), 6000, 0.7f, "SquarePickup2.wav"}, {"x 4", 0, 0.5f, "MERGING.WAV"}}},
        {"wall at 110",
         &GameSession::hitsSinceWall,
         109,
         1,
         brick,
         {{text(343), 3300, 0.7f, "SquarePickup2.wav"}, times2}},
        {"bat at 100",
         &GameSession::hitsSinceBat,
         99,
         1,
         brick,
         {{text(346), 2000, 0.7f, "SquarePickup3.wav"}, times2}},
        {"bat at 90",
         &GameSession::hitsSinceBat,
         89,
         1,
         brick,
         {{text(347), 900, 0.7f, "SquarePickup3.wav"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlay();
        gameSession.scoreMultiplier = c.multiplier;
        // Makes the mixed step use code 4, which breaks the same-code streak, while the same-brick
        // step with code 3 continues it. The presets must follow resetPlay, which zeroes them.
        gameSession.lastBrickCode = 3;
        gameSession.*c.counter = c.preset;
        c.step(*this);
        // The addition is done in int, so the cast is what turns 65536 back into the 0 of a
        // wrapped counter.
        EXPECT_EQ(gameSession.*c.counter, static_cast<uint16_t>(c.preset + 1));
        EXPECT_EQ(queued(), c.queue);
        // The sum over all meters shows that a paying step raises one meter by one, even when its
        // points are doubled, and that no other meter moves.
        int meters = 0;
        for (uint8_t m : gameSession.powerMeters)
            meters += m;
        EXPECT_EQ(meters, c.queue.empty() ? 0 : 1);
    }
}

// The step that fills a meter shows the meter's text; a full meter stays full and says nothing.
TEST_F(ScoringTest, AMeterRisesToItsMaximumAndTheFillingStepShowsItsText) {
    // steps is the number of events that raise the meter by one.
    struct Case {
        const char* name;
        int meter;
        int steps;
        std::function<void(ScoringTest&, int)> drive;
        int fullText;
    };
    const auto bricks = [](ScoringTest& t, int n) { t.destroyMixedBricks(n); };
    const Case cases[] = {
        {"wall", METER_WALL_STREAK, 10, bricks, 345},
        {"bat", METER_BAT_STREAK, 10, bricks, 348},
        {"point items", METER_POINTS_STREAK, 5,
         [](ScoringTest&, int n) {
             for (int i = 0; i < n; ++i)
                 onPointsItemStreak(false);
         },
         351},
        {"power items", METER_ITEM_STREAK, 10,
         [](ScoringTest&, int n) {
             for (int i = 0; i < n; ++i)
                 onPowerItemStreak(false);
         },
         353},
        {"saucer", METER_SAUCER, 1,
         [](ScoringTest& t, int n) {
             for (int i = 0; i < n; ++i)
                 t.destroyASaucer();
         },
         342},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlay();
        const uint8_t max = static_cast<uint8_t>(POWER_METER_MAX[c.meter]);
        // Two below the maximum, so the three drives cover a plain rise, the filling step and a
        // step on a full meter. For the wall that is 18, 19, 20 and 20 again.
        gameSession.powerMeters[c.meter] = max - 2;
        c.drive(*this, c.steps);
        EXPECT_EQ(gameSession.powerMeters[c.meter], max - 1);
        EXPECT_EQ(countQueued(text(c.fullText)), 0);
        c.drive(*this, c.steps);
        EXPECT_EQ(gameSession.powerMeters[c.meter], max);
        ASSERT_EQ(countQueued(text(c.fullText)), 1);
        EXPECT_EQ(*findQueued(text(c.fullText)), (Queued{text(c.fullText), 0, 0.7f, "MajorOpening.wav"}));

        // Removes the text of the filling step; otherwise the last count could not show that the
        // full meter stayed silent.
        bonusQueue.clear();
        c.drive(*this, c.steps);
        EXPECT_EQ(gameSession.powerMeters[c.meter], max);
        EXPECT_EQ(countQueued(text(c.fullText)), 0);
        EXPECT_EQ(gameSession.ZorpMode, 0) << "one meter is not all five";
    }
}

TEST_F(ScoringTest, FiveFullMetersStartZorpModeWithItsMessages) {
    // Sets the meters directly and calls onMeterFull by hand, so no streak bonus gets into the
    // expected queue.
    for (int i = 0; i < POWER_METER_COUNT; ++i)
        gameSession.powerMeters[i] = static_cast<uint8_t>(POWER_METER_MAX[i]);
    onMeterFull("Meter");
    EXPECT_EQ(gameSession.ZorpMode, 3);
    // Starting the mode fills every ammo pool to 100; resetPlay had left them at 0.
    for (uint8_t pool : gameSession.ammoPools)
        EXPECT_EQ(pool, 100);
    EXPECT_EQ(gameSession.profile.hintsSeen[16], 1) << "general hint 16";
    EXPECT_TRUE(hasHintBoxAt(-1, -1)) << "centred";
    // The order is the meter's own message, the word letter by letter, the closing text 324, then
    // text 326 four times because the mode starts. These are ten messages, so the queue limit
    // drops none of them.
    const std::vector<Queued> expected = {
        {"Meter", 0, 0.7f, "MajorOpening.wav"},
        {"Z     ", 0, 0.1f, ""},
        {" O   ", 0, 0.1f, ""},
        {"   R ", 0, 0.1f, ""},
        {"     P", 0, 0.4f, ""},
        {text(324), 0, 0.7f, ""},
        {text(326), 0, 0.1f, ""},
        {text(326), 0, 0.1f, ""},
        {text(326), 0, 0.1f, ""},
        {text(326), 0, 0.7f, ""},
    };
    EXPECT_EQ(queued(), expected);
    // Entry 325 formats the meter's name for the line. The messages queued after it leave the
    // status line alone.
    EXPECT_STREQ(statusMessage, "Meter full");
    EXPECT_EQ(statusMessageTime, 15.0f);
}

TEST_F(ScoringTest, TheWordIsSpelledLetterByLetter) {
    struct Case {
        const char* word;
        std::vector<std::string> letters;
    };
    // Letter i of n, counted from 0, has 2i - 1 spaces before it and 2(n - 1 - i) - 1 after it,
    // neither below 0. The O of ZORP is letter 1 of 4, so it gets 1 space before and 3 after. An
    // empty word queues no letters.
    const Case cases[] = {
        {"ZORP", {"Z     ", " O   ", "   R ", "     P"}},
        {"QUIBS", {"Q       ", " U     ", "   I   ", "     B ", "       S"}},
        {"A", {"A"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        resetPlay();
        *languageTable.entries.at(503) = String(c.word);
        gameSession.ZorpMode = 1; // no ZorpMode texts
        onMeterFull("m");
        std::vector<std::string> texts = queuedTexts();
        // The two extra messages are the meter's own at the front and text 324 at the end, so the
        // letters lie between them. The check is fatal because the iterators below need both to
        // exist.
        ASSERT_EQ(texts.size(), c.letters.size() + 2);
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end() - 1), c.letters);
        if (!c.letters.empty()) {
            EXPECT_EQ(bonusQueue.at(bonusQueue.count - 2)->displayTime, 0.4f)
                << "the last letter stays longer";
        }
    }
}

TEST_F(ScoringTest, MetersFillingDuringZorpModeStartNoNewOne) {
    // zorpAfter and ammoAfter equal the starting values in each case: no mode may start, be
    // restarted or refill the ammo.
    struct Case {
        const char* name;
        uint8_t zorpMode;
        bool allFull;
        uint8_t zorpAfter;
        uint8_t ammoAfter;
    };
    const Case cases[] = {
        {"already on", 2, true, 2, 7},
        {"set by the console, meters not full", 1, false, 1, 7},
        {"off, one meter short", 0, false, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlay();
        gameSession.ZorpMode = c.zorpMode;
        // 7 is neither the reset value 0 nor the 100 of a starting mode, so either change would
        // show.
        std::memset(gameSession.ammoPools, 7, sizeof gameSession.ammoPools);
        for (int i = 0; i < POWER_METER_COUNT; ++i)
            gameSession.powerMeters[i] = static_cast<uint8_t>(POWER_METER_MAX[i]);
        if (!c.allFull)
            gameSession.powerMeters[METER_SAUCER] = 3;
        // The wall meter fills by a wall streak.
        gameSession.powerMeters[METER_WALL_STREAK] = 19;
        gameSession.hitsSinceWall = 9;
        destroyMixedBricks(1);
        EXPECT_EQ(gameSession.powerMeters[METER_WALL_STREAK], 20);
        EXPECT_EQ(gameSession.ZorpMode, c.zorpAfter);
        EXPECT_EQ(gameSession.ammoPools[0], c.ammoAfter);
        EXPECT_EQ(countQueued(text(345)), 1) << "the meter's text is still queued";
        // The spelled word and text 324 follow any filled meter; text 326 is queued only when a
        // mode starts.
        EXPECT_EQ(countQueued(text(324)), 1);
        EXPECT_EQ(countQueued(text(326)), 0);
    }
}

TEST_F(ScoringTest, WithBonusMessagesOffAFullMeterOnlyStartsZorpMode) {
    gameSession.showBonusMessages = 0;
    std::strcpy(statusMessage, "old");
    for (int i = 0; i < POWER_METER_COUNT; ++i)
        gameSession.powerMeters[i] = static_cast<uint8_t>(POWER_METER_MAX[i]);
    // One below its maximum of 5, so the destroyed saucer is the event that completes all five
    // meters.
    gameSession.powerMeters[METER_SAUCER] = 4;
    destroyASaucer();
    // The saucer's full 1000 points count although no message announces them.
    EXPECT_EQ(score->totalScore, 1000);
    EXPECT_EQ(gameSession.powerMeters[METER_SAUCER], 5);
    EXPECT_EQ(gameSession.ZorpMode, 3);
    EXPECT_EQ(gameSession.ammoPools[2], 100);
    EXPECT_EQ(bonusQueue.count, 0);
    EXPECT_STREQ(statusMessage, "old");
    EXPECT_EQ(gameSession.profile.hintsSeen[16], 0) << "no ZorpMode hint";
}

// No fixture is needed: setStatusMessage is checked through its two globals alone.
TEST(StatusMessage, TextIsCutToTheLineAndTimed) {
    setStatusMessage("Laser ready", 2.5f);
    EXPECT_STREQ(statusMessage, "Laser ready");
    EXPECT_FLOAT_EQ(statusMessageTime, 2.5f);
    const std::string longText(100, 'x');
    setStatusMessage(longText.c_str(), 1.0f);
    // Comparing the whole string shows that the 63 characters kept are the first ones and that the
    // line is terminated right after them.
    EXPECT_EQ(std::string(statusMessage), std::string(63, 'x'));
    // A null text clears the line, so callers need no empty string for that.
    setStatusMessage(nullptr, 0);
    EXPECT_STREQ(statusMessage, "");
    EXPECT_FLOAT_EQ(statusMessageTime, 0);
}

} // namespace
