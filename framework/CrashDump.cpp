// The crash handler's installation.
#include "framework/CrashDump.h"

// Will install the fatal-signal handler that writes the crash report; until then a fatal
// fault ends the program as the system ends it.
void installCrashFilter() {}
