// Stopwatch over the platform's performance counter and tick count.
#include "framework/Stopwatch.h"

#include "platform/Clock.h"

#include <cstdlib>

namespace {

// The tick difference; unsigned arithmetic keeps it right across the 49.7-day wrap.
uint32_t ticksSince(uint32_t startTicks) {
    // With a start of 0xFFFFFFF0 and a present count of 0x10 the difference is 0x20, or 32 ms.
    return platform::GetTickCount() - startTicks;
}

} // namespace

Stopwatch::Stopwatch() {
    // Must precede start, which takes a counter reading only when hasCounter is set.
    readFrequency();
    start();
    start();
}

void Stopwatch::reset() {
    frequency = 0;
    startCount = 0;
    startTicks = 0;
    hasCounter = 0;
    nowCount = 0;
    deltaCount = 0;
    deltaTicks = 0;
    readFrequency();
    start();
}

void Stopwatch::readFrequency() {
    int64_t value = 0;
    // A frequency of 0 counts as no counter, because elapsed divides by it.
    hasCounter = platform::QueryPerformanceFrequency(&value) && value != 0 ? 1 : 0;
    frequency = hasCounter ? value : 0;
}

void Stopwatch::start() {
    // Taken even when the counter works, as elapsed needs it for the check and as the fallback.
    startTicks = platform::GetTickCount();
    if (hasCounter) {
        int64_t count = 0;
        if (platform::QueryPerformanceCounter(&count)) {
            startCount = count;
        } else {
            hasCounter = 0;
        }
    }
}

double Stopwatch::elapsed() {
    deltaTicks = ticksSince(startTicks);
    const double tickSeconds = deltaTicks * 0.001;
    if (!hasCounter) {
        return tickSeconds;
    }
    int64_t count = 0;
    if (!platform::QueryPerformanceCounter(&count)) {
        hasCounter = 0;
        return tickSeconds;
    }
    nowCount = count;
    deltaCount = nowCount - startCount;
    const uint64_t unsignedDelta = static_cast<uint64_t>(deltaCount);
    const uint64_t unsignedFrequency = static_cast<uint64_t>(frequency);
    // At 10,000,000 counts a second, a difference of 25,000,000 gives 2500 ms.
    const uint32_t ms = static_cast<uint32_t>(unsignedDelta * 1000 / unsignedFrequency);
    // Both sides are widened to signed values so that the difference may be negative. The counter
    // stays enabled, and the next call compares again.
    if (std::llabs(static_cast<long long>(ms) - static_cast<long long>(deltaTicks)) > 500) {
        return tickSeconds;
    }
    // The exact quotient is used only while both values fit in 32 bits; beyond that the result has
    // whole milliseconds. At 10 MHz this happens after about 429 seconds.
    if ((unsignedDelta >> 32) != 0 || (unsignedFrequency >> 32) != 0) {
        return ms * 0.001;
    }
    return static_cast<double>(static_cast<uint32_t>(unsignedDelta)) /
           static_cast<double>(static_cast<uint32_t>(unsignedFrequency));
}

int Stopwatch::elapsedMs() const {
    return static_cast<int>(ticksSince(startTicks));
}
