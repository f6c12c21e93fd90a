// The game program's entry: keeps the command line for the game and runs it.
#include "frontend/GameApp.h"
#include "platform/CommandLine.h"

int main(int argc, char** argv) {
    platform::setCommandLine(argc, argv);
    return WinMain(nullptr, nullptr, GetCommandLineA(), 1);
}
