// What the game asks the system about itself: the version of the running system, the memory
// figures, the processor count and the local time. Linux has no Windows version record, so the
// kernel's release numbers stand in for it (see the source for the choices).
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <string_view>

namespace platform {

// The fields of the Windows version record the log prints, and the product type and suite
// mask of its extended form.
struct OsVersionInfo {
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    uint32_t platformId = 0;
    // The distribution's name here (the service-pack text there); may be empty.
    char servicePack[128] = {};
    uint8_t productType = 0;
    uint16_t suiteMask = 0;
};

// The platform id reported for this system: 2, the number of the NT line.
inline constexpr uint32_t PLATFORM_ID_LINUX = 2;
// The extended record's product types and suite bits, by their Windows values.
inline constexpr uint8_t PRODUCT_WORKSTATION = 1;
inline constexpr uint8_t PRODUCT_DOMAIN_CONTROLLER = 2;
inline constexpr uint8_t PRODUCT_SERVER = 3;
inline constexpr uint16_t SUITE_ENTERPRISE = 0x0002;
inline constexpr uint16_t SUITE_BACKOFFICE = 0x0004;
inline constexpr uint16_t SUITE_TERMINAL = 0x0010;
inline constexpr uint16_t SUITE_DATACENTER = 0x0080;
inline constexpr uint16_t SUITE_PERSONAL = 0x0200;

// The kernel's release ("6.1.0-18-amd64": 6, 1, 0) and the distribution's pretty name from
// /etc/os-release (else the kernel's version text); a workstation with no suite. False when
// uname fails.
bool getOsVersion(OsVersionInfo& info);
// The packed version of the Windows query: major in bits 0-7, minor in 8-15, the build in
// 16-30, and bit 31 clear for the NT line (which this system reports). 0 when uname fails.
uint32_t GetVersion();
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

// The processor fields of the Windows system record, by their Windows values.
struct ProcessorKind {
    uint16_t architecture = 0xFFFF; // 0 x86, 1 MIPS, 2 Alpha, 3 PowerPC, 5 ARM, 9 x64, 12 ARM64
    uint32_t processorType = 0;     // 386, 486, 586 (Pentium), 8664 (x64), 0 when none fits
};
// From the machine name of uname ("x86_64", "i686", "aarch64", ...); unknown names give
// architecture 0xFFFF and type 0.
ProcessorKind processorKindOf(std::string_view machine);
ProcessorKind getProcessorKind();

// The first processor's entries of the Windows registry's processor key, from /proc/cpuinfo;
// an empty text is one that could not be read.
struct ProcessorDescription {
    char identifier[256] = {}; // "x86 Family 6 Model 158 Stepping 10"
    char vendor[256] = {};     // "GenuineIntel"
    char name[256] = {};       // "Intel(R) Core(TM) i7 ..."
    bool mhzKnown = false;
    uint32_t mhz = 0;
};
bool getProcessorDescription(ProcessorDescription& description);
// The same from the text of a cpuinfo file: the entries before its first empty line.
bool parseCpuInfo(std::string_view text, ProcessorDescription& description);

// The local date and time with milliseconds.
void GetLocalTime(SYSTEMTIME* time);

} // namespace platform
