// The developer console's command line: the word being typed while the console is open.
#pragma once

// Zero-terminated, at most 63 characters.
extern char consoleLine[64];
