// Stopwatch: elapsed time for frame pacing, the play time step and the timing lines of the
// log. It reads the performance counter and checks it against the millisecond tick count,
// because the counter of some machines jumps: when the two disagree by more than half a
// second, the tick count wins.
#pragma once

#include <cstdint>

class Stopwatch {
public:
    // Running from construction.
    Stopwatch();

    // Reads the frequency again and takes the start once.
    void reset();
    // Restarts: the start becomes now.
    void start();
    // Seconds since the start; the stopwatch keeps running.
    double elapsed();
    // Whole milliseconds since the start, by the tick count alone.
    int elapsedMs() const;

    int64_t frequency = 0;
    int64_t startCount = 0;
    uint32_t startTicks = 0;
    // Cleared for good when the frequency is 0 or a reading fails.
    int hasCounter = 0;
    int64_t nowCount = 0;
    int64_t deltaCount = 0;
    uint32_t deltaTicks = 0;

private:
    void readFrequency();
};
