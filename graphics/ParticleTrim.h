// The trim of both particle containers: the k particles with the greatest ages are found with a
// sorted array of candidates (kept in order by a recursive quicksort over the keys and a
// parallel index array) and removed, each with the container's onRemove.
#pragma once

#include "framework/DynArray.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace particletrim {

// Sorts keys[first..last] ascending by less, moving indices[] along with them.
template <typename Key, typename Less>
void quickSort(Key* keys, int* indices, int first, int last, Less less) {
    while (first < last) {
        const Key pivot = keys[first + (last - first) / 2];
        int i = first;
        int j = last;
        while (i <= j) {
            while (less(keys[i], pivot))
                ++i;
            while (less(pivot, keys[j]))
                --j;
            if (i <= j) {
                std::swap(keys[i], keys[j]);
                std::swap(indices[i], indices[j]);
                ++i;
                --j;
            }
        }
        // Recursing into the smaller side keeps the depth logarithmic.
        if (j - first < last - i) {
            quickSort(keys, indices, first, j, less);
            first = i;
        } else {
            quickSort(keys, indices, i, last, less);
            last = j;
        }
    }
}

// How many particles trim(n) removes from a container of count with the given maxCount: n
// takes precedence over maxCount, and either applies only while below the count.
inline int trimAmount(int count, int maxCount, int n) {
    int k = 0;
    if (maxCount != 0 && maxCount < count)
        k = count - maxCount;
    if (n != 0 && n < count)
        k = count - n;
    return std::min(k, count);
}

// Removes the k oldest particles of the system. ageOf(particle) gives a particle's key, sort is
// the container's quicksort (keys, indices, first, last), greater compares two keys. Nothing
// is removed when the selection's arrays cannot be allocated.
template <typename Key, typename System, typename AgeOf, typename Sort, typename Greater>
void removeOldest(System& system, int n, AgeOf ageOf, Sort sort, Greater greater) {
    const int count = system.particles.count;
    const int k = trimAmount(count, system.maxCount, n);
    if (k <= 0)
        return;
    DynArray<Key> keys;
    DynArray<int> indices;
    if (!keys.setSize(k, false) || !indices.setSize(k, false))
        return;
    for (int i = 0; i < k; ++i) {
        *keys.at(i) = ageOf(*system.particles.at(i));
        *indices.at(i) = i;
    }
    sort(keys.items, indices.items, 0, k - 1);
    // keys[0] is the smallest of the k greatest ages seen so far.
    for (int i = k; i < count; ++i) {
        const Key age = ageOf(*system.particles.at(i));
        if (greater(age, *keys.at(0))) {
            *keys.at(0) = age;
            *indices.at(0) = i;
            sort(keys.items, indices.items, 0, k - 1);
        }
    }
    // From the highest index down: the particle moved into each hole is then one that stays.
    std::sort(indices.items, indices.items + k, std::greater<int>());
    for (int i = 0; i < k; ++i) {
        int index = *indices.at(i);
        system.onRemove(*system.particles.at(index));
        system.particles.removeSwap(index);
    }
}

} // namespace particletrim
