// Bitmap: the pixel buffer's life cycle, the clip rectangle, whole-image fills, the
// opaque blits and the pixel and rectangle primitives the other blits build on.
#include "graphics/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "framework/Allocation.h"
#include "graphics/BitmapKernels.h"

using namespace bitmapkernels;

namespace {

// Manages the life of a pixel buffer and its clip rectangle, and does the plain fills and copies.
// New storage goes through attach, which sets the size and opens the clip to the whole image;
// detach forgets a buffer without freeing it, while release frees it first. An empty Bitmap has a
// null buffer and zero sizes, which the whole-image operations test for. The rectangle operations
// clip first and then work on rows whose stride is the width in pixels.
constexpr int MAX_SIDE = 65535;

// Sides are stored in 16 bits, where 65536 would turn into 0. Zero passes here, and create and
// attach handle it separately.
bool validSize(int width, int height) {
    return width >= 0 && height >= 0 && width <= MAX_SIDE && height <= MAX_SIDE;
}

} // namespace

uint32_t* Bitmap::allocatePixels(std::size_t count) {
    // The limit keeps the byte count from wrapping. With a 32-bit size_t, 65535 x 65535 pixels
    // still fit as a count, but four times that does not and would yield a buffer far too small.
    if (count == 0 || count > SIZE_MAX / sizeof(uint32_t))
        return nullptr;
    return static_cast<uint32_t*>(allocBytes(count * sizeof(uint32_t)));
}

void Bitmap::freePixels(uint32_t* buffer) {
    freeBytes(buffer);
}

Bitmap::~Bitmap() {
    release();
}

void Bitmap::release() {
    freePixels(pixels);
    // Forgetting the pointer keeps a later release, the destructor's included, from freeing the
    // same buffer twice.
    detach();
}

bool Bitmap::create(int w, int h) {
    // The old image goes before the size is checked, so a failed create leaves the Bitmap empty,
    // not unchanged.
    release();
    if (!validSize(w, h))
        return false;
    if (w == 0 || h == 0)
        return true; // nothing to hold: the Bitmap stays empty
    // The cast makes the product a size_t; as int, 65535 x 65535 would overflow.
    uint32_t* buffer = allocatePixels(static_cast<std::size_t>(w) * h);
    if (buffer == nullptr)
        return false;
    attach(buffer, w, h);
    return true;
}

bool Bitmap::copyFrom(const Bitmap& source) {
    if (&source == this)
        return true;
    // The source's clip rectangle is not carried over: the copy starts with its clip open to the
    // whole image. An empty source gives an empty copy and counts as success.
    return createFromPixels(source.pixels, source.width, source.height);
}

bool Bitmap::createFromPixels(const uint32_t* source, int w, int h) {
    // Without this test create would free the very buffer about to be read. The given size is not
    // looked at in this case.
    if (source == pixels && source != nullptr)
        return true; // copying our own buffer onto itself: already done
    if (!create(w, h))
        return false;
    // Still null after a successful create when a side is 0; there is nothing to copy then, and a
    // null source is accepted.
    if (pixels != nullptr) {
        if (source == nullptr) {
            release();
            return false;
        }
        std::memcpy(pixels, source, static_cast<std::size_t>(w) * h * sizeof(uint32_t));
    }
    return true;
}

void Bitmap::attach(uint32_t* buffer, int w, int h) {
    // Whatever the Bitmap held is not released: the screen Bitmap re-attaches a buffer it
    // only borrows.
    if (buffer == nullptr || !validSize(w, h) || w == 0 || h == 0) {
        // Neither the refused buffer nor the one held before is freed here.
        detach();
        return;
    }
    pixels = buffer;
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    clipLeft = 0;
    clipTop = 0;
    clipRight = width;
    clipBottom = height;
}

void Bitmap::detach() {
    pixels = nullptr;
    width = height = 0;
    clipLeft = clipTop = clipRight = clipBottom = 0;
}

void Bitmap::moveFrom(Bitmap& other) {
    if (&other == this)
        return;
    // The target's own buffer is released rather than leaked.
    release();
    // An empty other passes a null buffer, which makes attach leave this Bitmap empty too. The
    // clip becomes the whole image, whatever other's clip was.
    attach(other.pixels, other.width, other.height);
    // Leaves a single owner; otherwise both destructors would free the buffer.
    other.detach();
}

void Bitmap::setClip(int x0, int y0, int x1, int y1) {
    const uint16_t left = static_cast<uint16_t>(x0);
    const uint16_t top = static_cast<uint16_t>(y0);
    const uint16_t right = static_cast<uint16_t>(x1);
    const uint16_t bottom = static_cast<uint16_t>(y1);
    clipLeft = std::min(left, width);
    clipTop = std::min(top, height);
    // Keeps clipLeft <= clipRight <= width. In a 640 wide image, left 100 with right 50 gives 100
    // for both, an empty clip rather than a reversed one.
    clipRight = right < clipLeft ? clipLeft : std::min(right, width);
    clipBottom = bottom < clipTop ? clipTop : std::min(bottom, height);
}

void Bitmap::setClipRect(int x, int y, int w, int h) {
    setClip(x, y, x + w, y + h);
}

void Bitmap::getClip(int& x0, int& y0, int& x1, int& y1) const {
    x0 = clipLeft;
    y0 = clipTop;
    x1 = clipRight;
    y1 = clipBottom;
}

namespace {

// Lets whole-image operations take a single pass over the buffer; a narrower clip sends them
// through the clipped rectangle routines.
bool clipIsWhole(const Bitmap& b) {
    return b.clipLeft == 0 && b.clipTop == 0 && b.clipRight == b.width && b.clipBottom == b.height;
}

} // namespace

void Bitmap::clear() {
    if (pixels == nullptr)
        return;
    if (clipIsWhole(*this))
        std::memset(pixels, 0, static_cast<std::size_t>(width) * height * sizeof(uint32_t));
    else
        fillRect(0, 0, width, height, 0, 255);
}

void Bitmap::fill(uint32_t colour) {
    if (pixels == nullptr)
        return;
    if (clipIsWhole(*this))
        std::fill_n(pixels, static_cast<std::size_t>(width) * height, colour);
    else
        fillRect(0, 0, width, height, colour, 255);
}

void Bitmap::blitRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy) {
    BlitRect r{sx, sy, w, h, dx, dy};
    if (!clipRect(*this, src.width, src.height, r))
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(r.w) * sizeof(uint32_t);
    // Both strides equal the copied width, so consecutive rows touch: 10 rows of 640 pixels are
    // one move of 25600 bytes. With a narrower rectangle a single move would also overwrite the
    // pixels beside it.
    if (r.w == width && r.w == src.width) {
        // Whole rows of both: the visible rectangle is one contiguous block.
        std::memmove(rowStart(*this, r.dx, r.dy), rowStart(src, r.sx, r.sy), rowBytes * r.h);
        return;
    }
    forEachRow(*this, src, r, [rowBytes](uint32_t* d, const uint32_t* s, int) {
        // memmove: the same Bitmap as source and destination stays defined row by row.
        std::memmove(d, s, rowBytes);
    });
}

void Bitmap::blit(const Bitmap& src, int x, int y) {
    blitRect(src, 0, 0, src.width, src.height, x, y);
}

namespace {

// Does no clipping, so the caller must pass a rectangle already inside the bitmap.
template <class Op> void transformRect(Bitmap& b, int x0, int y0, int x1, int y1, const Op& op) {
    uint32_t* row = rowStart(b, x0, y0);
    for (int y = y0; y < y1; ++y, row += b.width)
        transformRow<USE_SIMD>(row, x1 - x0, op);
}

// Applies a blend-mode operation with a constant colour over the rectangle.
template <class Op> void fillWithOp(Bitmap& b, int x0, int y0, int x1, int y1, uint32_t colour, Op op) {
    transformRect(b, x0, y0, x1, y1, WithColour<Op>(op, colour));
}

} // namespace

void Bitmap::fillRect(int x0, int y0, int x1, int y1, uint32_t colour, uint32_t alpha) {
    if (!clipFillRect(*this, x0, y0, x1, y1))
        return;
    // Alpha 0 is not skipped: it keeps the colour bits and clears bits 24-31.
    uint32_t* row = rowStart(*this, x0, y0);
    // Only the low byte of alpha counts: 256 paints like 0, and 511 like 255.
    for (int y = y0; y < y1; ++y, row += width)
        paintRow(row, x1 - x0, colour, alpha & 0xFFu);
}

void Bitmap::fillRectBlend(int x0, int y0, int x1, int y1, uint32_t colour, int mode) {
    // The mode is checked first, so BLEND_INVERT and values outside the enum draw nothing.
    if (mode < BLEND_ADD || mode > BLEND_XOR || !clipFillRect(*this, x0, y0, x1, y1))
        return;
    // The mode is resolved once per call, so the row loops run with a fixed operation instead of
    // choosing again at each pixel.
    switch (mode) {
    case BLEND_ADD:
        fillWithOp(*this, x0, y0, x1, y1, colour, AddOp<false>{});
        break;
    case BLEND_SUBTRACT:
        fillWithOp(*this, x0, y0, x1, y1, colour, SubtractOp<false>{});
        break;
    case BLEND_AND:
        fillWithOp(*this, x0, y0, x1, y1, colour, AndOp{});
        break;
    case BLEND_OR:
        fillWithOp(*this, x0, y0, x1, y1, colour, OrOp<false>{});
        break;
    case BLEND_XOR:
        fillWithOp(*this, x0, y0, x1, y1, colour, XorOp{});
        break;
    }
}

uint32_t Bitmap::getPixel(int x, int y) const {
    if (!insideClip(*this, x, y))
        return 0;
    return *rowStart(*this, x, y);
}

void Bitmap::addColour(uint32_t colour) {
    if (pixels == nullptr)
        return;
    // Both branches add with the same operation; the first skips the clipping because the clip has
    // nothing to cut off.
    if (clipIsWhole(*this))
        fillWithOp(*this, 0, 0, width, height, colour, AddOp<false>{});
    else
        fillRectBlend(0, 0, width, height, colour, BLEND_ADD);
}

void Bitmap::addPixel(int x, int y, uint32_t colour) {
    if (!insideClip(*this, x, y))
        return;
    // The sum stops at a channel's maximum: 0xF0 plus 0x20 gives 0xFF and does not carry into the
    // neighbouring channel.
    uint32_t* p = pixelAt(*this, x, y);
    *p = addSaturated(*p, colour);
}
