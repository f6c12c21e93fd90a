// The clocks and sleeping over CLOCK_MONOTONIC, or over the SteppedClock a test installed.
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace platform {

namespace {

// Answers time queries from the system's monotonic clock, or from a test clock while this pointer
// is set. Test clocks form a stack through their previous pointers: the one created last is read,
// and destroying it brings back the one before.
SteppedClock* steppedClock = nullptr;

bool monotonicNs(int64_t* ns) {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        return false;
    }
    *ns = static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    return true;
}

} // namespace

BOOL QueryPerformanceFrequency(int64_t* frequency) {
    if (steppedClock) {
        if (steppedClock->frequencyFails) {
            return FALSE;
        }
        *frequency = steppedClock->frequency;
        return TRUE;
    }
    *frequency = PERFORMANCE_FREQUENCY;
    return TRUE;
}

BOOL QueryPerformanceCounter(int64_t* count) {
    if (steppedClock) {
        if (steppedClock->counterFails) {
            return FALSE;
        }
        *count = steppedClock->counter;
        return TRUE;
    }
    // One count is 100 ns, so 1,234,567 ns give 12345 counts; the remainder is dropped.
    int64_t ns = 0;
    if (!monotonicNs(&ns)) {
        return FALSE;
    }
    *count = ns / (1'000'000'000 / PERFORMANCE_FREQUENCY);
    return TRUE;
}

DWORD GetTickCount() {
    if (steppedClock) {
        return steppedClock->ticks;
    }
    int64_t ns = 0;
    if (!monotonicNs(&ns)) {
        return 0;
    }
    // The narrowing keeps the low 32 bits, so 4,294,967,295 is followed by 0.
    return static_cast<DWORD>(static_cast<uint64_t>(ns / 1'000'000));
}

void Sleep(uint32_t ms) {
    if (steppedClock) {
        // Recorded in both modes; without sleepsAdvance the call goes on to wait for real.
        steppedClock->sleeps.push_back(ms);
        if (steppedClock->sleepsAdvance) {
            steppedClock->advance(ms > 0 ? ms / 1000.0 : steppedClock->yieldSeconds);
            return;
        }
    }
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SteppedClock::SteppedClock() : previous(steppedClock) {
    steppedClock = this;
}

SteppedClock::~SteppedClock() {
    if (steppedClock == this) {
        steppedClock = previous;
    }
}

// Each call rounds both clocks separately: at the default frequency 0.0001 s adds 1000 counts but
// 0 ms.
void SteppedClock::advance(double seconds) {
    counter += static_cast<int64_t>(std::llround(seconds * static_cast<double>(frequency)));
    ticks += static_cast<uint32_t>(std::llround(seconds * 1000.0));
}

} // namespace platform
