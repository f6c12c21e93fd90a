// Heap allocation for the framework's containers, with the one-shot failure hook the tests use.
#include "framework/Allocation.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> failureCountdown{0};

// Counts one allocation down; true for the one the hook picked.
bool forcedFailure() {
    int left = failureCountdown.load(std::memory_order_relaxed);
    while (left > 0) {
        if (failureCountdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
            return left == 1;
        }
    }
    return false;
}

} // namespace

void* allocBytes(size_t size) {
    if (forcedFailure()) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocZeroedBytes(size_t size) {
    if (forcedFailure()) {
        return nullptr;
    }
    return std::calloc(size == 0 ? 1 : size, 1);
}

void freeBytes(void* block) {
    std::free(block);
}

void setAllocationFailureCountdown(int n) {
    failureCountdown.store(n > 0 ? n : 0, std::memory_order_relaxed);
}
