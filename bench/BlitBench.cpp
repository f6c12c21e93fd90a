// Speed of every Bitmap blit mode at full screen and at sprite sizes, and, for the copy,
// keyed, constant-alpha and additive blits, pixman compositing the same pixels in the same
// binary. Pairs are named <mode>/<size>/ours and <mode>/<size>/pixman.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "graphics/Bitmap.h"

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
constexpr uint32_t KEY = 0xFF00FF;
constexpr uint32_t ALPHA = 160;

struct Size {
    int w, h;
};
constexpr Size SIZES[] = {{640, 480}, {32, 32}, {64, 20}, {25, 14}};

// Deterministic picture content: a colour gradient with noise, key pixels in runs like a
// sprite's transparent surround, some black pixels for the zero-skipping modes.
uint32_t picture(int x, int y) {
    uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    h ^= h >> 13;
    return ((uint32_t(x * 3 + y) & 0xFF) << 16) | ((uint32_t(y * 5) & 0xFF) << 8) | (h & 0xFF);
}
bool isKey(int x, int y) {
    return ((x / 6) + (y / 4)) % 3 == 0;
}
bool isBlack(int x, int y) {
    return ((x / 5) + (y / 3)) % 4 == 0;
}

struct Images {
    Bitmap screen;                   // destination, full screen
    Bitmap sprite;                   // opaque source of the given size
    Bitmap keyed;                    // the same with key pixels
    Bitmap dark;                     // the same with black pixels (for the blend modes' zero skip)
    Bitmap mask;                     // grey weights
    Bitmap maskOr;                   // and-mask for blitMaskOr
    Bitmap half;                     // a half-size copy for the scaled blits
    std::vector<uint32_t> argbKeyed; // a8r8g8b8: key pixels alpha 0, others alpha 255

    explicit Images(Size size) {
        screen.create(SCREEN_W, SCREEN_H);
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                screen.pixels[y * SCREEN_W + x] = picture(x + 17, y + 3) ^ 0x00404040;
        const auto make = [&](Bitmap& b, int w, int h, auto at) {
            b.create(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    b.pixels[y * w + x] = at(x, y);
        };
        make(sprite, size.w, size.h, picture);
        make(keyed, size.w, size.h, [](int x, int y) { return isKey(x, y) ? KEY : picture(x, y); });
        make(dark, size.w, size.h, [](int x, int y) { return isBlack(x, y) ? 0u : picture(x, y); });
        make(mask, size.w, size.h,
             [](int x, int y) { return isKey(x, y) ? 0u : (picture(x, y) & 0xFF) * 0x010101u; });
        make(maskOr, size.w, size.h, [](int x, int y) { return isKey(x, y) ? 0xFFFFFFu : 0u; });
        make(half, (size.w + 1) / 2, (size.h + 1) / 2, picture);
        argbKeyed.resize(std::size_t(size.w) * size.h);
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x)
                argbKeyed[y * size.w + x] = isKey(x, y) ? 0u : 0xFF000000u | picture(x, y);
    }
};

// Where a sprite lands: inside the screen, away from the edges (no clipping).
int spriteX(Size s) {
    return (SCREEN_W - s.w) / 2 + 1;
}
int spriteY(Size s) {
    return (SCREEN_H - s.h) / 2 + 1;
}

std::string sizeName(Size s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

using OursFn = std::function<void(Images&, Size)>;

void runOurs(benchmark::State& state, Size size, const OursFn& fn) {
    Images images(size);
    for (auto _ : state) {
        fn(images, size);
        benchmark::DoNotOptimize(images.screen.pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size.w * size.h);
}

// pixman images over the same buffers: a8r8g8b8 for the keyed source, x8r8g8b8 otherwise.
struct PixmanImages {
    pixman_image_t* dst = nullptr;
    pixman_image_t* src = nullptr;
    pixman_image_t* mask = nullptr;
    ~PixmanImages() {
        for (pixman_image_t* i : {dst, src, mask})
            if (i != nullptr)
                pixman_image_unref(i);
    }
};

enum class PixmanCase { COPY, KEYED, ALPHA, ADD };

void runPixman(benchmark::State& state, Size size, PixmanCase which) {
    Images images(size);
    PixmanImages p;
    p.dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, SCREEN_W, SCREEN_H, images.screen.pixels, SCREEN_W * 4);
    pixman_op_t op = PIXMAN_OP_SRC;
    switch (which) {
    case PixmanCase::COPY:
        p.src = pixman_image_create_bits(PIXMAN_x8r8g8b8, size.w, size.h, images.sprite.pixels, size.w * 4);
        break;
    case PixmanCase::KEYED:
        p.src =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, size.w, size.h, images.argbKeyed.data(), size.w * 4);
        op = PIXMAN_OP_OVER;
        break;
    case PixmanCase::ALPHA: {
        p.src = pixman_image_create_bits(PIXMAN_x8r8g8b8, size.w, size.h, images.sprite.pixels, size.w * 4);
        const pixman_color_t alpha = {0, 0, 0, static_cast<uint16_t>(ALPHA * 257)};
        p.mask = pixman_image_create_solid_fill(&alpha);
        op = PIXMAN_OP_OVER;
        break;
    }
    case PixmanCase::ADD:
        p.src = pixman_image_create_bits(PIXMAN_x8r8g8b8, size.w, size.h, images.dark.pixels, size.w * 4);
        op = PIXMAN_OP_ADD;
        break;
    }
    const int x = size.w == SCREEN_W ? 0 : spriteX(size);
    const int y = size.h == SCREEN_H ? 0 : spriteY(size);
    for (auto _ : state) {
        pixman_image_composite32(op, p.src, p.mask, p.dst, 0, 0, 0, 0, x, y, size.w, size.h);
        benchmark::DoNotOptimize(images.screen.pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size.w * size.h);
}

int destX(Size s) {
    return s.w == SCREEN_W ? 0 : spriteX(s);
}
int destY(Size s) {
    return s.h == SCREEN_H ? 0 : spriteY(s);
}

struct Mode {
    const char* name;
    OursFn ours;
    bool hasReference;
    PixmanCase reference;
};

const Mode MODES[] = {
    {"BM_Copy", [](Images& i, Size s) { i.screen.blit(i.sprite, destX(s), destY(s)); }, true,
     PixmanCase::COPY},
    {"BM_Keyed", [](Images& i, Size s) { i.screen.blitKeyed(i.keyed, destX(s), destY(s), KEY); }, true,
     PixmanCase::KEYED},
    {"BM_Alpha", [](Images& i, Size s) { i.screen.blitAlpha(i.sprite, destX(s), destY(s), ALPHA); }, true,
     PixmanCase::ALPHA},
    {"BM_Add", [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_ADD); }, true,
     PixmanCase::ADD},
    {"BM_AlphaKeyed",
     [](Images& i, Size s) { i.screen.blitAlphaKeyed(i.keyed, destX(s), destY(s), ALPHA, KEY); },
     false,
     {}},
    {"BM_Masked",
     [](Images& i, Size s) { i.screen.blitMasked(i.sprite, i.mask, destX(s), destY(s)); },
     false,
     {}},
    {"BM_Tinted",
     [](Images& i, Size s) { i.screen.blitTinted(i.mask, 0xFFE080, destX(s), destY(s)); },
     false,
     {}},
    {"BM_Subtract",
     [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_SUBTRACT); },
     false,
     {}},
    {"BM_And",
     [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_AND); },
     false,
     {}},
    {"BM_Or", [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_OR); }, false, {}},
    {"BM_Xor",
     [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_XOR); },
     false,
     {}},
    {"BM_Invert",
     [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_INVERT); },
     false,
     {}},
    {"BM_MaskOr",
     [](Images& i, Size s) { i.screen.blitMaskOr(i.sprite, i.maskOr, destX(s), destY(s)); },
     false,
     {}},
    {"BM_ScaledKeyed",
     [](Images& i, Size s) { i.screen.blitScaled(i.half, destX(s), destY(s), s.w, s.h, KEY, 255, true); },
     false,
     {}},
    {"BM_ScaledAlpha",
     [](Images& i, Size s) { i.screen.blitScaledAlpha(i.half, destX(s), destY(s), s.w, s.h, ALPHA); },
     false,
     {}},
    {"BM_ScaledAdd",
     [](Images& i, Size s) { i.screen.blitScaledAdd(i.half, destX(s), destY(s), s.w, s.h); },
     false,
     {}},
    {"BM_Tiled",
     [](Images& i, Size s) { i.screen.blitTiled(i.half, 3, 2, s.w, s.h, destX(s), destY(s)); },
     false,
     {}},
};

const bool registered = [] {
    for (const Mode& mode : MODES)
        for (Size size : SIZES) {
            const std::string base = std::string(mode.name) + "/" + sizeName(size);
            const OursFn fn = mode.ours;
            benchmark::RegisterBenchmark((base + "/ours").c_str(),
                                         [size, fn](benchmark::State& st) { runOurs(st, size, fn); });
            if (mode.hasReference) {
                const PixmanCase which = mode.reference;
                benchmark::RegisterBenchmark((base + "/pixman").c_str(), [size, which](benchmark::State& st) {
                    runPixman(st, size, which);
                });
            }
        }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
