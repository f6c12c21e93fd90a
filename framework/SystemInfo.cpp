// The system information block of the log over the platform's system queries.
#include "framework/SystemInfo.h"

#include "framework/LogFile.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// 1024 * 1024, held as a double so the division keeps its fraction: 536870912 bytes print as
// 512.00 MB.
constexpr double BYTES_PER_MB = 1048576.0;

// Appends to the text at buffer, never past capacity.
void appendFormat(char* buffer, int capacity, int& used, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// `used` counts the characters written so far without the NUL, so each call starts on the previous
// terminator and overwrites it. The caller starts it at 0 and passes the same variable to every
// call.
void appendFormat(char* buffer, int capacity, int& used, const char* format, ...) {
    // A full buffer ends the work here, which also keeps the size passed to vsnprintf from going
    // negative and wrapping to a huge size_t.
    if (used >= capacity - 1) {
        return;
    }
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer + used, static_cast<size_t>(capacity - used), format, args);
    va_end(args);
    if (n > 0) {
        // vsnprintf returns the length the whole text would have had, not what fitted, so the sum
        // is capped. With capacity 16, used 10 and n 20, five characters fit, used becomes 15 and
        // later calls add nothing.
        used = used + n < capacity - 1 ? used + n : capacity - 1;
    }
}

} // namespace

void formatSystemInfo(char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
    // Terminated up front because with a capacity of 1 appendFormat writes nothing at all, and the
    // caller must still get a valid empty text.
    buffer[0] = '\0';
    int used = 0;
    platform::OsVersionInfo version;
    if (platform::getOsVersion(version)) {
        appendFormat(buffer, capacity, used, "Version: %u.%u\nBuild %u\n", version.majorVersion,
                     version.minorVersion, version.buildNumber);
        appendFormat(buffer, capacity, used, "Platform: %u\n", version.platformId);
        if (version.servicePack[0] != '\0') {
            appendFormat(buffer, capacity, used, "Info: %s\n", version.servicePack);
        }
    } else {
        appendFormat(buffer, capacity, used, "Could not get version info.\n");
    }
    platform::MemoryStatus memory;
    platform::getMemoryStatus(memory); // a failed read prints zeros, as the Windows query would
    appendFormat(buffer, capacity, used, "Mem load: %d\n", static_cast<int>(memory.memoryLoad));
    appendFormat(buffer, capacity, used, "Mem phys total: %.2f MB\n",
                 static_cast<double>(memory.totalPhys) / BYTES_PER_MB);
    appendFormat(buffer, capacity, used, "Mem phys avail: %.2f MB\n",
                 static_cast<double>(memory.availPhys) / BYTES_PER_MB);
    appendFormat(buffer, capacity, used, "Mem virt total: %.2f MB\n",
                 static_cast<double>(memory.totalVirtual) / BYTES_PER_MB);
    appendFormat(buffer, capacity, used, "Mem virt avail: %.2f MB\n",
                 static_cast<double>(memory.availVirtual) / BYTES_PER_MB);
    appendFormat(buffer, capacity, used, "\n");
}

void logSystemInfo(const char* path) {
    char text[2048];
    // The array is passed with its full size. A longer block would be cut to 2047 characters,
    // still terminated, before the single append.
    formatSystemInfo(text, sizeof text);
    appendToFile(path, text);
}

// Writes the counter twice, first as its high and low 32-bit halves and then as one 64-bit number:
// 4294967301 gives "1 5" and then 4294967301. The frequency appears only as halves.
void logTimerInfo(const char* path) {
    int64_t frequency = 0;
    int64_t counter = 0;
    platform::QueryPerformanceFrequency(&frequency);
    platform::QueryPerformanceCounter(&counter);
    // The cast to unsigned comes before the shift so that zeros, not copies of the sign bit, move
    // in from the top.
    const auto high = [](int64_t v) { return static_cast<unsigned>(static_cast<uint64_t>(v) >> 32); };
    const auto low = [](int64_t v) { return static_cast<unsigned>(static_cast<uint64_t>(v) & 0xFFFFFFFFu); };
    char text[256];
    std::snprintf(text, sizeof text, "QPF: %u %u\nQPC: %u %u\nQPC: %" PRIu64 "\nGTC: %u\n\n", high(frequency),
                  low(frequency), high(counter), low(counter), static_cast<uint64_t>(counter),
                  static_cast<unsigned>(platform::GetTickCount()));
    appendToFile(path, text);
}

int getProcessorCount() {
    return platform::processorCount();
}

void getMemoryKB(uint32_t& totalKB, uint32_t& availableKB) {
    platform::MemoryStatus memory;
    if (!platform::getMemoryStatus(memory)) {
        totalKB = 0;
        availableKB = 0;
        return;
    }
    const auto kb = [](uint64_t bytes) {
        // Whole KB, rounded down, then held at the 32-bit maximum instead of wrapping:
        // 4398046511104 bytes are 4294967296 KB, which would wrap to 0 but is reported as
        // 4294967295.
        const uint64_t v = bytes / 1024;
        return static_cast<uint32_t>(v > 0xFFFFFFFFu ? 0xFFFFFFFFu : v);
    };
    totalKB = kb(memory.totalPhys);
    availableKB = kb(memory.availPhys);
}

const char* processorArchitectureName(unsigned architecture) {
    switch (architecture) {
    case 0:
        return "Intel";
    case 1:
        return "Mips";
    case 2:
        return "Alpha";
    case 3:
        return "PPC";
    default:
        return "Unknown";
    }
}

const char* processorTypeName(unsigned processorType) {
    switch (processorType) {
    case 386:
        return "Intel 386";
    case 486:
        return "Intel 486";
    case 586:
        return "Intel Pentium";
    case 4000:
        return "Mips R4000";
    case 10003:
        return "Hitachi SH3";
    case 10005:
        return "Hitachi SH4";
    default:
        return "Unknown";
    }
}

// One query supplies both codes. The pointers handed back refer to string literals, so they stay
// valid for the whole run and must not be freed or written to.
void getProcessorNames(const char*& architecture, const char*& processor) {
    const platform::ProcessorKind kind = platform::getProcessorKind();
    architecture = processorArchitectureName(kind.architecture);
    processor = processorTypeName(kind.processorType);
}

// Uses the packed version value alone, whereas formatWindowsVersionName tells the two lines apart
// by the record's platformId.
bool isWindowsNT() {
    return (platform::GetVersion() & 0x80000000u) == 0;
}

namespace {

// The platform ids of the consumer line and of the NT line.
constexpr uint32_t PLATFORM_ID_CONSUMER = 1;
constexpr uint32_t PLATFORM_ID_NT = 2;

// The edition of an NT release, from the extended record's product type and suites.
std::string ntEdition(const platform::OsVersionInfo& v) {
    using namespace platform;
    // Every edition text begins with a space because the caller joins it directly to the release
    // name. Only version 5.1 looks at the personal suite bit; 5.0 gives " Professional" and 4.0
    // gives " Workstation".
    if (v.productType == PRODUCT_WORKSTATION) {
        if (v.majorVersion == 5 && v.minorVersion == 1) {
            return (v.suiteMask & SUITE_PERSONAL) != 0 ? " Home Edition" : " Professional Edition";
        }
        return v.majorVersion == 5 ? " Professional" : " Workstation";
    }
    // An unrecognised product type adds nothing, so the release name stands alone, as in "Windows
    // 2000".
    if (v.productType != PRODUCT_SERVER && v.productType != PRODUCT_DOMAIN_CONTROLLER) {
        return {};
    }
    // The order decides when several bits are set: a record with both the datacenter and
    // enterprise bits is named " DataCenter".
    std::string edition = (v.suiteMask & SUITE_DATACENTER) != 0   ? " DataCenter"
                          : (v.suiteMask & SUITE_ENTERPRISE) != 0 ? " Advanced"
                                                                  : " Server";
    // From here the parts add up instead of excluding each other. A 5.0 domain controller with the
    // enterprise and terminal bits becomes "Windows 2000 Advanced Terminal Domain Controller".
    if ((v.suiteMask & SUITE_TERMINAL) != 0) {
        edition += " Terminal";
    }
    if ((v.suiteMask & SUITE_BACKOFFICE) != 0) {
        edition += " BackOffice";
    }
    if (v.productType == PRODUCT_DOMAIN_CONTROLLER) {
        edition += " Domain Controller";
    }
    return edition;
}

} // namespace

// The two outputs are independent: a null pointer or a size of 0 or less skips just that one. Text
// that is too long is cut and still terminated.
void formatWindowsVersionName(const platform::OsVersionInfo& version, char* name, int nameSize, char* detail,
                              int detailSize) {
    const uint32_t major = version.majorVersion;
    const uint32_t minor = version.minorVersion;
    std::string release = "Unknown";
    // The platform id has to be tested with the version numbers, since 4.0 is Windows 95 on one
    // line and Windows NT 4.0 on the other.
    if (version.platformId == PLATFORM_ID_CONSUMER && major == 4) {
        release = minor == 0    ? "Windows 95"
                  : minor == 10 ? "Windows 98"
                  : minor == 90 ? "Windows Me"
                                : release;
    } else if (version.platformId == PLATFORM_ID_NT) {
        if (major == 4 && minor == 0) {
            release = "Windows NT 4.0" + ntEdition(version);
        } else if (major == 5 && minor == 0) {
            release = "Windows 2000" + ntEdition(version);
        } else if (major == 5 && minor == 1) {
            release = "Windows XP" + ntEdition(version);
        }
    }
    if (name != nullptr && nameSize > 0) {
        std::snprintf(name, static_cast<size_t>(nameSize), "%s", release.c_str());
    }
    if (detail != nullptr && detailSize > 0) {
        // Only the low 16 bits are the build number, because the consumer releases keep the
        // version in the high half: 0x040A08AE prints as 2222.
        std::snprintf(detail, static_cast<size_t>(detailSize), "%d.%d %d %s", static_cast<int>(major),
                      static_cast<int>(minor), static_cast<int>(version.buildNumber & 0xFFFFu),
                      version.servicePack);
    }
}

// On failure neither buffer is touched, so callers must check the result before reading them.
bool getWindowsVersionName(char* name, int nameSize, char* detail, int detailSize) {
    platform::OsVersionInfo version;
    if (!platform::getOsVersion(version)) {
        return false;
    }
    formatWindowsVersionName(version, name, nameSize, detail, detailSize);
    return true;
}

void getProcessorRegistryInfo(ProcessorRegistryInfo& info) {
    // Zeroes all four arrays first, which leaves mhz an empty text when the speed is unknown.
    info = ProcessorRegistryInfo{};
    platform::ProcessorDescription description;
    platform::getProcessorDescription(description);
    // The text goes through "%s" so that a percent sign in it is copied literally, and each copy
    // is cut to its array's size.
    std::snprintf(info.identifier, sizeof info.identifier, "%s", description.identifier);
    std::snprintf(info.vendorIdentifier, sizeof info.vendorIdentifier, "%s", description.vendor);
    std::snprintf(info.processorNameString, sizeof info.processorNameString, "%s", description.name);
    if (description.mhzKnown) {
        std::snprintf(info.mhz, sizeof info.mhz, "%u", static_cast<unsigned>(description.mhz));
    }
}
