// Inner loops of the Bitmap blits: the rectangle clip rule, the alpha-blend rule and one
// pixel operation per blit mode, each with a plain form and, where SSE2 is available, a
// four-pixel form giving the same bits. Internal to the graphics layer (the Bitmap sources, the
// particle renderers) and its tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "graphics/Bitmap.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define QUIB_BITMAP_SSE2 1
#else
#define QUIB_BITMAP_SSE2 0
#endif

namespace bitmapkernels {

// The alpha-blend rule: S blended into D with weight a (0..255). Red and blue share one
// word; the wrap-around of a negative difference is part of the rule, the masks drop the
// borrowed bits. Bits 24-31 of the result are 0.
inline uint32_t blend(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t rb = d & 0x00FF00FFu;
    const uint32_t g = d & 0x0000FF00u;
    const uint32_t rb2 = (rb + ((((s & 0x00FF00FFu) - rb) * a) >> 8)) & 0x00FF00FFu;
    const uint32_t g2 = (g + ((((s & 0x0000FF00u) - g) * a) >> 8)) & 0x0000FF00u;
    return rb2 | g2;
}

// Per-channel saturating add of the low 24 bits; bits 24-31 of the result are 0.
inline uint32_t addSaturated(uint32_t d, uint32_t s) {
    const uint32_t a = d & 0x00FFFFFFu;
    const uint32_t b = s & 0x00FFFFFFu;
    const uint32_t sum = a + b;
    const uint32_t carries = (sum ^ a ^ b) & 0x01010100u;
    return ((sum - carries) | (carries - (carries >> 8))) & 0x00FFFFFFu;
}

// Per-channel max(0, d - s) of the low 24 bits; bits 24-31 of the result are 0.
inline uint32_t subtractSaturated(uint32_t d, uint32_t s) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFFu;
        const uint32_t sc = (s >> shift) & 0xFFu;
        result |= (dc > sc ? dc - sc : 0u) << shift;
    }
    return result;
}

// A source rectangle of a blit and its destination position, reduced by clipRect.
struct BlitRect {
    int sx, sy, w, h, dx, dy;
};

// The rectangle clip rule of every rectangle blit: the source rectangle is cut to the
// source's full size (never its clip rectangle), the destination to its clip rectangle.
// False when nothing is left to draw. 64-bit arithmetic keeps extreme arguments defined.
inline bool clipRect(const Bitmap& dst, int srcWidth, int srcHeight, BlitRect& r) {
    int64_t sx = r.sx, sy = r.sy, w = r.w, h = r.h, dx = r.dx, dy = r.dy;
    if (sx >= srcWidth || sy >= srcHeight)
        return false;
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (sx + w > srcWidth)
        w = srcWidth - sx;
    if (sy + h > srcHeight)
        h = srcHeight - sy;
    if (dx < -w || dy < -h)
        return false;
    if (dx >= dst.clipRight || dy >= dst.clipBottom)
        return false;
    if (dx < dst.clipLeft) {
        sx += dst.clipLeft - dx;
        w -= dst.clipLeft - dx;
        dx = dst.clipLeft;
    }
    if (dy < dst.clipTop) {
        sy += dst.clipTop - dy;
        h -= dst.clipTop - dy;
        dy = dst.clipTop;
    }
    if (dx + w > dst.clipRight)
        w = dst.clipRight - dx;
    if (dy + h > dst.clipBottom)
        h = dst.clipBottom - dy;
    if (w <= 0 || h <= 0)
        return false;
    r = {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w),
         static_cast<int>(h),  static_cast<int>(dx), static_cast<int>(dy)};
    return true;
}

inline uint32_t* rowStart(Bitmap& b, int x, int y) {
    return b.pixels + static_cast<std::size_t>(y) * b.width + x;
}
inline const uint32_t* rowStart(const Bitmap& b, int x, int y) {
    return b.pixels + static_cast<std::size_t>(y) * b.width + x;
}

// Walks the clipped rectangle row by row: rowFn(destinationRow, sourceRow, width).
template <class RowFn>
inline void forEachRow(Bitmap& dst, const Bitmap& src, const BlitRect& r, RowFn&& rowFn) {
    uint32_t* d = rowStart(dst, r.dx, r.dy);
    const uint32_t* s = rowStart(src, r.sx, r.sy);
    for (int j = 0; j < r.h; ++j, d += dst.width, s += src.width)
        rowFn(d, s, r.w);
}

#if QUIB_BITMAP_SSE2
using Vec = __m128i;

inline Vec load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const Vec*>(p));
}
inline void store(uint32_t* p, Vec v) {
    _mm_storeu_si128(reinterpret_cast<Vec*>(p), v);
}
inline Vec splat(uint32_t v) {
    return _mm_set1_epi32(static_cast<int>(v));
}
// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
inline Vec select(Vec mask, Vec a, Vec b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// The alpha-blend rule on four pixels. Per channel the rule equals
// (D * (256 - a) + S * a) >> 8: the 32-bit wrap-around only ever borrows into bits the
// masks drop, and this sum stays below 2^16, so it runs in 16-bit lanes. weightLo/Hi hold
// a (and inverseLo/Hi 256 - a) in the four 16-bit lanes of each pixel: pixels 0-1 and 2-3.
inline Vec blendLanes(Vec d, Vec s, Vec weightLo, Vec inverseLo, Vec weightHi, Vec inverseHi) {
    const Vec zero = _mm_setzero_si128();
    const Vec lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverseLo),
                                                _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), weightLo)),
                                  8);
    const Vec hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverseHi),
                                                _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), weightHi)),
                                  8);
    return _mm_and_si128(_mm_packus_epi16(lo, hi), splat(0x00FFFFFFu));
}

// The rule with one weight for all four pixels.
struct ConstantWeight {
    Vec weight, inverse;
    explicit ConstantWeight(uint32_t a)
        : weight(_mm_set1_epi16(static_cast<short>(a))),
          inverse(_mm_set1_epi16(static_cast<short>(256 - a))) {}
    Vec blend(Vec d, Vec s) const { return blendLanes(d, s, weight, inverse, weight, inverse); }
};

// The rule with each pixel's weight taken from the low byte of its mask pixel.
inline Vec blendByMask(Vec d, Vec s, Vec m) {
    const Vec w = _mm_and_si128(m, splat(0xFFu));
    const Vec w2 = _mm_or_si128(w, _mm_slli_epi32(w, 16)); // weight in both 16-bit halves
    const Vec weightLo = _mm_unpacklo_epi32(w2, w2);
    const Vec weightHi = _mm_unpackhi_epi32(w2, w2);
    const Vec k256 = _mm_set1_epi16(256);
    return blendLanes(d, s, weightLo, _mm_sub_epi16(k256, weightLo), weightHi, _mm_sub_epi16(k256, weightHi));
}
#endif

// Row drivers. Op has `uint32_t operator()(uint32_t d, uint32_t s) const` and, with SSE2,
// `Vec operator()(Vec d, Vec s) const` that gives the same bits for four pixels. Simd
// selects the vector form; the plain form always finishes the row.
template <bool Simd, class Op> inline void combineRow(uint32_t* d, const uint32_t* s, int n, const Op& op) {
    int i = 0;
#if QUIB_BITMAP_SSE2
    if constexpr (Simd) {
        // Sixteen pixels a step, every load before any store: the source row may be the
        // destination row itself.
        for (; i + 16 <= n; i += 16) {
            const Vec s0 = load(s + i), s1 = load(s + i + 4), s2 = load(s + i + 8), s3 = load(s + i + 12);
            const Vec d0 = load(d + i), d1 = load(d + i + 4), d2 = load(d + i + 8), d3 = load(d + i + 12);
            store(d + i, op(d0, s0));
            store(d + i + 4, op(d1, s1));
            store(d + i + 8, op(d2, s2));
            store(d + i + 12, op(d3, s3));
        }
        for (; i + 4 <= n; i += 4)
            store(d + i, op(load(d + i), load(s + i)));
    }
#endif
    for (; i < n; ++i)
        d[i] = op(d[i], s[i]);
}

// As combineRow with a third input row (a mask): op(d, s, m).
template <bool Simd, class Op>
inline void combineRow3(uint32_t* d, const uint32_t* s, const uint32_t* m, int n, const Op& op) {
    int i = 0;
#if QUIB_BITMAP_SSE2
    if constexpr (Simd) {
        for (; i + 4 <= n; i += 4)
            store(d + i, op(load(d + i), load(s + i), load(m + i)));
    }
#endif
    for (; i < n; ++i)
        d[i] = op(d[i], s[i], m[i]);
}

// As combineRow with one input: op(d).
template <bool Simd, class Op> inline void transformRow(uint32_t* d, int n, const Op& op) {
    int i = 0;
#if QUIB_BITMAP_SSE2
    if constexpr (Simd) {
        for (; i + 4 <= n; i += 4)
            store(d + i, op(load(d + i)));
    }
#endif
    for (; i < n; ++i)
        d[i] = op(d[i]);
}

// The vector forms are used wherever they exist.
constexpr bool USE_SIMD = QUIB_BITMAP_SSE2 != 0;

// ---- Pixel operations, one per blit mode -------------------------------------------------

// s != key: d = s.
struct KeyedOp {
    uint32_t key;
    uint32_t operator()(uint32_t d, uint32_t s) const { return s == key ? d : s; }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s) const {
        return select(_mm_cmpeq_epi32(s, splat(key)), d, s);
    }
#endif
};

// d = blend(d, s, a).
struct AlphaOp {
    uint32_t a;
#if QUIB_BITMAP_SSE2
    ConstantWeight weight;
    explicit AlphaOp(uint32_t alpha) : a(alpha), weight(alpha) {}
#else
    explicit AlphaOp(uint32_t alpha) : a(alpha) {}
#endif
    uint32_t operator()(uint32_t d, uint32_t s) const {
        return blend(d, s, a);
    }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s) const {
        return weight.blend(d, s);
    }
#endif
};

// s != key: d = blend(d, s, a).
struct AlphaKeyedOp {
    AlphaOp alpha;
    uint32_t key;
    AlphaKeyedOp(uint32_t a, uint32_t k) : alpha(a), key(k) {}
    uint32_t operator()(uint32_t d, uint32_t s) const { return s == key ? d : alpha(d, s); }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s) const {
        return select(_mm_cmpeq_epi32(s, splat(key)), d, alpha(d, s));
    }
#endif
};

// m != 0: d = blend(d, s, m & 0xFF); no exact-copy case for weight 255.
struct MaskedOp {
    uint32_t operator()(uint32_t d, uint32_t s, uint32_t m) const {
        return m == 0 ? d : blend(d, s, m & 0xFFu);
    }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s, Vec m) const {
        return select(_mm_cmpeq_epi32(m, _mm_setzero_si128()), d, blendByMask(d, s, m));
    }
#endif
};

// The mask is the source: m != 0: d = blend(d, colour, m & 0xFF).
struct TintedOp {
    uint32_t colour;
#if QUIB_BITMAP_SSE2
    Vec colourLanes; // the colour's channels in 16-bit lanes, for two pixels
    explicit TintedOp(uint32_t c)
        : colour(c), colourLanes(_mm_unpacklo_epi8(splat(c), _mm_setzero_si128())) {}
#else
    explicit TintedOp(uint32_t c) : colour(c) {}
#endif
    uint32_t operator()(uint32_t d, uint32_t m) const {
        return m == 0 ? d : blend(d, colour, m & 0xFFu);
    }
#if QUIB_BITMAP_SSE2
    // Each pixel's weight, its mask's low byte, copied into the four 16-bit lanes of the pixel.
    static Vec weights(Vec maskLanes) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(maskLanes, 0), 0);
    }
    Vec operator()(Vec d, Vec m) const {
        const Vec zero = _mm_setzero_si128();
        const Vec k256 = _mm_set1_epi16(256);
        const Vec wLo = weights(_mm_unpacklo_epi8(m, zero));
        const Vec wHi = weights(_mm_unpackhi_epi8(m, zero));
        const Vec lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k256, wLo)),
                          _mm_mullo_epi16(colourLanes, wLo)),
            8);
        const Vec hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k256, wHi)),
                          _mm_mullo_epi16(colourLanes, wHi)),
            8);
        const Vec r = _mm_and_si128(_mm_packus_epi16(lo, hi), splat(0x00FFFFFFu));
        return select(_mm_cmpeq_epi32(m, zero), d, r);
    }
#endif
};

// d = (d AND m) OR s.
struct MaskOrOp {
    uint32_t operator()(uint32_t d, uint32_t s, uint32_t m) const { return (d & m) | s; }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s, Vec m) const {
        return _mm_or_si128(_mm_and_si128(d, m), s);
    }
#endif
};

// The blend modes. SkipZero: a source pixel 0 leaves d alone (blitBlend's ADD, SUBTRACT
// and OR); the colour fills combine every pixel.
template <bool SkipZero> struct AddOp {
    uint32_t operator()(uint32_t d, uint32_t s) const { return SkipZero && s == 0 ? d : addSaturated(d, s); }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s) const {
        // A zero source adds nothing, so only the top byte needs keeping: the mask keeps all
        // of d's bits where s is 0 and drops bits 24-31 elsewhere.
        Vec keep = splat(0x00FFFFFFu);
        if constexpr (SkipZero)
            keep = _mm_or_si128(keep, _mm_cmpeq_epi32(s, _mm_setzero_si128()));
        return _mm_and_si128(_mm_adds_epu8(d, s), keep);
    }
#endif
};

template <bool SkipZero> struct SubtractOp {
    uint32_t operator()(uint32_t d, uint32_t s) const {
        return SkipZero && s == 0 ? d : subtractSaturated(d, s);
    }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s) const {
        const Vec r = _mm_and_si128(_mm_subs_epu8(d, s), splat(0x00FFFFFFu));
        if constexpr (SkipZero)
            return select(_mm_cmpeq_epi32(s, _mm_setzero_si128()), d, r);
        return r;
    }
#endif
};

struct AndOp {
    uint32_t operator()(uint32_t d, uint32_t s) const { return s & d & 0x00FFFFFFu; }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s) const {
        return _mm_and_si128(_mm_and_si128(d, s), splat(0x00FFFFFFu));
    }
#endif
};

template <bool SkipZero> struct OrOp {
    uint32_t operator()(uint32_t d, uint32_t s) const {
        return SkipZero && s == 0 ? d : (s | d) & 0x00FFFFFFu;
    }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s) const {
        const Vec r = _mm_and_si128(_mm_or_si128(d, s), splat(0x00FFFFFFu));
        if constexpr (SkipZero)
            return select(_mm_cmpeq_epi32(s, _mm_setzero_si128()), d, r);
        return r;
    }
#endif
};

struct XorOp {
    uint32_t operator()(uint32_t d, uint32_t s) const { return (s ^ d) & 0x00FFFFFFu; }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec d, Vec s) const {
        return _mm_and_si128(_mm_xor_si128(d, s), splat(0x00FFFFFFu));
    }
#endif
};

// NOT s, all 32 bits; d is not read.
struct InvertOp {
    uint32_t operator()(uint32_t, uint32_t s) const { return ~s; }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec, Vec s) const {
        return _mm_xor_si128(s, _mm_set1_epi32(-1));
    }
#endif
};

// A two-input operation with a constant second input, for the colour fills: op(d, colour).
template <class Op> struct WithColour {
    Op op;
    uint32_t colour;
#if QUIB_BITMAP_SSE2
    Vec colourVec;
    WithColour(Op o, uint32_t c) : op(o), colour(c), colourVec(splat(c)) {}
    Vec operator()(Vec d) const {
        return op(d, colourVec);
    }
#else
    WithColour(Op o, uint32_t c) : op(o), colour(c) {}
#endif
    uint32_t operator()(uint32_t d) const {
        return op(d, colour);
    }
};

// ---- Pixels and spans of the raster primitives ------------------------------------------

// True when (x, y) lies inside the clip rectangle. 64-bit so that callers may pass a centre
// plus an offset without overflow.
inline bool insideClip(const Bitmap& b, int64_t x, int64_t y) {
    return x >= b.clipLeft && x < b.clipRight && y >= b.clipTop && y < b.clipBottom;
}

inline uint32_t* pixelAt(Bitmap& b, int64_t x, int64_t y) {
    return b.pixels + static_cast<std::size_t>(y) * b.width + static_cast<std::size_t>(x);
}

// A constant alpha of 255 writes the colour as given; any other value blends.
inline uint32_t paint(uint32_t d, uint32_t colour, uint32_t a) {
    return a == 255 ? colour : blend(d, colour, a);
}

// paint over n pixels of a row.
inline void paintRow(uint32_t* row, int n, uint32_t colour, uint32_t a) {
    if (a == 255)
        std::fill_n(row, n, colour);
    else
        transformRow<USE_SIMD>(row, n, WithColour<AlphaOp>(AlphaOp(a), colour));
}

// Cuts (x0, y0, x1, y1), right and bottom exclusive, to the clip rectangle; false when
// nothing is left.
inline bool clipFillRect(const Bitmap& b, int& x0, int& y0, int& x1, int& y1) {
    if (x0 >= b.clipRight || y0 >= b.clipBottom || x1 <= b.clipLeft || y1 <= b.clipTop)
        return false;
    x0 = std::max(x0, static_cast<int>(b.clipLeft));
    y0 = std::max(y0, static_cast<int>(b.clipTop));
    x1 = std::min(x1, static_cast<int>(b.clipRight));
    y1 = std::min(y1, static_cast<int>(b.clipBottom));
    return x0 < x1 && y0 < y1;
}

// Clamps a 64-bit coordinate into int; every clamped value lies outside any bitmap.
inline int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Cuts the columns x0 .. x1 (both inclusive) of row y to the clip rectangle; false when
// nothing is left.
inline bool clipSpan(const Bitmap& b, int64_t y, int64_t& x0, int64_t& x1) {
    if (y < b.clipTop || y >= b.clipBottom)
        return false;
    x0 = std::max<int64_t>(x0, b.clipLeft);
    x1 = std::min<int64_t>(x1, int64_t(b.clipRight) - 1);
    return x0 <= x1;
}

} // namespace bitmapkernels
