// The system information block of the log over the platform's system queries.
#include "framework/SystemInfo.h"

#include "framework/LogFile.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr double BYTES_PER_MB = 1048576.0;

// Appends to the text at buffer, never past capacity.
void appendFormat(char* buffer, int capacity, int& used, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void appendFormat(char* buffer, int capacity, int& used, const char* format, ...) {
    if (used >= capacity - 1) {
        return;
    }
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer + used, static_cast<size_t>(capacity - used), format, args);
    va_end(args);
    if (n > 0) {
        used = used + n < capacity - 1 ? used + n : capacity - 1;
    }
}

} // namespace

void formatSystemInfo(char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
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
    formatSystemInfo(text, sizeof text);
    appendToFile(path, text);
}

void logTimerInfo(const char* path) {
    int64_t frequency = 0;
    int64_t counter = 0;
    platform::QueryPerformanceFrequency(&frequency);
    platform::QueryPerformanceCounter(&counter);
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
        const uint64_t v = bytes / 1024;
        return static_cast<uint32_t>(v > 0xFFFFFFFFu ? 0xFFFFFFFFu : v);
    };
    totalKB = kb(memory.totalPhys);
    availableKB = kb(memory.availPhys);
}
