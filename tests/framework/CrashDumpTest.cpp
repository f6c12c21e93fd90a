// The crash report and its message: a probe program that installs the crash filter dies of a
// null write, a division by zero, an uncaught exception and a sent SIGSEGV, and each time its
// report lies beside it with the signal, the backtrace and the memory map, the message is on
// its standard error and it ends by the signal. In this process: the writer's failures, the
// remembered lookup, the result names, the message texts and the message process's boxes.
#include "framework/CrashDump.h"
#include "framework/CrashMessage.h"

#include "platform/MessageBox.h"
#include "support/RecordingOpener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The process's own environment as a null-terminated array of NAME=value strings. start() hands
// the probe a filtered copy of it.
extern char** environ;

namespace fs = std::filesystem;
using testsupport::readFileBytes;

namespace {

// An empty part counts as found, so a check proves something only when the part it looks for has
// text.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Composes the expected text with the same function the program uses. The probe and box tests
// therefore show that the right message arrives, while TheTextOfEachResult pins its wording. The
// buffer is the path's length plus 2048 because composeCrashMessage cuts a text that does not fit,
// and a cut expectation would match too easily.
std::string message(int result, const std::string& path) {
    std::vector<char> buffer(path.size() + 2048);
    composeCrashMessage(buffer.data(), buffer.size(), result, path.c_str());
    return buffer.data();
}

// One run of the probe, copied into a folder of its own so that its report lands there.
struct ProbeRun {
    fs::path program;
    // The raw status from waitpid, not an exit code: read it with WIFSIGNALED first and only then
    // with WTERMSIG.
    int status = 0;
    std::string report;
    std::string errors;
    std::string output;

    // Repeats the naming rule, full program path plus suffix, instead of asking the code under
    // test for it.
    fs::path reportPath() const { return program.string() + " Crash Report.dmp"; }
};

// Each test gets a fresh folder with its own copy of the probe, so reports of different tests
// cannot mix. start() launches the probe and finish() waits for it and gathers the files; a test
// that must act on the living probe calls them separately, the others use run().
class CrashProbe : public ::testing::Test {
protected:
    CrashProbe() {
        program = temp.path() / "crashprobe";
        fs::copy_file(fs::path(QUIB_BIN_DIR) / "crashprobe", program);
    }

    // Starts the probe with no display (so the message box cannot open and nothing waits for
    // a person) and no core file.
    pid_t start(const char* mode) {
        // Everything the child needs is built before the fork. After it, the child makes only
        // plain system calls, because allocating in a forked copy of a process with several
        // threads can block on a lock that no thread is left to release.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            // The lengths 8 and 16 include the equals sign, so only these two exact names are
            // dropped and a variable that merely starts with DISPLAY stays.
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0) {
                env.emplace_back(*e);
            }
        }
        // The pointers lead into the strings of env, so env must not change from here on and must
        // live until the child has been started.
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        // execve finds the end of the list by this null pointer.
        envp.push_back(nullptr);
        const std::string programText = program.string();
        const std::string errPath = (temp.path() / "stderr.txt").string();
        const std::string outPath = (temp.path() / "stdout.txt").string();
        // A writable copy, since argv takes char* and the mode arrives as a const literal.
        std::string modeText = mode;
        char* argv[] = {const_cast<char*>(programText.c_str()), modeText.data(), nullptr};
        const pid_t child = ::fork();
        // The child switches off core files, sends its output to the two files and becomes the
        // probe. If execve fails it leaves with 126, an ordinary exit, so the callers' WIFSIGNALED
        // checks fail instead of taking it for a crash.
        if (child == 0) {
            rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            // O_TRUNC matters when one test runs the probe several times in the same folder:
            // without it, text of a longer earlier run could remain behind the new one.
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            ::dup2(out, 1);
            ::execve(programText.c_str(), argv, envp.data());
            ::_exit(126);
        }
        // Returns while the probe is still running. The caller has to pass the id to finish(),
        // which collects the ended process.
        return child;
    }

    // Polls for the end of the probe, then reads its report and both output files. The report may
    // be absent or be a folder, as in the test where it cannot be created, so the test judges its
    // contents, not this method.
    ProbeRun finish(pid_t child) {
        ProbeRun run;
        run.program = program;
        // A probe that hangs ends the test instead of stopping the suite.
        for (int i = 0; i < 1500; ++i) {
            // With WNOHANG waitpid returns 0 while the probe runs and its id once it has ended, so
            // the loop can keep count of the time.
            if (::waitpid(child, &run.status, WNOHANG) == child) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The last of 1500 passes of 20 ms, so about 30 seconds have gone by. The kill is
            // followed by a waitpid that blocks, which collects the process and leaves SIGKILL in
            // the status.
            if (i == 1499) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &run.status, 0);
                // ADD_FAILURE notes the failure and carries on. The ASSERT macros return without a
                // value, which a function returning a ProbeRun cannot do.
                ADD_FAILURE() << "the probe did not end";
            }
        }
        // Read only after the wait, so the probe itself can no longer be writing to these files.
        run.report = readFileBytes(run.reportPath());
        run.errors = readFileBytes(temp.path() / "stderr.txt");
        run.output = readFileBytes(temp.path() / "stdout.txt");
        return run;
    }

    ProbeRun run(const char* mode) { return finish(start(mode)); }

    testsupport::TempDir temp;
    fs::path program;
};

} // namespace

// Runs one probe per case in the same folder and checks the status, the report and standard error
// of each. The uncaught exception ends in std::terminate and abort, which is why its case expects
// SIGABRT.
TEST_F(CrashProbe, EachFatalFaultWritesTheReportShowsTheMessageAndEndsByItsSignal) {
    struct Case {
        const char* mode;
        int signal;
        std::vector<std::string> reportLines;
    };
    // The codes are those of Linux: for SIGSEGV 1 means that nothing is mapped at the address, for
    // SIGFPE 1 means an integer division by zero. The lines hold their newline, so "Code: 1"
    // cannot match the start of a longer number.
    const Case cases[] = {
        {"segv", SIGSEGV, {"Signal: 11 (SIGSEGV)\n", "Code: 1\n", "Fault address: 0x0000000000000000\n"}},
        {"fpe", SIGFPE, {"Signal: 8 (SIGFPE)\n", "Code: 1\n"}},
        {"throw",
         SIGABRT,
         {"Signal: 6 (SIGABRT)\n", "Uncaught exception: std::runtime_error\n",
          "What: the probe's failure\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The cases share one report path. Without this, a probe that wrote nothing could pass on
        // the report of the case before it.
        fs::remove(program.string() + " Crash Report.dmp");
        const ProbeRun r = run(c.mode);
        // An ASSERT, because WTERMSIG has a meaning only for a process ended by a signal. The
        // probe's standard error is printed to show why it went another way.
        ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status << "\n" << r.errors;
        EXPECT_EQ(WTERMSIG(r.status), c.signal);
        for (const std::string& line : c.reportLines) {
            EXPECT_TRUE(contains(r.report, line)) << line << "\n" << r.report.substr(0, 2000);
        }
        EXPECT_TRUE(contains(r.report, "Program: " + program.string() + "\n"));
        // The path directly after the heading and the bracket directly after the path require the
        // first frame listed to lie in the probe itself, not in a system library.
        EXPECT_TRUE(contains(r.report, "\nBacktrace:\n" + program.string() + "("));
        EXPECT_TRUE(contains(r.report, "\nMemory map:\n"));
        // The map names the probe's own code.
        EXPECT_TRUE(contains(r.report, "r-xp")) << r.report.substr(0, 2000);
        // Searches only from the heading of the map onward. The "Program:" line near the report's
        // other details also ends in this path and a newline, and would satisfy a search of the
        // whole report.
        EXPECT_TRUE(contains(r.report.substr(r.report.find("\nMemory map:\n")), program.string() + "\n"));
        // Registers are asked for only where the processor raised the fault. rip is the
        // instruction pointer of x86-64, so this check holds for that platform alone.
        if (c.signal != SIGABRT) {
            EXPECT_TRUE(contains(r.report, "\nRegisters:\n"));
            EXPECT_TRUE(contains(r.report, "\nrip 0x"));
        }
        EXPECT_TRUE(contains(r.errors, message(DUMP_SUCCEEDED, r.reportPath().string()) + "\n")) << r.errors;
    }
}

// Covers a signal that comes from another process instead of from a fault, where the report has to
// say who sent it.
TEST_F(CrashProbe, ASentSignalNamesTheSender) {
    const pid_t child = start("wait");
    // Waits up to 500 times 10 ms, about 5 seconds, for the probe to print "ready". A signal sent
    // before the crash filter is installed would end the probe by default handling, with no
    // report.
    for (int i = 0; i < 500 && !contains(readFileBytes(temp.path() / "stdout.txt"), "ready"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(::kill(child, SIGSEGV), 0);
    const ProbeRun r = finish(child);
    ASSERT_TRUE(WIFSIGNALED(r.status));
    EXPECT_EQ(WTERMSIG(r.status), SIGSEGV);
    // Code 0 is SI_USER, the mark of a signal sent with kill(). The two lines are checked as one
    // text, so they must also follow each other.
    EXPECT_TRUE(contains(r.report, "Signal: 11 (SIGSEGV)\nCode: 0\n"));
    // The sender is this test process, so its own id must appear.
    EXPECT_TRUE(contains(r.report, "Sent by process: " + std::to_string(::getpid()) + "\n"));
    EXPECT_TRUE(contains(r.errors, message(DUMP_SUCCEEDED, r.reportPath().string())));
}

// Failing to write the report must neither hide the message nor change the way the program ends.
TEST_F(CrashProbe, AReportThatCannotBeCreatedIsNamedInTheMessage) {
    // A folder where the report would go: not even root can open it for writing.
    fs::create_directory(program.string() + " Crash Report.dmp");
    const ProbeRun r = run("segv");
    ASSERT_TRUE(WIFSIGNALED(r.status));
    EXPECT_EQ(WTERMSIG(r.status), SIGSEGV);
    const std::string text = message(OPEN_DUMP_FAILED, r.reportPath().string());
    // Checks the expected text itself first. Otherwise the next comparison could pass with a
    // message that does not name the reason.
    EXPECT_TRUE(contains(text, "The reason the file could not be created was OPEN_DUMP_FAILED."));
    EXPECT_TRUE(contains(r.errors, text)) << r.errors;
}

TEST(CrashDump, WriterFailures) {
    testsupport::TempDir temp;
    const std::string missing = (temp.path() / "no such folder" / "x Crash Report.dmp").string();
    // The parent folder does not exist, so the file cannot be opened, and the writer must not
    // create the folder either.
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, missing.c_str(), ::gettid(), nullptr),
              OPEN_DUMP_FAILED);
    EXPECT_FALSE(fs::exists(missing));
    // /dev/full opens normally but refuses each write with "no space left", which separates a
    // failed write from a failed open.
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, "/dev/full", ::gettid(), nullptr),
              MINIDUMPWRITEDUMP_FAILED);
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, nullptr, ::gettid(), nullptr), BAD_PARAM);
    // PATH_MAX counts the terminator, so a name of PATH_MAX characters is one too long.
    const std::string tooLong(PATH_MAX, 'a');
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, tooLong.c_str(), ::gettid(), nullptr), BAD_PARAM);
    // The inner writer is called directly here, since it must refuse such a path by itself too.
    EXPECT_EQ(writeMiniDump(MINIDUMP_WITH_HANDLE_DATA, tooLong.c_str(), ::gettid(), nullptr), BAD_PARAM);
}

TEST(CrashDump, AReportWrittenInProcess) {
    testsupport::TempDir temp;
    const std::string path = (temp.path() / "report.dmp").string();
    // An arbitrary value that must still be there after the call: a crash handler interrupts other
    // code, which may be about to read errno.
    errno = EPIPE;
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, path.c_str(), 1234, nullptr), DUMP_SUCCEEDED);
    EXPECT_EQ(errno, EPIPE);
    const std::string report = readFileBytes(path);
    // The made-up id 1234 shows that the report prints the thread it was given, not the one that
    // calls the writer.
    EXPECT_TRUE(contains(report, "Thread: 1234\n"));
    EXPECT_TRUE(contains(report, "\nBacktrace:\n"));
    EXPECT_TRUE(contains(report, "\nMemory map:\n"));
    // The kernel's name for the main thread's stack, which stands late in the map, so a copy that
    // stopped early would miss it.
    EXPECT_TRUE(contains(report, "[stack]"));
    // Written anew over an older file.
    std::string longer(100000, 'z');
    // 100000 letters are there so that, if the file were not emptied first, the tail behind a
    // shorter report would show.
    temp.write("report.dmp", longer);
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, path.c_str(), 1, nullptr), DUMP_SUCCEEDED);
    EXPECT_FALSE(contains(readFileBytes(path), "zzzz"));
}

TEST(CrashDump, AFailedLookupIsRememberedAndNotRepeated) {
    testsupport::TempDir temp;
    const std::string path = (temp.path() / "report.dmp").string();
    // The writer record is shared by the whole process, so it is put back at the end. Only EXPECT
    // checks are used in between, because an ASSERT would return before that.
    const CrashDumpWriter saved = crashDumpWriter;
    // A null entry together with a failure result is the state after a lookup that failed. Both
    // calls must report that result, although a new lookup would succeed, as the second half
    // shows.
    crashDumpWriter = CrashDumpWriter{nullptr, DBGHELP_NOT_FOUND};
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, path.c_str(), 1, nullptr), DBGHELP_NOT_FOUND);
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, path.c_str(), 1, nullptr), DBGHELP_NOT_FOUND);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(crashDumpWriter.entry, nullptr);
    // Before the first lookup the writer is found, and remembered.
    crashDumpWriter = CrashDumpWriter{};
    EXPECT_EQ(writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, path.c_str(), 1, nullptr), DUMP_SUCCEEDED);
    EXPECT_NE(crashDumpWriter.entry, nullptr);
    EXPECT_EQ(crashDumpWriter.result, DUMP_SUCCEEDED);
    EXPECT_TRUE(loadMiniDumpWriter());
    crashDumpWriter = saved;
}

TEST(CrashDump, ThePathIsTheProgramsFullNameWithTheSuffix) {
    char self[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // Must stop the test on -1, because n is the index of the next write.
    ASSERT_GT(n, 0);
    self[n] = '\0';
    EXPECT_EQ(std::string(getCrashDumpPath().cStr()), std::string(self) + " Crash Report.dmp");

    char out[64];
    EXPECT_TRUE(buildCrashDumpPath("/opt/game/quib", out, sizeof out));
    EXPECT_STREQ(out, "/opt/game/quib Crash Report.dmp");
    // An empty program name counts as success and gives an empty path, not the bare suffix.
    EXPECT_TRUE(buildCrashDumpPath("", out, sizeof out));
    EXPECT_STREQ(out, "");
    // 46 + 17 characters and the terminator fill 64 exactly; one more does not fit.
    const std::string fits(46, 'p');
    EXPECT_TRUE(buildCrashDumpPath(fits.c_str(), out, sizeof out));
    EXPECT_EQ(std::strlen(out), 63u);
    const std::string over(47, 'p');
    EXPECT_FALSE(buildCrashDumpPath(over.c_str(), out, sizeof out));
    // A path that does not fit leaves an empty text, never a shortened name that could point to
    // another file.
    EXPECT_STREQ(out, "");
}

TEST(CrashDump, ResultNames) {
    // The position is the result number. Entries 0 and 8 both hold INVALID_ERROR, to cover the
    // numbers just outside the valid range of 1 to 7.
    const char* const names[] = {"INVALID_ERROR",     "DEATH_ERROR",
                                 "DUMP_SUCCEEDED",    "MINIDUMPWRITEDUMP_FAILED",
                                 "OPEN_DUMP_FAILED",  "DBGHELP_MISSING_EXPORTS",
                                 "DBGHELP_NOT_FOUND", "BAD_PARAM",
                                 "INVALID_ERROR"};
    for (int result = 0; result <= 8; ++result) {
        EXPECT_STREQ(dumpResultName(result), names[result]) << result;
        // Valid names lead back to their own number, for example 4 to OPEN_DUMP_FAILED and back to
        // 4. INVALID_ERROR always reads back as 0, even when it came from 8.
        EXPECT_EQ(dumpResultFromName(names[result]), result == 0 || result == 8 ? 0 : result);
    }
    EXPECT_STREQ(dumpResultName(-1), "INVALID_ERROR");
    EXPECT_EQ(dumpResultFromName(nullptr), 0);
}

TEST(CrashMessage, TheTextOfEachResult) {
    // The address and the link are settings of the build, so the expected texts are put together
    // around them.
    const std::string address = crashReportAddress;
    const std::string url = debuggingToolsUrl;
    // The texts are compared byte for byte, so the spelling, the double spaces and the \r\n pairs
    // are part of what is checked.
    const std::string notCreated =
        "A fatal program error occured, unfortunately the file \"/g/quib Crash Report.dmp\" could not be "
        "created to "
        "allow us to debug and fix the problem.  The reason the file could not be created was ";
    const std::string otherEnd =
        ".  Please email a screenshot of this dialog as well as steps to reproduce the error to " + address +
        " so we can look into this issue, thank you.";
    const std::string dbghelp = notCreated + "because the file DBGHELP.DLL ";
    const std::string dbghelpEnd = "\r\n\r\nIf you would like to help us in fixing this problem by issueing "
                                   "a report, then all you have to do is "
                                   "download and install the Microsoft Debugging Tools for your operating "
                                   "system.  Available at:\r\n\r\n" +
                                   url +
                                   "\r\n\r\nAfter you have installed the debug tools simply run this program "
                                   "again to obtain a diagnostic file "
                                   "which you can send to us.";
    struct Case {
        int result;
        std::string text;
    };
    const Case cases[] = {
        {DUMP_SUCCEEDED, "A fatal program error occured, the file \"/g/quib Crash Report.dmp\" has been "
                         "created which contains "
                         "details about the program error and will allow us to debug and fix the problem.  "
                         "Please email this file "
                         "to " +
                             address + ".  We will treat this report as confidential and anonymous."},
        {DBGHELP_NOT_FOUND, dbghelp + "is not on your system." + dbghelpEnd},
        {DBGHELP_MISSING_EXPORTS, dbghelp + "is the wrong version on your system." + dbghelpEnd},
        {DEATH_ERROR, notCreated + "DEATH_ERROR" + otherEnd},
        {MINIDUMPWRITEDUMP_FAILED, notCreated + "MINIDUMPWRITEDUMP_FAILED" + otherEnd},
        {OPEN_DUMP_FAILED, notCreated + "OPEN_DUMP_FAILED" + otherEnd},
        {BAD_PARAM, notCreated + "BAD_PARAM" + otherEnd},
        {0, notCreated + "INVALID_ERROR" + otherEnd},
        {8, notCreated + "INVALID_ERROR" + otherEnd},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(message(c.result, "/g/quib Crash Report.dmp"), c.text) << c.result;
    }
    // The build's settings: the maker's host.
    EXPECT_NE(address.find('@'), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    EXPECT_EQ(url.rfind("http://", 0), 0u);
}

TEST(CrashMessage, CutToFitAndAlwaysEnded) {
    char small[40];
    // Filled with a letter so that a missing terminator would show up as extra text.
    std::memset(small, 'x', sizeof small);
    // The return value counts the characters without the terminator: 40 bytes hold 39, which ends
    // exactly after "the file".
    EXPECT_EQ(composeCrashMessage(small, sizeof small, DUMP_SUCCEEDED, "/p"), sizeof small - 1);
    EXPECT_EQ(std::string(small), std::string("A fatal program error occured, the file"));
    // One byte has room for the terminator alone.
    EXPECT_EQ(composeCrashMessage(small, 1, BAD_PARAM, "/p"), 0u);
    EXPECT_STREQ(small, "");
    // No path at all reads as an empty name.
    EXPECT_TRUE(contains(message(BAD_PARAM, ""), "the file \"\" could not be created"));
}

namespace {

// Puts a recorder in place of real message boxes: each call is kept in boxes and answered with
// answer. As answer is read when a box opens, a test may change it at any time before.
class CrashMessageBoxes : public ::testing::Test {
protected:
    CrashMessageBoxes() {
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            return answer;
        });
    }
    // The responder holds a pointer to this fixture, so it must be gone before the fixture is.
    ~CrashMessageBoxes() override { setMessageBoxResponder({}); }

    std::vector<MessageBoxCall> boxes;
    int answer = IDOK;
};

} // namespace

TEST_F(CrashMessageBoxes, TheSwitchShowsTheMessageOnStandardErrorAndInABox) {
    const std::string path = "/g/quib Crash Report.dmp";
    // The order is program, switch, report path, result name. The count of 4 passed below leaves
    // out the closing null.
    const char* argv[] = {"quib", CRASH_MESSAGE_SWITCH, path.c_str(), "OPEN_DUMP_FAILED", nullptr};
    int exitCode = -1;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(runCrashMessageSwitch(4, const_cast<char**>(argv), exitCode));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, message(OPEN_DUMP_FAILED, path) + "\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].caption, " Fatal Program Error");
    EXPECT_EQ(boxes[0].style, MB_ICONERROR);
    EXPECT_EQ(boxes[0].text, message(OPEN_DUMP_FAILED, path));
}

TEST_F(CrashMessageBoxes, OtherCommandLinesAreNotTheSwitch) {
    int exitCode = -1;
    const char* plain[] = {"quib", nullptr};
    const char* other[] = {"quib", "-shot", nullptr};
    EXPECT_FALSE(runCrashMessageSwitch(1, const_cast<char**>(plain), exitCode));
    EXPECT_FALSE(runCrashMessageSwitch(2, const_cast<char**>(other), exitCode));
    // A command line without the switch must leave the exit code as it was, since the program then
    // goes on to its normal start.
    EXPECT_EQ(exitCode, -1);
    // The switch alone: no path, an unknown result.
    const char* bare[] = {"quib", CRASH_MESSAGE_SWITCH, nullptr};
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(runCrashMessageSwitch(2, const_cast<char**>(bare), exitCode));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, message(0, ""));
}

TEST_F(CrashMessageBoxes, AMissingWriterOffersTheToolsPage) {
    for (int yes = 0; yes <= 1; ++yes) {
        SCOPED_TRACE(yes);
        // A new recorder for each pass, so that the page opened for yes is not counted for no.
        testsupport::RecordingOpener opener;
        boxes.clear();
        // Both boxes get this answer, but it matters only for the second, which asks the question.
        answer = yes ? IDYES : IDNO;
        ::testing::internal::CaptureStderr();
        showCrashMessage("/g/x Crash Report.dmp", DBGHELP_NOT_FOUND);
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].caption, "Download the tools now?");
        EXPECT_EQ(boxes[1].style, MB_YESNO);
        EXPECT_EQ(boxes[1].text, std::string("Do you want to go to\r\n") + debuggingToolsUrl +
                                     "\r\nto download the debugging tools now?");
        // The page opens without waiting.
        for (int i = 0; yes && i < 200 && opener.calls().empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto calls = opener.calls();
        if (yes) {
            ASSERT_EQ(calls.size(), 1u);
            // One call with the link as its only argument.
            EXPECT_EQ(calls[0], std::vector<std::string>{debuggingToolsUrl});
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}
