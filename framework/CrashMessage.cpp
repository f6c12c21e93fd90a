// The crash message's texts and the process that shows them.
#include "framework/CrashMessage.h"

#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/TextCodePage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef QUIB_CRASH_REPORT_ADDRESS_DEFAULT
#define QUIB_CRASH_REPORT_ADDRESS_DEFAULT "crashreport@corvane512.com"
#endif
#ifndef QUIB_DEBUGGING_TOOLS_URL_DEFAULT
#define QUIB_DEBUGGING_TOOLS_URL_DEFAULT "http://www.corvane512.com/debuggingtools.html"
#endif

// Tells the player about a crash, in a run of the program started with the crash-message switch.
// runCrashMessageSwitch reads the arguments, dumpResultFromName turns the result's name back into
// its number, and showCrashMessage prints the text and opens the boxes. The wording comes from
// composeCrashMessage, which writes through BoundedText into a buffer its caller owns; composed
// wraps it with a heap buffer and a std::string for the showing side. Nothing here keeps state
// between calls.
const char* const crashReportAddress = QUIB_CRASH_REPORT_ADDRESS_DEFAULT;
const char* const debuggingToolsUrl = QUIB_DEBUGGING_TOOLS_URL_DEFAULT;

namespace {

// Appends texts to a fixed buffer, cutting the last one to fit.
class BoundedText {
public:
    // With a capacity of 0 nothing is ever written, not even the terminator, so the buffer may
    // then have no bytes at all.
    BoundedText(char* buffer, size_t size) : out(buffer), capacity(size) {
        if (capacity > 0) {
            out[0] = '\0';
        }
    }
    // A null text counts as empty. One byte stays reserved for the terminator: with capacity 5,
    // "abc" then "def" stores "abcd" and a zero at index 4. Once the buffer is full, later texts
    // add nothing, so calls can be chained without checks.
    BoundedText& operator<<(const char* text) {
        for (; text != nullptr && *text != '\0' && length + 1 < capacity; ++text) {
            out[length++] = *text;
        }
        if (capacity > 0) {
            out[length] = '\0';
        }
        return *this;
    }
    size_t size() const { return length; }

private:
    char* out;
    size_t capacity;
    size_t length = 0;
};

constexpr const char* DBGHELP_MISSING = "is not on your system.";
constexpr const char* DBGHELP_WRONG = "is the wrong version on your system.";

} // namespace

// Returns the characters stored, not the length the whole message would need, so a cut message
// cannot be told from the return value alone.
size_t composeCrashMessage(char* out, size_t capacity, int result, const char* path) {
    BoundedText text(out, capacity);
    const char* file = path != nullptr ? path : "";
    switch (result) {
    case DUMP_SUCCEEDED:
        text << "A fatal program error occured, the file \"" << file
             << "\" has been created which contains details about the program error and will allow us "
                "to debug and fix the problem.  Please email this file to "
             << crashReportAddress << ".  We will treat this report as confidential and anonymous.";
        break;
    case DBGHELP_NOT_FOUND:
    case DBGHELP_MISSING_EXPORTS:
        text << "A fatal program error occured, unfortunately the file \"" << file
             << "\" could not be created to allow us to debug and fix the problem.  The reason the file "
                "could not be created was because the file DBGHELP.DLL "
             << (result == DBGHELP_NOT_FOUND ? DBGHELP_MISSING : DBGHELP_WRONG)
             << "\r\n\r\nIf you would like to help us in fixing this problem by issueing a report, then all "
                "you have to do is download and install the Microsoft Debugging Tools for your operating "
                "system.  Available at:\r\n\r\n"
             << debuggingToolsUrl
             << "\r\n\r\nAfter you have installed the debug tools simply run this program again to obtain a "
                "diagnostic file which you can send to us.";
        break;
    // Any result without a case of its own lands here, unknown numbers included, and is explained
    // by its dumpResultName text.
    default:
        text << "A fatal program error occured, unfortunately the file \"" << file
             << "\" could not be created to allow us to debug and fix the problem.  The reason the file "
                "could not be created was "
             << dumpResultName(result)
             << ".  Please email a screenshot of this dialog as well as steps to reproduce the error to "
             << crashReportAddress << " so we can look into this issue, thank you.";
        break;
    }
    return text.size();
}

// Tries each number from DEATH_ERROR to BAD_PARAM against dumpResultName, so a result outside that
// range would not be found by its name. A null name matches nothing and gives 0.
int dumpResultFromName(const char* name) {
    for (int result = DEATH_ERROR; result <= BAD_PARAM; ++result) {
        if (name != nullptr && std::strcmp(name, dumpResultName(result)) == 0) {
            return result;
        }
    }
    return 0;
}

namespace {

std::string composed(int result, const std::string& path) {
    // Each message holds the path once, so the room grows with the path and the other 2048 bytes
    // are for the fixed wording and the terminator.
    std::vector<char> buffer(path.size() + 2048);
    composeCrashMessage(buffer.data(), buffer.size(), result, path.c_str());
    return buffer.data();
}

} // namespace

void showCrashMessage(const char* path, int result) {
    const std::string file = path != nullptr ? path : "";
    const std::string text = composed(result, file);
    // Printed and flushed before the box is asked for, so the text is already out while the box
    // waits. This copy keeps the path's bytes as they came.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // The box speaks the program's code page; the path comes from the system in UTF-8.
    MessageBoxA(nullptr, composed(result, utf8ToCp1252(file)).c_str(), CRASH_MESSAGE_CAPTION, MB_ICONERROR);
    if (result == DBGHELP_NOT_FOUND || result == DBGHELP_MISSING_EXPORTS) {
        const std::string question = std::string("Do you want to go to\r\n") + debuggingToolsUrl +
                                     "\r\nto download the debugging tools now?";
        if (MessageBoxA(nullptr, question.c_str(), "Download the tools now?", MB_YESNO) == IDYES) {
            shellExecuteOpen(nullptr, debuggingToolsUrl, SW_HIDE, false);
        }
    }
}

bool runCrashMessageSwitch(int argc, char** argv, int& exitCode) {
    if (argc < 2 || argv[1] == nullptr || std::strcmp(argv[1], CRASH_MESSAGE_SWITCH) != 0) {
        return false;
    }
    // Missing arguments are allowed: without a path the message shows an empty file name, and
    // without a result name the result is 0. exitCode is written only when the switch matched.
    showCrashMessage(argc > 2 ? argv[2] : "", dumpResultFromName(argc > 3 ? argv[3] : nullptr));
    exitCode = 0;
    return true;
}
