// Benchmark of JPEG decoding from memory: a 640 x 480 picture written by our own writer at
// quality 95 from a fixed pattern, decoded into a fresh pixel buffer each time, beside
// libjpeg-turbo decoding the same bytes straight into a fresh buffer of 32-bit BGRX rows with
// its own memory source: jpeg.decode/ours against jpeg.decode/libjpeg_bgrx.
#include <benchmark/benchmark.h>

#include <csetjmp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

#include "graphics/Bitmap.h"
#include "graphics/JpegCodec.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// Smooth gradients with a little texture, closer to the game's pictures than flat colour.
std::vector<uint32_t> pattern() {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // Dividing by WIDTH - 1 makes the last column reach full red: x = 639 gives 639 * 255
            // / 639 = 255, while x = 320 gives 81600 / 639, cut to 127.
            const uint32_t r = static_cast<uint32_t>(x * 255 / (WIDTH - 1));
            const uint32_t g = static_cast<uint32_t>(y * 255 / (HEIGHT - 1));
            // The two masked parts add up to at most 63 + 127 = 190, so blue stays within its
            // eight bits and cannot carry into green.
            const uint32_t b = static_cast<uint32_t>(((x ^ y) & 0x3F) + ((x + y) & 0x7F));
            pixels[static_cast<std::size_t>(y) * WIDTH + x] = (r << 16) | (g << 8) | b;
        }
    }
    return pixels;
}

std::vector<uint8_t> makeJpeg() {
    std::string path = (std::filesystem::temp_directory_path() / "quib-jpegbench-XXXXXX").string();
    // mkstemp replaces the six X characters in place, so the path must be writable, and from here
    // on it names the file that was created.
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        std::perror("mkstemp");
        std::exit(1);
    }
    // Only the unique name is needed, because writeJpeg takes a path and not a descriptor.
    close(fd);
    const std::vector<uint32_t> pixels = pattern();
    if (writeJpeg(path.c_str(), pixels.data(), WIDTH, HEIGHT, 95) != S_OK) {
        std::fprintf(stderr, "writeJpeg failed\n");
        std::exit(1);
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

const std::vector<uint8_t>& jpegBytes() {
    // Built on the first call and then kept, so both benchmarks decode the same bytes. Each one
    // fetches them before its timed loop, which leaves encoding out of the measurement.
    static const std::vector<uint8_t> bytes = makeJpeg();
    return bytes;
}

void decodeOurs(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = jpegBytes();
    for (auto _ : state) {
        uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        if (decodeJpeg(bytes.data(), bytes.size(), &pixels, &width, &height) != S_OK) {
            state.SkipWithError("decodeJpeg failed");
        }
        benchmark::DoNotOptimize(pixels);
        // Freeing happens inside the timed loop, so the cost of a fresh buffer counts here just as
        // malloc and free do in decodeLibrary.
        Bitmap::freePixels(pixels);
    }
    // An item is one pixel, 307200 per iteration, while the byte rate below counts compressed
    // input.
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(decodeOurs)->Name("jpeg.decode/ours")->Unit(benchmark::kMillisecond);

struct JumpingErrors {
    // Must stay the first member: the error handler gets a pointer to pub and casts it back to the
    // whole struct to reach jump.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// The library alone: its memory source, BGRX output written straight into the buffer's rows.
void decodeLibrary(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = jpegBytes();
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        JumpingErrors errors;
        cinfo.err = jpeg_std_error(&errors.pub);
        // libjpeg's default handler ends the process, and a replacement must not return to the
        // library, hence the jump.
        errors.pub.error_exit = [](j_common_ptr c) {
            std::longjmp(reinterpret_cast<JumpingErrors*>(c->err)->jump, 1);
        };
        uint32_t* pixels = nullptr;
        // The jump target is set before the first library call that can report an error through
        // it.
        if (setjmp(errors.jump)) {
            state.SkipWithError("libjpeg failed");
            jpeg_destroy_decompress(&cinfo);
            break;
        }
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&cinfo, TRUE);
        // Has to come after jpeg_read_header, which fills in a default colour space, and before
        // jpeg_start_decompress, which fixes the output format.
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        const std::size_t width = cinfo.output_width;
        pixels = static_cast<uint32_t*>(std::malloc(width * cinfo.output_height * 4));
        JSAMPROW rows[16];
        // The library may deliver fewer rows than asked for, so progress is read from
        // output_scanline and the row pointers are rebuilt for each batch.
        while (cinfo.output_scanline < cinfo.output_height) {
            const JDIMENSION first = cinfo.output_scanline;
            const JDIMENSION wanted = std::min<JDIMENSION>(16, cinfo.output_height - first);
            for (JDIMENSION i = 0; i < wanted; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(pixels + (first + i) * width);
            jpeg_read_scanlines(&cinfo, rows, wanted);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}
BENCHMARK(decodeLibrary)->Name("jpeg.decode/libjpeg_bgrx")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
