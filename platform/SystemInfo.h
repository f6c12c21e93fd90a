// What the game asks the system about itself: the version of the running system, the memory
// figures, the processor count and the local time. Linux has no Windows version record, so the
// kernel's release numbers stand in for it (see the source for the choices).
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <string_view>

namespace platform {

// The fields of the Windows version record the log prints.
struct OsVersionInfo {
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    uint32_t platformId = 0;
    // The distribution's name here (the service-pack text there); may be empty.
    char servicePack[128] = {};
};

// The platform id reported for this system: 2, the number of the NT line.
inline constexpr uint32_t PLATFORM_ID_LINUX = 2;

// The kernel's release ("6.1.0-18-amd64": 6, 1, 0) and the distribution's pretty name from
// /etc/os-release (else the kernel's version text). False when uname fails.
bool getOsVersion(OsVersionInfo& info);
// The first three numbers of a kernel release text; missing ones are 0. False when the text
// does not start with a digit.
bool parseKernelRelease(std::string_view release, uint32_t& major, uint32_t& minor, uint32_t& build);

// The memory record of the Windows query, in bytes.
struct MemoryStatus {
    uint32_t memoryLoad = 0; // percent of physical memory in use
    uint64_t totalPhys = 0;
    uint64_t availPhys = 0;
    // Virtual memory means the commit limit and what is left of it (CommitLimit and
    // CommitLimit - Committed_AS): the 32-bit address space of the Windows figure has no
    // meaning for a 64-bit process.
    uint64_t totalVirtual = 0;
    uint64_t availVirtual = 0;
};

// From /proc/meminfo; false when it cannot be read or lacks MemTotal.
bool getMemoryStatus(MemoryStatus& status);
// The same from the text of a meminfo file. MemAvailable falls back to MemFree.
bool parseMemInfo(std::string_view text, MemoryStatus& status);

// Processors on line (at least 1).
int processorCount();

// The local date and time with milliseconds.
void GetLocalTime(SYSTEMTIME* time);

} // namespace platform
