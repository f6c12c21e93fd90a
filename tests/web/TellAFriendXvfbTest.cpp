// The tell-a-friend dialog in a real X window (run under Xvfb only): xdotool is the player.
// It tabs into the friend's fields from the dialog itself, types, tabs to Send and presses
// space, then dismisses the note; a local HTTP server must record the one request, and the
// window must be gone.
#include "web/TellAFriend.h"

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs a fixed command line (no outside text reaches it) and returns what it printed.
std::string runCommand(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status) {
            *status = -1;
        }
        return output;
    }
    char chunk[256];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.append(chunk, got);
    }
    int result = ::pclose(pipe);
    if (status) {
        *status = result;
    }
    return output;
}

// The first window id that xdotool finds with the exact name, waiting up to 20 s; "" if none.
std::string findWindow(const char* name) {
    std::istringstream found(
        runCommand(std::string("timeout 20 xdotool search --sync --onlyvisible --name '^") + name + "$'"));
    std::string id;
    found >> id;
    return id;
}

bool underXvfb() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    return driver && std::string(driver) == "x11" && display && *display;
}

TEST(TellAFriendXvfb, TypedIntoTheRealWindowTheRequestArrivesAndTheWindowCloses) {
    if (!underXvfb()) {
        GTEST_SKIP() << "runs only under Xvfb (web.xvfb.TellAFriendDialog)";
    }
    testsupport::TempDir home;
    testsupport::ScopedEnv cacheEnv("XDG_CACHE_HOME", (home.path() / "cache").string());
    httptest::LocalHttpServer server;
    testsupport::ScopedEnv hostEnv("QUIB_WEB_HOST", server.host());
    server.route("/external/tellafriend.txt", {200, server.url("/taf") + "\r\n", false});
    server.route("/taf", {200, "queued", false});

    std::vector<std::string> failures;
    std::thread player([&] {
        std::string dialog = findWindow("Tell a friend");
        if (dialog.empty()) {
            failures.push_back("no \"Tell a friend\" window");
            return;
        }
        runCommand("xdotool windowfocus " + dialog);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Typed before any Tab: the dialog itself has the keyboard, so this goes nowhere.
        runCommand("xdotool type --delay 30 'zz'");
        // From the dialog itself: 1000, 1002, then the friend's name.
        runCommand("xdotool key --delay 50 Tab Tab Tab");
        runCommand("xdotool type --delay 30 'Zo\xC3\xAB Lee'");
        runCommand("xdotool key Tab");
        runCommand("xdotool type --delay 30 'zoe@example.com'");
        // Tab to Send and press it with space: Enter would cancel.
        runCommand("xdotool key --delay 50 Tab space");
        std::string note = findWindow("Note");
        if (note.empty()) {
            failures.push_back("no \"Note\" box");
            runCommand("xdotool windowfocus " + dialog + " key Escape");
            return;
        }
        runCommand("xdotool windowfocus " + note);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        runCommand("xdotool key Return");
    });
    showTellAFriendDialog(nullptr, 17, "", "");
    player.join();
    for (const std::string& failure : failures) {
        ADD_FAILURE() << failure;
    }

    std::vector<std::string> sent;
    for (const std::string& target : server.requests()) {
        if (target.rfind("/taf", 0) == 0) {
            sent.push_back(target);
        }
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"/taf?tellafriend=true&product=17&toname=Zo%EB%20Lee"
                                              "&toemail=zoe%40example%2Ecom&fromname=&fromemail="}));
    int status = 0;
    std::string stillThere =
        runCommand("xdotool search --onlyvisible --name '^Tell a friend$' 2>/dev/null", &status);
    EXPECT_TRUE(stillThere.empty()) << "the window closed";
}

} // namespace
