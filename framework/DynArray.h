// DynArray: the program's growable array. The block grows by a fixed step (`growBy`) on
// append and otherwise only when asked; removal lowers `count` and never shrinks the block.
// Nothing throws: operations that allocate report failure as false.
#pragma once

#include "framework/Allocation.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Element handling: a type with a constructor has every slot of a block constructed when the
// block is allocated and destroyed when it is freed (in use or not), and is moved between
// slots with its assignment. A plain (trivially copyable) type is copied bit for bit; the
// slots of a new block start zeroed, or with the type's defaults where it has them.
template <typename T> class DynArray {
    static_assert(alignof(T) <= alignof(std::max_align_t), "DynArray blocks come from malloc");

public:
    T* items = nullptr;
    int count = 0;
    int capacity = 0;
    int growBy = 1;

    DynArray() = default;
    DynArray(const DynArray& other) { *this = other; }
    DynArray(DynArray&& other) noexcept
        : items(other.items), count(other.count), capacity(other.capacity), growBy(other.growBy) {
        other.items = nullptr;
        other.count = 0;
        other.capacity = 0;
    }
    ~DynArray() { clear(); }

    // A source without storage clears; otherwise the block takes the source's capacity (not
    // keeping), then its first `count` elements, its `count` and its `growBy`. False when the
    // block cannot be allocated (the array is then empty).
    bool operator=(const DynArray& source) {
        if (&source == this) {
            return true;
        }
        if (source.items == nullptr) {
            clear();
            return true;
        }
        if (!setCapacity(source.capacity, false)) {
            return false;
        }
        copySlots(items, source.items, source.count);
        count = source.count;
        growBy = source.growBy;
        return true;
    }

    // n == capacity: nothing. n <= 0: frees everything. With storage and keep: a new block
    // receives the first min(capacity, n) slots (in use or not); on failure the array is
    // unchanged. Otherwise the block is replaced by a fresh one; on failure the array is left
    // without storage. `count` is lowered to the new capacity when above it.
    bool setCapacity(int n, bool keep) {
        if (n == capacity) {
            return true;
        }
        if (n <= 0) {
            clear();
            return true;
        }
        if (items != nullptr && keep) {
            T* block = allocateBlock(n);
            if (block == nullptr) {
                return false;
            }
            transferSlots(block, items, capacity < n ? capacity : n);
            freeBlock(items, capacity);
            items = block;
        } else {
            freeBlock(items, capacity);
            items = allocateBlock(n);
            if (items == nullptr) {
                capacity = 0;
                count = 0;
                return false;
            }
        }
        capacity = n;
        if (count > capacity) {
            count = capacity;
        }
        return true;
    }

    // setCapacity(n, keep), then every slot counts as in use.
    bool setSize(int n, bool keep) {
        if (!setCapacity(n, keep)) {
            return false;
        }
        count = capacity;
        return true;
    }

    // Grows by `growBy` slots (keeping the contents) when full, then assigns the element to
    // slot `count`. The element may be one of this array's own slots.
    bool append(const T& element) {
        if (count == capacity) {
            const T* const oldItems = items;
            const bool inside = oldItems != nullptr && &element >= oldItems && &element < oldItems + capacity;
            const ptrdiff_t slot = inside ? &element - oldItems : 0;
            if (!setCapacity(capacity + growBy, true)) {
                return false;
            }
            if (items == nullptr) {
                return false;
            }
            if (inside) {
                copySlots(items + count, items + slot, 1);
                ++count;
                return true;
            }
        }
        copySlots(items + count, &element, 1);
        ++count;
        return true;
    }

    // Address of slot i; no bounds check (callers keep 0 <= i < count).
    T* at(int i) { return items + i; }
    const T* at(int i) const { return items + i; }

    // First index below `count` whose element equals the key; -1 when none.
    int indexOf(const T& key) const {
        if (items == nullptr || count <= 0) {
            return -1;
        }
        for (int i = 0; i < count; ++i) {
            if (items[i] == key) {
                return i;
            }
        }
        return -1;
    }

    // Removes n elements from index: the elements behind move down n slots (or, when the range
    // reaches the end, `count` becomes index). The slots behind the new `count` keep their old
    // contents. False without storage or for a range that does not start inside the array.
    bool removeAt(int index, int n) {
        if (items == nullptr || index < 0 || index > count || n < 0) {
            return false;
        }
        if (index + n < count) {
            if constexpr (std::is_trivially_copyable_v<T>) {
                std::memmove(static_cast<void*>(items + index), items + index + n,
                             sizeof(T) * static_cast<size_t>(count - index - n));
            } else {
                for (int i = index + n; i < count; ++i) {
                    items[i - n] = items[i];
                }
            }
            count -= n;
        } else {
            count = index;
        }
        return true;
    }

    // Removes slot index by moving the last element in use into it, and decrements the
    // caller's index, so that a loop walking upwards visits the moved element next.
    bool removeSwap(int& index) {
        if (items == nullptr || index < 0 || index >= count) {
            return false;
        }
        if (index != count - 1) {
            copySlots(items + index, items + count - 1, 1);
        }
        --count;
        --index;
        return true;
    }

    // Frees the block with its elements; `growBy` stays.
    void clear() {
        freeBlock(items, capacity);
        items = nullptr;
        count = 0;
        capacity = 0;
    }

private:
    static T* allocateBlock(int n) {
        size_t bytes = 0;
        if (__builtin_mul_overflow(static_cast<size_t>(n), sizeof(T), &bytes)) {
            return nullptr;
        }
        T* block = static_cast<T*>(allocZeroedBytes(bytes));
        if (block != nullptr && !std::is_trivially_default_constructible_v<T>) {
            for (int i = 0; i < n; ++i) {
                ::new (static_cast<void*>(block + i)) T();
            }
        }
        return block;
    }

    static void freeBlock(T* block, int n) {
        if (block == nullptr) {
            return;
        }
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int i = 0; i < n; ++i) {
                block[i].~T();
            }
        }
        freeBytes(block);
    }

    // Element assignment, or a byte copy for plain types.
    static void copySlots(T* to, const T* from, int n) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(to), from, sizeof(T) * static_cast<size_t>(n));
        } else {
            for (int i = 0; i < n; ++i) {
                to[i] = from[i];
            }
        }
    }

    // Into a new block whose source is freed right after: moving cannot fail the way a copy
    // that allocates can, and nothing can see the difference.
    static void transferSlots(T* to, T* from, int n) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memcpy(static_cast<void*>(to), from, sizeof(T) * static_cast<size_t>(n));
        } else {
            for (int i = 0; i < n; ++i) {
                to[i] = std::move(from[i]);
            }
        }
    }
};
