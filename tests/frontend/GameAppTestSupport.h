// Set-up for driving a whole GameApp in-process: a temporary folder as the current folder with
// the build's content in it (the data pack linked or copied, so a test may damage its own
// copy), the per-user folders redirected into it, the stepped clock, a message-box responder
// that records every box, and a GameApp whose frame hook runs a test's script after each
// frame.
#pragma once

#include "framework/FileSource.h"
#include "framework/PackReader.h"
#include "frontend/GameApp.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "graphics/ImageLoader.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "support/TempDir.h"
#include "support/TestMessageBoxQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gameapptest {

namespace fs = std::filesystem;

// The content folder the build made beside its programs.
inline fs::path builtContent() {
    return fs::path(QUIB_BIN_DIR).parent_path() / "content";
}

// A GameApp that counts its frames, steps the clock by 1/60 s after each one and then runs the
// test's script; it also notes the keys that reach it.
class ScriptedGameApp : public GameApp {
public:
    explicit ScriptedGameApp(platform::SteppedClock& steppedClock) : clock(steppedClock) {}

    int frame() override {
        const int result = GameApp::frame();
        ++frames;
        screens.push_back(screen);
        clock.advance(1.0 / 60.0);
        if (script) {
            script(*this);
        }
        // A runaway run ends instead of hanging the test.
        if (frames > frameLimit) {
            requestQuit();
        }
        return result;
    }
    int onKeyDown(int key) override {
        keysDown.push_back(key);
        return GameApp::onKeyDown(key);
    }
    int onKeyUp(int key) override {
        keysUp.push_back(key);
        return GameApp::onKeyUp(key);
    }

    // Messages sent as the system would send them, straight through the window procedure.
    void send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        SendMessageA(window, message, wParam, lParam);
    }

    platform::SteppedClock& clock;
    std::function<void(ScriptedGameApp&)> script;
    int frames = 0;
    int frameLimit = 600;
    std::vector<int> screens;
    std::vector<int> keysDown;
    std::vector<int> keysUp;
};

// The current folder, the per-user folders and the file layer for one run of the game.
class GameAppRun : public ::testing::Test {
protected:
    GameAppRun()
        : dataHome("XDG_DATA_HOME", (temp.path() / "data").string()),
          configHome("XDG_CONFIG_HOME", (temp.path() / "config").string()),
          home("HOME", temp.path().string()), locale("LC_ALL", "C") {
        oldFolder = fs::current_path();
        fs::create_directories(contentFolder());
        fs::current_path(contentFolder());
        platform::setCommandLineText("\"quib\"");
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            return IDOK;
        });
        resetFileLayer();
    }
    ~GameAppRun() override {
        // The menus set the queues up over the run's fonts and images, which are gone now.
        testsupport::detachMessageBoxQueue(messageBoxQueue);
        testsupport::detachMessageBoxQueue(editorMessageBoxQueue);
        setMessageBoxResponder({});
        resetFileLayer();
        fs::current_path(oldFolder);
    }

    static void resetFileLayer() {
        packReader.close();
        releaseReadBuffer();
        imageCache.clear();
        imageCache.failedNames.clear();
    }

    fs::path contentFolder() const { return temp.path() / "content"; }
    fs::path userFolder() const {
        return temp.path() / "data" / "Corvane512 Graphics" / "Quib's Zorp Brikzap Demo";
    }

    // The built content in the current folder: languages, levels and help as copies, the pack
    // as a link (or a copy the test may change).
    void installContent(bool withPack = true, bool copyPack = false) {
        const fs::path from = builtContent();
        for (const char* folder : {"languages", "levels"}) {
            if (fs::exists(from / folder)) {
                fs::copy(from / folder, contentFolder() / folder, fs::copy_options::recursive);
            }
        }
        if (fs::exists(from / "help.html")) {
            fs::copy_file(from / "help.html", contentFolder() / "help.html");
        }
        if (withPack) {
            if (copyPack) {
                fs::copy_file(from / "zorp.pak", contentFolder() / "zorp.pak");
            } else {
                fs::create_symlink(from / "zorp.pak", contentFolder() / "zorp.pak");
            }
        }
    }

    // The language table as strings "text 0" to "text 599", English by name.
    static void useNumberedLanguage() {
        languageTable.entries.clear();
        for (int n = 0; n < 600; ++n)
            ASSERT_TRUE(languageTable.entries.append(String(("text " + std::to_string(n)).c_str())));
        languageTable.languageName = String("English");
    }

    std::string logText() const { return testsupport::readFileBytes(userFolder() / "log.txt"); }

    // Runs the app as the program's entry does; the result of run.
    HRESULT runApp(ScriptedGameApp& app) { return app.run(gameStartupRecord(nullptr)); }

    testsupport::TempDir temp;
    testsupport::ScopedEnv dataHome;
    testsupport::ScopedEnv configHome;
    testsupport::ScopedEnv home;
    testsupport::ScopedEnv locale;
    platform::SteppedClock clock;
    std::vector<MessageBoxCall> boxes;
    fs::path oldFolder;
};

} // namespace gameapptest
