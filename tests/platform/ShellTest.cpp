// The shell's "open" over xdg-open: what the handler receives (one argument, absolute files,
// addresses unchanged, no shell), the results by its exit status, and the waiting.
#include "platform/Shell.h"

#include "support/RecordingOpener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using testsupport::RecordingOpener;

namespace {

// Runs in a temporary current folder.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() : oldFolder(fs::current_path()) { fs::current_path(temp.path()); }
    ~ShellTest() override { fs::current_path(oldFolder); }

    std::string here(const std::string& relative) const { return (fs::current_path() / relative).string(); }

    testsupport::TempDir temp;
    fs::path oldFolder;
};

} // namespace

TEST_F(ShellTest, FilesBecomeAbsoluteAndAddressesStayAsTheyAre) {
    temp.write("Levels/Demo/first.lvl", "x");
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"help.html", here("help.html")},
        {"./docs/../help.html", here("help.html")},
        // Windows form, resolved without regard to case as the file layer resolves names.
        {"levels\\demo\\FIRST.lvl", here("Levels/Demo/first.lvl")},
        // A name the handler would take for an option becomes a path.
        {"-e", here("-e")},
        {"--help", here("--help")},
        {"/usr/share/doc", "/usr/share/doc"},
        {"http://www.example.com/stats.asp?pid=qv&a=b c", "http://www.example.com/stats.asp?pid=qv&a=b c"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"file:///tmp/x.html", "file:///tmp/x.html"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shellOpenArgument(c.name), c.expected) << c.name;
    }
}

TEST_F(ShellTest, ExitStatusesGiveTheInstanceValue) {
    struct Case {
        int status;
        intptr_t expected;
    };
    const Case cases[] = {
        {0, 33}, {2, SE_ERR_FNF}, {1, SE_ERR_NOASSOC}, {3, SE_ERR_NOASSOC}, {4, SE_ERR_NOASSOC}};
    for (const Case& c : cases) {
        RecordingOpener opener(c.status);
        EXPECT_EQ(shellExecuteOpen(nullptr, "help.html", SW_SHOWNORMAL, true), c.expected) << c.status;
        ASSERT_EQ(opener.calls().size(), 1u) << c.status;
        EXPECT_EQ(opener.calls()[0], std::vector<std::string>{here("help.html")});
    }
}

TEST_F(ShellTest, TheNameIsOneArgumentAndNoShellSeesIt) {
    RecordingOpener opener;
    const std::string name = "http://example.com/a b;touch pwned$(touch pwned2)`touch pwned3`|x";
    EXPECT_EQ(shellExecuteOpen(nullptr, name.c_str(), SW_SHOWNORMAL, true), 33);
    ASSERT_EQ(opener.calls().size(), 1u);
    EXPECT_EQ(opener.calls()[0], std::vector<std::string>{name});
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
    EXPECT_FALSE(fs::exists("pwned3"));
}

TEST_F(ShellTest, WaitingLastsWhileTheHandlerRuns) {
    RecordingOpener opener(0, 0.3);
    EXPECT_EQ(shellExecuteOpen(nullptr, "help.html", SW_SHOWNORMAL, true), 33);
    // The handler wrote its record before it ended, so it is there on return.
    EXPECT_EQ(opener.calls().size(), 1u);
}

TEST_F(ShellTest, WithoutWaitingTheStartIsTheSuccess) {
    RecordingOpener opener(4, 0.3);
    EXPECT_EQ(shellExecuteOpen(nullptr, "help.html", SW_HIDE, false), 33);
    EXPECT_TRUE(opener.calls().empty());
    for (int i = 0; i < 100 && opener.calls().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(opener.calls().size(), 1u);
}

TEST_F(ShellTest, NothingToStartOrNoHandler) {
    RecordingOpener opener;
    EXPECT_EQ(shellExecuteOpen(nullptr, nullptr, SW_SHOWNORMAL, true), SE_ERR_FNF);
    EXPECT_EQ(shellExecuteOpen(nullptr, "", SW_SHOWNORMAL, true), SE_ERR_FNF);
    EXPECT_TRUE(opener.calls().empty());
    // No xdg-open anywhere on the search path.
    testsupport::ScopedEnv path("PATH", temp.path().string());
    EXPECT_EQ(shellExecuteOpen(nullptr, "help.html", SW_SHOWNORMAL, true), SE_ERR_NOASSOC);
    EXPECT_EQ(shellExecuteOpen(nullptr, "help.html", SW_SHOWNORMAL, false), SE_ERR_NOASSOC);
}
