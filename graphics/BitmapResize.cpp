// In-place resampling of a Bitmap: 2 x 2 averaging for exact halving, bilinear filtering with
// 12-bit fractions for every other size.
#include "graphics/Bitmap.h"

#include <algorithm>

namespace {

// Limit for the new sides in resize. Even 65535 in 12-bit fixed point is 268431360, which fits the
// uint32 positions.
constexpr int MAX_SIDE = 65535;
// Tied to the shifts by 12 and to the fraction masks in bilinear; they have to change together.
constexpr uint32_t FRACTION_ONE = 4096;

uint32_t channel(uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFFu;
}

// Expects out to be half of old, rounded down, so 2 * i + 1 stays inside. An odd last column or
// row is dropped: width 7 gives 3, from columns 0 to 5.
void halve(const Bitmap& old, Bitmap& out) {
    for (int j = 0; j < out.height; ++j) {
        const uint32_t* top = old.pixels + static_cast<std::size_t>(2 * j) * old.width;
        const uint32_t* bottom = top + old.width;
        uint32_t* row = out.pixels + static_cast<std::size_t>(j) * out.width;
        for (int i = 0; i < out.width; ++i) {
            const uint32_t p[4] = {top[2 * i], top[2 * i + 1], bottom[2 * i], bottom[2 * i + 1]};
            uint32_t value = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t sum =
                    channel(p[0], shift) + channel(p[1], shift) + channel(p[2], shift) + channel(p[3], shift);
                // Four channels add up to at most 1020, so the quotient stays within 255 and
                // cannot spill into the next channel. The top byte is left zero.
                value |= (sum >> 2) << shift;
            }
            row[i] = value;
        }
    }
}

// Steps are old pixels per new pixel. Going from width 4 to 8, sx is 2048: new column 3 is at
// 6144, halfway between old columns 1 and 2, and column 7 repeats the edge.
void bilinear(const Bitmap& old, Bitmap& out, float stepX, float stepY) {
    const uint32_t sx = static_cast<uint32_t>(stepX * static_cast<float>(FRACTION_ONE));
    const uint32_t sy = static_cast<uint32_t>(stepY * static_cast<float>(FRACTION_ONE));
    uint32_t positionY = 0;
    for (int j = 0; j < out.height; ++j, positionY += sy) {
        // The float steps can round up; the neighbours never leave the old image.
        const int ya = std::min(static_cast<int>(positionY >> 12), old.height - 1);
        const int yb = ya + 1 < old.height ? ya + 1 : ya;
        const uint32_t fy = positionY & (FRACTION_ONE - 1);
        const uint32_t* rowA = old.pixels + static_cast<std::size_t>(ya) * old.width;
        const uint32_t* rowB = old.pixels + static_cast<std::size_t>(yb) * old.width;
        uint32_t* row = out.pixels + static_cast<std::size_t>(j) * out.width;
        uint32_t positionX = 0;
        for (int i = 0; i < out.width; ++i, positionX += sx) {
            const int xa = std::min(static_cast<int>(positionX >> 12), old.width - 1);
            const int xb = xa + 1 < old.width ? xa + 1 : xa;
            const uint32_t fx = positionX & (FRACTION_ONE - 1);
            uint32_t value = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t upper =
                    (FRACTION_ONE - fx) * channel(rowA[xa], shift) + fx * channel(rowA[xb], shift);
                const uint32_t lower =
                    (FRACTION_ONE - fx) * channel(rowB[xa], shift) + fx * channel(rowB[xb], shift);
                // The largest product, 255 * 4096 * 4096, only just fits in 32 bits, so a finer
                // fraction would overflow. With upper = 614400, lower = 0 and fy = 1024 the result
                // is 112.
                const uint32_t mixed =
                    (upper * (FRACTION_ONE - fy) / FRACTION_ONE + lower * fy / FRACTION_ONE) >> 12;
                value |= mixed << shift;
            }
            row[i] = value;
        }
    }
}

} // namespace

bool Bitmap::resize(int newWidth, int newHeight) {
    if (newWidth == width && newHeight == height)
        return true;
    // A refusal here leaves the bitmap untouched, unlike a failure of create further down.
    if (pixels == nullptr || newWidth <= 0 || newHeight <= 0 || newWidth > MAX_SIDE || newHeight > MAX_SIDE)
        return false;
    Bitmap old;
    // The pixels must move out before create sets up the new size, as both images are needed while
    // resampling.
    old.moveFrom(*this);
    if (!create(newWidth, newHeight))
        return false; // the old pixels go with the temporary
    // Both sides must be halved, rounding down, as in 101 x 51 to 50 x 25; halving just one side
    // goes through bilinear.
    if (newWidth == old.width / 2 && newHeight == old.height / 2)
        halve(old, *this);
    else
        bilinear(old, *this, static_cast<float>(old.width) / static_cast<float>(newWidth),
                 static_cast<float>(old.height) / static_cast<float>(newHeight));
    return true;
}
