// Opening a document or web page through the shell, for the help page and the players
// screen's statistics page.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>

// The longest name shellOpen takes is one less than this.
inline constexpr int SHELL_OPEN_NAME_CAPACITY = 1024;

// Opens a file or address with the shell's "open" verb and the show command; with wait, the
// game stands still until the opening has ended. The shell's instance value: above 32 on
// success. A name of SHELL_OPEN_NAME_CAPACITY characters or more is refused: nothing is
// started and the result is SE_ERR_FNF.
intptr_t shellOpen(HWND window, const char* name, int showCommand, bool wait);
