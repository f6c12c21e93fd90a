// JPEG codec over libjpeg: a memory source of our own for decoding, the library's stdio
// destination for writing, and an error exit that jumps back to us instead of ending the
// program (a damaged image, or a full disk during a screenshot).
#include "graphics/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "framework/Allocation.h"
#include "graphics/Bitmap.h"
#include "graphics/DecodedPixels.h"
#include "platform/FileSystem.h"

namespace {

// The library's standard error manager with its error exit replaced; the replacement
// prints the library's message and returns to the setjmp in the running job.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBackOnError(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void useErrorManager(jpeg_common_struct& cinfo, ErrorManager& error) {
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = jumpBackOnError;
}

// The memory source, allocated from the decompressor's permanent pool. The library reads the
// caller's bytes in place; the one buffer of its own holds the end marker put in when the data
// runs out.
struct MemorySource {
    jpeg_source_mgr pub;
    const uint8_t* data;
    std::size_t size;
    std::size_t position;
    JOCTET endMarker[2];
    boolean startOfFile;
};

MemorySource* memorySource(j_decompress_ptr cinfo) {
    return reinterpret_cast<MemorySource*>(cinfo->src);
}

void initSource(j_decompress_ptr cinfo) {
    MemorySource* src = memorySource(cinfo);
    src->position = 0;
    src->startOfFile = TRUE;
}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    MemorySource* src = memorySource(cinfo);
    const std::size_t count = src->size - src->position;
    if (count > 0) {
        src->pub.next_input_byte = src->data + src->position;
        src->pub.bytes_in_buffer = count;
        src->position = src->size;
    } else {
        if (src->startOfFile) {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        // Data cut short: warn and end the image here; the library fills in the rest.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->endMarker[0] = 0xFF;
        src->endMarker[1] = JPEG_EOI;
        src->pub.next_input_byte = src->endMarker;
        src->pub.bytes_in_buffer = 2;
    }
    src->startOfFile = FALSE;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) {
        return;
    }
    MemorySource* src = memorySource(cinfo);
    while (static_cast<std::size_t>(count) > src->pub.bytes_in_buffer) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void termSource(j_decompress_ptr) {}

void installMemorySource(j_decompress_ptr cinfo, const uint8_t* data, std::size_t size) {
    auto* src = static_cast<MemorySource*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                                      JPOOL_PERMANENT, sizeof(MemorySource)));
    src->pub.init_source = initSource;
    src->pub.fill_input_buffer = fillInputBuffer;
    src->pub.skip_input_data = skipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = termSource;
    src->pub.next_input_byte = nullptr;
    src->pub.bytes_in_buffer = 0;
    src->data = data;
    src->size = size;
    src->position = 0;
    src->startOfFile = TRUE;
    cinfo->src = &src->pub;
}

// Everything a decode touches after its setjmp lives here, outside the frame that calls
// setjmp, so nothing is left indeterminate by the jump back.
struct DecodeJob {
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    const uint8_t* bytes;
    std::size_t size;
    uint32_t** outPixels;
    int* outWidth;
    int* outHeight;
    uint32_t* pixels;       // the output, once it exists
    std::size_t rowsCopied; // rows of pixels written so far
};

// The library's 32-bit output whose bytes in memory make our 0x00RRGGBB pixel once the pad
// byte is cleared: B, G, R, pad on a little-endian machine.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr J_COLOR_SPACE PIXEL_COLOR_SPACE = JCS_EXT_XRGB;
#else
constexpr J_COLOR_SPACE PIXEL_COLOR_SPACE = JCS_EXT_BGRX;
#endif

// Copies count pixels from the library's rows to ours with the pad byte cleared (the library
// sets it to 0xFF; our pixels have 0 there). An aligned destination is written past the cache,
// as the library itself writes its aligned rows: the image is not read again while decoding.
void copyClearingPadBytes(uint32_t* to, const uint32_t* from, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32(0x00FFFFFF);
    const bool aligned = (reinterpret_cast<std::uintptr_t>(to) & 15) == 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), keep);
        if (aligned) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), v);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
        }
    }
#endif
    for (; i < count; ++i) {
        to[i] = from[i] & 0x00FFFFFFu;
    }
}

// Rows handed to the library per read: at least the most it ever returns at once.
constexpr int ROWS_PER_READ = 16;

// Only trivially destructible locals here: a library error jumps back into this frame.
HRESULT runDecode(DecodeJob& job) {
    j_decompress_ptr cinfo = &job.cinfo;
    useErrorManager(*reinterpret_cast<j_common_ptr>(cinfo), job.error);
    if (setjmp(job.error.jump)) {
        // The rows not copied out are black, also those the library had decoded into the
        // scratch rows when it gave up.
        if (job.pixels != nullptr) {
            const std::size_t width = cinfo->output_width;
            std::memset(job.pixels + job.rowsCopied * width, 0,
                        (cinfo->output_height - job.rowsCopied) * width * sizeof(uint32_t));
        }
        jpeg_destroy_decompress(cinfo);
        return E_FAIL;
    }
    jpeg_create_decompress(cinfo);
    installMemorySource(cinfo, job.bytes, job.size);
    jpeg_read_header(cinfo, TRUE);
    if (uint64_t{cinfo->image_width} * cinfo->image_height > MAX_DECODED_PIXELS) {
        jpeg_destroy_decompress(cinfo);
        return E_FAIL;
    }
    // Decoded straight into the pixel rows, grey images as grey pixels (the library refuses
    // what it cannot convert).
    cinfo->out_color_space = PIXEL_COLOR_SPACE;
    jpeg_start_decompress(cinfo);

    const uint32_t width = cinfo->output_width;
    const uint32_t height = cinfo->output_height;
    // Not zero-filled: every row is written by the decode or cleared when it stops short.
    uint32_t* pixels = Bitmap::allocatePixels(std::size_t{width} * height);
    if (pixels == nullptr) {
        jpeg_destroy_decompress(cinfo);
        return E_OUTOFMEMORY;
    }
    job.pixels = pixels;
    *job.outPixels = pixels;
    *job.outWidth = static_cast<int>(width);
    *job.outHeight = static_cast<int>(height);

    // The library writes a few rows at a time into scratch rows that stay in the cache; they
    // start off 16-byte alignment so that it stores them plainly rather than past the cache.
    const std::size_t scratchRow = std::size_t{width} + 4;
    auto* scratch = static_cast<uint32_t*>(
        (*cinfo->mem->alloc_large)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                   (scratchRow * ROWS_PER_READ + 8) * sizeof(uint32_t)));
    uint32_t* firstScratchRow = scratch + (4 - (reinterpret_cast<std::uintptr_t>(scratch) / 4) % 4) % 4 + 1;
    JSAMPROW rows[ROWS_PER_READ];
    for (int i = 0; i < ROWS_PER_READ; ++i) {
        rows[i] = reinterpret_cast<JSAMPROW>(firstScratchRow + static_cast<std::size_t>(i) * scratchRow);
    }
    while (cinfo->output_scanline < height) {
        const uint32_t first = cinfo->output_scanline;
        const JDIMENSION read =
            jpeg_read_scanlines(cinfo, rows, std::min<uint32_t>(ROWS_PER_READ, height - first));
        if (read == 0) {
            break;
        }
        for (JDIMENSION i = 0; i < read; ++i) {
            copyClearingPadBytes(pixels + std::size_t{first + i} * width,
                                 reinterpret_cast<const uint32_t*>(rows[i]), width);
        }
        job.rowsCopied = std::size_t{first} + read;
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
    // Rows the library gave up on before the end stay black.
    if (job.rowsCopied < height) {
        std::memset(pixels + job.rowsCopied * width, 0, (height - job.rowsCopied) * width * sizeof(uint32_t));
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return S_OK;
}

struct EncodeJob {
    jpeg_compress_struct cinfo;
    ErrorManager error;
    const char* path;
    const uint32_t* pixels;
    int width;
    int height;
    int quality;
    // Released by writeJpeg after the run, however it ended.
    std::FILE* file;
    JSAMPLE* row;
};

// Only trivially destructible locals here: a library error jumps back into this frame.
HRESULT runEncode(EncodeJob& job) {
    j_compress_ptr cinfo = &job.cinfo;
    useErrorManager(*reinterpret_cast<j_common_ptr>(cinfo), job.error);
    if (setjmp(job.error.jump)) {
        jpeg_destroy_compress(cinfo);
        return E_FAIL;
    }
    jpeg_create_compress(cinfo);
    job.file = std::fopen(job.path, "wb");
    if (job.file == nullptr) {
        jpeg_destroy_compress(cinfo);
        return E_FAIL;
    }
    jpeg_stdio_dest(cinfo, job.file);
    cinfo->image_width = static_cast<JDIMENSION>(job.width);
    cinfo->image_height = static_cast<JDIMENSION>(job.height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, job.quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);

    job.row = static_cast<JSAMPLE*>(allocBytes(static_cast<std::size_t>(job.width) * 3));
    if (job.row == nullptr) {
        jpeg_destroy_compress(cinfo);
        return E_OUTOFMEMORY;
    }
    JSAMPROW rows[1] = {job.row};
    while (cinfo->next_scanline < cinfo->image_height) {
        const uint32_t* src =
            job.pixels + std::size_t{cinfo->next_scanline} * static_cast<std::size_t>(job.width);
        for (int x = 0; x < job.width; ++x) {
            job.row[3 * x] = static_cast<JSAMPLE>(src[x] >> 16);
            job.row[3 * x + 1] = static_cast<JSAMPLE>(src[x] >> 8);
            job.row[3 * x + 2] = static_cast<JSAMPLE>(src[x]);
        }
        jpeg_write_scanlines(cinfo, rows, 1);
    }
    // Flushes the file and reports a failed write as a library error.
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return S_OK;
}

} // namespace

HRESULT decodeJpeg(const uint8_t* bytes, std::size_t size, uint32_t** outPixels, int* outWidth,
                   int* outHeight) {
    DecodeJob job{};
    job.bytes = bytes;
    job.size = bytes != nullptr ? size : 0;
    job.outPixels = outPixels;
    job.outWidth = outWidth;
    job.outHeight = outHeight;
    return runDecode(job);
}

HRESULT writeJpeg(const char* path, const uint32_t* pixels, int width, int height, int quality) {
    if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
        return E_FAIL;
    }
    const std::string nativePath = platform::toNativePath(path);
    EncodeJob job{};
    job.path = nativePath.c_str();
    job.pixels = pixels;
    job.width = width;
    job.height = height;
    job.quality = quality;
    HRESULT result = runEncode(job);
    freeBytes(job.row);
    if (job.file != nullptr && std::fclose(job.file) != 0 && result == S_OK) {
        result = E_FAIL;
    }
    return result;
}

HRESULT readJpegFile(const char* path, uint32_t** outPixels, int* outWidth, int* outHeight) {
    // Read whole and decoded from memory, so that the file meets every check of decodeJpeg.
    std::string file;
    if (path == nullptr || !platform::readFileBytes(platform::toNativePath(path).c_str(), file)) {
        return E_FAIL;
    }
    return decodeJpeg(reinterpret_cast<const uint8_t*>(file.data()), file.size(), outPixels, outWidth,
                      outHeight);
}
