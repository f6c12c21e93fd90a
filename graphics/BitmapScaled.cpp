// Bitmap: the stretched blits (nearest sample) and the tiled fill. They clip against the
// destination's clip rectangle themselves rather than through the rectangle clip rule.
#include "graphics/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/BitmapKernels.h"

using namespace bitmapkernels;

namespace {

// Destination span [first, last) of a stretched blit along one axis, and the source
// position its first pixel samples.
struct ScaledSpan {
    int first, last;
    double start;
};

ScaledSpan scaledSpan(int pos, int size, int clipLow, int clipHigh, float step) {
    ScaledSpan span{pos, 0, 0.0};
    if (pos < clipLow) {
        span.start = static_cast<double>(static_cast<float>(int64_t{clipLow} - pos) * step);
        span.first = clipLow;
    }
    span.last = static_cast<int>(std::min<int64_t>(int64_t{pos} + size, clipHigh));
    return span;
}

// Truncated sample position, kept inside the source against rounding over long runs.
inline int sampleIndex(double position, int limit) {
    const int i = static_cast<int>(position);
    return std::clamp(i, 0, limit - 1);
}

// The source column of every destination column of a span: the same for every row, so
// computed once per call with the running position accumulated exactly as per pixel.
std::vector<int> sampleColumns(const ScaledSpan& cols, float step, int limit) {
    std::vector<int> columns(static_cast<std::size_t>(std::max(cols.last - cols.first, 0)));
    double u = cols.start;
    for (int& c : columns) {
        c = sampleIndex(u, limit);
        u += step;
    }
    return columns;
}

// Walks the visible destination rows of a stretched blit. Each row's samples are gathered
// into one run (kept while successive rows sample the same source row) and combined with
// the destination row by the blit mode's pixel operation.
template <class Op>
void scaledRows(Bitmap& dst, const Bitmap& src, const ScaledSpan& cols, const ScaledSpan& rows, float stepY,
                const std::vector<int>& columns, const Op& op) {
    const int n = static_cast<int>(columns.size());
    std::vector<uint32_t> samples(columns.size());
    int sampledRow = -1;
    double v = rows.start;
    for (int dy = rows.first; dy < rows.last; ++dy, v += stepY) {
        const int sourceRow = sampleIndex(v, src.height);
        if (sourceRow != sampledRow) {
            const uint32_t* s = rowStart(src, 0, sourceRow);
            for (int i = 0; i < n; ++i)
                samples[i] = s[columns[i]];
            sampledRow = sourceRow;
        }
        combineRow<USE_SIMD>(rowStart(dst, cols.first, dy), samples.data(), n, op);
    }
}

// An opaque write of the sample.
struct CopyOp {
    uint32_t operator()(uint32_t, uint32_t s) const { return s; }
#if QUIB_BITMAP_SSE2
    Vec operator()(Vec, Vec s) const {
        return s;
    }
#endif
};

} // namespace

void Bitmap::blitScaled(const Bitmap& src, int x, int y, int w, int h, uint32_t key, uint32_t alpha,
                        bool useKey) {
    const uint32_t a = alpha & 0xFFu;
    // An empty source or target has no step to take and nothing to sample.
    if (a == 0 || src.pixels == nullptr || w <= 0 || h <= 0)
        return;
    const float stepX = static_cast<float>(src.width) / static_cast<float>(w);
    const float stepY = static_cast<float>(src.height) / static_cast<float>(h);
    const ScaledSpan cols = scaledSpan(x, w, clipLeft, clipRight, stepX);
    const ScaledSpan rows = scaledSpan(y, h, clipTop, clipBottom, stepY);
    if (cols.first >= cols.last || rows.first >= rows.last)
        return;
    const std::vector<int> columns = sampleColumns(cols, stepX, src.width);
    // One loop per case: keyed or not, exact copy at 255 or blended.
    if (a == 255) {
        if (useKey)
            scaledRows(*this, src, cols, rows, stepY, columns, KeyedOp{key});
        else
            scaledRows(*this, src, cols, rows, stepY, columns, CopyOp{});
    } else {
        if (useKey)
            scaledRows(*this, src, cols, rows, stepY, columns, AlphaKeyedOp(a, key));
        else
            scaledRows(*this, src, cols, rows, stepY, columns, AlphaOp(a));
    }
}

void Bitmap::blitScaledAlpha(const Bitmap& src, int x, int y, int w, int h, uint32_t alpha) {
    blitScaled(src, x, y, w, h, 0, alpha, false);
}

void Bitmap::blitScaledAdd(const Bitmap& src, int x, int y, int w, int h) {
    if (src.pixels == nullptr || w <= 0 || h <= 0)
        return;
    const float stepX = static_cast<float>(src.width) / static_cast<float>(w);
    const float stepY = static_cast<float>(src.height) / static_cast<float>(h);
    const int64_t fixedStepX = static_cast<int64_t>(stepX * 65536.0f);
    const int64_t fixedStepY = static_cast<int64_t>(stepY * 65536.0f);
    const ScaledSpan cols = scaledSpan(x, w, clipLeft, clipRight, stepX);
    const ScaledSpan rows = scaledSpan(y, h, clipTop, clipBottom, stepY);
    if (cols.first >= cols.last || rows.first >= rows.last)
        return;
    const auto index = [](int64_t position, int limit) {
        return static_cast<int>(std::clamp<int64_t>(position >> 16, 0, limit - 1));
    };
    std::vector<int> columns(static_cast<std::size_t>(cols.last - cols.first));
    int64_t u = (int64_t{cols.first} - x) * fixedStepX;
    for (int& c : columns) {
        c = index(u, src.width);
        u += fixedStepX;
    }
    // Rows from the fixed-point position; scaledRows takes a double position, so walk here.
    const int n = static_cast<int>(columns.size());
    std::vector<uint32_t> samples(columns.size());
    int sampledRow = -1;
    int64_t v = (int64_t{rows.first} - y) * fixedStepY;
    for (int dy = rows.first; dy < rows.last; ++dy, v += fixedStepY) {
        const int sourceRow = index(v, src.height);
        if (sourceRow != sampledRow) {
            const uint32_t* s = rowStart(src, 0, sourceRow);
            for (int i = 0; i < n; ++i)
                samples[i] = s[columns[i]];
            sampledRow = sourceRow;
        }
        combineRow<USE_SIMD>(rowStart(*this, cols.first, dy), samples.data(), n, AddOp<false>{});
    }
}

void Bitmap::blitTiled(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy) {
    if (src.pixels == nullptr || w <= 0 || h <= 0)
        return;
    const int64_t x0 = std::max<int64_t>(dx, clipLeft);
    const int64_t y0 = std::max<int64_t>(dy, clipTop);
    const int64_t x1 = std::min<int64_t>(int64_t{dx} + w, clipRight);
    const int64_t y1 = std::min<int64_t>(int64_t{dy} + h, clipBottom);
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto wrap = [](int64_t value, int size) {
        const int64_t m = value % size;
        return static_cast<int>(m < 0 ? m + size : m);
    };
    const int firstColumn = wrap(int64_t{sx} + (x0 - dx), src.width);
    const int visible = static_cast<int>(x1 - x0);
    for (int64_t y = y0; y < y1; ++y) {
        const uint32_t* s = rowStart(src, 0, wrap(int64_t{sy} + (y - dy), src.height));
        uint32_t* d = rowStart(*this, static_cast<int>(x0), static_cast<int>(y));
        // A run to the source's right edge, then whole source rows, then the remainder.
        int done = 0;
        int column = firstColumn;
        while (done < visible) {
            const int run = std::min(visible - done, src.width - column);
            std::copy_n(s + column, run, d + done);
            done += run;
            column = 0;
        }
    }
}
