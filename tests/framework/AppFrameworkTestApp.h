// A test application derived from AppFramework: it records its hook calls, runs hooks the test
// gives it, and answers message boxes through the responder, recording them.
#pragma once

#include "framework/AppFramework.h"
#include "platform/MessageBox.h"

#include <functional>
#include <string>
#include <vector>

// Every hook of the framework overridden here appends a line of text to calls, so a test can
// compare the order and arguments of what happened. Configure, start and frame then run a function
// supplied by the test, and that function's result becomes the hook's result. The helpers below
// complete the setup: testRecord supplies a valid StartupRecord for run, and BoxRecorder answers
// message boxes without a user. Create the recorder before calling run, so that it is in place
// when a box comes up.
class TestApp : public AppFramework {
public:
    std::vector<std::string> calls;
    std::function<HRESULT(TestApp&)> configureHook;
    std::function<HRESULT(TestApp&)> startHook;
    // Runs in each frame; by default the first frame ends the run.
    std::function<int(TestApp&)> frameHook = [](TestApp& app) { return app.requestQuit(); };
    std::function<void(TestApp&, UINT)> afterMessage;
    // Counted before the frame hook is called, so the hook sees 1 in the first frame.
    int frames = 0;
    bool bufferReleasedAtExit = false;

    using AppFramework::idlePass;

    HRESULT configure() override { return record("configure", configureHook); }
    HRESULT start() override { return record("start", startHook); }
    int shutdown() override { return note("shutdown"); }
    int onExit() override {
        // Sampled at this moment because after run a test could no longer tell whether the buffer
        // was released before or after onExit.
        bufferReleasedAtExit = backBuffer.pixels == nullptr && backBuffer.memoryDc == nullptr;
        return note("onExit");
    }
    int onDestroy() override { return note("onDestroy"); }
    int onActivate() override { return note("onActivate"); }
    int onDeactivate() override { return note("onDeactivate"); }
    int onRestore() override { return note("onRestore"); }
    int onMinimize() override { return note("onMinimize"); }
    int onMaximize() override { return note("onMaximize"); }
    int frame() override {
        ++frames;
        note("frame");
        // An empty hook gives 0, which lets the loop go on; a test that clears it must end the run
        // in another way.
        return frameHook ? frameHook(*this) : 0;
    }
    int onKeyDown(int key) override { return note("onKeyDown " + std::to_string(key)); }
    int onKeyUp(int key) override { return note("onKeyUp " + std::to_string(key)); }
    int onMouseMove(int x, int y) override { return note("onMouseMove " + xy(x, y)); }
    int onMouseDown(int x, int y, int b) override {
        return note("onMouseDown " + xy(x, y) + " " + std::to_string(b));
    }
    int onMouseUp(int x, int y, int b) override {
        return note("onMouseUp " + xy(x, y) + " " + std::to_string(b));
    }
    int onMouseDoubleClick(int x, int y, int b) override {
        return note("onMouseDoubleClick " + xy(x, y) + " " + std::to_string(b));
    }
    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        // The framework handles the message first, so afterMessage sees the state that results
        // from it.
        LRESULT result = AppFramework::windowProc(hwnd, message, wParam, lParam);
        if (afterMessage) {
            afterMessage(*this, message);
        }
        return result;
    }

    // Compares whole entries: "onKeyDown" does not count "onKeyDown 82".
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) {
            n += c == call;
        }
        return n;
    }

private:
    int note(std::string call) {
        calls.push_back(std::move(call));
        return 0;
    }
    // The call is noted before the hook runs, so it is recorded even if the hook fails. Without a
    // hook the result is 0, which is S_OK.
    HRESULT record(const char* name, const std::function<HRESULT(TestApp&)>& hook) {
        note(name);
        return hook ? hook(*this) : 0;
    }
    static std::string xy(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
};

inline HINSTANCE testInstance() {
    static int token;
    return reinterpret_cast<HINSTANCE>(&token);
}

// A windowed 64x48x32 run; the title names the test's window class.
inline StartupRecord testRecord(const char* title = "Framework Test") {
    StartupRecord record;
    record.instance = testInstance();
    record.title = title;
    record.displayFlags = 0x10;
    record.width = 64;
    record.height = 48;
    record.bitsPerPixel = 32;
    record.maxRefresh = 85;
    return record;
}

// Installs a responder for the test's lifetime; every box is recorded and answered IDOK.
class BoxRecorder {
public:
    BoxRecorder() {
        // The responder holds this object's address, so the recorder must stay where it is, which
        // is why copying is deleted.
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            return IDOK;
        });
    }
    // Removed before boxes is destroyed, so no later message box can write into a dead vector.
    ~BoxRecorder() { setMessageBoxResponder(nullptr); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<MessageBoxCall> boxes;
};
