// A re-entrant lock standing in for a critical section: the thread holding it may take it
// again. Use it with std::lock_guard / std::unique_lock, or the ScopedLock alias below.
#pragma once

#include <mutex>

namespace platform {

class RecursiveLock {
public:
    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }
    bool try_lock() { return mutex.try_lock(); }

private:
    std::recursive_mutex mutex;
};

using ScopedLock = std::lock_guard<RecursiveLock>;

} // namespace platform
