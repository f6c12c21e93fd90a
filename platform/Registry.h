// The per-user registry: keys and values under HKEY_CURRENT_USER kept in one small text file
// ($XDG_CONFIG_HOME, default ~/.config) that the game and the installation reporter share.
// The calls have the shape and the status codes of the Windows registry functions.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <string>

struct HKEY__;
using HKEY = HKEY__*;
using LSTATUS = int32_t;
struct SECURITY_ATTRIBUTES;

namespace platform {

// The one predefined root the store holds.
extern const HKEY HKEY_CURRENT_USER;

// Opens an existing key; ERROR_FILE_NOT_FOUND when it is not in the store.
LSTATUS RegOpenKeyExA(HKEY parent, const char* subKey, DWORD options, REGSAM access, HKEY* result);
// Opens a key, creating it (and its parents) when missing; the disposition, when asked for,
// is REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. ERROR_ACCESS_DENIED when the store cannot
// be written.
LSTATUS RegCreateKeyExA(HKEY parent, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                        REGSAM access, SECURITY_ATTRIBUTES* security, HKEY* result, DWORD* disposition);
// Reads a value: its type and bytes. With data null only the size is told. A buffer that is
// too small gives ERROR_MORE_DATA with the needed size; a missing value ERROR_FILE_NOT_FOUND,
// the outputs untouched.
LSTATUS RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
// Writes a value of any type (the game writes REG_DWORD only); the store file is replaced
// atomically.
LSTATUS RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegCloseKey(HKEY key);

// The store file (for tests and for the people who look for it).
std::string registryFilePath();

} // namespace platform
