// The crash dump: the top-level handler that, when the game dies of a fatal fault, writes a
// crash report beside the program and tells the player where it is.
//
// The handler runs on the fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT), on an
// alternate stack, and for an uncaught C++ exception. It writes a text report with
// async-signal-safe calls only: the signal, its code and fault address, the thread, the
// registers, the backtrace and the process's memory map. No window can be opened safely in a
// signal handler, so the message is shown by a new process of the program itself, started
// with CRASH_MESSAGE_SWITCH; the crashed process waits for it and then ends by the signal's
// default action.
#pragma once

#include "framework/String.h"

#include <csignal>
#include <sys/types.h>

// The outcome of writing a crash report.
enum DumpResult : int {
    DEATH_ERROR = 1,              // the message process could not be started
    DUMP_SUCCEEDED = 2,           // the report was written; also the writer's remembered state
    MINIDUMPWRITEDUMP_FAILED = 3, // a write to the report failed
    OPEN_DUMP_FAILED = 4,         // the report file could not be created
    DBGHELP_MISSING_EXPORTS = 5,  // the writer was found without its entry (cannot occur here)
    DBGHELP_NOT_FOUND = 6,        // the writer was not found (cannot occur here)
    BAD_PARAM = 7,                // no path, or a path too long for the report's buffer
};

// What a report is written from. A fatal signal gives its number, information and the
// interrupted context (a ucontext_t); an uncaught exception gives SIGABRT, no information and
// no context, and the exception's type and text when there are any.
struct ExceptionPointers {
    int signal = 0;
    const siginfo_t* info = nullptr;
    const void* context = nullptr;
    const char* exceptionType = nullptr;
    const char* exceptionText = nullptr;
};

// The report writer: the process-wide remembered lookup of the writing entry, and the
// DumpResult of that lookup (0 before the first one).
using MiniDumpWriteDumpEntry = DumpResult (*)(int dumpType, const char* path, pid_t thread,
                                              const ExceptionPointers* pointers);
struct CrashDumpWriter {
    MiniDumpWriteDumpEntry entry = nullptr;
    int result = 0;
};
extern CrashDumpWriter crashDumpWriter;

inline constexpr int EXCEPTION_EXECUTE_HANDLER = 1;
// The dump type the handler asks for (handle data); the text report has one form.
inline constexpr int MINIDUMP_WITH_HANDLE_DATA = 4;
// What follows the program's full file name in the report's name.
inline constexpr const char* CRASH_DUMP_SUFFIX = " Crash Report.dmp";

// Installs the handler for the fatal faults of the process, builds the report's path and
// loads the unwinder. The program calls it first, before anything else.
void installCrashFilter();

// Writes the report, shows the message (in its own process) and waits for it to be closed;
// EXCEPTION_EXECUTE_HANDLER, after which the caller ends the process.
int handleFatalException(const ExceptionPointers* pointers);

// The report's path: the program's full file name (the kernel's link to the running
// executable) followed by CRASH_DUMP_SUFFIX; empty when the name cannot be read. The handler
// builds it once, when it is installed.
String getCrashDumpPath();
// The report's path for a program file into a fixed buffer; false (and an empty text) when it
// does not fit.
bool buildCrashDumpPath(const char* programFile, char* out, size_t capacity);

// Checks the path (BAD_PARAM when it is missing or not shorter than PATH_MAX) and writes the
// report through writeMiniDump.
DumpResult writeCrashDump(int dumpType, const char* path, pid_t thread, const ExceptionPointers* pointers);
// Finds the writer once per process (a failed lookup is remembered) and writes the report in
// place: OPEN_DUMP_FAILED, MINIDUMPWRITEDUMP_FAILED or DUMP_SUCCEEDED. errno is kept.
DumpResult writeMiniDump(int dumpType, const char* path, pid_t thread, const ExceptionPointers* pointers);
// The writer's lookup: no library is looked up here, so it always finds the report writer of
// this file and remembers DUMP_SUCCEEDED.
bool loadMiniDumpWriter();

// "DEATH_ERROR" ... "BAD_PARAM"; "INVALID_ERROR" for any other value.
const char* dumpResultName(int result);
