// The shell's "open" verb: a document or web address is handed to the desktop's handler,
// xdg-open. The name is its one argument, passed as a vector and never through a shell; a
// file is given as an absolute path (the handler and the browser it starts may not share our
// current folder). The result is the instance value ShellExecuteExA leaves in hInstApp:
// above 32 on success, 32 or less on failure.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <string>
#include <string_view>

// ShellExecuteExA's failure values that arise here.
constexpr intptr_t SE_ERR_FNF = 2;      // no name, or the handler found no such file
constexpr intptr_t SE_ERR_OOM = 8;      // the handler could not be started for want of resources
constexpr intptr_t SE_ERR_NOASSOC = 31; // no handler, or it failed to open the name
// The value of a successful open.
constexpr intptr_t SHELL_OPEN_SUCCEEDED = 33;

// Opens a file or web address (ShellExecuteExA with the verb "open"). With wait, the call
// returns once the handler has ended (xdg-open ends as soon as it has handed the name over);
// the result is then 33 when its exit status was 0, SE_ERR_FNF when it reported a missing
// file, SE_ERR_NOASSOC for any other failure. Without wait, the result is 33 once the handler
// has started; it is reaped in the background. The owner window and the show command have
// no counterpart in xdg-open and are not used.
intptr_t shellExecuteOpen(HWND owner, const char* name, int showCommand, bool wait);

// The argument handed to the handler: an address with a scheme ("http:", "mailto:", "file:")
// unchanged; anything else is a file, in Windows or native form, resolved as the file layer
// resolves names and made absolute from the current folder. Empty for an empty name.
std::string shellOpenArgument(std::string_view name);
