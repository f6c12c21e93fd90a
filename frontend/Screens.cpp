// The screens: the one place that changes the current screen (with each screen's leaving and
// entering work), and the screen frame that paces the game, measures the frame rate, keeps
// the playlist going, turns the joystick into menu keys and runs the current screen.
#include "frontend/GameApp.h"

#include "framework/FileSource.h"
#include "framework/InputHelpers.h"
#include "framework/LogFile.h"
#include "framework/MessageBoxStyles.h"
#include "framework/VirtualResolution.h"
#include "frontend/TitleBolts.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerProfile.h"
#include "game/play/GameMode.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelStart.h"
#include "game/play/PlayStep.h"
#include "graphics/ImageLoader.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "sound/SoundManager.h"
#include "web/StatsSubmission.h"

#include <cmath>
#include <cstdio>

namespace {

const char* text(int n) {
    return languageTable.text(n).cStr();
}

// The players screen's help notes after the centred one: language string, design point.
struct AnchoredNote {
    int string;
    int x;
    int y;
};
constexpr AnchoredNote PLAYERS_HELP_NOTES[] = {
    {229, 160, 90}, {230, 459, 83},  {231, 87, 170},  {232, 457, 170},
    {233, 92, 330}, {234, 457, 374}, {235, 460, 424}, {236, 460, 335},
};

// Draws the queue's first box and advances it; the box that has just opened chimes.
void drawAndAdvance(GameApp& app, MessageBoxQueue& queue, float dt) {
    queue.draw(&screenBitmap, 255);
    if (queue.update(dt)) {
        app.playSound("Pacdot5.wav", false, 0, false, 100);
    }
}

} // namespace

// Runs in two halves: the first switch undoes what the old screen left running, the second
// prepares the new one. The member screen keeps its old value until the very end, so code called
// from here still sees the screen being left. Passing the current screen's code runs both halves
// again.
int GameApp::setScreen(int code) {
    switch (screen) {
    case SCREEN_TITLE:
        soundManager.stopEffect("sounds\\ARC_WELD.wav");
        // The bolts' hum ends with the bolts, or it would loop on over the next screen.
        soundManager.stopEffect("sounds\\ARC_WELD2.wav");
        humPlaying = 0;
        titleBoltsGreen.clear();
        titleBoltsCyan.clear();
        break;
    case SCREEN_PLAY:
        // Remembers the playlist position so that entering the play screen again can hand it to
        // playTrack.
        soundManager.getTrackIndex(&musicTrack);
        break;
    case SCREEN_PAUSE:
        // Pairs with pauseAll on entering the pause screen. It runs for every way out of pause, so
        // sounds are resumed before a title entry stops the effects.
        soundManager.resumeAll();
        break;
    default:
        break;
    }

    switch (code) {
    case SCREEN_TITLE: {
        abortStatsSubmission();
        messageBoxQueue.clear();
        editorMessageBoxQueue.clear();
        if (hotSpots.page != 0) {
            hotSpots.page = 0;
            hotSpots.clearButtons(16);
        }
        soundManager.stopAllEffects();
        const String pack = getDataPackPath();
        if (musicOn && gameSession.musicVolume != 0) {
            soundManager.playMusic("music\\Quibs Zorp Theme.it", pack.cStr(), true, false);
        }
        editingName = 0;
        // Cleared before the unload below; the splash branch of runScreenFrame skips its blit when
        // this is null.
        splashPanel = nullptr;
        unloadImage("panels\\c512.jpg");
        setBackgroundPanel("panels\\title.jpg");
        setupLogoBoltSet(titleBoltsGreen, "gui\\zorp title mask.bmp", "gui\\bolt green small.bmp", 8, 20, 50,
                         5, 2.0f, 174 * renderWidth / 640, 60 * renderHeight / 480);
        setupLogoBoltSet(titleBoltsCyan, "gui\\qv title mask.bmp", "gui\\bolt cyan small.bmp", 15, 30, 60, 5,
                         2.0f, 23 * renderWidth / 640, 117 * renderHeight / 480);
        // The retrigger check stands last, so it is asked only when effects are on and audible.
        if (effectsOn && gameSession.effectsVolume != 0 && allowSoundRetrigger("ARC_WELD.wav")) {
            // The steady hum under the title.
            const HRESULT hr = soundManager.playEffect("sounds\\ARC_WELD.wav", pack.cStr(), true, 0, 10);
            // Running out of memory ends the program, while any other failure costs only the hum
            // and a log line.
            if (hr == E_OUTOFMEMORY) {
                setFatalError("Out of memory.\r\nError code 0x%05d.", 4735);
                quitGame();
            } else if (FAILED(hr)) {
                writeLog("Failed to load sound %s\n", "ARC_WELD.wav");
            }
        }
        optionsMenu.selectCategory(0);
        break;
    }
    case SCREEN_LOADING:
        // Restarts the three-step loading sequence in runScreenFrame, so the loading text is drawn
        // before any loading begins.
        loadingStage = 0;
        setBackgroundPanel("panels\\c512.jpg");
        break;
    case SCREEN_PLAY:
        forceFullFrame = 1;
        refreshCache = 1;
        soundNames.clear();
        soundWatches.clear();
        // Entering pause, or a waiting message box, sets this flag; returning to play has to
        // release it.
        gameSession.gamePaused = 0;
        gameSession.resumeCountdown = 0;
        // The cursor is hidden only while a level is running in play mode. At a level's end it is
        // left alone, since the buttons drawn then are clicked with the mouse.
        if (gameMode == MODE_PLAY && gameSession.levelEndState == LEVEL_RUNNING) {
            showMouseCursor(false);
        }
        if (gameSession.musicVolume > 0) {
            soundManager.playTrack(musicTrack);
        }
        break;
    case SCREEN_PAUSE:
        soundManager.pauseAll();
        optionsMenu.selectCategory(5);
        gameSession.gamePaused = 1;
        showMouseCursor(true);
        break;
    case SCREEN_PLAYERS: {
        PackageRecord* record = currentPackageRecord();
        // Without a usable package there is nothing to show, so the game reports it and quits. The
        // early return leaves screen unchanged although the old screen's leaving work is done, and
        // the returned code is the same as on success.
        if (gameSession.profile.currentPackage < 0 || record == nullptr) {
            MessageBoxA(gameWindow, text(152), text(1), MB_STYLE_ERROR);
            quitGame();
            return code;
        }
        messageBoxQueue.clear();
        // The question carries id 1, which runScreenFrame passes to takeResult to fetch the
        // answer. Only a No sets hintsSeen[7], so after a Yes the offer comes back on the next
        // visit.
        if (!gameSession.profile.hintsSeen[7]) {
            messageBoxQueue.ask(&screenBitmap, text(153), 1, -1, -1);
        }
        setBackgroundPanel("panels\\player.jpg");
        // The selection starts at the package's next level; loadAndStartLevel later compares the
        // two to recognise a replay.
        selectedLevel = record->nextLevel;
        editingName = 0;
        break;
    }
    case SCREEN_INFO:
        setBackgroundPanel("panels\\player.jpg");
        break;
    default:
        break;
    }
    screen = code;
    return code;
}

// Releases the old panel before fetching the new one, even when both have the same name. A null
// name only releases. After a false return there is no panel, and drawBackground falls back to
// plain grey.
bool GameApp::setBackgroundPanel(const char* name) {
    if (backgroundPanel != nullptr) {
        imageCache.unload(String(), backgroundPanel);
        backgroundPanel = nullptr;
    }
    if (name == nullptr) {
        return false;
    }
    // Loaded into a local, so backgroundPanel is either null or a successfully fetched image.
    Bitmap* image = nullptr;
    if (!getImage(name, &image)) {
        return false;
    }
    backgroundPanel = image;
    return true;
}

void GameApp::drawBackground() {
    if (backgroundPanel != nullptr) {
        screenBitmap.blit(*backgroundPanel, 0, 0);
    } else {
        screenBitmap.fill(0x808080);
    }
}

void GameApp::updateMessageBoxes(float dt) {
    drawAndAdvance(*this, messageBoxQueue, dt);
}

void GameApp::updateEditorMessageBoxes() {
    drawAndAdvance(*this, editorMessageBoxQueue, frameTime);
}

// One pass of the main loop: measure, pace, feed music and joystick, then run whichever screen is
// current. It returns false only when the one-time initialisation fails; the other paths,
// including the early returns, give true.
bool GameApp::runScreenFrame() {
    // The frame rate of the last whole second.
    const double fpsElapsed = fpsWatch.elapsed();
    // The count is divided by the time really elapsed, not by one second: 61 frames in 1.02 s give
    // 59.8. The present average covers the same window and is 0 if nothing was presented.
    if (fpsElapsed >= 1.0) {
        fps = currentFps = static_cast<float>(fpsFrameCount / fpsElapsed);
        fpsWatch.start();
        fpsFrameCount = 0;
        presentSecondsAverage = presentCount > 0 ? presentSecondsTotal / static_cast<float>(presentCount) : 0;
        presentSecondsTotal = 0;
        presentCount = 0;
    }
    ++fpsFrameCount;

    // Pacing: one short sleep when far from the target, then yield until it is reached.
    const float limit = gameSession.maxFps;
    // A limit below 10 switches pacing off. The target is slightly shorter than the nominal frame:
    // a limit of 60 gives 1/61 s, about 16.4 ms instead of 16.7.
    if (limit >= 10) {
        const double target = 1.0 / (limit + 1.0);
        // With a limit of 30 the target is about 32.3 ms, so the sleep happens while less than
        // about 12.3 ms have passed. With a limit of 60 and 5 ms elapsed the gap is below 20 ms,
        // and only the yielding loop waits.
        if (std::fabs(target - frameWatch.elapsed()) > 0.02) {
            sleepMs(1);
        }
        while (frameWatch.elapsed() < target) {
            sleepMs(0);
        }
    } else {
        sleepMs(0);
    }
    // Read after the wait, so frameTime includes the pacing and covers the whole span since the
    // previous frame. Everything timed with frameTime in this frame uses this one value.
    const double step = frameWatch.elapsed();
    frameTime = step > 0 ? static_cast<float>(step) : 0.0f;
    frameWatch.start();

    // The playlist never advances by itself here; a new track shows its line for 5 s.
    Stopwatch playlistWatch;
    if (soundManager.updatePlaylist(0) == 0) {
        musicInfoTime = 5.0f;
        // The watch spans just the updatePlaylist call, so the notice appears only when changing
        // the track held the frame up for more than 0.1 s.
        if (playlistWatch.elapsed() > 0.1) {
            messageBoxQueue.add(&screenBitmap, text(227), -1, -1, MB_BUTTON_OK, 0);
        }
    }

    // The joystick as menu keys, at most every 150 ms.
    if (gameSession.joystickCaptured && gameSession.joystickOn && gameWindow != nullptr &&
        gameWindow == GetActiveWindow() && screen != SCREEN_PLAY) {
        // Static, so the interval carries over from frame to frame. It restarts at each poll, even
        // if no direction is held, and a held direction therefore repeats about every 150 ms.
        static Stopwatch menuKeyWatch;
        if (menuKeyWatch.elapsed() > 0.15) {
            menuKeyWatch.start();
            // Left and right are withheld on the title and pause screens; up and down go to all of
            // the screens handled here.
            const bool menuScreen = screen == SCREEN_TITLE || screen == SCREEN_PAUSE;
            if (!menuScreen && isJoystickLeft()) {
                sendKeyPress(gameWindow, VK_LEFT);
            }
            if (!menuScreen && isJoystickRight()) {
                sendKeyPress(gameWindow, VK_RIGHT);
            }
            if (isJoystickUp()) {
                sendKeyPress(gameWindow, VK_UP);
            }
            if (isJoystickDown()) {
                sendKeyPress(gameWindow, VK_DOWN);
            }
        }
    }

    switch (screen) {
    case SCREEN_NONE:
    case SCREEN_SPLASH:
    case SCREEN_LOADED: {
        // The loading's own screen change shows from the next frame on.
        const int shown = screen;
        // Initialisation is put off while frameCounter is 0. It may change screen itself, which is
        // why the test below uses the value saved in shown.
        if (initPending && frameCounter != 0) {
            if (!initOnce()) {
                writeLog("One time init failed.\n");
                failed = true;
                quitGame();
                return false;
            }
            initPending = 0;
        }
        if (shown == SCREEN_LOADED) {
            setScreen(SCREEN_TITLE);
            return true;
        }
        if (splashPanel != nullptr) {
            screenBitmap.blit(*splashPanel, 0, 0);
        }
        drawDebugOverlay();
        break;
    }
    case SCREEN_LOADING:
        drawBackground();
        // Stage 0 only draws the text, so that a frame with it can appear before the load blocks
        // the loop. Stage 1 does the load in the following frame.
        if (loadingStage == 0) {
            fonts[1].drawText(screenWidth / 2, screenHeight * 3 / 4, TEXT_CENTRE, text(240));
            loadingStage = 1;
        } else if (loadingStage == 1) {
            // Advanced before the load, so each entry to this screen attempts it only once.
            loadingStage = 2;
            if (loadAndStartLevel()) {
                setScreen(SCREEN_PLAY);
            }
        } else {
            setScreen(SCREEN_PLAY);
        }
        drawDebugOverlay();
        sleepMs(1);
        break;
    case SCREEN_PLAYERS: {
        playersScreen(false);
        // Collects the answer to the question queued by setScreen under the same id.
        const int answer = messageBoxQueue.takeResult(1);
        if (answer == MB_RESULT_YES) {
            messageBoxQueue.add(&screenBitmap, text(228), -1, -1, MB_NOTE, 0);
            for (const AnchoredNote& note : PLAYERS_HELP_NOTES) {
                messageBoxQueue.add(&screenBitmap, text(note.string), scaleX(note.x), scaleY(note.y), MB_NOTE,
                                    0);
            }
        } else if (answer == MB_RESULT_NO) {
            // Saved at once, so that the refusal lasts beyond this session.
            gameSession.profile.hintsSeen[7] = 1;
            resolveLevelChecksumsAndSave();
        }
        // Runs after the answer is handled, so notes queued above can already be drawn in this
        // frame.
        updateMessageBoxes(frameTime);
        sleepMs(10);
        drawDebugOverlay();
        break;
    }
    case SCREEN_INFO: {
        drawBackground();
        // Multiplying before dividing keeps the integer arithmetic exact enough: at a width of
        // 1280 this gives 80, whereas 40 / 640 alone would be 0.
        const int x0 = renderWidth * 40 / 640;
        fonts[0].drawText(x0, renderHeight * 30 / 480, 0, text(237));
        const int y = renderHeight * 60 / 480 + fonts[1].lineHeight() / 2;
        Bitmap* divider = nullptr;
        // The divider is decoration; if it cannot be loaded, the text is laid out the same without
        // it.
        if (getImage("gui\\div_metal_short.bmp", &divider)) {
            screenBitmap.blit(*divider, 0, y);
        }
        fonts[1].drawWrapped(&screenBitmap, x0, y + fonts[1].lineHeight(), screenWidth - 2 * x0,
                             screenHeight - 2 * x0, 0, text(238));
        drawDebugOverlay();
        sleepMs(10);
        break;
    }
    default:
        // Key remapping takes over the whole frame: neither the game nor the title menu runs until
        // it ends.
        if (remapActive) {
            keyMapScreen(false);
            drawDebugOverlay();
            sleepMs(10);
            return true;
        }
        if (screen == SCREEN_TITLE) {
            drawTitleScreen(false);
            sleepMs(10);
        } else {
            // Runs on the pause screen too, so the game's picture is there for the pause menu to
            // be drawn over.
            runGameFrame();
            updateMessageBoxes(frameTime);
            if (gameMode == MODE_PLAY) {
                drawLevelEndButtons();
            }
            if (gameMode == MODE_EDITOR) {
                updateEditorMessageBoxes();
            }
            // Losing the focus changes screen right here, so the pause test further down already
            // draws the menu in this same frame.
            if (gameMode == MODE_PLAY && gameSession.autoPause && gameWindow != GetActiveWindow()) {
                setScreen(SCREEN_PAUSE);
            }
            // A waiting box stops the game and shows the cursor for answering it. This block does
            // not clear the flag once the queue is empty.
            if (messageBoxQueue.count() > 0) {
                showMouseCursor(true);
                gameSession.gamePaused = 1;
            }
            if (screen == SCREEN_PAUSE) {
                drawTitleScreen(true);
                drawAndAdvance(*this, editorMessageBoxQueue, frameTime);
                sleepMs(10);
            }
        }
        drawDebugOverlay();
        drawMusicInfo();
        break;
    }
    return true;
}

// Starts the track, then the level on it, and stops at the first failure with false. The caller
// switches to the play screen on true.
bool GameApp::loadAndStartLevel() {
    // A failed check has set quitting, which ends the program after this frame.
    checkDataPack();
    messageBoxQueue.clear();
    Stopwatch watch;
    if (!startTrack()) {
        return false;
    }
    writeLog("INIT GAME OBJECTS in %f seconds.\n", watch.elapsed());
    // Must be set before startLevel. With a next level of 12 and level 5 selected,
    // replayLevelIndex becomes 5; with 12 selected it is left as it was.
    if (const PackageRecord* record = currentPackageRecord();
        record != nullptr && selectedLevel != record->nextLevel) {
        gameSession.replayLevelIndex = selectedLevel;
    }
    // Restarted so that the second log line times the level alone.
    watch.start();
    if (!startLevel()) {
        return false;
    }
    writeLog("INIT GAME LEVEL in %f seconds.\n", watch.elapsed());
    return true;
}

// The remaining time falls only in frames that draw the line. A track that starts on the title
// screen thus keeps its full 5 s until play or pause shows it.
void GameApp::drawMusicInfo() {
    if (!(musicInfoTime > 0 || gameSession.musicInfoAlways) ||
        (screen != SCREEN_PLAY && screen != SCREEN_PAUSE)) {
        return;
    }
    const int position = static_cast<int>(musicPositionMs / 1000);
    const int length = static_cast<int>(musicLengthMs / 1000);
    // The track's file name without folder and extension.
    const char* trackName = "";
    // The empty default keeps the String construction below valid if no name is filled in.
    soundManager.getTrackName(&trackName);
    String name(trackName);
    // The folder goes first, so a dot in a folder name cannot be taken for the extension.
    // "music\Quibs Zorp Theme.it" becomes "Quibs Zorp Theme.it" and then, cut at the last dot,
    // "Quibs Zorp Theme".
    const int slash = name.findLast(String("\\"));
    if (slash >= 0) {
        name.dropLeft(slash + 1);
    }
    const int dot = name.findLast(String("."));
    if (dot >= 0) {
        name.resize(dot);
    }
    if (name.length > 60) {
        name.resize(60);
    }
    int trackIndex = 0;
    int trackCount = 0;
    soundManager.getTrackIndex(&trackIndex);
    soundManager.getTrackCount(&trackCount);
    char line[BitmapFont::FORMAT_BUFFER];
    // The track index counts from 0, hence the + 1. Times are split into minutes and two-digit
    // seconds: 125000 ms is 125 s and prints as 2:05. An overlong line is cut to the buffer's
    // size.
    std::snprintf(line, sizeof line, "%s %d/%d - %d:%02d/%d:%02d - %s", text(239), trackIndex + 1, trackCount,
                  position / 60, position % 60, length / 60, length % 60, name.cStr());
    fonts[3].drawText(screenWidth / 2, renderHeight * 2 / 480, TEXT_CENTRE, line);
    // With musicInfoAlways this runs on below zero, which still counts as expired; the next track
    // sets it back to 5.
    musicInfoTime -= frameTime;
}

// Called after a screen's own drawing so that its two lines lie on top.
void GameApp::drawDebugOverlay() {
    if (!gameSession.debugOverlay) {
        return;
    }
    BitmapFont& font = fonts[1];
    const int x = renderWidth * 4 / 640;
    const int y = renderHeight * 2 / 480;
    const double soundCpu = platform::FSOUND_GetCPUUsage();
    unsigned soundBytes = 0;
    platform::FSOUND_GetMemoryStats(&soundBytes, nullptr);
    // The timings are kept in seconds and shown in milliseconds.
    font.printf(x, y, 0, "%d fps swap %.1f %.2f snd %.0f draw %.1f", static_cast<int>(fps),
                presentSeconds * 1000.0, presentSecondsAverage * 1000.0, soundCpu,
                screenFrameSeconds * 1000.0);

    uint64_t imageBytes = 0;
    {
        // Held for the whole walk, so that no other holder of this lock can change the list
        // meanwhile; the inner block releases it before the fonts are counted.
        platform::ScopedLock hold(imageCache.lock);
        for (int i = 0; i < imageCache.objects.count; ++i) {
            const Bitmap* image = *imageCache.objects.at(i);
            if (image != nullptr) {
                // An estimate of four bytes per pixel plus 16 for each image: 640 by 480 adds
                // 1228816 bytes. The cast comes first so that the product is formed in 64 bits.
                imageBytes += static_cast<uint64_t>(image->width) * image->height * 4 + 16;
            }
        }
    }
    for (const BitmapFont& f : fonts) {
        imageBytes += static_cast<uint64_t>(f.image.width) * f.image.height * 4;
    }
    imageBytes += static_cast<uint64_t>(screenBitmap.width) * screenBitmap.height * 4;
    imageBytes += static_cast<uint64_t>(cacheSurface.width) * cacheSurface.height * 4;
    uint64_t stringBytes = 0;
    for (int i = 0; i < languageTable.entries.count; ++i) {
        // Sums the text lengths only, without terminators or the table's own storage.
        stringBytes += static_cast<uint64_t>(languageTable.entries.at(i)->length);
    }
    // Whole kilobytes, rounded down, so anything under 1024 bytes shows as 0K.
    font.printf(x, y + font.lineHeight(), 0, "mem bmp %uK snd %uK tmp %uK str %uK",
                static_cast<unsigned>(imageBytes / 1024), static_cast<unsigned>(soundBytes / 1024),
                static_cast<unsigned>(getReadBufferCapacity() / 1024),
                static_cast<unsigned>(stringBytes / 1024));
}
