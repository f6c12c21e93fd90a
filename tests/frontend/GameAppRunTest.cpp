// The whole game application driven in-process, frame by frame with the stepped clock and
// synthetic messages: the way from the splash to the title and into play and back, the ends
// of the program (box, log line, exit code) when the data pack is missing, of the wrong size
// or damaged, and the rules for "settings.dat": when it is saved, and when it is set aside.
#include "GameAppTestSupport.h"

#include "framework/SerialStream.h"
#include "frontend/TitleBolts.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/SettingsFile.h"
#include "game/play/GameMode.h"
#include "game/play/LevelEnd.h"
#include "game/world/GameObject.h"
#include "game/world/WorldList.h"
#include "graphics/ImageLoader.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ScreenBitmaps.h"
#include "platform/Surface.h"

#include "PackInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

using namespace gameapptest;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Makes a copy of the built pack with one byte changed or one byte more.
void damagePack(const fs::path& pack, bool growByOne) {
    std::fstream file(pack, std::ios::in | std::ios::out | std::ios::binary);
    if (growByOne) {
        file.seekp(0, std::ios::end);
        file.put('\0');
    } else {
        // A byte of a sampled kilobyte deep inside the entries (not the pack's index).
        const std::streamoff at = 11264 * 300 + 500;
        file.seekg(at);
        const char old = static_cast<char>(file.get());
        file.seekp(at);
        file.put(static_cast<char>(old ^ 0x5A));
    }
}

int countOf(const std::vector<int>& values, int value) {
    return static_cast<int>(std::count(values.begin(), values.end(), value));
}

} // namespace

class GameAppRunTest : public GameAppRun {};

TEST_F(GameAppRunTest, SplashThenLoadedThenTitleThenClosedCleanly) {
    installContent();
    ScriptedGameApp app(clock);
    bool titleChecked = false;
    bool startedFullScreen = false;
    app.script = [&](ScriptedGameApp& a) {
        if (a.frames == 1) {
            // Full screen by default; the rest of the run in a window, presented 1:1.
            startedFullScreen = a.isFullScreen();
            gameSession.fullScreen = 0;
            capturePresentedImages(a.window, true);
        }
        if (a.screen == SCREEN_TITLE && !titleChecked && a.frames > 4) {
            titleChecked = true;
            // The title art is on screen: a pixel away from the texts matches the panel.
            PresentedImage shown;
            ASSERT_TRUE(lastPresentedImage(a.window, shown));
            Bitmap* panel = nullptr;
            ASSERT_TRUE(getImage("panels\\title.jpg", &panel));
            ASSERT_EQ(shown.width, 640);
            EXPECT_EQ(shown.pixels[200 * 640 + 320], panel->pixels[200 * panel->width + 320]);
            EXPECT_EQ(shown.pixels[300 * 640 + 100], panel->pixels[300 * panel->width + 100]);
            // Wheel notches become arrow keys on the title: one up, a half notch nothing, two down.
            a.send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
            a.send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60));
            a.send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)));
            a.send(WM_CLOSE);
        }
    };
    EXPECT_EQ(app.exitCode(runApp(app)), 0);
    ASSERT_TRUE(titleChecked);
    EXPECT_TRUE(startedFullScreen);

    // Splash (the loading runs on its second frame), one frame on "loaded", then the title.
    ASSERT_GE(app.screens.size(), 4u);
    EXPECT_EQ(app.screens[0], SCREEN_SPLASH);
    EXPECT_EQ(app.screens[1], SCREEN_LOADED);
    EXPECT_EQ(app.screens[2], SCREEN_TITLE);
    EXPECT_EQ(app.keysDown, (std::vector<int>{VK_UP, VK_DOWN, VK_DOWN}));
    EXPECT_TRUE(boxes.empty());

    const std::string log = logText();
    for (const char* line :
         {"Quib's Zorp Brikzap Demo v2.1\n", "Using default settings.\n", "Window 640 x 480\n",
          "Loaded splash screen.\n", "Loaded English strings in ", "Checked 10.0 MB in ",
          "Using default controls.\n", "Init and loaded games in ", "Initialized lookup tables.\n",
          "Loaded fonts.\n", "Saved settings.\n", "Done.\n"}) {
        EXPECT_TRUE(contains(log, line)) << line;
    }
    EXPECT_FALSE(contains(log, "One time init failed.\n"));
    EXPECT_TRUE(contains(log, "Build " __DATE__ "\n"));
    EXPECT_TRUE(fs::exists(userFolder() / "settings.dat"));
    EXPECT_EQ(app.fonts[1].target, &screenBitmap);
    EXPECT_EQ(app.menuOffset, 55);
    // The pixel explosions follow the player's settings.
    EXPECT_EQ(showBonusMessagesGate, &gameSession.showBonusMessages);
    EXPECT_EQ(flyingParticlesGate, &gameSession.flyingParticles);
}

TEST_F(GameAppRunTest, TitleBoltSetsTakeTheirImagesAndSpacing) {
    installContent();
    ScriptedGameApp app(clock);
    float greenSpacing = 0;
    float cyanSpacing = 0;
    int greenCount = 0;
    bool greenMask = false;
    app.script = [&](ScriptedGameApp& a) {
        if (a.screen == SCREEN_TITLE) {
            greenSpacing = titleBoltsGreen.spacing;
            cyanSpacing = titleBoltsCyan.spacing;
            greenCount = titleBoltsGreen.boltCount;
            greenMask = titleBoltsGreen.mask != nullptr;
            a.send(WM_CLOSE);
        }
    };
    runApp(app);
    EXPECT_FLOAT_EQ(greenSpacing, 2.0f);
    EXPECT_FLOAT_EQ(cyanSpacing, 2.0f);
    EXPECT_EQ(greenCount, 8);
    EXPECT_TRUE(greenMask);
}

TEST_F(GameAppRunTest, FullScreenKeyTogglesAndTheBackKeyOnTheTitleEndsTheGame) {
    installContent();
    ScriptedGameApp app(clock);
    int fullScreenBefore = -1;
    int fullScreenAfter = -1;
    int framesAtEscape = 0;
    app.script = [&](ScriptedGameApp& a) {
        if (a.screen == SCREEN_TITLE && framesAtEscape == 0) {
            fullScreenBefore = gameSession.fullScreen;
            a.send(WM_KEYDOWN, VK_F11);
            a.send(WM_KEYUP, VK_F11);
            fullScreenAfter = gameSession.fullScreen;
            framesAtEscape = a.frames;
            a.send(WM_KEYDOWN, VK_ESCAPE);
        }
    };
    EXPECT_EQ(app.exitCode(runApp(app)), 0);
    EXPECT_EQ(fullScreenBefore, 1);
    EXPECT_EQ(fullScreenAfter, 0);
    EXPECT_EQ(app.frames, framesAtEscape);
    EXPECT_TRUE(contains(logText(), "Saved settings.\nDone.\n"));
}

TEST_F(GameAppRunTest, AClickOnTheLoadingScreenWaitsForTheLevel) {
    installContent();
    ScriptedGameApp app(clock);
    std::vector<int> afterClick;
    int stage = 0;
    app.script = [&](ScriptedGameApp& a) {
        if (stage == 0 && a.screen == SCREEN_TITLE) {
            stage = 1;
            a.setScreen(SCREEN_LOADING);
        } else if (stage == 1 && a.screen == SCREEN_LOADING && a.loadingStage == 1) {
            // The text is on screen and the level has not loaded yet.
            stage = 2;
            a.send(WM_LBUTTONDOWN, 0, MAKELPARAM(320, 240));
            a.send(WM_LBUTTONUP, 0, MAKELPARAM(320, 240));
            afterClick.push_back(a.screen);
        } else if (stage == 2) {
            afterClick.push_back(a.screen);
            stage = 3;
            a.send(WM_CLOSE);
        }
    };
    runApp(app);
    ASSERT_EQ(afterClick.size(), 2u);
    EXPECT_EQ(afterClick[0], SCREEN_LOADING);
    // The next frame ran the load and entered play with the level (with no Demo package the
    // level start falls back to the title).
    const bool demo = fs::exists(contentFolder() / "levels" / "Demo.package");
    EXPECT_EQ(afterClick[1], demo ? SCREEN_PLAY : SCREEN_TITLE);
}

TEST_F(GameAppRunTest, LoadingScreenIntoPlayOfTheFirstDemoLevelAndBackToTheTitle) {
    installContent();
    if (!fs::exists(contentFolder() / "levels" / "Demo.package")) {
        GTEST_SKIP() << "the build has no Demo package yet";
    }
    ScriptedGameApp app(clock);
    int stage = 0;
    bool bricks = false;
    int playFrames = 0;
    app.script = [&](ScriptedGameApp& a) {
        if (stage == 0 && a.screen == SCREEN_TITLE) {
            stage = 1;
            gameSession.autoPause = 0;
            a.setScreen(SCREEN_LOADING); // as the players screen does when a level is started
        } else if (stage == 1 && a.screen == SCREEN_PLAY) {
            ++playFrames;
            for (GameObject* o = worldHead; o != nullptr; o = o->next) {
                bricks = bricks || o->kind == OBJ_BRICK;
            }
            if (playFrames == 30) {
                stage = 2;
                leaveGame();
            }
        } else if (stage == 2) {
            EXPECT_EQ(a.screen, SCREEN_TITLE);
            stage = 3;
            a.send(WM_CLOSE);
        }
    };
    runApp(app);
    EXPECT_EQ(stage, 3);
    EXPECT_TRUE(bricks);
    // One frame shows the loading text; the next loads the level and enters play.
    const auto loading = std::find(app.screens.begin(), app.screens.end(), SCREEN_LOADING);
    ASSERT_NE(loading, app.screens.end());
    EXPECT_EQ(countOf(app.screens, SCREEN_LOADING), 1);
    EXPECT_EQ(*(loading + 1), SCREEN_PLAY);
    const std::string log = logText();
    EXPECT_TRUE(contains(log, "INIT GAME OBJECTS in "));
    EXPECT_TRUE(contains(log, "INIT GAME LEVEL in "));
}

TEST_F(GameAppRunTest, ACommandLineToolRunsAndEndsWithoutAWindow) {
    installContent();
    for (const char* tool : {"-shot", "-sequence"}) {
        platform::setCommandLineText((std::string("\"quib\" ") + tool + " Main").c_str());
        ScriptedGameApp app(clock);
        const HRESULT result = runApp(app);
        EXPECT_LT(result, 0) << tool;
        EXPECT_EQ(app.exitCode(result), 0) << tool << ": a tool's run is a clean end";
        EXPECT_EQ(app.frames, 0);
        EXPECT_EQ(app.window, nullptr);
        const std::string line =
            std::string(tool) == "-shot" ? "Package Main shots output.\n" : "Package Main sequenced.\n";
        EXPECT_TRUE(contains(logText(), line)) << tool;
    }
}

TEST_F(GameAppRunTest, MissingDataPackShowsLanguageStringsZeroAndOneAndEnds) {
    installContent(false);
    ScriptedGameApp app(clock);
    const HRESULT result = runApp(app);
    EXPECT_LT(result, 0);
    EXPECT_EQ(app.exitCode(result), 1);
    EXPECT_EQ(app.frames, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, languageTable.text(0).cStr());
    EXPECT_EQ(boxes[0].caption, languageTable.text(1).cStr());
    EXPECT_NE(boxes[0].text, "Todo");
    EXPECT_TRUE(contains(logText(), "Data file [zorp.pak] was not found.\n"));
}

TEST_F(GameAppRunTest, PackOfTheWrongSizeTwiceEndsWithTheReinstallText) {
    installContent(true, true);
    damagePack(contentFolder() / "zorp.pak", true);
    ScriptedGameApp app(clock);
    const HRESULT result = runApp(app);
    EXPECT_LT(result, 0);
    EXPECT_EQ(app.exitCode(result), 1);
    EXPECT_EQ(app.frames, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Quib's Zorp Brikzap Demo v2.1\r\nData file is missing or corrupt, please re-install.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_TRUE(contains(logText(), "Error accessing data file, trying again.\n"));
}

TEST_F(GameAppRunTest, DamagedContentEndsAfterTheRetriesWithTheCorruptText) {
    installContent(true, true);
    damagePack(contentFolder() / "zorp.pak", false);
    ScriptedGameApp app(clock);
    const HRESULT result = runApp(app);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(app.exitCode(result), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Quib's Zorp Brikzap Demo v2.1\r\nData file is corrupt, please reset or re-install.");
    EXPECT_EQ(boxes[0].caption, "Error");
    const std::string log = logText();
    EXPECT_TRUE(contains(log, "One time init failed.\n"));
    size_t retries = 0;
    for (size_t at = log.find("Data file is corrupt, trying again.\n"); at != std::string::npos;
         at = log.find("Data file is corrupt, trying again.\n", at + 1)) {
        ++retries;
    }
    EXPECT_EQ(retries, 10u);
    EXPECT_EQ(countOf(app.screens, SCREEN_TITLE), 0);
}

// Where the splash image's entry lies in the pack's index.
struct IndexPlace {
    size_t indexEnd = 0; // first byte after the index
    size_t nameAt = 0;   // the entry's first (inverted) name byte
    size_t sizeAt = 0;   // its inverted size field
    uint32_t size = 0;
};

IndexPlace findIndexEntry(const std::string& pack, const std::string& wanted) {
    IndexPlace place;
    uint32_t count = 0;
    std::memcpy(&count, pack.data(), 4);
    size_t at = 5;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t nameAt = at;
        std::string name;
        while (pack[at] != '\0') {
            name.push_back(static_cast<char>(~pack[at++]));
        }
        ++at;
        uint32_t size = 0;
        std::memcpy(&size, pack.data() + at, 4);
        if (name == wanted) {
            place.nameAt = nameAt;
            place.sizeAt = at;
            place.size = ~size;
        }
        at += 8;
    }
    place.indexEnd = at;
    return place;
}

void putInvertedU32(std::string& bytes, size_t at, uint32_t value) {
    value = ~value;
    std::memcpy(bytes.data() + at, &value, 4);
}

// A damaged index used to end the game at once, silently and with exit code 0 (the splash
// image fails before the checksum is looked at). Each damage now ends it with the box of a
// corrupt data file, a log line and exit code 1.
TEST_F(GameAppRunTest, ADamagedPackIndexEndsWithTheCorruptTextAndAFailureCode) {
    installContent(true, true);
    const fs::path packPath = contentFolder() / "zorp.pak";
    const std::string intact = testsupport::readFileBytes(packPath);
    const IndexPlace splash = findIndexEntry(intact, "panels\\c512.jpg");
    ASSERT_NE(splash.sizeAt, 0u);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"index bytes zeroed", [&](std::string& b) { std::fill_n(b.begin(), splash.indexEnd, '\0'); }},
        {"an entry's size past the end",
         [&](std::string& b) { putInvertedU32(b, splash.sizeAt, static_cast<uint32_t>(b.size())); }},
        {"the entry renamed", [&](std::string& b) { b[splash.nameAt] = static_cast<char>(~'q'); }},
        {"the entry cut short", [&](std::string& b) { putInvertedU32(b, splash.sizeAt, 64); }},
    };
    for (const Case& c : cases) {
        std::string damaged = intact;
        c.damage(damaged);
        ASSERT_EQ(damaged.size(), intact.size()) << "the pack keeps its size: " << c.what;
        { std::ofstream(packPath, std::ios::binary | std::ios::trunc) << damaged; }
        resetFileLayer();
        boxes.clear();
        ScriptedGameApp app(clock);
        const HRESULT result = runApp(app);
        EXPECT_EQ(app.exitCode(result), 1) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text,
                  "Quib's Zorp Brikzap Demo v2.1\r\nData file is corrupt, please reset or re-install.")
            << c.what;
        EXPECT_EQ(boxes[0].caption, "Error") << c.what;
        const std::string log = logText();
        EXPECT_TRUE(contains(log, "The splash screen could not be loaded.\n")) << c.what;
        EXPECT_TRUE(contains(log, "Fatal error: Data file is corrupt, please reset or re-install.\n"))
            << c.what;
        EXPECT_FALSE(contains(log, "Loaded splash screen.\n")) << c.what;
    }
}

// ---- The settings-save rule ----

TEST(GameAppSettingsRule, SavedUnlessAnExistingFileCouldNotBeRead) {
    struct Case {
        int loadResult;
        bool fileHadContent;
        bool saved;
    };
    const Case cases[] = {
        {400, true, true},                 // loaded
        {0, true, true},                   // wrong magic: saved over
        {SERIAL_OPEN_FAILED, false, true}, // no file yet
        {SERIAL_IO_FAILED, false, true},   // an empty file
        {SERIAL_OPEN_FAILED, true, false}, // there but could not be opened
        {SERIAL_IO_FAILED, true, false},   // there but could not be read whole
        {SERIAL_MAP_FAILED, true, false},  // there but could not be mapped
        {-1, true, true},                  // a stream failure of serialize itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingsMayBeSaved(c.loadResult, c.fileHadContent), c.saved)
            << c.loadResult << " " << c.fileHadContent;
    }
}

// A file that is no settings file is kept as "settings.dat.bad" before the defaults are
// saved in its place; a file the game can read is loaded and saved as before.
TEST_F(GameAppRunTest, SettingsFilesTheGameCannotUseAreSetAside) {
    std::string versionZero("\0\0\0\0", 4);
    versionZero.append(reinterpret_cast<const char*>(&SETTINGS_MAGIC), 4);
    struct Case {
        const char* what;
        std::string bytes;
        bool setAside;
    };
    const Case cases[] = {
        {"a wrong magic number", std::string(64, '\x11'), true},
        {"too short for the magic number", std::string("\x01\0\0", 3), true},
        {"version 0 with the right magic number", versionZero, false},
    };
    installContent();
    for (const Case& c : cases) {
        fs::remove_all(temp.path() / "data");
        fs::create_directories(userFolder());
        { std::ofstream(userFolder() / "settings.dat", std::ios::binary) << c.bytes; }
        ScriptedGameApp app(clock);
        app.script = [](ScriptedGameApp& a) { a.send(WM_CLOSE); };
        runApp(app);
        resetFileLayer();
        const std::string saved = testsupport::readFileBytes(userFolder() / "settings.dat");
        ASSERT_GE(saved.size(), 8u) << c.what;
        uint32_t magic = 0;
        std::memcpy(&magic, saved.data() + 4, 4);
        EXPECT_EQ(magic, SETTINGS_MAGIC) << c.what;
        EXPECT_TRUE(contains(logText(), "Saved settings.\n")) << c.what;
        if (c.setAside) {
            EXPECT_EQ(testsupport::readFileBytes(userFolder() / "settings.dat.bad"), c.bytes) << c.what;
            EXPECT_TRUE(contains(logText(), "settings.dat was set aside as ")) << c.what;
        } else {
            EXPECT_FALSE(fs::exists(userFolder() / "settings.dat.bad")) << c.what;
        }
    }
}

TEST_F(GameAppRunTest, SavedSettingsAreLoadedAtTheNextStart) {
    installContent();
    {
        ScriptedGameApp app(clock);
        app.script = [](ScriptedGameApp& a) {
            if (a.screen == SCREEN_TITLE) {
                gameSession.musicVolume = 33;
                a.send(WM_CLOSE);
            }
        };
        runApp(app);
    }
    resetFileLayer();
    ScriptedGameApp again(clock);
    int volume = -1;
    again.script = [&](ScriptedGameApp& a) {
        volume = gameSession.musicVolume;
        a.send(WM_CLOSE);
    };
    runApp(again);
    EXPECT_EQ(volume, 33);
    EXPECT_TRUE(contains(logText(), "Loaded settings.\n"));
}
