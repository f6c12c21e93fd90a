// Start-up and shutdown of the game application: the configure hook before the window
// exists (log, command-line tools, early language, seed, settings, display request, data-pack
// presence and size), the start hook (back buffer and splash), the one-time loading run by
// the splash screen, the data-pack check repeated before every level, and the shutdown hook
// with the fatal-error text and the settings save.
#include "frontend/GameApp.h"

#include "framework/CrtRandom.h"
#include "framework/FileSource.h"
#include "framework/InputHelpers.h"
#include "framework/LogFile.h"
#include "framework/MessageBoxStyles.h"
#include "framework/PackChecksum.h"
#include "framework/SerialStream.h"
#include "framework/SystemInfo.h"
#include "framework/VirtualResolution.h"
#include "frontend/Menus.h"
#include "frontend/PackageTools.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerList.h"
#include "frontend/state/SettingsFile.h"
#include "game/hud/BonusMessage.h"
#include "graphics/ImageLoader.h"
#include "graphics/MathTables.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"
#include "platform/SystemLocale.h"
#include "sound/SoundManager.h"

#include "PackInfo.h"

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

const char* text(int n) {
    return languageTable.text(n).cStr();
}

// The package name of a command-line tool: from one character after the switch to the end.
const char* toolArgument(const char* switchAt, const char* name) {
    const char* rest = switchAt + std::strlen(name);
    return *rest != '\0' ? rest + 1 : rest;
}

// The build's time in the C library's asctime shape, "Mon Nov  1 08:46:02 2004", made from the
// compiler's date and time of this file's build.
void formatBuildTimestamp(char (&out)[32]) {
    static constexpr const char* MONTHS = "JanFebMarAprMayJunJulAugSepOctNovDec";
    static constexpr const char* DAYS = "SunMonTueWedThuFriSat";
    const char* date = __DATE__; // "Nov  2 2004"
    int month = 0;
    for (int m = 0; m < 12; ++m) {
        if (std::strncmp(MONTHS + 3 * m, date, 3) == 0) {
            month = m + 1;
        }
    }
    const int day = std::atoi(date + 4);
    const int year = std::atoi(date + 7);
    // Sakamoto's rule for the day of the week.
    static constexpr int OFFSETS[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    const int weekday = (y + y / 4 - y / 100 + y / 400 + OFFSETS[(month + 11) % 12] + day) % 7;
    std::snprintf(out, sizeof out, "%.3s %.3s%3d %s %d", DAYS + 3 * weekday, date, day, __TIME__, year);
}

// The one-time loading's default key actions: the language string of the name and the key.
// The text of a damaged data pack, also shown for a start-up failure that has no text of its
// own (the splash image or the menus cannot be made), so that no failure ends silently.
constexpr const char* DATA_CORRUPT_TEXT = "Data file is corrupt, please reset or re-install.";

constexpr const char* FONT_FILES[4] = {
    "fonts\\BreakawayCapsSSK 24.bmp",
    "fonts\\Trebuchet MS 14 bold outlined.bmp",
    "fonts\\Arial Black 34 bold outlined.bmp",
    "fonts\\Trebuchet MS 12 bold.bmp",
};

// The bytes the sampled checksum sees: 1 KB of every 11 KB of the pack, read from its own
// handle. E_INVALIDARG without a name, E_FAIL when it cannot be opened or sized.
HRESULT sampleDataPack(const String& name, uint32_t& checksum, int64_t& size, int& lastError) {
    if (name.length == 0) {
        return E_INVALIDARG;
    }
    platform::File file = platform::File::openRead(name.view());
    if (!file.isOpen()) {
        lastError = errno;
        return E_FAIL;
    }
    size = file.size();
    if (size < 0) {
        lastError = errno;
        return E_FAIL;
    }
    // A pack that reads short gives another checksum, which the caller treats as damage.
    sampledPackChecksum(file, size, checksum);
    return S_OK;
}

} // namespace

bool settingsMayBeSaved(int loadResult, bool fileHadContent) {
    if (loadResult > 0 || !fileHadContent) {
        return true;
    }
    // The file was there with content but could not be opened, read or mapped: keep it.
    return loadResult != SERIAL_OPEN_FAILED && loadResult != SERIAL_IO_FAILED &&
           loadResult != SERIAL_MAP_FAILED;
}

// Reads the image file through the file layer into the target (JPEG when the name holds
// ".jpg", else BMP); the reader's or decoder's failure, E_INVALIDARG for no name.
HRESULT loadImageFile(const char* name, Bitmap& target, const char* packPath) {
    if (name == nullptr || *name == '\0') {
        return E_INVALIDARG;
    }
    Bitmap* loaded = nullptr;
    const String fileName(name);
    const HRESULT hr = imageLoader.load(fileName, loaded, packPath);
    if (FAILED(hr)) {
        return hr;
    }
    target.moveFrom(*loaded);
    imageLoader.release(fileName, loaded);
    return hr;
}

// A file of that name exists.
bool fileExists(const char* name) {
    return name != nullptr && platform::fileExists(name);
}

int GameApp::serialize(SerialStream& stream) {
    return serializeSettings(stream,
                             AppSettingsFields{effectsOn, musicOn, musicTrack, soundUseHardware, []() {
                                                   int index = 0;
                                                   soundManager.getTrackIndex(&index);
                                                   return index;
                                               }});
}

int GameApp::loadLanguage(const char* commandLine) {
    return ::loadLanguage(commandLine);
}

void GameApp::setFatalError(const char* format, ...) {
    if (format == nullptr) {
        fatalError.clear();
        return;
    }
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    fatalError = String(buffer);
    failed = true;
}

int GameApp::exitCode(HRESULT runResult) const {
    return failed || (runResult < 0 && !toolRan) ? 1 : 0;
}

void GameApp::formatFatalText(char (&out)[1024]) const {
    std::snprintf(out, sizeof out, "%s v%s\r\n%s", GAME_TITLE, GAME_VERSION, fatalError.cStr());
}

int64_t GameApp::dataPackSize() {
    return platform::fileSize(getDataPackPath().view());
}

void GameApp::setupWindow() {
    screenWidth = 640;
    screenHeight = 480;
    menuMargin = 100;
    startup.width = 640;
    startup.height = 480;
    renderWidth = 640;
    renderHeight = 480;
    setDisplayMode(gameSession.fullScreen ? 0x11 : 0x10);
    writeLog("Window %d x %d\n", 640, 480);
}

void GameApp::updateCacheSurface() {
    if (!gameSession.cacheSurface) {
        cacheSurface.release();
        return;
    }
    if (cacheSurface.width != screenBitmap.width || cacheSurface.height != screenBitmap.height) {
        writeLog("Creating cache %d bytes.\n", screenBitmap.width * screenBitmap.height * 4);
        cacheSurface.create(screenBitmap.width, screenBitmap.height);
        forceFullFrame = 1;
        refreshCache = 1;
    }
}

HRESULT GameApp::configure() {
    if (!servicesInstalled) {
        previousServices = installFrontEndServices(&services);
        servicesInstalled = true;
    }
    setPackSource(true);
    // The explosions of the graphics layer follow the player's settings.
    showBonusMessagesGate = &gameSession.showBonusMessages;
    flyingParticlesGate = &gameSession.flyingParticles;

    const String logPath = dataFolder() + "log.txt";
    mainLog.setPath(logPath.cStr());
    if (logPath.length > 0) {
        platform::deleteFile(logPath.view());
    }
    char timestamp[32];
    formatBuildTimestamp(timestamp);
    writeLog("%s v%s\n", GAME_TITLE, GAME_VERSION);
    writeLog("Build %s\n", __DATE__);
    writeLog("Timestamp %s\n\n", timestamp);

    const char* commandLine = GetCommandLineA();
    if (const char* at = std::strstr(commandLine, "-sequence")) {
        const char* name = toolArgument(at, "-sequence");
        sequencePackage(name);
        writeLog("Package %s sequenced.\n", name);
        toolRan = true;
        return E_FAIL;
    }
    if (const char* at = std::strstr(commandLine, "-shot")) {
        const char* name = toolArgument(at, "-shot");
        screenBitmap.create(640, 480);
        screenBitmap.fill(0);
        renderWidth = 640;
        renderHeight = 480;
        makePackageShots(name, 5, 30, 502, 196);
        // The tool's own back buffer; a later run attaches the window's.
        screenBitmap.release();
        writeLog("Package %s shots output.\n", name);
        toolRan = true;
        return E_FAIL;
    }

    logSystemInfo(mainLog.path);
    logTimerInfo(mainLog.path);

    // Early language: a player whose system speaks another language hears about it now.
    const String systemLanguage(systemLanguageName());
    if (systemLanguage != "English" && loadLanguage(commandLine) >= 0) {
        if (systemLanguage != "Dutch" && systemLanguage != "German") {
            MessageBoxA(nullptr, text(509), text(510), MB_STYLE_DEFAULT);
        }
        MessageBoxA(nullptr, text(511), text(510), MB_STYLE_DEFAULT);
    }

    SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    const uint32_t seed = (now.wMinute + 1u) * (now.wSecond + 1u) * (now.wMilliseconds + 1u);
    crtSrand(seed);

    resetOptions();
    const String settingsPath = settingsFilePath();
    const bool settingsHadContent = platform::fileSize(settingsPath.view()) > 0;
    const int loaded = loadSettingsFile(*this);
    settingsSaveAllowed = settingsMayBeSaved(loaded, settingsHadContent);
    if (loaded == 0 && settingsHadContent) {
        // Not a settings file (a wrong magic number): kept aside before the defaults are
        // saved in its place, and kept where it is when that cannot be done.
        settingsSaveAllowed = setFileAside(settingsPath);
    }
    writeLog(loaded > 0 ? "Loaded settings.\n" : "Using default settings.\n");
    writeLog("Using seed %u.\n", seed);

    startup.bitsPerPixel = 32;
    startup.maxRefresh = 85;
    startup.stateFlags = STATE_FILL_WHEN_INACTIVE;
    startup.displayFlags = 0x10;
    setupWindow();

    const String pack = getDataPackPath();
    if (!fileExists(pack.cStr())) {
        const int languageResult = loadLanguage(commandLine);
        if (languageResult < 0) {
            return languageResult;
        }
        writeLog("Data file [%s] was not found.\n", pack.cStr());
        MessageBoxA(gameWindow, text(0), text(1), MB_STYLE_ERROR);
        return E_FAIL;
    }
    if (dataPackSize() != DATA_PACK_SIZE) {
        sleepMs(100);
        writeLog("Error accessing data file, trying again.\n");
        if (dataPackSize() != DATA_PACK_SIZE) {
            setFatalError("Data file is missing or corrupt, please re-install.");
            quitGame();
            // The loop never runs, so the text is shown here as the shutdown hook would.
            char message[1024];
            formatFatalText(message);
            writeLog("Fatal error: %s\n", fatalError.cStr());
            MessageBoxA(nullptr, message, "Error", MB_SETFOREGROUND | MB_ICONERROR);
            setFatalError(nullptr);
            return E_FAIL;
        }
    }
    return 0;
}

HRESULT GameApp::start() {
    setScreen(SCREEN_SPLASH);
    if (backBuffer.pixels != nullptr) {
        screenBitmap.attach(static_cast<uint32_t*>(backBuffer.pixels), screenWidth, screenHeight);
        backBufferShared = 1;
    } else {
        backBufferShared = 0;
        if (!screenBitmap.create(screenWidth, screenHeight)) {
            setFatalError("Out of memory.\r\nError code 0x%05d.", 1385);
            return E_FAIL;
        }
    }
    Bitmap* splash = nullptr;
    if (!getImage("panels\\c512.jpg", &splash)) {
        // The image comes from the data pack: without it the pack is damaged.
        writeLog("The splash screen could not be loaded.\n");
        setFatalError("%s", DATA_CORRUPT_TEXT);
        return E_FAIL;
    }
    splashPanel = splash;
    writeLog("Loaded splash screen.\n");
    if (quitting) {
        requestQuit();
        return E_FAIL;
    }
    return 0;
}

bool GameApp::initOnce() {
    Stopwatch watch;
    const char* commandLine = GetCommandLineA();
    if (loadLanguage(commandLine) < 0) {
        // The language loading has logged and shown its message.
        return false;
    }
    writeLog("Loaded %s strings in %f\n", languageTable.languageName.cStr(), watch.elapsed());

    updateCacheSurface();

    watch.start();
    platform::MemoryStatus memory;
    platform::getMemoryStatus(memory);
    const double availableMb = static_cast<double>(memory.availPhys / 1048576);
    bool warn = false;
    if (availableMb < 10) {
        char question[2048];
        // The language's format was checked against these conversions when it loaded.
        std::snprintf(question, sizeof question, text(3), availableMb, 10.0);
        String message = String(question) + text(4);
        const int answer =
            MessageBoxA(window, message.cStr(), text(5), MB_STYLE_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        if (answer != IDYES) {
            writeLog("Not enough memory to run.");
            return false;
        }
        warn = true;
    } else {
        void* probe = std::malloc(10 * 1048576);
        warn = probe == nullptr;
        std::free(probe);
    }
    if (warn) {
        MessageBoxA(window, text(6), text(5), MB_STYLE_WARNING);
    }
    writeLog("Checked %.1f MB in %f\n", 10.0, watch.elapsed());

    setDefaultKeyBindings();
    writeLog(loadSaveKeyBindings(false) ? "Loaded control map.\n" : "Using default controls.\n");

    watch.start();
    scanPlayersAndPackages();
    loadPlayer(gameSession.currentPlayerName.cStr());
    writeLog("Init and loaded games in %f\n", watch.elapsed());

    gameWindow = window;
    captureJoystick();

    if (!checkDataPack()) {
        return false;
    }

    setScreen(SCREEN_SPLASH);
    initMathTables();
    writeLog("Initialized lookup tables.\n");

    const bool english = languageTable.languageName == "English";
    const String pack = getDataPackPath();
    for (int i = 0; i < 4; ++i) {
        const char* file = (i == 0 && !english) ? FONT_FILES[1] : FONT_FILES[i];
        BitmapFont& font = fonts[i];
        const HRESULT hr = loadImageFile(file, font.image, pack.cStr());
        if (FAILED(hr) || !font.buildGlyphTable()) {
            if (hr == E_OUTOFMEMORY) {
                setFatalError("Out of memory.\r\nError code 0x%05d.", 1632);
            } else {
                setFatalError("Could not load font file %d.", i);
            }
            return false;
        }
        font.setSpacing(1);
        font.setTarget(&screenBitmap);
    }
    if (english) {
        fonts[0].style = TextStyle{TEXT_SILHOUETTE, 1, 2, 2, 0, 0xFFFFFF, nullptr};
    }
    fonts[3].style = TextStyle{TEXT_SILHOUETTE, 1, 1, 1, 0, 0xFFFFFF, nullptr};
    fonts[2].style = TextStyle{TEXT_OPAQUE, 1, 1, 1, 0, 0xFFFFFF, nullptr};
    fonts[0].setSpacing(3);
    fonts[0].setLineGap(3);
    fonts[1].setLineGap(-3);
    fonts[3].setLineGap(-2);
    menuOffset = 55;
    writeLog("Loaded fonts.\n");

    optionsMenu.setChangeCallback(onMenuCommand, this);
    bigTextFont = &fonts[2];

    restartSound();
    soundManager.addTrack("music\\Vize do Vuvi.oxm", pack.cStr(), true);
    soundManager.addTrack("music\\Zurevar.oxm", pack.cStr(), true);
    soundManager.addTrack("music\\Vivovori.it", pack.cStr(), true);
    for (const char* effect : {"MENU.WAV", "MENU2.WAV", "MENU3.WAV", "ARC_WELD.wav", "ARC_WELD2.wav"}) {
        playSound(effect, true, 0, false, 100);
    }

    if (!buildMenus()) {
        setFatalError("%s", DATA_CORRUPT_TEXT);
        return false;
    }
    setScreen(SCREEN_LOADED);
    return true;
}

bool GameApp::checkDataPack() {
    const String pack = getDataPackPath();
    uint32_t checksum = 0;
    int64_t size = 0;
    int lastError = 0;
    const HRESULT hr = sampleDataPack(pack, checksum, size, lastError);
    if (FAILED(hr)) {
        setFatalError("Error accessing data file 0x%08x last error %u.", static_cast<unsigned>(hr),
                      static_cast<unsigned>(lastError));
        quitGame();
        return false;
    }
    // A pack being written by someone else may read wrong for a moment: try again a few times.
    for (int attempt = 0; checksum != DATA_PACK_CHECKSUM && attempt < 10; ++attempt) {
        writeLog("Data file is corrupt, trying again.\n");
        sleepMs(100);
        if (FAILED(sampleDataPack(pack, checksum, size, lastError))) {
            break;
        }
    }
    if (checksum != DATA_PACK_CHECKSUM) {
        setFatalError("%s", DATA_CORRUPT_TEXT);
        quitGame();
        return false;
    }
    if (size != DATA_PACK_SIZE) {
        setFatalError("Data size is corrupt, please reset or re-install.");
        quitGame();
        return false;
    }
    return true;
}

int GameApp::shutdown() {
    if (fatalError.length > 0) {
        char message[1024];
        formatFatalText(message);
        writeLog("Fatal error: %s\n", fatalError.cStr());
        setError(message, 0);
        fatalError.clear();
    }
    if (backBufferShared) {
        screenBitmap.detach();
        backBufferShared = 0;
    } else {
        screenBitmap.release();
    }
    cacheSurface.release();
    // A settings file that was there but could not be read stays as it is.
    if (settingsSaveAllowed) {
        writeLog(saveSettingsFile(*this) > 0 ? "Saved settings.\n" : "Error saving settings.\n");
    } else {
        writeLog("Settings not saved: the settings file could not be read at start.\n");
    }
    writeLog("Done.\n");
    return 0;
}
