// The game application's object, its hooks for activation, keys and the mouse, its window
// procedure (closing, typed names, the wheel, joystick messages), the frame hook that runs the
// current screen and presents it, and the front-end services it offers the play code.
#include "frontend/GameApp.h"
#include "frontend/state/FrameGlobals.h"

#include "framework/CrashDump.h"
#include "framework/FileSource.h"
#include "framework/InputHelpers.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "game/play/GameMode.h"
#include "game/play/LevelEnd.h"
#include "game/ball/NewBall.h"
#include "game/play/PlayKeys.h"
#include "game/play/PlayStep.h"
#include "game/ball/Steering.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "graphics/ScreenBitmaps.h"
#include "platform/Joystick.h"
#include "platform/Window.h"
#include "sound/SoundManager.h"

#include <cstdlib>

// Connects window events to the screens of the game. Key and mouse hooks record the event in
// shared state, then pass it on according to the current screen: to the menus, the players screen
// or the play code. Joystick buttons are turned into key messages sent to the window. The frame
// hook runs the current screen, presents the result and times both. Quitting is a flag that the
// key, mouse and frame hooks test after their work, so that they can then ask the framework to end
// the loop. The nested services object forwards requests to the application.
GameApp gameApp;

// Counts presented frames; frame() takes it modulo the partial-present rate to pick the full ones.
uint32_t frameCounter = 0;
// Time the last runScreenFrame call took, without the presenting, which is measured separately.
float screenFrameSeconds = 0;
float presentSeconds = 0;
float presentSecondsTotal = 0;
int presentCount = 0;
float presentSecondsAverage = 0;

namespace {

// The key bound to an action, as the joystick buttons send it.
int boundKey(int action) {
    return keyBindings.actionKey(action);
}

void sendKey(HWND window, UINT message, int key) {
    SendMessageA(window, message, static_cast<WPARAM>(key), 0);
}

} // namespace

void AppMouseState::update(int newX, int newY) {
    // The old position must be saved and subtracted before it is replaced. The differences run old
    // minus new: moving from x 100 to 110 gives dx -10.
    prevX = x;
    prevY = y;
    dx = x - newX;
    dy = y - newY;
    x = newX;
    y = newY;
}

GameApp::GameApp() {
    gameSession.presentMode = 0;
    setReadBufferCapacity(51200);
    frameCounter = 0;
    soundNames.growBy = 1;
    soundWatches.growBy = 1;
}

GameApp::~GameApp() {
    // The previous services come back only while this object's own are still installed; otherwise
    // a later installation would be overwritten.
    if (servicesInstalled && installedFrontEndServices() == &services) {
        installFrontEndServices(previousServices);
    }
    soundNames.clear();
    soundWatches.clear();
    hotSpots.clearButtons(1);
}

void GameApp::quitGame() {
    quitting = 1;
    clearSubmissionsAndArcs();
}

// ---- Activation ----

int GameApp::onActivate() {
    // Coming back to the window on the pause screen does not resume the sounds.
    if (screen != SCREEN_PAUSE) {
        soundManager.resumeAll();
    }
    // Both flags lead to a complete redraw: the first rules out a partial play frame, the second
    // makes frame() invalidate the cached pixels.
    forceFullFrame = 1;
    refreshCache = 1;
    return 0;
}

int GameApp::onRestore() {
    return onActivate();
}

int GameApp::onMaximize() {
    onActivate();
    // Only the wish is recorded here; frame() compares it with the real display state and switches
    // the mode after presenting.
    gameSession.fullScreen = 1;
    return 0;
}

int GameApp::onMinimize() {
    soundManager.pauseAll();
    return 0;
}

int GameApp::onDeactivate() {
    // Losing the focus pauses only a game in play mode; other modes and screens stay where they
    // are.
    if (screen == SCREEN_PLAY && gameMode == MODE_PLAY) {
        setScreen(SCREEN_PAUSE);
    }
    return 0;
}

int GameApp::onExit() {
    soundManager.stopAllEffects();
    soundManager.shutdown();
    return 0;
}

int GameApp::onDestroy() {
    return 0;
}

// ---- Keys and the mouse ----

int GameApp::onKeyDown(int virtualKey) {
    handleKey(virtualKey);
    // The screen is tested after handleKey has run, so a screen change made there decides whether
    // the play code sees this same key.
    if (screen != SCREEN_TITLE && screen != SCREEN_PAUSE) {
        onPlayKeyDown(virtualKey);
    }
    if (quitting) {
        requestQuit();
    }
    return 0;
}

int GameApp::onKeyUp(int virtualKey) {
    if (screen != SCREEN_TITLE && screen != SCREEN_PAUSE) {
        onPlayKeyUp(virtualKey);
    }
    return 0;
}

namespace {

// Every mouse event hands its position to the play code first.
void notePosition(int x, int y) {
    mouseX = x;
    mouseY = y;
    playClock = 0;
}

} // namespace

int GameApp::onMouseButton(int x, int y, int button, bool down) {
    notePosition(x, y);
    mouse.update(x, y);
    // Buttons other than 1 to 3 have no state of their own, so both pointers are null for them.
    uint8_t* held = button == 1   ? &mouse.leftHeld
                    : button == 2 ? &mouse.middleHeld
                    : button == 3 ? &mouse.rightHeld
                                  : nullptr;
    uint8_t* prevHeld = button == 1   ? &mouse.prevLeftHeld
                        : button == 2 ? &mouse.prevMiddleHeld
                        : button == 3 ? &mouse.prevRightHeld
                                      : nullptr;
    if (held != nullptr) {
        // The events come in press/release pairs per button: left 0/1, middle 2/3, right 4/5.
        mouse.lastEvent = MOUSE_LEFT_DOWN + (button - 1) * 2 + (down ? 0 : 1);
        *prevHeld = *held;
        *held = down ? 1 : 0;
    }
    dispatchMouse();
    if (quitting) {
        requestQuit();
    }
    return 0;
}

int GameApp::onMouseDown(int x, int y, int button) {
    return onMouseButton(x, y, button, true);
}

int GameApp::onMouseUp(int x, int y, int button) {
    return onMouseButton(x, y, button, false);
}

int GameApp::onMouseMove(int x, int y) {
    notePosition(x, y);
    mouse.lastEvent = MOUSE_MOVE;
    mouse.update(x, y);
    dispatchMouse();
    if (quitting) {
        requestQuit();
    }
    return 0;
}

int GameApp::onMouseDoubleClick(int x, int y, int) {
    // Only the position is noted: held buttons and lastEvent stay as they were, and nothing is
    // dispatched, so this message alone triggers no click.
    notePosition(x, y);
    return 0;
}

// Returns true when a message box took a click on the play screen or when onPlayMouse says so,
// else false. onMouseButton and onMouseMove ignore the result.
bool GameApp::dispatchMouse() {
    // A click is the release of the left button, not the press.
    const bool click = mouse.lastEvent == MOUSE_LEFT_UP;
    // While a key is being remapped, its screen takes the clicks and the screen underneath gets no
    // mouse event.
    if (remapActive) {
        if (click) {
            keyMapScreen(true);
        }
        return false;
    }
    switch (screen) {
    case SCREEN_TITLE:
    case SCREEN_PAUSE:
        if (click) {
            handleMenuMouse(mouse.x, mouse.y, true);
        } else if (mouse.leftHeld) {
            // With the button still down, presses and moves reach the menu without the click flag,
            // which follows on release.
            handleMenuMouse(mouse.x, mouse.y, false);
        }
        return false;
    case SCREEN_LOADING:
        // A click skips the rest of the loading screen once the level has loaded; before that
        // it would enter play with no level, so the load finishes first (the next frames).
        if (click && loadingStage == 2) {
            setScreen(SCREEN_PLAY);
            if (!quitting) {
                playSound("MENU.WAV", false, 0, false, 100);
            }
        }
        return false;
    case SCREEN_PLAYERS:
        if (click) {
            // An open message box gets the click before the screen does; in editor mode this queue
            // is not asked.
            if (gameMode != MODE_EDITOR && messageBoxQueue.click(IntVec2(mouse.x, mouse.y))) {
                playSound("brick popup\\Click1.wav", false, 0, false, 100);
                return false;
            }
            playersScreen(true);
        }
        return false;
    case SCREEN_INFO:
        if (mouse.lastEvent == MOUSE_LEFT_UP || mouse.lastEvent == MOUSE_MIDDLE_UP ||
            mouse.lastEvent == MOUSE_RIGHT_UP) {
            setScreen(SCREEN_TITLE);
            if (!quitting) {
                playSound("MENU.WAV", false, 0, false, 100);
            }
        }
        return false;
    case SCREEN_PLAY:
        // Only play mode pauses, but the sound is played in either case. The code below still
        // runs, so onPlayMouse receives this release too.
        if (mouse.lastEvent == MOUSE_MIDDLE_UP) {
            if (gameMode == MODE_PLAY) {
                setScreen(SCREEN_PAUSE);
            }
            if (!quitting) {
                playSound("MENU.WAV", false, 0, false, 100);
            }
        }
        if (gameMode != MODE_EDITOR && click && messageBoxQueue.click(IntVec2(mouse.x, mouse.y))) {
            playSound("brick popup\\Click1.wav", false, 0, false, 100);
            // With several boxes queued, play stays held until the last one is dismissed; only
            // then is the cursor hidden and the game resumed.
            if (messageBoxQueue.count() == 0) {
                showMouseCursor(false);
                resumeFromPause();
            }
            return true;
        }
        // Once the level has ended, clicks are tested against the hot spots: 25 and 27 do what the
        // action button does, 26 asks for a retry. A click elsewhere goes on to onPlayMouse.
        if (gameSession.levelEndState != LEVEL_RUNNING && click) {
            const int id = hotSpots.hitTest(mouse.x, mouse.y);
            if (id == 25 || id == 27) {
                onActionButton();
                return false;
            }
            if (id == 26) {
                retryRequested = 1;
                return false;
            }
        }
        return onPlayMouse(mouse);
    default:
        return false;
    }
}

// ---- The window procedure ----

LRESULT GameApp::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // The window stays; the loop ends now rather than at the next frame, which a
        // minimized window would not run.
        quitGame();
        requestQuit();
        break;
    case WM_CHAR:
        if (screen == SCREEN_PLAYERS && editingName) {
            const char c = static_cast<char>(wParam & 0xFF);
            // Character 8 is the backspace. It is handled before the length test, so it also works
            // when the name has reached its 16 characters.
            if (c == 8) {
                if (nameEdit.length > 0) {
                    nameEdit.resize(nameEdit.length - 1);
                }
                if (!quitting) {
                    playSound("MENU3.WAV", false, 0, false, 100);
                }
            } else if (nameEdit.length < 16 && isNameChar(c)) {
                nameEdit.append(c);
                playClickSound(1);
            }
        }
        break;
    case WM_MOUSEWHEEL:
        if (screen == SCREEN_TITLE || screen == SCREEN_PAUSE) {
            // The high word is a signed distance in steps of 120, and the cast keeps downward
            // turns negative: -240 gives -2 and two presses of VK_DOWN. Less than a full step
            // gives 0 and sends nothing.
            const int n = static_cast<int16_t>(HIWORD(wParam)) / 120;
            const int key = n > 0 ? VK_UP : VK_DOWN;
            for (int i = 0; i < std::abs(n); ++i) {
                sendKey(hwnd, WM_KEYDOWN, key);
                sendKey(hwnd, WM_KEYUP, key);
            }
        }
        break;
    default:
        break;
    }
    // Joystick handling and the base class get every message, including those the switch has
    // already acted on.
    handleJoystickMessage(hwnd, message, wParam, lParam);
    return AppFramework::windowProc(hwnd, message, wParam, lParam);
}

void GameApp::handleJoystickMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Joystick messages count only while the stick is captured and switched on and this window is
    // the active one, so playing in another window sends no keys here.
    if (!gameSession.joystickCaptured || !gameSession.joystickOn || hwnd != GetActiveWindow()) {
        return;
    }
    switch (message) {
    case MM_JOY1MOVE: {
        if (screen != SCREEN_TITLE && screen != SCREEN_PAUSE) {
            // The low word of lParam carries the horizontal stick position.
            steerBatWithJoystick(LOWORD(static_cast<uintptr_t>(lParam)));
        }
        JOYCAPSA caps{};
        if (joyGetDevCapsA(0, &caps, sizeof caps) != 0) {
            return;
        }
        // Bits 0x40 and 0x80 are the seventh and eighth buttons. While one is held, each move
        // message sends its key again, without the time limit used for the fifth and sixth.
        if (caps.wNumButtons > 6) {
            if (wParam & 0x40) {
                sendKeyPress(hwnd, boundKey(5));
            }
            if (wParam & 0x80) {
                sendKeyPress(hwnd, boundKey(6));
            }
        }
        if (caps.wNumButtons > 4) {
            // Static, so the interval lasts across messages, and shared by both buttons. After a
            // send, a move 100 ms later sends nothing, while one 260 ms later sends again.
            static Stopwatch repeatWatch;
            if ((wParam & 0x30) && repeatWatch.elapsed() * 1000 >= 250) {
                repeatWatch.start();
                if (wParam & 0x10) {
                    sendKeyPress(hwnd, boundKey(15));
                }
                if (wParam & 0x20) {
                    sendKeyPress(hwnd, boundKey(17));
                }
            }
        }
        break;
    }
    case MM_JOY1BUTTONDOWN:
        if (screen == SCREEN_PLAY) {
            // In play, press and release travel as separate messages, so a held button acts like a
            // held key. The CHG bits name the button that changed, not those that are down.
            if (wParam & JOY_BUTTON1CHG) {
                sendKey(hwnd, WM_KEYDOWN, VK_SPACE);
            }
            if (wParam & JOY_BUTTON2CHG) {
                sendKey(hwnd, WM_KEYDOWN, VK_SHIFT);
            }
        }
        break;
    case MM_JOY1BUTTONUP:
        if (screen == SCREEN_PLAY) {
            if (wParam & JOY_BUTTON1CHG) {
                sendKey(hwnd, WM_KEYUP, VK_SPACE);
            }
            if (wParam & JOY_BUTTON2CHG) {
                sendKey(hwnd, WM_KEYUP, VK_SHIFT);
            }
        } else if (wParam & JOY_BUTTON1CHG) {
            // Outside play, button 1 acts once, on release, as a complete press of Return.
            sendKeyPress(hwnd, VK_RETURN);
        }
        // Button 3 is Escape on release on every screen, except on the title screen while the menu
        // category is 0.
        if ((wParam & JOY_BUTTON3CHG) && !(screen == SCREEN_TITLE && optionsMenu.currentCategory == 0)) {
            sendKeyPress(hwnd, VK_ESCAPE);
        }
        break;
    default:
        break;
    }
}

// ---- The frame hook ----

int GameApp::frame() {
    partialFrame = 0;
    if (screen == SCREEN_PLAY) {
        const int rate = gameSession.partialPresentRate;
        // With a rate of 3, counters 0, 3 and 6 give full frames and those between give partial
        // ones. The rate is tested before the modulo, which would otherwise divide by zero. A
        // forced frame or an open message box always makes the frame full.
        if (gameSession.partialPresent && rate > 0 && frameCounter % static_cast<uint32_t>(rate) != 0 &&
            !forceFullFrame && messageBoxQueue.count() == 0 && editorMessageBoxQueue.count() == 0) {
            partialFrame = 1;
        }
        // Cleared only on the play screen, so a request made on another screen waits for the first
        // play frame.
        forceFullFrame = 0;
    }

    Stopwatch watch;
    runScreenFrame();
    screenFrameSeconds = static_cast<float>(watch.elapsed());
    // A frame that ends in quitting is neither presented nor counted; the failure result goes back
    // to the caller.
    if (quitting) {
        requestQuit();
        return E_FAIL;
    }

    watch.start();
    if (refreshCache) {
        refreshCache = 0;
        // One index walks both surfaces, so their sizes must agree. If they do not, the refresh is
        // dropped, as its flag is already cleared.
        if (cacheSurface.pixels != nullptr && screenBitmap.pixels != nullptr &&
            cacheSurface.width == screenBitmap.width && cacheSurface.height == screenBitmap.height) {
            // No cached pixel may equal the screen, so the next comparison redraws everything.
            const int n = screenBitmap.width * screenBitmap.height;
            for (int i = 0; i < n; ++i) {
                cacheSurface.pixels[i] = screenBitmap.pixels[i] + 1;
            }
        }
    }
    present();
    presentSeconds = static_cast<float>(watch.elapsed());
    presentSecondsTotal += presentSeconds;
    ++presentCount;
    ++frameCounter;

    // The session holds the wanted mode and isFullScreen() the actual one; the display is switched
    // only when they differ, changing just the full-screen bit of the startup flags.
    if (gameSession.fullScreen) {
        if (!isFullScreen()) {
            setDisplayMode(startup.displayFlags | DISPLAY_FULL_SCREEN);
        }
        return 0;
    }
    if (isFullScreen()) {
        setDisplayMode(startup.displayFlags & ~DISPLAY_FULL_SCREEN);
    }
    return 0;
}

// ---- The front-end services ----

void GameApp::Services::showTitleScreen() {
    app.setScreen(SCREEN_TITLE);
}

void GameApp::Services::showPauseScreen() {
    app.setScreen(SCREEN_PAUSE);
}

bool GameApp::Services::isPauseScreen() {
    return app.screen == SCREEN_PAUSE;
}

int GameApp::Services::drawText(int font, const char* text, int x, int y, int flags) {
    // The font's own drawText takes the position and flags before the text, so the arguments
    // change order here. The font number must be a valid index into the fonts.
    return app.fonts[font].drawText(x, y, flags, text);
}

int GameApp::Services::fontLineHeight(int font) {
    return app.fonts[font].lineHeight();
}

int GameApp::Services::screenHeight() {
    return app.screenHeight;
}

void GameApp::Services::playSound(const char* name, int pan, bool loop, int volume) {
    app.playSound(name, false, pan, loop, volume);
}

void GameApp::Services::playClickSound(int kind) {
    app.playClickSound(kind);
}

void GameApp::Services::preloadAllSounds() {
    app.preloadSounds(true);
}

// ---- The entry ----

namespace {

// Any non-null token: the framework only checks that there is an instance.
char moduleToken;

} // namespace

StartupRecord gameStartupRecord(HINSTANCE instance) {
    StartupRecord record{};
    record.instance = instance != nullptr ? instance : reinterpret_cast<HINSTANCE>(&moduleToken);
    record.title = GAME_TITLE;
    // Windowed until the configure hook makes the real display request.
    record.displayFlags = 0x10;
    record.iconId = 101;
    return record;
}

int WinMain(HINSTANCE instance, HINSTANCE, const char*, int) {
    // Installed before the run so that crashes during start-up are covered too. The global gameApp
    // has already been constructed by then.
    installCrashFilter();
    const HRESULT result = gameApp.run(gameStartupRecord(instance));
    return gameApp.exitCode(result);
}
