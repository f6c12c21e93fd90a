// System information for the log: the block of version and memory lines, the timer figures,
// and the processor and memory queries.
#pragma once

#include "platform/SystemInfo.h"

#include <cstdint>

// Appends the system information block to the file at path, without time stamp, in one write.
void logSystemInfo(const char* path);
// Appends the performance counter's frequency and value and the tick count, then an empty line.
void logTimerInfo(const char* path);

// The system information block itself: the version lines (or "Could not get version info.\n"),
// the memory lines and an empty line.
void formatSystemInfo(char* buffer, int capacity);

int getProcessorCount();
// Total and available physical memory in KB; both 0 when they cannot be read.
void getMemoryKB(uint32_t& totalKB, uint32_t& availableKB);

// Further queries the game does not make.

// The names of the system's processor architecture ("Intel", "Mips", "Alpha", "PPC", else
// "Unknown") and of its processor type ("Intel 386", "Intel 486", "Intel Pentium", "Mips
// R4000", "Hitachi SH3", "Hitachi SH4", else "Unknown"); the two lookups apart for tests.
void getProcessorNames(const char*& architecture, const char*& processor);
const char* processorArchitectureName(unsigned architecture);
const char* processorTypeName(unsigned processorType);

// True when the packed system version marks the NT line (its high bit clear).
bool isWindowsNT();

// The Windows release of the version record with its edition ("Windows XP Home Edition"),
// "Unknown" for a version outside the releases the game knew, and the second text
// "major.minor build service-pack". False when the version cannot be read. The formatting
// from a given record apart for tests.
bool getWindowsVersionName(char* name, int nameSize, char* detail, int detailSize);
void formatWindowsVersionName(const platform::OsVersionInfo& version, char* name, int nameSize, char* detail,
                              int detailSize);

// The values "Identifier", "VendorIdentifier", "ProcessorNameString" and "~MHz" (as "%u") of
// the first processor's registry key, here from the system's processor description; a value
// that cannot be read is an empty text.
struct ProcessorRegistryInfo {
    char identifier[256];
    char vendorIdentifier[256];
    char processorNameString[256];
    char mhz[16];
};
void getProcessorRegistryInfo(ProcessorRegistryInfo& info);
