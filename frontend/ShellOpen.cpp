// shellOpen over the platform's shell layer.
#include "frontend/ShellOpen.h"

#include "platform/Shell.h"

#include <cstring>

intptr_t shellOpen(HWND window, const char* name, int showCommand, bool wait) {
    if (name == nullptr) {
        return SE_ERR_FNF;
    }
    // The name goes through a buffer of SHELL_OPEN_NAME_CAPACITY characters; a longer one is
    // refused rather than cut to another name.
    char copied[SHELL_OPEN_NAME_CAPACITY];
    const size_t length = ::strnlen(name, sizeof copied);
    if (length >= sizeof copied) {
        return SE_ERR_FNF;
    }
    std::memcpy(copied, name, length + 1);
    return shellExecuteOpen(window, copied, showCommand, wait);
}
