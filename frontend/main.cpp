// The game program's entry: shows the crash message when started for it, else keeps the
// command line for the game and runs it.
#include "framework/CrashMessage.h"
#include "frontend/GameApp.h"
#include "platform/CommandLine.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    if (runCrashMessageSwitch(argc, argv, exitCode)) {
        return exitCode;
    }
    platform::setCommandLine(argc, argv);
    return WinMain(nullptr, nullptr, GetCommandLineA(), 1);
}
