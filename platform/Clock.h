// The game's two clocks: the high-resolution performance counter and the millisecond tick
// count, as the Windows calls of the same names give them. A test installs a SteppedClock to
// drive both by hand, each on its own.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <vector>

namespace platform {

// Counts per second of the real performance counter (100-ns units, so intervals up to 429 s
// keep the counter's full resolution in 32 bits).
inline constexpr int64_t PERFORMANCE_FREQUENCY = 10'000'000;

// FALSE (and the output untouched) when the clock cannot answer.
BOOL QueryPerformanceFrequency(int64_t* frequency);
BOOL QueryPerformanceCounter(int64_t* count);
// Milliseconds since an arbitrary start; wraps after 49.7 days.
DWORD GetTickCount();
// Waits ms milliseconds; 0 gives up the rest of the time slice.
void Sleep(uint32_t ms);

// While one exists, every clock call above reads it instead of the system clock. Installing
// a second one while the first lives replaces it until the second is destroyed.
class SteppedClock {
public:
    SteppedClock();
    ~SteppedClock();
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    // Both clocks move on together (the counter by whole counts, the ticks by whole ms).
    void advance(double seconds);
    void advanceCounter(int64_t counts) { counter += counts; }
    void advanceTicks(uint32_t ms) { ticks += ms; }

    int64_t frequency = PERFORMANCE_FREQUENCY;
    int64_t counter = 0;
    uint32_t ticks = 0;
    // Make the frequency query or the counter reading fail.
    bool frequencyFails = false;
    bool counterFails = false;
    // Every Sleep while this clock is installed, in order (0 = a yield).
    std::vector<uint32_t> sleeps;
    // When set, Sleep does not wait but moves both clocks on, by the milliseconds asked and a
    // yield by yieldSeconds, so that a loop waiting for the clock ends.
    bool sleepsAdvance = false;
    double yieldSeconds = 0.0001;

private:
    SteppedClock* previous;
};

} // namespace platform
