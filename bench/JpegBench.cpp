// Benchmark of JPEG decoding from memory: a 640 x 480 picture written by our own writer at
// quality 95 from a fixed pattern, decoded into a fresh pixel buffer each time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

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
            const uint32_t r = static_cast<uint32_t>(x * 255 / (WIDTH - 1));
            const uint32_t g = static_cast<uint32_t>(y * 255 / (HEIGHT - 1));
            const uint32_t b = static_cast<uint32_t>(((x ^ y) & 0x3F) + ((x + y) & 0x7F));
            pixels[static_cast<std::size_t>(y) * WIDTH + x] = (r << 16) | (g << 8) | b;
        }
    }
    return pixels;
}

std::vector<uint8_t> makeJpeg() {
    std::string path = (std::filesystem::temp_directory_path() / "quib-jpegbench-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        std::perror("mkstemp");
        std::exit(1);
    }
    close(fd);
    const std::vector<uint32_t> pixels = pattern();
    if (writeJpeg(path.c_str(), pixels.data(), WIDTH, HEIGHT, 95) != S_OK) {
        std::fprintf(stderr, "writeJpeg failed\n");
        std::exit(1);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

void BM_DecodeJpeg640x480(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = makeJpeg();
    for (auto _ : state) {
        uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        if (decodeJpeg(bytes.data(), bytes.size(), &pixels, &width, &height) != S_OK) {
            state.SkipWithError("decodeJpeg failed");
        }
        benchmark::DoNotOptimize(pixels);
        Bitmap::freePixels(pixels);
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeJpeg640x480)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
