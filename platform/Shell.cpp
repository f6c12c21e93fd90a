// The shell's "open" over xdg-open, started with posix_spawnp.
#include "platform/Shell.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

constexpr const char* HANDLER = "xdg-open";

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A URI scheme and its colon at the start ("http:", "mailto:"), as xdg-open itself tells an
// address from a file.
bool startsWithScheme(std::string_view name) {
    if (name.empty() || !isAsciiLetter(name[0])) {
        return false;
    }
    for (size_t i = 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ':') {
            return true;
        }
        if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return false;
}

pid_t waitForChild(pid_t child, int& status) {
    pid_t got;
    do {
        got = waitpid(child, &status, 0);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Starts the handler on one argument; 0 or the spawn's error number.
int spawnHandler(const std::string& argument, pid_t& child) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return ENOMEM;
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return ENOMEM;
    }
    // The handler gets none of our files beyond the standard three, no blocked signals, and
    // the default action for the signals a game may have set aside.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        sigaddset(&defaults, sig);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = HANDLER;
    std::string copy = argument;
    char* argv[] = {program.data(), copy.data(), nullptr};
    const int result = posix_spawnp(&child, HANDLER, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

} // namespace

std::string shellOpenArgument(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    if (startsWithScheme(name)) {
        return std::string(name);
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(platform::toNativePath(name), error);
    if (error) {
        return {};
    }
    return file.lexically_normal().string();
}

intptr_t shellExecuteOpen(HWND, const char* name, int, bool wait) {
    if (name == nullptr) {
        return SE_ERR_FNF;
    }
    const std::string argument = shellOpenArgument(name);
    if (argument.empty()) {
        return SE_ERR_FNF;
    }
    pid_t child = -1;
    const int spawnError = spawnHandler(argument, child);
    if (spawnError != 0) {
        return spawnError == ENOMEM || spawnError == EAGAIN ? SE_ERR_OOM : SE_ERR_NOASSOC;
    }
    if (!wait) {
        try {
            std::thread([child] {
                int status = 0;
                waitForChild(child, status);
            }).detach();
            return SHELL_OPEN_SUCCEEDED;
        } catch (const std::system_error&) {
            // No thread to reap it: wait here instead.
        }
    }
    int status = 0;
    if (waitForChild(child, status) != child) {
        return SE_ERR_NOASSOC;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return SHELL_OPEN_SUCCEEDED;
    }
    // xdg-open's status 2: the file does not exist.
    return WIFEXITED(status) && WEXITSTATUS(status) == 2 ? SE_ERR_FNF : SE_ERR_NOASSOC;
}
