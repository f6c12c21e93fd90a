// Whole-program runs of build/bin/tolvane against a local HTTP server: off line it shows
// nothing and exits with 0; under Xvfb a second run within 30 days reports by itself, and a
// server that never answers or never stops sending still lets the program end with 0 after
// its 10 seconds, leaving the download cache empty, as does a SIGTERM during a download.
#include "COMMON/RegistryHelper.h"
#include "platform/Registry.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
    int exitCode = -1;
    Clock::duration took{};
};

// The first process below root (children first, then theirs) whose command name is name.
pid_t findDescendant(pid_t root, const std::string& name) {
    std::vector<pid_t> generation{root};
    while (!generation.empty()) {
        std::vector<pid_t> next;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream in(entry.path() / "stat");
            std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t open = stat.find('('), close = stat.rfind(')');
            if (open == std::string::npos || close == std::string::npos) {
                continue;
            }
            std::istringstream rest(stat.substr(close + 2));
            char state = 0;
            pid_t parent = 0;
            rest >> state >> parent;
            if (std::find(generation.begin(), generation.end(), parent) != generation.end()) {
                const pid_t child = static_cast<pid_t>(std::stol(pid));
                if (stat.substr(open + 1, close - open - 1) == name) {
                    return child;
                }
                next.push_back(child);
            }
        }
        generation = std::move(next);
    }
    return 0;
}

// Runs the program with the current environment changed as given (nullopt removes a
// variable); kills it after the limit. whileRunning, when given, runs once the program has
// started, with its process id.
Outcome runProgram(const std::vector<std::string>& arguments,
                   const std::map<std::string, std::optional<std::string>>& changes,
                   std::chrono::seconds limit, const std::function<void(pid_t)>& whileRunning = {}) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string item = *entry;
        if (!changes.count(item.substr(0, item.find('=')))) {
            environment.push_back(item);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            environment.push_back(name + "=" + *value);
        }
    }
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    for (std::string& item : environment) {
        envp.push_back(item.data());
    }
    envp.push_back(nullptr);

    Outcome outcome;
    auto start = Clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (whileRunning) {
        whileRunning(child);
    }
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() - start > limit) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.took = Clock::now() - start;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class TolvaneProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(program)) {
            GTEST_SKIP() << "tolvane is not built";
        }
        server.route("/external/install.txt", {200, server.url("/report") + "\n", false});
        server.route("/report", {200, "thanks", false});
    }

    std::map<std::string, std::optional<std::string>> environment(bool online) const {
        return {
            {"HOME", home.path().string()},
            {"XDG_CONFIG_HOME", (home.path() / "config").string()},
            {"XDG_CACHE_HOME", (home.path() / "cache").string()},
            {"QUIB_WEB_HOST", server.host()},
            {"QUIB_ONLINE", online ? "1" : "0"},
        };
    }
    void writeRecentStamp() {
        testsupport::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "config").string());
        RegistryHelper settings;
        ASSERT_EQ(settings.create(platform::HKEY_CURRENT_USER, "Software\\Corvane512 Graphics", nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        ASSERT_EQ(settings.writeDword(static_cast<DWORD>(std::time(nullptr) - 60), "ci asked"), 0);
    }
    static std::string xvfbRun() {
        for (const char* candidate : {"/usr/bin/xvfb-run", "/usr/local/bin/xvfb-run"}) {
            if (::access(candidate, X_OK) == 0) {
                return candidate;
            }
        }
        return "";
    }

    // Where xvfb-run starts looking for a free display, apart for each test process so that
    // parallel runs do not race for the same number.
    static std::string firstDisplay() { return std::to_string(300 + ::getpid() % 600); }

    // True when the download cache holds no file (a missing folder holds none).
    bool cacheIsEmpty() const {
        std::error_code error;
        return std::filesystem::is_empty(home.path() / "cache" / "Corvane512 Graphics", error) || error;
    }

    std::string program = std::string(QUIB_BIN_DIR) + "/tolvane";
    testsupport::TempDir home;
    httptest::LocalHttpServer server;
};

TEST_F(TolvaneProgramTest, OffLineItShowsNothingAndExitsWithZero) {
    auto changes = environment(false);
    changes["DISPLAY"] = std::nullopt; // a window could not open: the run proves none was tried
    Outcome outcome = runProgram({program, "&k=v"}, changes, std::chrono::seconds(20));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(home.path() / "config"));
}

TEST_F(TolvaneProgramTest, UnderXvfbARecentStampReportsByItself) {
    std::string xvfb = xvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    writeRecentStamp();
    Outcome outcome = runProgram({xvfb, "-a", "-n", firstDisplay(), program, "&src=cd", "x"},
                                 environment(true), std::chrono::seconds(30));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"/external/install.txt", "/report?install=true&src=cd%20x"}));
}

TEST_F(TolvaneProgramTest, UnderXvfbAHangingServerStillEndsWithZeroAfterTenSeconds) {
    std::string xvfb = xvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    server.route("/external/install.txt", {200, "", true});
    writeRecentStamp();
    Outcome outcome =
        runProgram({xvfb, "-a", "-n", firstDisplay(), program}, environment(true), std::chrono::seconds(40));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_GE(outcome.took, std::chrono::seconds(10));
    EXPECT_LT(outcome.took, std::chrono::seconds(25));
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/external/install.txt"});
    EXPECT_TRUE(cacheIsEmpty()) << "the download the timer cut short left its file";
}

// Servers that misbehave on the base address or on the report itself: the run ends by the
// dialog's timer (or sooner, when the worker is done), with 0, and the cache folder is empty.
struct ServerCase {
    const char* name;
    httptest::LocalHttpServer::Response base; // an empty body: the report's own address
    httptest::LocalHttpServer::Response report;
    size_t requests;
};

class TolvaneServerTest : public TolvaneProgramTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(TolvaneServerTest, UnderXvfbTheRunEndsInTimeAndLeavesTheCacheEmpty) {
    std::string xvfb = xvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const ServerCase& c = GetParam();
    httptest::LocalHttpServer::Response base = c.base;
    if (base.body.empty() && !base.endless && !base.hang) {
        base.body = server.url("/report") + "\n";
    }
    server.route("/external/install.txt", base);
    server.route("/report", c.report);
    writeRecentStamp();
    Outcome outcome =
        runProgram({xvfb, "-a", "-n", firstDisplay(), program}, environment(true), std::chrono::seconds(40));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_LT(outcome.took, std::chrono::seconds(25));
    EXPECT_EQ(server.requests().size(), c.requests);
    EXPECT_TRUE(cacheIsEmpty());
    EXPECT_LT(server.endlessBytesSent(), uint64_t{64} << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Misbehaving, TolvaneServerTest,
    testing::Values(ServerCase{"base_address_without_end", {200, "", false, true}, {200, "thanks", false}, 1},
                    ServerCase{"report_hangs", {200, "", false}, {200, "", true}, 2},
                    ServerCase{"report_without_end", {200, "", false}, {200, "", false, true}, 2}),
    [](const testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

TEST_F(TolvaneProgramTest, UnderXvfbASigtermDuringADownloadLeavesTheCacheEmpty) {
    std::string xvfb = xvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    server.route("/report", {200, "", true});
    writeRecentStamp();
    bool signalled = false;
    Outcome outcome = runProgram({xvfb, "-a", "-n", firstDisplay(), program}, environment(true),
                                 std::chrono::seconds(40), [&](pid_t) {
                                     // The report's request is in flight: its cache file exists.
                                     if (!server.waitForRequests(2, std::chrono::seconds(20))) {
                                         return;
                                     }
                                     std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                     if (const pid_t tolvane = findDescendant(::getpid(), "tolvane")) {
                                         signalled = ::kill(tolvane, SIGTERM) == 0;
                                     }
                                 });
    ASSERT_TRUE(signalled);
    EXPECT_LT(outcome.took, std::chrono::seconds(9)) << "ended by the signal, not by the timer";
    EXPECT_TRUE(cacheIsEmpty());
}

} // namespace
