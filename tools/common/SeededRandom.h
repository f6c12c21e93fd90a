// SeededRandom: the small deterministic generator the content tools draw from. Every image,
// sound and tune seeds it from its entry name, so each comes out the same whatever order the
// tools make them in.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolgen {

// xorshift64*; a zero seed is replaced by a fixed odd constant.
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint32_t next();
    float uniform(); // 0 <= u < 1
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

private:
    uint64_t state;
};

// FNV-1a of the name.
uint64_t seedOf(std::string_view name);

} // namespace toolgen
