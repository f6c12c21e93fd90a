// GameApp: the game's application object. It owns the screens, the fonts and the menus, runs
// the current screen once per frame, turns window messages into screen input, and keeps the
// application's own settings of "settings.dat". The one object, gameApp, is the game.
#pragma once

#include "framework/AppFramework.h"
#include "framework/DynArray.h"
#include "framework/Serializable.h"
#include "framework/Stopwatch.h"
#include "framework/String.h"
#include "frontend/HotSpotList.h"
#include "frontend/MenuCaptionMarks.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/MouseState.h"
#include "graphics/BitmapFont.h"
#include "graphics/gui/OptionsMenu.h"

#include <cstdint>

class Bitmap;
class SerialStream;

// The screen codes; only GameApp::setScreen changes the current one.
enum ScreenCode : int32_t {
    SCREEN_NONE = 0, // before start; handled like the splash
    SCREEN_SPLASH = 1,
    SCREEN_LOADED = 2, // loading finished: the next frame enters the title
    SCREEN_TITLE = 5,
    SCREEN_LOADING = 8,
    SCREEN_PLAY = 9,
    SCREEN_PAUSE = 10,
    SCREEN_PLAYERS = 11,
    SCREEN_INFO = 13,
};

inline constexpr const char* GAME_TITLE = "Quib's Zorp Brikzap Demo";
inline constexpr const char* GAME_VERSION = "2.1";

// The mouse as the application tracks it: the record the play code reads, plus the position
// before the last event and the buttons held.
struct AppMouseState : MouseState {
    int prevX = 0;
    int prevY = 0;
    int dx = 0; // prevX - x
    int dy = 0;
    uint8_t leftHeld = 0;
    uint8_t middleHeld = 0;
    uint8_t rightHeld = 0;
    uint8_t prevLeftHeld = 0;
    uint8_t prevMiddleHeld = 0;
    uint8_t prevRightHeld = 0;

    // The old position becomes the previous one; dx, dy = old - new.
    void update(int newX, int newY);
};

// Whether "settings.dat" may be saved at shutdown, from the load's result at start-up and
// whether the file then existed with content: a file that was there but could not be opened
// or read is kept, so that a passing failure never replaces the player's settings with the
// defaults. A wrong magic number (result 0) is saved over.
bool settingsMayBeSaved(int loadResult, bool fileHadContent);

class GameApp : public Serializable, public AppFramework {
public:
    GameApp();
    ~GameApp() override;

    // "settings.dat": the options block and this object's own saved fields.
    int serialize(SerialStream& stream) override;

    // ---- Framework hooks ----
    int onActivate() override;
    int onDeactivate() override;
    int onRestore() override;
    int onMinimize() override;
    int onMaximize() override;
    HRESULT configure() override;
    HRESULT start() override;
    int shutdown() override;
    int onExit() override;
    int onDestroy() override;
    int frame() override;
    int onKeyDown(int virtualKey) override;
    int onKeyUp(int virtualKey) override;
    int onMouseMove(int x, int y) override;
    int onMouseDown(int x, int y, int button) override;
    int onMouseUp(int x, int y, int button) override;
    // Both button hooks: the held flags and the event code of the press or release.
    int onMouseButton(int x, int y, int button, bool down);
    int onMouseDoubleClick(int x, int y, int button) override;
    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Start-up and shutdown ----
    bool initOnce();
    // The program's exit code once run has returned its result: 0 for a clean end and after a
    // command-line tool; 1 when start-up failed or a fatal error ended the game.
    int exitCode(HRESULT runResult) const;
    bool checkDataPack();
    // Formats at most 1023 characters into fatalError; null empties it.
    void setFatalError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setupWindow();
    void updateCacheSurface();
    // The language choice for the command line; 0 or the last attempt's error.
    int loadLanguage(const char* commandLine);

    // ---- Screens ----
    int setScreen(int code);
    bool runScreenFrame();
    bool setBackgroundPanel(const char* name);
    void drawBackground();
    bool loadAndStartLevel();
    void updateMessageBoxes(float dt);
    void updateEditorMessageBoxes();
    void drawMusicInfo();
    void drawDebugOverlay();

    // ---- Input ----
    bool dispatchMouse();
    void handleJoystickMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Keys of every screen and the key-map page (KeyHandling.cpp).
    void handleKey(int virtualKey);
    void keyMapScreen(bool click);
    // "controls.dat" in the data folder; true when it was loaded or saved.
    bool loadSaveKeyBindings(bool save);
    // The 18 default actions, named from the language table, every flag word 0.
    void setDefaultKeyBindings();
    // The key of the action waiting on the key-map page; the next action then waits, and
    // after the last one the file is saved.
    void assignWaitingKey(int32_t virtualKey);
    // The keys of the option pages and of the players screen.
    void menuKey(int virtualKey);
    void playersKey(int virtualKey);
    // Turns name editing on (the name is copied into nameEdit) or off: the edited name keeps
    // its letters, digits and spaces and renames the player, or, outside 4..16 characters,
    // the error box shows and the name stays.
    void setNameEditing(bool on);
    // The option pages (Menus.cpp): the tree, the message-box queues, the button images and the
    // key names; false when an image of the GUI cannot be loaded.
    bool buildMenus();
    // Selects the row under the pointer; a click changes it. True when a click changed an entry.
    bool handleMenuMouse(int x, int y, bool click);
    // The command of a changed entry, for the activate, left and right keys and a click (1).
    void runMenuCommand(OptionsMenu* menu, int key, int page, const String& pageTitle, OptionsEntry* entry);
    // The title screen and, in its pause form, the option page over the frozen play screen.
    void drawTitleScreen(bool pauseForm);
    // The players screen, drawing (false) or taking a left-button release (true); true when
    // the click hit a button (PlayersScreen.cpp).
    bool playersScreen(bool click);
    // The level-end and game-over buttons of the play screen (ScreenButtons.cpp).
    void drawLevelEndButtons();
    // A button at a point of the 640x480 design frame, scaled to back-buffer pixels.
    void addButton(int id, int x, int y, int imageIndex, const String& caption);
    // Captures joystick 0 for the window when the joystick is on; 0 or the capture's error.
    int captureJoystick();
    // The help key and the help entry: pauses play, opens "help.html" in the user's browser
    // (a box when it cannot be opened) and minimizes the window (HelpPage.cpp).
    void showHelp();
    // The back buffer as the next free "shot" file of the data folder: format 0 JPEG at
    // quality 95, 1 BMP (Screenshot.cpp). Silent when no name is free or the write fails.
    void saveScreenshot(int format);

    // ---- Sound front end (GameAppSound.cpp) ----
    HRESULT playSound(const char* name, bool preloadOnly, int pan, bool loop, int volume);
    void playClickSound(int kind);
    bool allowSoundRetrigger(const char* name);
    // "music\<name>" from the pack; a random start begins half the time in the song's first half.
    void playMusic(const char* name, bool randomStart, bool loop);
    // Applies the sound settings: starts or shuts down the sound system, sets both volumes and
    // starts or stops the music of the current screen. After loading and on every change of a
    // sound setting from the menu.
    void restartSound();
    // The title screen's effect list: all at once (true), or the next one per call.
    bool preloadSounds(bool allAtOnce);
    // The title screen's images, then its effects, within each frame's time budget.
    void preloadTitleAssets();

    // ---- Fields, in the application's order ----
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t fpsFrameCount = 0;
    int32_t menuMargin = 0;
    int32_t loadingStage = 0; // 0 text not drawn, 1 drawn, 2 loading done
    int32_t selectedLevel = 0;
    int32_t menuOffset = 0;
    int32_t musicTrack = 0;
    int32_t soundUseHardware = 1;
    int32_t remapIndex = -1;
    uint8_t remapActive = 0;
    uint8_t forceFullFrame = 1;
    uint8_t refreshCache = 1;
    uint8_t initPending = 1;
    uint8_t backBufferShared = 0;
    float fps = 0;
    float frameTime = 0;
    float musicInfoTime = 0;
    uint8_t quitting = 0;
    uint8_t musicOn = 1;
    uint8_t effectsOn = 1;
    uint8_t editingName = 0;
    String nameEdit;
    String fatalError;
    Stopwatch frameWatch;
    Stopwatch fpsWatch;
    BitmapFont fonts[4];
    OptionsMenu optionsMenu;
    AppMouseState mouse;
    Bitmap* backgroundPanel = nullptr;
    int32_t screen = SCREEN_NONE;
    Bitmap* splashPanel = nullptr;
    HotSpotList hotSpots;
    DynArray<String> soundNames;
    DynArray<Stopwatch> soundWatches;

    // ---- Kept beside the application's fields ----
    // Decided at start-up by settingsMayBeSaved; shutdown saves "settings.dat" only when set.
    bool settingsSaveAllowed = true;
    // The next effect of the title screen's one-at-a-time preload.
    int preloadSoundIndex = 0;
    // A command-line tool ran in place of the game (its end is a clean one).
    bool toolRan = false;
    // Start-up failed or a fatal error ends the game: the program ends with a failure code.
    bool failed = false;
    // What each option-page entry's caption is; the menu commands are chosen by it.
    MenuCaptionMarks menuCaptions;

private:
    // Sets quitting and stops the statistics worker and the arcs: the next hook ends the loop.
    void quitGame();
    // The fatal text as the shutdown hook shows it: title, version, a line break, the text.
    void formatFatalText(char (&out)[1024]) const;
    // The data pack's size, read as configure reads it (-1 when it cannot be opened).
    static int64_t dataPackSize();

    // The front-end services the play code calls, forwarded to this object.
    class Services : public FrontEndServices {
    public:
        explicit Services(GameApp& owner) : app(owner) {}
        void showTitleScreen() override;
        void showPauseScreen() override;
        bool isPauseScreen() override;
        int drawText(int font, const char* text, int x, int y, int flags) override;
        int fontLineHeight(int font) override;
        int screenHeight() override;
        void playSound(const char* name, int pan, bool loop, int volume) override;
        void playClickSound(int kind) override;
        void preloadAllSounds() override;

    private:
        GameApp& app;
    };
    Services services{*this};
    FrontEndServices* previousServices = nullptr;
    bool servicesInstalled = false;
};

// The one application object: the game.
extern GameApp gameApp;

// Frames presented since start; the splash runs the one-time loading once it is not 0.
extern uint32_t frameCounter;
// The debug overlay's frame timings, in seconds.
extern float screenFrameSeconds;
extern float presentSeconds;
extern float presentSecondsTotal;
extern int presentCount;
extern float presentSecondsAverage;

// The game's start-up record: the title, windowed until configured, the icon; a null instance
// is replaced by a token of the program's own.
StartupRecord gameStartupRecord(HINSTANCE instance);
// The program's entry: runs gameApp with the start-up record; returns its exit code.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showFlag);
