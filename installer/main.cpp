// Entry of tolvane, the installation reporter: the arguments, joined by single spaces, are
// the command line that goes with the report.
#include "installer/ContactDialog.h"
#include "platform/Net.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Ended by a signal: the download in progress leaves no file in the cache folder.
void endOnSignal(int sig) {
    platform::removeDownloadsInProgress();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

int main(int argc, char** argv) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::signal(sig, endOnSignal);
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    int code = installer::WinMain(nullptr, nullptr, commandLine.c_str(), SW_SHOWNORMAL);
    // Leave at once, like the process exit the worker relies on: a report worker still in
    // its request must not see the statics torn down under it, and its file goes first.
    platform::removeDownloadsInProgress();
    std::fflush(nullptr);
    _exit(code);
}
