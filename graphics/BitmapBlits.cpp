// Bitmap: the blits that combine a source with the destination under the rectangle clip
// rule: keyed, constant alpha, grey-masked, tinted, blend modes and mask-or.
#include "graphics/Bitmap.h"

#include "graphics/BitmapKernels.h"

using namespace bitmapkernels;

namespace {

// Clips (sx, sy, w, h) -> (dx, dy) against a source of the given size and runs op over
// every visible pixel pair, one row at a time.
template <class Op>
void combineRect(Bitmap& dst, const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy, const Op& op) {
    BlitRect r{sx, sy, w, h, dx, dy};
    if (!clipRect(dst, src.width, src.height, r))
        return;
    forEachRow(dst, src, r,
               [&op](uint32_t* d, const uint32_t* s, int n) { combineRow<USE_SIMD>(d, s, n, op); });
}

// As combineRect with a mask of the source's size read at the source pixel's position.
template <class Op>
void combineRectMasked(Bitmap& dst, const Bitmap& src, const Bitmap& mask, int sx, int sy, int w, int h,
                       int dx, int dy, const Op& op) {
    BlitRect r{sx, sy, w, h, dx, dy};
    if (!clipRect(dst, src.width, src.height, r))
        return;
    uint32_t* d = rowStart(dst, r.dx, r.dy);
    const uint32_t* s = rowStart(src, r.sx, r.sy);
    const uint32_t* m = rowStart(mask, r.sx, r.sy);
    for (int j = 0; j < r.h; ++j, d += dst.width, s += src.width, m += mask.width)
        combineRow3<USE_SIMD>(d, s, m, r.w, op);
}

} // namespace

void Bitmap::blitKeyedRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy, uint32_t key) {
    combineRect(*this, src, sx, sy, w, h, dx, dy, KeyedOp{key});
}

void Bitmap::blitKeyed(const Bitmap& src, int x, int y, uint32_t key) {
    blitKeyedRect(src, 0, 0, src.width, src.height, x, y, key);
}

void Bitmap::blitAlphaRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy, uint32_t alpha) {
    const uint32_t a = alpha & 0xFFu;
    if (a == 0)
        return;
    if (a == 255) // the rule does not reproduce the source at 255
        blitRect(src, sx, sy, w, h, dx, dy);
    else
        combineRect(*this, src, sx, sy, w, h, dx, dy, AlphaOp(a));
}

void Bitmap::blitAlpha(const Bitmap& src, int x, int y, uint32_t alpha) {
    blitAlphaRect(src, 0, 0, src.width, src.height, x, y, alpha);
}

void Bitmap::blitAlphaKeyedRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy,
                                uint32_t alpha, uint32_t key) {
    const uint32_t a = alpha & 0xFFu;
    if (a == 0)
        return;
    if (a == 255)
        blitKeyedRect(src, sx, sy, w, h, dx, dy, key);
    else
        combineRect(*this, src, sx, sy, w, h, dx, dy, AlphaKeyedOp(a, key));
}

void Bitmap::blitAlphaKeyed(const Bitmap& src, int x, int y, uint32_t alpha, uint32_t key) {
    blitAlphaKeyedRect(src, 0, 0, src.width, src.height, x, y, alpha, key);
}

void Bitmap::blitMaskedRect(const Bitmap& src, const Bitmap& mask, int sx, int sy, int w, int h, int dx,
                            int dy) {
    if (mask.width != src.width || mask.height != src.height)
        return;
    combineRectMasked(*this, src, mask, sx, sy, w, h, dx, dy, MaskedOp{});
}

void Bitmap::blitMasked(const Bitmap& src, const Bitmap& mask, int x, int y) {
    blitMaskedRect(src, mask, 0, 0, src.width, src.height, x, y);
}

void Bitmap::blitTintedRect(const Bitmap& mask, uint32_t colour, int sx, int sy, int w, int h, int dx,
                            int dy) {
    combineRect(*this, mask, sx, sy, w, h, dx, dy, TintedOp(colour));
}

void Bitmap::blitTinted(const Bitmap& mask, uint32_t colour, int x, int y) {
    blitTintedRect(mask, colour, 0, 0, mask.width, mask.height, x, y);
}

void Bitmap::blitBlendRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy, int mode) {
    // The mode is dispatched once per call; each case is its own loop.
    switch (mode) {
    case BLEND_ADD:
        combineRect(*this, src, sx, sy, w, h, dx, dy, AddOp<true>{});
        break;
    case BLEND_SUBTRACT:
        combineRect(*this, src, sx, sy, w, h, dx, dy, SubtractOp<true>{});
        break;
    case BLEND_AND:
        combineRect(*this, src, sx, sy, w, h, dx, dy, AndOp{});
        break;
    case BLEND_OR:
        combineRect(*this, src, sx, sy, w, h, dx, dy, OrOp<true>{});
        break;
    case BLEND_XOR:
        combineRect(*this, src, sx, sy, w, h, dx, dy, XorOp{});
        break;
    case BLEND_INVERT:
        combineRect(*this, src, sx, sy, w, h, dx, dy, InvertOp{});
        break;
    default: // any other value draws nothing
        break;
    }
}

void Bitmap::blitBlend(const Bitmap& src, int x, int y, int mode) {
    blitBlendRect(src, 0, 0, src.width, src.height, x, y, mode);
}

void Bitmap::blitMaskOr(const Bitmap& sprite, const Bitmap& mask, int x, int y) {
    // The mask must cover the sprite; a smaller one would be read past its end.
    if (sprite.pixels == nullptr || mask.width != sprite.width || mask.height != sprite.height)
        return;
    combineRectMasked(*this, sprite, mask, 0, 0, sprite.width, sprite.height, x, y, MaskOrOp{});
}
