// Fuzz target for the BMP decoder: any input is decoded or refused, never read past its end,
// and a decoded image is whole and within the decoders' size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "graphics/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "graphics/DecodedPixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    const HRESULT result = decodeBmp(data, size, &pixels, &width, &height);
    if (result == S_OK) {
        if (pixels == nullptr || width <= 0 || height <= 0 ||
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
    } else if (pixels != nullptr) {
        std::abort();
    }
    Bitmap::freePixels(pixels);
    return 0;
}
