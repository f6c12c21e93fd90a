// Fuzz target for the JPEG decoder: any input is decoded or refused, never read past its
// end, and a decoded image (also one kept after a late library error) is whole and within
// the decoders' size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "graphics/Bitmap.h"
#include "graphics/DecodedPixels.h"
#include "graphics/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    decodeJpeg(data, size, &pixels, &width, &height);
    if (pixels != nullptr) {
        if (width <= 0 || height <= 0 ||
            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > MAX_DECODED_PIXELS) {
            std::abort();
        }
        uint32_t high = 0;
        for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
            high |= pixels[i] & 0xFF000000u;
        }
        if (high != 0) {
            std::abort();
        }
    }
    Bitmap::freePixels(pixels);
    return 0;
}
