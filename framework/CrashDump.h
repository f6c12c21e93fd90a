// The crash dump: the top-level handler that, when the game dies of a fatal fault, writes a
// crash report beside the program and tells the player where it is.
#pragma once

// Installs the top-level handler for the fatal faults of the process.
void installCrashFilter();
