// The two textured span loops behind every span filler, over float or fixed-point positions:
// nearest sampling (with a constant alpha, for the rotated blit) and bilinear sampling.
// Internal to the Bitmap sources.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/BitmapKernels.h"
#include "graphics/TexturedSpan.h"

namespace texturedspan {

// Bilinear weights carry 15 fraction bits whatever the position format.
inline constexpr int WEIGHT_BITS = 15;
inline constexpr uint32_t WEIGHT_ONE = 1u << WEIGHT_BITS;

// A float texture position.
struct FloatPosition {
    using Value = float;
    static void advance(float& p, float step) { p += step; }
    // The pixel under p, clamped to 0 .. size - 1.
    static int nearest(float p, int size) {
        const float f = std::floor(p);
        if (!(f >= 0.0f))
            return 0;
        return f >= static_cast<float>(size - 1) ? size - 1 : static_cast<int>(f);
    }
    // The pixel whose centre lies at or left of p, and the weight of the next one.
    static void bilinear(float p, int size, int& base, uint32_t& weight) {
        const float c = p - 0.5f;
        float f = std::floor(c);
        if (!(f >= -2.0f)) {
            base = -2; // NaN lands here too
            weight = 0;
            return;
        }
        if (f > static_cast<float>(size)) {
            base = size;
            weight = 0;
            return;
        }
        base = static_cast<int>(f);
        const float fraction = (c - f) * static_cast<float>(WEIGHT_ONE);
        weight = std::min(static_cast<uint32_t>(fraction), WEIGHT_ONE - 1);
    }
};

// A fixed-point texture position with the given fraction bits, carried in 64 bits so that
// long spans cannot overflow.
template <int Bits> struct FixedPosition {
    using Value = int64_t;
    static_assert(Bits >= WEIGHT_BITS && Bits < 32);
    static void advance(int64_t& p, int64_t step) { p += step; }
    static int nearest(int64_t p, int size) {
        return static_cast<int>(std::clamp<int64_t>(p >> Bits, 0, size - 1));
    }
    static void bilinear(int64_t p, int size, int& base, uint32_t& weight) {
        const int64_t c = p - (int64_t{1} << (Bits - 1));
        base = static_cast<int>(std::clamp<int64_t>(c >> Bits, -2, size));
        weight = static_cast<uint32_t>((c & ((int64_t{1} << Bits) - 1)) >> (Bits - WEIGHT_BITS));
    }
};

// Nearest sampling: alpha 255 copies the sample, lower alphas blend it, 0 draws nothing.
template <class Position, bool Keyed>
void nearestSpan(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                 typename Position::Value u, typename Position::Value v, typename Position::Value du,
                 typename Position::Value dv, uint32_t alpha) {
    const uint32_t a = alpha & 0xFFu;
    if (src == nullptr || srcWidth <= 0 || srcHeight <= 0 || a == 0)
        return;
    for (uint32_t* d = first; d < end; ++d) {
        const uint32_t s = src[static_cast<std::size_t>(Position::nearest(v, srcHeight)) * srcWidth +
                               Position::nearest(u, srcWidth)];
        Position::advance(u, du);
        Position::advance(v, dv);
        if (Keyed && s == ROTATED_BLIT_KEY)
            continue;
        *d = a == 255 ? s : bitmapkernels::blend(*d, s, a);
    }
}

// Bilinear sampling of the four pixels around the position (see TexturedSpan.h).
template <class Position, bool Keyed>
void bilinearSpan(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                  typename Position::Value u, typename Position::Value v, typename Position::Value du,
                  typename Position::Value dv) {
    if (src == nullptr || srcWidth <= 0 || srcHeight <= 0)
        return;
    for (uint32_t* d = first; d < end; ++d) {
        int xa = 0, ya = 0;
        uint32_t fx = 0, fy = 0;
        Position::bilinear(u, srcWidth, xa, fx);
        Position::bilinear(v, srcHeight, ya, fy);
        Position::advance(u, du);
        Position::advance(v, dv);
        const uint32_t wx[2] = {WEIGHT_ONE - fx, fx};
        const uint32_t wy[2] = {WEIGHT_ONE - fy, fy};
        uint64_t red = 0, green = 0, blue = 0, total = 0;
        int used = 4;
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                const uint64_t w = (uint64_t{wx[i]} * wy[j]) >> WEIGHT_BITS;
                if (w == 0)
                    continue;
                int sx = xa + i;
                int sy = ya + j;
                if (Keyed) {
                    if (sx < 0 || sy < 0 || sx >= srcWidth || sy >= srcHeight) {
                        --used;
                        continue;
                    }
                } else {
                    sx = std::clamp(sx, 0, srcWidth - 1);
                    sy = std::clamp(sy, 0, srcHeight - 1);
                }
                const uint32_t s = src[static_cast<std::size_t>(sy) * srcWidth + sx];
                if (Keyed && s == ROTATED_BLIT_KEY) {
                    --used;
                    continue;
                }
                red += w * ((s >> 16) & 0xFFu);
                green += w * ((s >> 8) & 0xFFu);
                blue += w * (s & 0xFFu);
                total += w;
            }
        }
        if (total == 0)
            continue;
        const uint32_t colour = static_cast<uint32_t>((red + total / 2) / total) << 16 |
                                static_cast<uint32_t>((green + total / 2) / total) << 8 |
                                static_cast<uint32_t>((blue + total / 2) / total);
        *d = used == 4 ? colour : bitmapkernels::blend(*d, colour, static_cast<uint32_t>(used) * 64);
    }
}

} // namespace texturedspan
