// JPEG codec over libjpeg: a memory source of our own for decoding, the library's stdio
// destination for writing, and an error exit that jumps back to us instead of ending the
// program (a damaged image, or a full disk during a screenshot).
#include "graphics/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "framework/Allocation.h"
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

constexpr std::size_t SOURCE_BUFFER_SIZE = 4096;

// The memory source, allocated from the decompressor's permanent pool.
struct MemorySource {
    jpeg_source_mgr pub;
    const uint8_t* data;
    std::size_t size;
    std::size_t position;
    JOCTET buffer[SOURCE_BUFFER_SIZE];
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
    std::size_t count = std::min(SOURCE_BUFFER_SIZE, src->size - src->position);
    if (count > 0) {
        std::memcpy(src->buffer, src->data + src->position, count);
        src->position += count;
    } else {
        if (src->startOfFile) {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        // Data cut short: warn and end the image here; the library fills in the rest.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        count = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = count;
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
};

// Only trivially destructible locals here: a library error jumps back into this frame.
HRESULT runDecode(DecodeJob& job) {
    j_decompress_ptr cinfo = &job.cinfo;
    useErrorManager(*reinterpret_cast<j_common_ptr>(cinfo), job.error);
    if (setjmp(job.error.jump)) {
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
    // Grey images stay one component and are spread to grey pixels below; everything else
    // is asked for as RGB (the library refuses what it cannot convert).
    if (cinfo->out_color_space != JCS_GRAYSCALE) {
        cinfo->out_color_space = JCS_RGB;
    }
    jpeg_start_decompress(cinfo);

    const uint32_t width = cinfo->output_width;
    const uint32_t height = cinfo->output_height;
    const int components = cinfo->output_components;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                 width * static_cast<JDIMENSION>(components), 1);
    uint32_t* pixels = allocateDecodedPixels(width, height);
    if (pixels == nullptr) {
        jpeg_destroy_decompress(cinfo);
        return E_OUTOFMEMORY;
    }
    *job.outPixels = pixels;
    *job.outWidth = static_cast<int>(width);
    *job.outHeight = static_cast<int>(height);

    while (cinfo->output_scanline < height) {
        uint32_t* dst = pixels + std::size_t{cinfo->output_scanline} * width;
        if (jpeg_read_scanlines(cinfo, row, 1) != 1) {
            break;
        }
        const JSAMPLE* src = row[0];
        if (components == 1) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t grey = src[x];
                dst[x] = (grey << 16) | (grey << 8) | grey;
            }
        } else {
            for (uint32_t x = 0; x < width; ++x, src += 3) {
                dst[x] = (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2];
            }
        }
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
