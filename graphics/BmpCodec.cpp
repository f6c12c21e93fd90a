// BMP decoding from memory and 24-bit BMP writing.
#include "graphics/BmpCodec.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/Allocation.h"
#include "graphics/Bitmap.h"
#include "graphics/DecodedPixels.h"
#include "platform/FileSystem.h"

namespace {

// The 14-byte file header and the smallest info header read here (40 bytes), as written.
constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::size_t HEADERS_SIZE = 54;

uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void putU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void putU32(uint8_t* p, uint32_t v) {
    putU16(p, v);
    putU16(p + 2, v >> 16);
}

uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return (red << 16) | (green << 8) | blue;
}

bool isSupportedDepth(uint16_t depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// Decodes one stored row of width pixels (the fill bytes after it are the caller's business).
void decodeRow(const uint8_t* src, uint32_t* dst, uint32_t width, uint16_t depth, const uint32_t* palette) {
    switch (depth) {
    case 1:
        for (uint32_t x = 0; x < width; ++x) {
            dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    case 4:
        for (uint32_t x = 0; x < width; ++x) {
            dst[x] = palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
        }
        break;
    case 8:
        for (uint32_t x = 0; x < width; ++x) {
            dst[x] = palette[src[x]];
        }
        break;
    case 16:
        // 0RRRRRGGGGGBBBBB; each 5-bit channel times 8, so 31 becomes 248.
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t word = readU16(src + 2 * x);
            dst[x] = rgb(((word >> 10) & 0x1F) << 3, ((word >> 5) & 0x1F) << 3, (word & 0x1F) << 3);
        }
        break;
    case 24:
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = src + 3 * x;
            dst[x] = rgb(p[2], p[1], p[0]);
        }
        break;
    case 32:
        // Blue, green, red, unused: the published layout.
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = src + 4 * x;
            dst[x] = rgb(p[2], p[1], p[0]);
        }
        break;
    default:
        break;
    }
}

} // namespace

HRESULT decodeBmp(const uint8_t* bytes, std::size_t size, uint32_t** outPixels, int* outWidth,
                  int* outHeight) {
    if (bytes == nullptr || size < HEADERS_SIZE || bytes[0] != 'B' || bytes[1] != 'M') {
        return E_FAIL;
    }
    const uint32_t pixelOffset = readU32(bytes + 10);
    // The 40-byte info header and the larger ones other programs write (108 and 124 bytes)
    // begin alike; the palette follows the header, whatever its size.
    const uint32_t infoSize = readU32(bytes + 14);
    if (infoSize < HEADERS_SIZE - FILE_HEADER_SIZE || infoSize > size - FILE_HEADER_SIZE) {
        return E_FAIL;
    }
    const auto width = static_cast<int32_t>(readU32(bytes + 18));
    const auto height = static_cast<int32_t>(readU32(bytes + 22));
    const uint16_t depth = readU16(bytes + 28);
    // Only uncompressed files: bit-field masks (3) and run-length codes are refused.
    if (readU32(bytes + 30) != 0 || !isSupportedDepth(depth)) {
        return E_FAIL;
    }
    // A negative height means the rows are stored top-down; a negative width means nothing.
    if (width <= 0 || height == 0) {
        return E_FAIL;
    }
    const bool topDown = height < 0;
    const uint32_t columns = static_cast<uint32_t>(width);
    const uint32_t rows = topDown ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height);
    if (uint64_t{columns} * rows > MAX_DECODED_PIXELS) {
        return E_FAIL;
    }

    // The rows start where the file header says, which may leave a gap after the palette.
    const std::size_t paletteStart = FILE_HEADER_SIZE + infoSize;
    if (pixelOffset < paletteStart || pixelOffset > size) {
        return E_FAIL;
    }
    uint32_t palette[256] = {};
    if (depth <= 8) {
        // As many entries as the header's colour count gives (all 2^depth when it is 0),
        // never more than lie before the rows; indexes past them show black.
        const std::size_t colours = readU32(bytes + 46);
        const std::size_t entries = std::min({colours != 0 ? colours : std::size_t{256},
                                              std::size_t{1} << depth, (pixelOffset - paletteStart) / 4});
        for (std::size_t i = 0; i < entries; ++i) {
            const uint8_t* entry = bytes + paletteStart + 4 * i;
            palette[i] = rgb(entry[2], entry[1], entry[0]);
        }
    }

    // Each stored row is padded to a multiple of 4 bytes; the last row's padding may be
    // missing, since it is never read.
    const std::size_t position = pixelOffset;
    const uint64_t rowData = (uint64_t{columns} * depth + 7) / 8;
    const uint64_t rowStride = (rowData + 3) & ~uint64_t{3};
    if (size - position < rowStride * (rows - 1) + rowData) {
        return E_FAIL;
    }

    uint32_t* pixels = allocateDecodedPixels(columns, rows);
    if (pixels == nullptr) {
        return E_OUTOFMEMORY;
    }
    for (uint32_t row = 0; row < rows; ++row) {
        const uint8_t* src = bytes + position + row * rowStride;
        const uint32_t imageRow = topDown ? row : rows - 1 - row;
        decodeRow(src, pixels + std::size_t{imageRow} * columns, columns, depth, palette);
    }
    *outPixels = pixels;
    *outWidth = static_cast<int>(columns);
    *outHeight = static_cast<int>(rows);
    return S_OK;
}

bool writeBmp(const char* path, const Bitmap* bitmap) {
    if (path == nullptr || bitmap == nullptr || bitmap->width == 0 || bitmap->height == 0) {
        return false;
    }
    const uint32_t width = bitmap->width;
    const uint32_t height = bitmap->height;
    // 3 bytes per pixel plus width mod 4 zero bytes: a multiple of 4.
    const uint32_t rowBytes = 3 * width + width % 4;
    const uint32_t imageSize = rowBytes * height;

    uint8_t header[HEADERS_SIZE] = {'B', 'M'};
    putU32(header + 2, static_cast<uint32_t>(HEADERS_SIZE) + imageSize);
    putU32(header + 10, static_cast<uint32_t>(HEADERS_SIZE));
    putU32(header + 14, 40);
    putU32(header + 18, width);
    putU32(header + 22, height);
    putU16(header + 26, 1);
    putU16(header + 28, 24);
    putU32(header + 34, imageSize);
    putU32(header + 38, 1);
    putU32(header + 42, 1);

    platform::File file = platform::File::createAlways(path);
    if (!file.isOpen()) {
        return false;
    }
    bool ok = file.write(header, sizeof header);
    std::vector<uint8_t> row(rowBytes, 0);
    for (int y = static_cast<int>(height) - 1; ok && y >= 0; --y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t pixel = bitmap->getPixel(static_cast<int>(x), y);
            row[3 * x] = static_cast<uint8_t>(pixel);
            row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
        }
        ok = file.write(row.data(), rowBytes);
    }
    return ok;
}

namespace {

// Three bytes per pixel, blue first, from 0x00RRGGBB pixels; null when out of memory.
uint8_t* toBgr(const uint32_t* pixels, std::size_t count) {
    auto* out = static_cast<uint8_t*>(allocBytes(count * 3));
    if (out == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[3 * i] = static_cast<uint8_t>(pixels[i]);
        out[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        out[3 * i + 2] = static_cast<uint8_t>(pixels[i] >> 16);
    }
    return out;
}

} // namespace

int readBmp24File(const char* path, uint8_t** outPixels, int* outWidth, int* outHeight) {
    std::string file;
    if (path == nullptr || !platform::readFileBytes(platform::toNativePath(path).c_str(), file) ||
        file.size() < HEADERS_SIZE) {
        return -1;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        return -2;
    }
    if (readU32(bytes + 30) != 0) {
        return -3;
    }
    const auto width = static_cast<int32_t>(readU32(bytes + 18));
    const auto height = static_cast<int32_t>(readU32(bytes + 22));
    if (readU16(bytes + 28) != 24 || width <= 0 || height == 0) {
        return -4;
    }
    const bool topDown = height < 0;
    const uint64_t columns = static_cast<uint32_t>(width);
    const uint64_t rows = topDown ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height);
    if (columns * rows > MAX_DECODED_PIXELS) {
        return -4;
    }
    const uint64_t rowData = columns * 3;
    const uint64_t rowStride = (rowData + 3) & ~uint64_t{3};
    const uint64_t offset = readU32(bytes + 10);
    // The rows the header promises must be in the file; the last row's fill bytes need not.
    if (offset > file.size() || file.size() - offset < rowStride * (rows - 1) + rowData) {
        return -1;
    }
    auto* out = static_cast<uint8_t*>(allocBytes(static_cast<std::size_t>(rowData * rows)));
    if (out == nullptr) {
        return -4;
    }
    for (uint64_t row = 0; row < rows; ++row) {
        const uint64_t imageRow = topDown ? row : rows - 1 - row;
        std::memcpy(out + imageRow * rowData, bytes + offset + row * rowStride,
                    static_cast<std::size_t>(rowData));
    }
    *outPixels = out;
    *outWidth = static_cast<int>(columns);
    *outHeight = static_cast<int>(rows);
    return 0;
}

HRESULT decodeBmpTo24(const uint8_t* bytes, std::size_t size, uint8_t** outPixels, int* outWidth,
                      int* outHeight) {
    if (bytes != nullptr && size >= HEADERS_SIZE && bytes[0] == 'B' && bytes[1] == 'M' &&
        !isSupportedDepth(readU16(bytes + 28))) {
        return -7;
    }
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    const HRESULT hr = decodeBmp(bytes, size, &pixels, &width, &height);
    if (FAILED(hr)) {
        return hr;
    }
    uint8_t* out = toBgr(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    Bitmap::freePixels(pixels);
    if (out == nullptr) {
        return E_OUTOFMEMORY;
    }
    *outPixels = out;
    *outWidth = width;
    *outHeight = height;
    return S_OK;
}
