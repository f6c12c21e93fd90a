// Helpers shared by the BMP and JPEG codec tests: fixture bytes, a decoded image that
// gives its buffer back, and exact-size copies of file images so that the sanitizers
// see any read past their end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "platform/Win32Types.h"
#include "support/TempDir.h"

namespace codectest {

inline std::vector<uint8_t> fixtureBytes(const std::string& name) {
    const std::string bytes = testsupport::readFileBytes(std::filesystem::path(QUIB_FIXTURES_DIR) / name);
    return {bytes.begin(), bytes.end()};
}

inline std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    const std::string bytes = testsupport::readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A heap block of exactly the given bytes: reading one byte past it is a heap overflow.
class ExactBytes {
public:
    ExactBytes(const std::vector<uint8_t>& bytes, std::size_t count)
        : block(count > 0 ? new uint8_t[count] : nullptr), size(count) {
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), block.get());
    }
    const uint8_t* data() const { return block.get(); }
    std::size_t count() const { return size; }

private:
    std::unique_ptr<uint8_t[]> block;
    std::size_t size;
};

// What a decoder returned; the buffer goes back to the Bitmap allocator at the end.
struct Decoded {
    HRESULT result = S_OK;
    uint32_t* pixels = nullptr;
    int width = -1;
    int height = -1;

    Decoded() = default;
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded() { Bitmap::freePixels(pixels); }

    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

template <typename Decoder>
std::unique_ptr<Decoded> decodeWith(Decoder decoder, const uint8_t* bytes, std::size_t size) {
    auto decoded = std::make_unique<Decoded>();
    decoded->result = decoder(bytes, size, &decoded->pixels, &decoded->width, &decoded->height);
    return decoded;
}

inline int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

} // namespace codectest
