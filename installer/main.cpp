// Entry of tolvane, the installation reporter: the arguments, joined by single spaces, are
// the command line that goes with the report.
#include "installer/ContactDialog.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    int code = installer::WinMain(nullptr, nullptr, commandLine.c_str(), SW_SHOWNORMAL);
    // Leave at once, like the process exit the worker relies on: a report worker still in
    // its request must not see the statics torn down under it.
    std::fflush(nullptr);
    _exit(code);
}
