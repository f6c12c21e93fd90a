// The game application's answers to the system and the player, fed as window messages
// straight into its window procedure: deactivation, the middle button, the level-end buttons,
// entering and leaving the pause screen, the players screen without a package, a message box
// over play, and the frame pacing. The parts that need a window and the built content (the
// full-screen switch, partial frames, the joystick, automatic pausing, the information page,
// the music line and the notice of a slow track start) run the whole application.
#include "GameAppTestSupport.h"

#include "framework/InputHelpers.h"
#include "framework/MessageBoxStyles.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerProfile.h"
#include "game/ball/Steering.h"
#include "game/bricks/Brick.h"
#include "game/play/GameMode.h"
#include "game/play/LevelEnd.h"
#include "game/play/PlayStep.h"
#include "game/world/WorldList.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "platform/Joystick.h"
#include "platform/Surface.h"
#include "sound/SoundLoader.h"
#include "sound/SoundManager.h"
#include "support/TestMessageBoxQueue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace gameapptest;

namespace {

bool soundAsked(const GameApp& app, const char* name) {
    for (int i = 0; i < app.soundNames.count; ++i) {
        if (*app.soundNames.at(i) == String(name)) {
            return true;
        }
    }
    return false;
}

// ---- A GameApp without a window: its hooks and screens driven by hand ----

class GameAppEvents : public ::testing::Test {
protected:
    GameAppEvents() {
        resetOptions();
        languageTable.entries.clear();
        for (int n = 0; n < 600; ++n) {
            languageTable.entries.append(String("text ") + String(static_cast<int32_t>(n)));
        }
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            return IDOK;
        });
        gameMode = MODE_PLAY;
        gameSession.levelEndState = LEVEL_RUNNING;
        gameSession.gamePaused = 0;
        launchHeldAtLevelEnd = 0;
        retryRequested = 0;
        messageBoxQueue.clear();
    }
    ~GameAppEvents() override {
        setMessageBoxResponder({});
        messageBoxQueue.clear();
        languageTable.entries.clear();
        gameMode = MODE_MENU;
        gameSession.levelEndState = LEVEL_RUNNING;
        gameSession.gamePaused = 0;
        launchHeldAtLevelEnd = 0;
        retryRequested = 0;
        resetOptions();
    }

    void send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        app.windowProc(nullptr, message, wParam, lParam);
    }
    void click(int x, int y) {
        send(WM_LBUTTONDOWN, 0x0001, MAKELPARAM(x, y));
        send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void addButton(int id, int left, int top, int right, int bottom) {
        HotSpot spot;
        spot.id = id;
        spot.left = left;
        spot.top = top;
        spot.right = right;
        spot.bottom = bottom;
        ASSERT_TRUE(app.hotSpots.buttons.append(spot));
    }

    GameApp app;
    std::vector<MessageBoxCall> boxes;
};

TEST_F(GameAppEvents, AnotherProgramsWindowPausesPlayButNotTheEditor) {
    struct Case {
        int screen;
        int mode;
        int after;
    };
    const Case cases[] = {
        {SCREEN_PLAY, MODE_PLAY, SCREEN_PAUSE},
        {SCREEN_PLAY, MODE_EDITOR, SCREEN_PLAY},
        {SCREEN_PLAY, MODE_ENDING, SCREEN_PLAY},
        {SCREEN_TITLE, MODE_PLAY, SCREEN_TITLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen * 10 + c.mode);
        app.screen = c.screen;
        gameMode = c.mode;
        gameSession.gamePaused = 0;
        // The window being activated instead belongs to another program (not owned by ours).
        send(WM_ACTIVATE, WA_INACTIVE, 0);
        EXPECT_EQ(app.screen, c.after);
        EXPECT_EQ(gameSession.gamePaused, c.after == SCREEN_PAUSE ? 1 : 0);
    }
}

TEST_F(GameAppEvents, EnteringAndLeavingThePauseScreen) {
    // Pages for the pause screen to choose from (the menu tree is not built here).
    for (int page = 0; page < 6; ++page)
        app.optionsMenu.addCategory(String("page"), String("title"));
    app.screen = SCREEN_PLAY;
    showMouseCursor(false);
    app.setScreen(SCREEN_PAUSE);
    EXPECT_EQ(app.screen, SCREEN_PAUSE);
    EXPECT_EQ(gameSession.gamePaused, 1);
    EXPECT_EQ(app.optionsMenu.currentCategory, 5);
    EXPECT_TRUE(cursorVisible);

    // Back to play: the pause and a countdown are over, the cursor goes while the level runs.
    gameSession.resumeCountdown = 2.0f;
    app.setScreen(SCREEN_PLAY);
    EXPECT_EQ(gameSession.gamePaused, 0);
    EXPECT_EQ(gameSession.resumeCountdown, 0);
    EXPECT_FALSE(cursorVisible);
    EXPECT_EQ(app.forceFullFrame, 1);
    EXPECT_EQ(app.refreshCache, 1);

    // After the level ended the cursor stays for the level-end buttons.
    app.setScreen(SCREEN_PAUSE);
    gameSession.levelEndState = LEVEL_CLEARED;
    app.setScreen(SCREEN_PLAY);
    EXPECT_TRUE(cursorVisible);
}

TEST_F(GameAppEvents, TheMiddleButtonPausesPlay) {
    app.screen = SCREEN_PLAY;
    send(WM_MBUTTONDOWN, 0x0010, MAKELPARAM(300, 200));
    EXPECT_EQ(app.screen, SCREEN_PLAY) << "the release pauses, not the press";
    send(WM_MBUTTONUP, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(app.screen, SCREEN_PAUSE);
    EXPECT_EQ(gameSession.gamePaused, 1);
    EXPECT_TRUE(soundAsked(app, "MENU.WAV"));

    // In the editor the button only clicks.
    app.soundNames.clear();
    app.soundWatches.clear();
    app.screen = SCREEN_PLAY;
    gameMode = MODE_EDITOR;
    gameSession.gamePaused = 0;
    send(WM_MBUTTONUP, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(app.screen, SCREEN_PLAY);
    EXPECT_EQ(gameSession.gamePaused, 0);
    EXPECT_TRUE(soundAsked(app, "MENU.WAV"));
}

TEST_F(GameAppEvents, LevelEndButtonsAreHitTestedAndOtherClicksGoToPlay) {
    app.screen = SCREEN_PLAY;
    addButton(25, 100, 400, 200, 430); // continue
    addButton(26, 250, 400, 350, 430); // retry
    addButton(27, 400, 400, 500, 430); // leave
    gameSession.levelEndState = LEVEL_CLEARED;

    click(300, 415);
    EXPECT_EQ(retryRequested, 1);
    retryRequested = 0;

    // The action buttons end the handling: the play screen's own handler never sees them
    // (it would use up the held launch control's release).
    launchHeldAtLevelEnd = 1;
    click(150, 415);
    click(450, 415);
    EXPECT_EQ(launchHeldAtLevelEnd, 1);
    EXPECT_EQ(retryRequested, 0);

    // A click beside the buttons falls through to the play screen's handler.
    click(320, 200);
    EXPECT_EQ(launchHeldAtLevelEnd, 0);
    EXPECT_EQ(retryRequested, 0);

    // While the level runs the buttons are not there.
    gameSession.levelEndState = LEVEL_RUNNING;
    click(300, 415);
    EXPECT_EQ(retryRequested, 0);
}

// A minimized window runs no frames, so a close request (the window manager's, or SIGTERM)
// must end the loop by itself.
TEST_F(GameAppEvents, ACloseRequestEndsTheLoopAlsoWhileMinimized) {
    app.screen = SCREEN_TITLE;
    app.active = 0;
    app.quitRequested = 0;
    send(WM_CLOSE);
    EXPECT_EQ(app.quitting, 1);
    EXPECT_EQ(app.quitRequested, 1);
}

TEST_F(GameAppEvents, ThePlayersScreenWithoutAPackageEndsTheGame) {
    app.screen = SCREEN_TITLE;
    gameSession.profile.deletePackages();
    gameSession.profile.currentPackage = -1;
    EXPECT_EQ(app.setScreen(SCREEN_PLAYERS), SCREEN_PLAYERS);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "text 152");
    EXPECT_EQ(boxes[0].caption, "text 1");
    EXPECT_EQ(boxes[0].style, MB_STYLE_ERROR);
    EXPECT_EQ(app.quitting, 1);
    EXPECT_EQ(app.screen, SCREEN_TITLE);
}

TEST_F(GameAppEvents, AMessageBoxOverPlayPausesItAndShowsTheCursor) {
    // One brick to destroy keeps the level running.
    Brick* brick = new Brick();
    brick->hitPoints = 1;
    insertObject(brick);
    app.screen = SCREEN_PLAY;
    app.initPending = 0;
    gameSession.autoPause = 0;
    showMouseCursor(false);
    app.runScreenFrame();
    EXPECT_EQ(gameSession.gamePaused, 0);
    EXPECT_FALSE(cursorVisible);

    ASSERT_TRUE(testsupport::initMessageBoxQueue(messageBoxQueue));
    messageBoxQueue.add(&screenBitmap, "A note", -1, -1, MB_BUTTON_OK, 0);
    app.runScreenFrame();
    EXPECT_EQ(gameSession.gamePaused, 1);
    EXPECT_TRUE(cursorVisible);
    EXPECT_EQ(app.screen, SCREEN_PLAY);
    deleteAllObjects();
}

// The pacing of the screen frame, with sleeps that move the stepped clock instead of waiting.
TEST_F(GameAppEvents, FramesArePacedToTheLimitPlusOne) {
    platform::SteppedClock clock;
    clock.sleepsAdvance = true;
    app.screen = SCREEN_NONE;
    app.initPending = 0;
    gameSession.maxFps = 60;
    const double target = 1.0 / 61.0;

    // Close to the target: no sleep, yields until it is reached.
    app.frameWatch.start();
    app.runScreenFrame();
    EXPECT_NEAR(app.frameTime, target, 2 * clock.yieldSeconds);
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_TRUE(std::all_of(clock.sleeps.begin(), clock.sleeps.end(), [](uint32_t ms) { return ms == 0; }));

    // Far from it (a long frame): one sleep of a millisecond, and no yield once past it.
    clock.sleeps.clear();
    clock.advance(0.05);
    app.runScreenFrame();
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{1});
    EXPECT_NEAR(app.frameTime, 0.051, 1e-4);

    // Far below it: one sleep, then the yields.
    clock.sleeps.clear();
    app.frameWatch.start();
    gameSession.maxFps = 20; // target 1/21 s, 47.6 ms away
    app.runScreenFrame();
    ASSERT_GE(clock.sleeps.size(), 2u);
    EXPECT_EQ(clock.sleeps[0], 1u);
    EXPECT_NEAR(app.frameTime, 1.0 / 21.0, 2 * clock.yieldSeconds);

    // Below 10 there is no limit: one yield per frame.
    for (const float limit : {0.0f, 5.0f, 9.9f}) {
        SCOPED_TRACE(limit);
        gameSession.maxFps = limit;
        clock.sleeps.clear();
        app.frameWatch.start();
        clock.advance(0.003);
        app.runScreenFrame();
        EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{0});
        EXPECT_NEAR(app.frameTime, 0.003 + clock.yieldSeconds, 1e-6);
    }
}

// ---- The whole application, from the built content ----

class GameAppEventsRun : public GameAppRun {
protected:
    ~GameAppEventsRun() override {
        setActiveWindowOverride(std::nullopt);
        gameSession.joystickCaptured = 0;
        keyBindings.clearActions();
    }

    // Runs the app to the title, then from the loading screen into play of the first Demo
    // level; from the first play frame on, each frame goes to the script with its number
    // (1 = the first), which sends WM_CLOSE when it is done.
    void runIntoPlay(ScriptedGameApp& app, std::function<void(ScriptedGameApp&, int)> playFrame) {
        int playFrames = 0;
        bool started = false;
        app.script = [&](ScriptedGameApp& a) {
            if (!started && a.screen == SCREEN_TITLE) {
                started = true;
                gameSession.autoPause = 0;
                a.setScreen(SCREEN_LOADING);
            } else if (started && (playFrames > 0 || a.screen == SCREEN_PLAY)) {
                playFrame(a, ++playFrames);
            }
        };
        runApp(app);
        ASSERT_GT(playFrames, 0) << "play was never reached";
    }

    bool demoBuilt() const { return fs::exists(contentFolder() / "levels" / "Demo.package"); }
};

TEST_F(GameAppEventsRun, MaximisingTurnsFullScreenOnAfterThatFramesPresent) {
    installContent();
    ScriptedGameApp app(clock);
    std::vector<int> fullScreen;
    int stage = 0;
    app.script = [&](ScriptedGameApp& a) {
        if (a.frames == 1) {
            gameSession.fullScreen = 0; // the rest of the run starts in a window
            return;
        }
        if (a.screen != SCREEN_TITLE) {
            return;
        }
        fullScreen.push_back(a.isFullScreen() ? 1 : 0);
        if (stage == 0 && !a.isFullScreen()) {
            stage = 1;
            a.send(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
            EXPECT_EQ(gameSession.fullScreen, 1);
            EXPECT_EQ(a.forceFullFrame, 1);
            EXPECT_FALSE(a.isFullScreen()) << "the switch waits for the frame's present";
        } else if (stage == 1) {
            stage = 2;
            EXPECT_TRUE(a.isFullScreen());
            gameSession.fullScreen = 0; // as the options menu turns it off
        } else if (stage == 2) {
            stage = 3;
            EXPECT_FALSE(a.isFullScreen());
            a.send(WM_CLOSE);
        }
    };
    runApp(app);
    EXPECT_EQ(stage, 3);
}

TEST_F(GameAppEventsRun, PartialFramesFollowTheRateAndRateZeroGivesOnlyFullFrames) {
    installContent();
    if (!demoBuilt()) {
        GTEST_SKIP() << "the build has no Demo package yet";
    }
    ScriptedGameApp app(clock);
    std::vector<int> partial;
    runIntoPlay(app, [&](ScriptedGameApp& a, int frame) {
        if (frame == 1) {
            gameSession.partialPresent = 1;
            gameSession.partialPresentRate = 3;
        }
        // The frame after entering play is a full one anyway.
        if (frame < 3) {
            return;
        }
        partial.push_back(partialFrame);
        if (frame == 8) {
            gameSession.partialPresentRate = 0;
        }
        if (frame == 14) {
            a.send(WM_CLOSE);
        }
    });
    ASSERT_GE(partial.size(), 12u); // the frame after the close may come too
    partial.resize(12);
    // Rate 3: two partial frames in every three (frames 3 to 8).
    const int partialAtRate3 = static_cast<int>(std::count(partial.begin(), partial.begin() + 6, 1));
    EXPECT_EQ(partialAtRate3, 4);
    // Rate 0: every frame is full (frames 9 to 14).
    EXPECT_TRUE(std::all_of(partial.begin() + 6, partial.end(), [](int p) { return p == 0; }));
}

TEST_F(GameAppEventsRun, JoystickMessagesBecomeKeys) {
    installContent();
    if (!demoBuilt()) {
        GTEST_SKIP() << "the build has no Demo package yet";
    }
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ScriptedGameApp app(clock);
    bool checked = false;
    runIntoPlay(app, [&](ScriptedGameApp& a, int frame) {
        if (frame < 2) {
            return;
        }
        ASSERT_TRUE(attachVirtualJoystick(2, 8)) << SDL_GetError();
        // Action i is bound to the key 'A' + i.
        keyBindings.clearActions();
        for (int i = 0; i < 20; ++i) {
            keyBindings.addAction(String("action"), 'A' + i, 0);
        }
        gameSession.joystickCaptured = 1;
        gameSession.joystickOn = 1;
        // Messages for a window that is not the active one are ignored.
        a.keysDown.clear();
        a.send(MM_JOY1BUTTONDOWN, JOY_BUTTON1CHG, 0);
        EXPECT_TRUE(a.keysDown.empty());
        setActiveWindowOverride(a.window);

        // On the play screen the first two buttons are the launch and fire keys, held.
        a.keysDown.clear();
        a.keysUp.clear();
        a.send(MM_JOY1BUTTONDOWN, JOY_BUTTON1CHG | JOY_BUTTON2CHG, 0);
        a.send(MM_JOY1BUTTONUP, JOY_BUTTON1CHG | JOY_BUTTON2CHG, 0);
        EXPECT_EQ(a.keysDown, (std::vector<int>{VK_SPACE, VK_SHIFT}));
        EXPECT_EQ(a.keysUp, (std::vector<int>{VK_SPACE, VK_SHIFT}));
        // The third button is the back key.
        a.keysDown.clear();
        a.send(MM_JOY1BUTTONUP, JOY_BUTTON3CHG, 0);
        EXPECT_EQ(a.keysDown, std::vector<int>{VK_ESCAPE});

        // Buttons 7 and 8 of a move press the keys of actions 5 and 6.
        a.keysDown.clear();
        a.send(MM_JOY1MOVE, 0x40 | 0x80, MAKELPARAM(32767, 32767));
        EXPECT_EQ(a.keysDown, (std::vector<int>{'A' + 5, 'A' + 6}));
        // Buttons 5 and 6 press the keys of actions 15 and 17, at most every 250 ms.
        a.keysDown.clear();
        for (int i = 0; i < 3 && a.keysDown.empty(); ++i) {
            a.clock.advance(0.3);
            a.send(MM_JOY1MOVE, 0x10 | 0x20, MAKELPARAM(32767, 32767));
        }
        EXPECT_EQ(a.keysDown, (std::vector<int>{'A' + 15, 'A' + 17}));
        a.keysDown.clear();
        a.clock.advance(0.1);
        a.send(MM_JOY1MOVE, 0x10, MAKELPARAM(32767, 32767));
        EXPECT_TRUE(a.keysDown.empty());
        a.clock.advance(0.2);
        a.send(MM_JOY1MOVE, 0x10, MAKELPARAM(32767, 32767));
        EXPECT_EQ(a.keysDown, std::vector<int>{'A' + 15});

        // Elsewhere the first button's release is Return, and on the title's first page the
        // third button does nothing.
        a.setScreen(SCREEN_TITLE);
        a.keysDown.clear();
        a.send(MM_JOY1BUTTONDOWN, JOY_BUTTON1CHG, 0);
        a.send(MM_JOY1BUTTONUP, JOY_BUTTON1CHG | JOY_BUTTON3CHG, 0);
        EXPECT_EQ(a.keysDown, std::vector<int>{VK_RETURN});

        detachVirtualJoystick();
        checked = true;
        a.send(WM_CLOSE);
    });
    EXPECT_TRUE(checked);
}

TEST_F(GameAppEventsRun, AutoPauseEntersThePauseScreenWhenAnotherWindowIsActive) {
    installContent();
    if (!demoBuilt()) {
        GTEST_SKIP() << "the build has no Demo package yet";
    }
    ScriptedGameApp app(clock);
    std::vector<int> screens;
    runIntoPlay(app, [&](ScriptedGameApp& a, int frame) {
        screens.push_back(a.screen);
        if (frame == 1) {
            // The game window is the active one: auto-pause on changes nothing.
            setActiveWindowOverride(a.window);
            gameSession.autoPause = 1;
        } else if (frame == 3) {
            // Another program's window comes to the front.
            setActiveWindowOverride(nullptr);
        } else if (frame == 5) {
            a.send(WM_CLOSE);
        }
    });
    ASSERT_GE(screens.size(), 5u);
    EXPECT_EQ(screens[1], SCREEN_PLAY);
    EXPECT_EQ(screens[2], SCREEN_PLAY);
    EXPECT_EQ(screens[3], SCREEN_PAUSE);
}

TEST_F(GameAppEventsRun, TheInformationPageShowsItsTextsAndAnyButtonLeavesIt) {
    installContent();
    ScriptedGameApp app(clock);
    int stage = 0;
    bool drawn = false;
    app.script = [&](ScriptedGameApp& a) {
        if (stage == 0 && a.screen == SCREEN_TITLE) {
            stage = 1;
            a.setScreen(SCREEN_INFO);
        } else if (stage == 1) {
            stage = 2;
            // Over the background: the title line near the top left, the divider below it
            // and the text beneath.
            Bitmap* panel = nullptr;
            ASSERT_TRUE(getImage("panels\\player.jpg", &panel));
            const auto differs = [&](int top, int bottom) {
                int changed = 0;
                for (int y = top; y < bottom; ++y) {
                    for (int x = 40; x < 400; ++x) {
                        changed += screenBitmap.pixels[y * 640 + x] != panel->pixels[y * panel->width + x];
                    }
                }
                return changed;
            };
            const int lineHeight = a.fonts[1].lineHeight();
            const int dividerY = 60 + lineHeight / 2;
            EXPECT_GT(differs(30, dividerY), 50) << "the title";
            EXPECT_GT(differs(dividerY + lineHeight, dividerY + 4 * lineHeight), 50) << "the text";
            Bitmap* divider = nullptr;
            if (getImage("gui\\div_metal_short.bmp", &divider)) {
                EXPECT_EQ(screenBitmap.pixels[dividerY * 640 + 1], divider->pixels[1]);
            }
            drawn = true;
            // Any button's release leaves: here the right one.
            a.send(WM_RBUTTONDOWN, 0x0002, MAKELPARAM(300, 300));
            EXPECT_EQ(a.screen, SCREEN_INFO);
            a.send(WM_RBUTTONUP, 0, MAKELPARAM(300, 300));
            EXPECT_EQ(a.screen, SCREEN_TITLE);
            a.send(WM_CLOSE);
        }
    };
    runApp(app);
    EXPECT_TRUE(drawn);
}

TEST_F(GameAppEventsRun, TheMusicLineShowsOnThePlayAndPauseScreensForItsTime) {
    installContent();
    if (!demoBuilt()) {
        GTEST_SKIP() << "the build has no Demo package yet";
    }
    ScriptedGameApp app(clock);
    std::vector<uint32_t> without;
    std::vector<uint32_t> with;
    float timeOnTitle = -1;
    runIntoPlay(app, [&](ScriptedGameApp& a, int frame) {
        const auto topRows = [] {
            return std::vector<uint32_t>(screenBitmap.pixels, screenBitmap.pixels + 640 * 20);
        };
        if (frame == 2) {
            without = topRows();
            a.musicInfoTime = 5.0f;
        } else if (frame == 3) {
            with = topRows();
            // Counting down by the frame time, on the pause screen as well.
            EXPECT_LT(a.musicInfoTime, 5.0f);
            a.setScreen(SCREEN_PAUSE);
            a.musicInfoTime = 0.02f;
        } else if (frame == 4) {
            EXPECT_LT(a.musicInfoTime, 0.02f);
            a.setScreen(SCREEN_TITLE);
            a.musicInfoTime = 1.0f;
        } else if (frame == 5) {
            timeOnTitle = a.musicInfoTime;
            a.send(WM_CLOSE);
        }
    });
    ASSERT_EQ(with.size(), without.size());
    EXPECT_NE(with, without) << "the line at the top of the screen";
    EXPECT_FLOAT_EQ(timeOnTitle, 1.0f) << "not shown, not counted on the title";
}

// Loads as the sound loader does, taking 0.2 s of the stepped clock.
class SlowSoundLoader : public SoundLoader {
public:
    explicit SlowSoundLoader(platform::SteppedClock& steppedClock) : clock(steppedClock) {}
    HRESULT load(const String& name, SoundItem*& item, const char* packPath) override {
        clock.advance(0.2);
        return SoundLoader::load(name, item, packPath);
    }

private:
    platform::SteppedClock& clock;
};

// The game's tracks loop, so a new one starts only when the playlist does not loop and its
// song has ended: then the music line shows, and a start that took long queues the notice.
TEST_F(GameAppEventsRun, ANewTrackShowsTheMusicLineAndASlowStartQueuesTheNotice) {
    installContent();
    if (!demoBuilt()) {
        GTEST_SKIP() << "the build has no Demo package yet";
    }
    ScriptedGameApp app(clock);
    SlowSoundLoader slowLoader(clock);
    struct LoaderBack {
        ~LoaderBack() { soundManager.musicCache.loader = &soundLoader; }
    } loaderBack;
    int trackCount = 0;
    int firstTrack = -1;
    const auto endSong = [] {
        ASSERT_EQ(soundManager.musicCache.count(), 1);
        (*soundManager.musicCache.objects.at(0))->stop();
    };
    const auto notices = [] {
        int n = 0;
        for (int i = 0; i < messageBoxQueue.count(); ++i) {
            n += (*messageBoxQueue.boxes.at(i))->text == languageTable.text(227) ? 1 : 0;
        }
        return n;
    };
    runIntoPlay(app, [&](ScriptedGameApp& a, int frame) {
        if (frame == 1) {
            ASSERT_EQ(soundManager.initialised, 1);
            ASSERT_EQ(soundManager.playlistActive, 1);
            // Readied with the test font, whatever the start-up did with it.
            ASSERT_TRUE(testsupport::initMessageBoxQueue(messageBoxQueue));
            soundManager.getTrackCount(&trackCount);
            soundManager.getTrackIndex(&firstTrack);
            a.musicInfoTime = 0;
            soundManager.playlistLoop = 0;
            endSong();
        } else if (frame == 2) {
            EXPECT_GT(a.musicInfoTime, 4.5f) << "the line shows for 5 s";
            int track = -1;
            soundManager.getTrackIndex(&track);
            EXPECT_EQ(track, (firstTrack + 1) % trackCount);
            EXPECT_EQ(notices(), 0) << "the track started at once";
            a.musicInfoTime = 0;
            soundManager.musicCache.loader = &slowLoader;
            endSong();
        } else if (frame == 3) {
            EXPECT_GT(a.musicInfoTime, 4.5f);
            EXPECT_EQ(notices(), 1);
            soundManager.musicCache.loader = &soundLoader;
            soundManager.playlistLoop = 1;
            a.send(WM_CLOSE);
        }
    });
}

} // namespace
