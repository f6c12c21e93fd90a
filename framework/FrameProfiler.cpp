// The frame profiler's tables and their updates.
#include "framework/FrameProfiler.h"

// Keeps timing statistics for named code sections in parallel tables that share one index, so a
// section must enter all of them or none. Samples go into the tables as sections finish; a step
// run once per frame then clears the totals, moves the shared ring slot on and periodically turns
// the sums into per-call averages.
DynArray<String> sectionNames;
DynArray<float> frameTotals;
DynArray<float> ringSamples;
DynArray<float> ringAverages;
DynArray<int> callCounts;
DynArray<float> accumulated;
DynArray<float> callAverages;
int ringIndex = 0;
Stopwatch profilerClock;

namespace {

int findSection(const char* name) {
    const String key(name);
    for (int i = 0; i < sectionNames.count; ++i) {
        if (*sectionNames.at(i) == key) {
            return i;
        }
    }
    return -1;
}

template <typename T> bool hasRoom(DynArray<T>& table, int extra) {
    return table.count + extra <= table.capacity || table.setCapacity(table.count + extra, true);
}

} // namespace

void profileSection(const char* name, Stopwatch& stopwatch) {
    const float s = static_cast<float>(stopwatch.elapsed());
    const int i = findSection(name);
    if (i >= 0) {
        *frameTotals.at(i) += s;
        float* ring = ringSamples.at(i * PROFILER_RING_SIZE);
        // Overwrites the slot, so a second sample in the same frame replaces the first here, while
        // frameTotals adds both.
        ring[ringIndex] = s;
        // The factor 0.1f below is 1 / PROFILER_RING_SIZE and must change with it.
        float sum = 0;
        for (int k = 0; k < PROFILER_RING_SIZE; ++k) {
            sum += ring[k];
        }
        *ringAverages.at(i) = sum * 0.1f;
        *callCounts.at(i) += 1;
        *accumulated.at(i) += s;
        return;
    }
    // A new section. Every table is grown before any is appended to, so that a failed
    // allocation cannot leave the tables of unequal length.
    if (!hasRoom(sectionNames, 1) || !hasRoom(frameTotals, 1) || !hasRoom(ringAverages, 1) ||
        !hasRoom(callCounts, 1) || !hasRoom(accumulated, 1) || !hasRoom(callAverages, 1) ||
        !hasRoom(ringSamples, PROFILER_RING_SIZE)) {
        return;
    }
    sectionNames.append(String(name));
    frameTotals.append(s);
    // Filling every slot keeps the first averages from being pulled toward zero: 0.02 followed by
    // 0.04 gives 0.022.
    for (int k = 0; k < PROFILER_RING_SIZE; ++k) {
        ringSamples.append(s);
    }
    ringAverages.append(0.0f);
    callAverages.append(s);
    callCounts.append(1);
    accumulated.append(s);
}

void profileFrame() {
    for (int i = 0; i < frameTotals.count; ++i) {
        *frameTotals.at(i) = 0;
    }
    ringIndex = ringIndex + 1 < PROFILER_RING_SIZE ? ringIndex + 1 : 0;
    if (profilerClock.elapsed() > 1.0) {
        profilerClock.start();
        for (int i = 0; i < callCounts.count; ++i) {
            // 30 calls totalling 0.06 s give 0.002; a section without calls gets 0 instead of a
            // division by zero.
            const int calls = *callCounts.at(i);
            *callAverages.at(i) = calls == 0 ? 0.0f : *accumulated.at(i) / static_cast<float>(calls);
            *accumulated.at(i) = 0;
            *callCounts.at(i) = 0;
        }
    }
}
