// Allocation of the decoders' output buffers.
#include "graphics/DecodedPixels.h"

#include <cstddef>
#include <cstring>

#include "graphics/Bitmap.h"

uint32_t* allocateDecodedPixels(uint32_t width, uint32_t height) {
    // Widening width first makes the product a size_t; in 32 bits, 65536 x 65536 would wrap to 0.
    const std::size_t count = std::size_t{width} * height;
    uint32_t* pixels = Bitmap::allocatePixels(count);
    if (pixels != nullptr) {
        std::memset(pixels, 0, count * sizeof(uint32_t));
    }
    return pixels;
}
