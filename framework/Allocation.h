// The heap functions String, DynArray and other framework units allocate through, with a
// test hook that makes a chosen allocation fail so that the out-of-memory paths can be run.
#pragma once

#include <cstddef>

// malloc: an uninitialised block, or nullptr when memory runs out (or the test hook fires).
// A size of 0 is treated as 1 so that success always gives a distinct block.
void* allocBytes(size_t size);

// calloc: a zero-filled block, or nullptr as above.
void* allocZeroedBytes(size_t size);

// Frees a block from allocBytes or allocZeroedBytes; nullptr is ignored.
void freeBytes(void* block);

// Test hook: the n-th allocation from now (1 = the next one) fails, once; the ones before
// and after it succeed as usual. n <= 0 cancels a pending failure. Thread-safe.
void setAllocationFailureCountdown(int n);

// A base for heap objects whose `new` gives nullptr instead of throwing when memory runs out
// (or the test hook fires): their blocks come from allocBytes and go back with freeBytes.
struct FallibleNew {
    static void* operator new(size_t size) noexcept { return allocBytes(size); }
    static void operator delete(void* block) noexcept { freeBytes(block); }
};
