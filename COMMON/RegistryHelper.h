// RegistryHelper: holds one open registry key, closes it when replaced or destroyed, and
// reads and writes DWORD values in it.
#pragma once

#include "platform/Registry.h"
#include "platform/Win32Types.h"

class RegistryHelper {
public:
    RegistryHelper() = default;
    ~RegistryHelper();
    RegistryHelper(const RegistryHelper&) = delete;
    RegistryHelper& operator=(const RegistryHelper&) = delete;

    // Closes the key held, if any; 0 when none is held.
    LSTATUS close();
    // Opens or creates parent\subKey; on success the key held so far is closed and the new
    // one kept, on failure the old key stays and the system's status comes back.
    LSTATUS create(HKEY parent, const char* subKey, char* keyClass, DWORD options, REGSAM access,
                   SECURITY_ATTRIBUTES* security, DWORD* disposition);
    // Reads a REG_DWORD value of 4 bytes. A failed read returns its status with the output
    // unchanged; a value of another type or size gives ERROR_INVALID_DATA, output unchanged.
    LSTATUS readDword(DWORD* value, const char* name);
    LSTATUS writeDword(DWORD value, const char* name);

    // The key held, null when none.
    HKEY key = nullptr;
};
