// System information for the log: the block of version and memory lines, the timer figures,
// and the processor and memory queries.
#pragma once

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
