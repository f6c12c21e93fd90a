// The first level of the built Demo package replayed from a recorded stream of mouse input (the
// pointer's place in the client area and the left button, one entry a frame) with a fixed
// seed: the play step reaches the same end every time, so a change in the rules of play shows
// as a changed score, bricks left or saved record. The stream in fixtures/ is what the scripted
// player below records; run the suite with QUIB_REPLAY_RECORD=<file> to write a new one.
#include "LevelFlowTestWorld.h"
#include "LevelPlayState.h"

#include "framework/InputHelpers.h"
#include "framework/SerialStream.h"
#include "frontend/state/MouseState.h"
#include "game/ball/Bat.h"
#include "game/ball/NewBall.h"
#include "game/bricks/BrickSparkle.h"
#include "game/editor/LevelEditor.h"
#include "game/hud/BackgroundLayers.h"
#include "game/hud/Hud.h"
#include "game/hud/Scoring.h"
#include "game/play/KeyDownTable.h"
#include "game/play/LevelEnd.h"
#include "game/play/PlayKeys.h"
#include "game/world/Sparks.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

using flowtest::LevelFlowTest;

constexpr int MAX_FRAMES = 60 * 60 * 6; // six minutes of play
constexpr float FRAME = 1.0f / 60.0f;
constexpr int CENTRE_X = 320;
constexpr int CENTRE_Y = 240;
constexpr uint32_t SEED = 1000;
const char* const STREAM_FIXTURE = QUIB_FIXTURES_DIR "/demo-first-light.replay";

// The pointer's column in client pixels (its row stays the client centre's, which is all the
// play screen's steering reads: the cursor goes back to the centre after every move) and the
// left button, as the front end sees them in a frame.
struct MouseFrame {
    int x = CENTRE_X;
    int left = 0;
    bool operator==(const MouseFrame&) const = default;
};

// A stream is text, after one comment line: a character a frame, 80 a line; the frame's column
// within MAX_STEP of the centre and its button make the character.
constexpr int MAX_STEP = 23;
constexpr int COLUMNS = 2 * MAX_STEP + 1;
constexpr char FIRST_CODE = '!';

std::string streamText(const std::vector<MouseFrame>& frames) {
    std::string text = "# Demo, First Light.lvl, seed 1000: a frame a character, 80 frames a line\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        const int column = std::clamp(frames[i].x - CENTRE_X, -MAX_STEP, MAX_STEP) + MAX_STEP;
        text += static_cast<char>(FIRST_CODE + column + COLUMNS * (frames[i].left != 0));
        if (i % 80 == 79 || i + 1 == frames.size())
            text += '\n';
    }
    return text;
}

std::vector<MouseFrame> parseStream(const std::string& text) {
    std::vector<MouseFrame> frames;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        for (const char c : line) {
            const int code = c - FIRST_CODE;
            if (code < 0 || code >= 2 * COLUMNS)
                continue;
            frames.push_back({CENTRE_X + code % COLUMNS - MAX_STEP, code / COLUMNS});
        }
    }
    return frames;
}

LRESULT quietProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// What a replay ends with.
struct Outcome {
    int frames = 0;
    int32_t totalScore = 0;
    int bricksLeft = 0;
    int levelEndState = LEVEL_RUNNING;
    LevelRecord stored{};
    std::vector<MouseFrame> inputs; // what each frame was given
};

class ReplayTest : public LevelFlowTest {
protected:
    ReplayTest() {
        WNDCLASSA cls{0, &quietProc, nullptr, 0, "Replay WndCls"};
        RegisterClassA(&cls);
        window = CreateWindowExA(0, "Replay WndCls", "replay", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        gameWindow = window;
        useBuiltDemoPackage();
        GameSession& s = gameSession;
        s.starField = 0;
        s.hintsOn = 0;
        s.profile.hintsSeen[8] = s.profile.hintsSeen[10] = 1;
        s.swapMouseButtons = 0;
        launchHeld = leftMouseHeld = rightMouseHeld = 0;
        fileDialogShown = launchHeldAtLevelEnd = 0;
    }

    ~ReplayTest() override {
        gameWindow = nullptr;
        if (window != nullptr)
            DestroyWindow(window);
    }

    // The front end's mouse dispatch: a pointer away from the centre is a move, a changed
    // button a press or a release.
    static void feed(const MouseFrame& now, const MouseFrame& before) {
        MouseState mouse;
        mouse.x = now.x;
        mouse.y = CENTRE_Y;
        if (now.x != CENTRE_X) {
            mouse.lastEvent = MOUSE_MOVE;
            onPlayMouse(mouse);
        }
        if (now.left != before.left) {
            mouse.lastEvent = now.left ? MOUSE_LEFT_DOWN : MOUSE_LEFT_UP;
            onPlayMouse(mouse);
        }
    }

    // The scripted player: with no ball in play or on its way, a click buys one; otherwise the
    // pointer pulls the bat under the lowest ball (a little off its centre, so that the ball
    // never settles into a loop), at most MAX_STEP pixels a frame, and not for 3 pixels or fewer.
    static MouseFrame scriptedPlayer(int frame, const MouseFrame& before) {
        MouseFrame m;
        if (!playStarted || gameSession.levelEndState != LEVEL_RUNNING || worldBat == nullptr)
            return m;
        const GameObject* lowest = nullptr;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_BALL && (lowest == nullptr || o->y < lowest->y))
                lowest = o;
        }
        if (lowest == nullptr) {
            m.left = newBallState == NEWBALL_IDLE && before.left == 0 && frame % 20 == 0;
            return m;
        }
        const float target = lowest->x + 14.0f * std::sin(static_cast<float>(frame) * 0.013f);
        const int dx = static_cast<int>(std::lround(target - worldBat->x));
        if (std::abs(dx) > 3)
            m.x = CENTRE_X + std::clamp(dx, -MAX_STEP, MAX_STEP);
        return m;
    }

    // The play step's timers as a fresh program has them, and the clock (the level start seeds
    // the random numbers from its tick count). Its very first frame
    // draws the saucer's first wait from the random numbers, so one frame (on the menus) is run
    // once in the program before any replay, and the wait is then set.
    static void startFromTheSameState(platform::SteppedClock& clock) {
        static bool firstFrameRun = false;
        if (!firstFrameRun) {
            firstFrameRun = true;
            gameMode = MODE_MENU;
            runGameFrame();
            gameMode = MODE_PLAY;
        }
        resetLevelPlayState();
        timingResetRequested = 1;
        saucerTimer = 60.0f;
        playClock = levelTimeAccumulator = multiballBonusTimer = 0;
        multiballBonusLast = lastMoveKey = 0;
        slowNextFrame = retryRequested = startPlayAfterLoad = 0;
        mascotResolved = 1;
        newBallState = NEWBALL_IDLE;
        actionTimer = 3.0f;
        clock.counter = 0;
        clock.ticks = SEED;
        noHitTimer = sparkleTimer = bonusTimer = hudPulsePhase = statusMessageTime = autoFireTimer = 0;
        hudPulse = 0;
        statusMessage[0] = 0;
        backgroundIndex = effectCount = brickPopSoundIndex = 0;
        scrollSpeed = scrollTarget = 1.0f;
        std::memset(keyDownTable, 0, sizeof keyDownTable);
    }

    // Plays the first level from its start: each frame takes its input from `input`, which
    // sees the frame's number and the input before it, until the level has ended and its
    // result is saved, or six minutes have passed.
    Outcome play(const std::function<MouseFrame(int, const MouseFrame&)>& input) {
        Outcome outcome;
        platform::SteppedClock clock;
        startFromTheSameState(clock);
        if (!loadLevelNow()) {
            ADD_FAILURE() << "the level did not load";
            return outcome;
        }
        MouseFrame before;
        int frame = 0;
        for (; frame < MAX_FRAMES && gameSession.levelEndState == LEVEL_RUNNING; ++frame) {
            const MouseFrame now = input(frame, before);
            outcome.inputs.push_back(now);
            feed(now, before);
            before = now;
            clock.advance(FRAME);
            runGameFrame();
        }
        outcome.frames = frame;
        outcome.totalScore = worldScore != nullptr ? worldScore->totalScore : -1;
        outcome.bricksLeft = countRequiredBricks();
        outcome.levelEndState = gameSession.levelEndState;
        PlayerProfile saved;
        const String path = dataFolder() + "Tester.savedgame";
        if (loadObject(saved, path.cStr()) > 0 && saved.currentPackage >= 0 &&
            saved.currentPackage < saved.packages.count) {
            const PackageRecord& record = **saved.packages.at(saved.currentPackage);
            if (record.levelRecords.count > 0)
                outcome.stored = *record.levelRecords.at(0);
        }
        return outcome;
    }

    HWND window = nullptr;
};

TEST_F(ReplayTest, TheRecordedStreamPlaysTheLevelToItsKnownEnd) {
    const std::vector<MouseFrame> stream = parseStream(testsupport::readFileBytes(STREAM_FIXTURE));
    ASSERT_GT(stream.size(), 100u) << STREAM_FIXTURE;
    const Outcome end = play([&](int frame, const MouseFrame&) {
        return frame < static_cast<int>(stream.size()) ? stream[frame] : MouseFrame{};
    });

    EXPECT_EQ(end.frames, static_cast<int>(stream.size())) << "the level ended where the recording did";
    EXPECT_EQ(end.levelEndState, LEVEL_CLEARED);
    EXPECT_EQ(end.bricksLeft, 0);
    EXPECT_EQ(end.totalScore, 1478);
    // The result as the level end saved it in the player's file.
    const LevelRecord& r = end.stored;
    EXPECT_EQ(r.totalScore, 1478u);
    EXPECT_EQ(r.levelScore, 1478u);
    EXPECT_EQ(r.levelTimeTenths, 1330u);
    EXPECT_EQ(r.brickHits, 64);
    EXPECT_EQ(r.batBounces, 59);
    EXPECT_EQ(r.wallBounces, 48);
    EXPECT_EQ(r.ballsServed, 1);
    EXPECT_EQ(r.maxBallsInPlay, 1);
}

// The stored stream is the scripted player's: recording again gives it back.
TEST_F(ReplayTest, TheScriptedPlayerRecordsTheStoredStream) {
    const Outcome recording = play(scriptedPlayer);
    ASSERT_EQ(recording.levelEndState, LEVEL_CLEARED) << "the scripted player did not clear the level";
    const std::string text = streamText(recording.inputs);
    if (const char* out = std::getenv("QUIB_REPLAY_RECORD"))
        std::ofstream(out, std::ios::binary) << text;
    EXPECT_EQ(text, testsupport::readFileBytes(STREAM_FIXTURE))
        << "the play has changed; write a new stream with QUIB_REPLAY_RECORD=<file>";
}

} // namespace
