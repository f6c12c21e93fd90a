// RegistryHelper over the platform registry. Misuse by the caller (no parent key, writing
// without a key) is a debug assertion: reported with file and line in debug builds, and in
// every build the call still fails safely with the registry's own status.
#include "COMMON/RegistryHelper.h"

#include <cstdio>
#include <cstring>

namespace {

void reportFailedCheck(const char* check, int line) {
#ifndef NDEBUG
    std::fprintf(stderr, "%s(%d): check failed: %s\n", __FILE__, line, check);
#else
    (void)check;
    (void)line;
#endif
}

} // namespace

#define REGISTRY_CHECK(condition)                                                                            \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            reportFailedCheck(#condition, __LINE__);                                                         \
        }                                                                                                    \
    } while (0)

RegistryHelper::~RegistryHelper() {
    close();
}

LSTATUS RegistryHelper::close() {
    if (!key) {
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    }
    LSTATUS status = platform::RegCloseKey(key);
    key = nullptr;
    return status;
}

LSTATUS RegistryHelper::create(HKEY parent, const char* subKey, char* keyClass, DWORD options, REGSAM access,
                               SECURITY_ATTRIBUTES* security, DWORD* disposition) {
    REGISTRY_CHECK(parent != nullptr);
    HKEY created = nullptr;
    DWORD how = 0;
    LSTATUS status =
        platform::RegCreateKeyExA(parent, subKey, 0, keyClass, options, access, security, &created, &how);
    if (status != static_cast<LSTATUS>(ERROR_SUCCESS)) {
        return status;
    }
    if (disposition) {
        *disposition = how;
    }
    status = close();
    key = created;
    return status;
}

LSTATUS RegistryHelper::readDword(DWORD* value, const char* name) {
    DWORD type = REG_NONE;
    BYTE bytes[4] = {};
    DWORD size = sizeof bytes;
    LSTATUS status = platform::RegQueryValueExA(key, name, nullptr, &type, bytes, &size);
    if (status != static_cast<LSTATUS>(ERROR_SUCCESS)) {
        return status;
    }
    // Checked in every build: a value of another type or size must not leave the output
    // partly written.
    REGISTRY_CHECK(type == REG_DWORD && size == 4);
    if (type != REG_DWORD || size != 4 || !value) {
        return static_cast<LSTATUS>(ERROR_INVALID_DATA);
    }
    std::memcpy(value, bytes, 4);
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

LSTATUS RegistryHelper::writeDword(DWORD value, const char* name) {
    REGISTRY_CHECK(key != nullptr);
    BYTE bytes[4];
    std::memcpy(bytes, &value, 4);
    return platform::RegSetValueExA(key, name, 0, REG_DWORD, bytes, sizeof bytes);
}
