// The crash message: the text that tells the player what happened to the program and where
// its crash report is, shown by a process of its own (the crashed one may not open windows).
#pragma once

#include "framework/CrashDump.h"

#include <cstddef>

// The switch that makes the program show the crash message instead of starting:
// program CRASH_MESSAGE_SWITCH <report path> <result name>.
inline constexpr const char* CRASH_MESSAGE_SWITCH = "--crash-message";
inline constexpr const char* CRASH_MESSAGE_CAPTION = " Fatal Program Error";

// The maker's address for crash reports and the debugging tools' download page (settings of
// the build).
extern const char* const crashReportAddress;
extern const char* const debuggingToolsUrl;

// The message for a result with the report's path in it, into a fixed buffer (cut to fit,
// always terminated). Safe inside a signal handler: no allocation, no locale. The length
// written.
size_t composeCrashMessage(char* out, size_t capacity, int result, const char* path);

// The result a name stands for (dumpResultName's inverse); 0 for an unknown name.
int dumpResultFromName(const char* name);

// Shows the message: on standard error, then in a box captioned CRASH_MESSAGE_CAPTION with
// the error icon and no owner. When the writer was missing, a second box offers the
// debugging tools' page and opens it on Yes.
void showCrashMessage(const char* path, int result);

// For the program's entry, before anything else: when the arguments are the crash-message
// switch, shows the message and returns true with the exit code; otherwise false.
bool runCrashMessageSwitch(int argc, char** argv, int& exitCode);
