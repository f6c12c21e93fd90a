// The logged-in user's name and fresh GUIDs, as the game asks the system for them.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The login name of the user running the program; false when none can be found.
bool logonUserName(std::string& name);

// A GUID in its Windows memory layout.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

// A new random (version 4) GUID from the system's random source; false when it cannot be read.
bool createGuid(GUID& guid);

} // namespace platform
