// The command line kept for GetCommandLineA.
#include "platform/CommandLine.h"

#include <string>

namespace {

// Holds one text that either setter replaces whole and the getter lends out by pointer, valid
// until the next set.
std::string commandLine;

} // namespace

namespace platform {

void setCommandLine(int argc, const char* const* argv) {
    commandLine.clear();
    for (int i = 0; i < argc; ++i) {
        if (i == 0) {
            // Only the program name is quoted: game and -w become "game" -w.
            commandLine += '"';
            commandLine += argv[0] != nullptr ? argv[0] : "";
            commandLine += '"';
        } else if (argv[i] != nullptr) {
            commandLine += ' ';
            commandLine += argv[i];
        }
    }
}

void setCommandLineText(const char* text) {
    commandLine = text != nullptr ? text : "";
}

} // namespace platform

const char* GetCommandLineA() {
    return commandLine.c_str();
}
