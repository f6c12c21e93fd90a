// Speed of every Bitmap blit mode at full screen and at sprite sizes, and, for every mode pixman
// has an operation for, pixman doing the same operation on the same bytes in the same binary,
// in the formats of its fastest path for it. Pairs are named <mode>/<size>/ours and
// <mode>/<size>/pixman; the keyed modes, which pixman cannot do on these bytes, are measured
// against pixman's plain copy of the same rectangle, <mode>/<size>/pixman_copy_floor.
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

// Full-screen blits start at the origin, sprites at spriteX/Y.
int destX(Size s) {
    return s.w == SCREEN_W ? 0 : spriteX(s);
}
int destY(Size s) {
    return s.h == SCREEN_H ? 0 : spriteY(s);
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

// pixman images over the same buffers.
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

// The pixman operation each of our modes is measured against. Where no pixman operation gives
// our pixels for the same bytes (a colour key), the plain copy of the same rectangle stands
// in as the floor no keyed blit can beat, and its name says so.
enum class PixmanCase { COPY, ALPHA, ADD, MASKED, TINTED, SCALED_COPY, SCALED_ALPHA, SCALED_ADD, TILED };

pixman_image_t* wrap(pixman_format_code_t format, Bitmap& b) {
    return pixman_image_create_bits(format, b.width, b.height, b.pixels, b.width * 4);
}

pixman_image_t* solid(uint32_t argb) {
    const pixman_color_t c = {
        static_cast<uint16_t>(((argb >> 16) & 0xFF) * 257), static_cast<uint16_t>(((argb >> 8) & 0xFF) * 257),
        static_cast<uint16_t>((argb & 0xFF) * 257), static_cast<uint16_t>((argb >> 24) * 257)};
    return pixman_image_create_solid_fill(&c);
}

// The source scaled nearest-neighbour from its own size to the destination rectangle.
void scaleTo(pixman_image_t* src, const Bitmap& from, Size to) {
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(from.width) / to.w),
                                pixman_double_to_fixed(double(from.height) / to.h));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

void runPixman(benchmark::State& state, Size size, PixmanCase which) {
    Images images(size);
    PixmanImages p;
    // The screen as pixman's a8r8g8b8 (its fastest formats for these operations): the bytes
    // are the same, and the alpha byte of our pixels is never read as coverage.
    p.dst = wrap(PIXMAN_a8r8g8b8, images.screen);
    pixman_op_t op = PIXMAN_OP_SRC;
    int srcX = 0, srcY = 0;
    switch (which) {
    case PixmanCase::COPY:
        p.src = wrap(PIXMAN_x8r8g8b8, images.sprite);
        break;
    case PixmanCase::ALPHA:
        p.src = wrap(PIXMAN_x8r8g8b8, images.sprite);
        p.mask = solid(ALPHA << 24);
        op = PIXMAN_OP_OVER;
        break;
    case PixmanCase::ADD:
        p.src = wrap(PIXMAN_a8r8g8b8, images.dark);
        op = PIXMAN_OP_ADD;
        break;
    case PixmanCase::MASKED: // the grey mask as per-channel coverage
        p.src = wrap(PIXMAN_x8r8g8b8, images.sprite);
        p.mask = wrap(PIXMAN_a8r8g8b8, images.mask);
        pixman_image_set_component_alpha(p.mask, 1);
        op = PIXMAN_OP_OVER;
        break;
    case PixmanCase::TINTED:
        p.src = solid(0xFFFFE080u);
        p.mask = wrap(PIXMAN_a8r8g8b8, images.mask);
        pixman_image_set_component_alpha(p.mask, 1);
        op = PIXMAN_OP_OVER;
        break;
    case PixmanCase::SCALED_COPY:
        p.src = wrap(PIXMAN_x8r8g8b8, images.half);
        scaleTo(p.src, images.half, size);
        break;
    case PixmanCase::SCALED_ALPHA:
        p.src = wrap(PIXMAN_x8r8g8b8, images.half);
        scaleTo(p.src, images.half, size);
        p.mask = solid(ALPHA << 24);
        op = PIXMAN_OP_OVER;
        break;
    case PixmanCase::SCALED_ADD:
        p.src = wrap(PIXMAN_a8r8g8b8, images.half);
        scaleTo(p.src, images.half, size);
        op = PIXMAN_OP_ADD;
        break;
    case PixmanCase::TILED:
        p.src = wrap(PIXMAN_x8r8g8b8, images.half);
        pixman_image_set_repeat(p.src, PIXMAN_REPEAT_NORMAL);
        srcX = 3;
        srcY = 2;
        break;
    }
    const int x = destX(size);
    const int y = destY(size);
    for (auto _ : state) {
        pixman_image_composite32(op, p.src, p.mask, p.dst, srcX, srcY, 0, 0, x, y, size.w, size.h);
        benchmark::DoNotOptimize(images.screen.pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size.w * size.h);
}

struct Reference {
    const char* name; // empty: no pixman measure
    PixmanCase which;
};

struct Mode {
    const char* name;
    OursFn ours;
    Reference reference;
};

constexpr Reference NONE{"", {}};

const Mode MODES[] = {
    {"BM_Copy",
     [](Images& i, Size s) { i.screen.blit(i.sprite, destX(s), destY(s)); },
     {"pixman", PixmanCase::COPY}},
    {"BM_Keyed",
     [](Images& i, Size s) { i.screen.blitKeyed(i.keyed, destX(s), destY(s), KEY); },
     {"pixman_copy_floor", PixmanCase::COPY}},
    {"BM_Alpha",
     [](Images& i, Size s) { i.screen.blitAlpha(i.sprite, destX(s), destY(s), ALPHA); },
     {"pixman", PixmanCase::ALPHA}},
    {"BM_Add",
     [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_ADD); },
     {"pixman", PixmanCase::ADD}},
    {"BM_AlphaKeyed",
     [](Images& i, Size s) { i.screen.blitAlphaKeyed(i.keyed, destX(s), destY(s), ALPHA, KEY); }, NONE},
    {"BM_Masked",
     [](Images& i, Size s) { i.screen.blitMasked(i.sprite, i.mask, destX(s), destY(s)); },
     {"pixman", PixmanCase::MASKED}},
    {"BM_Tinted",
     [](Images& i, Size s) { i.screen.blitTinted(i.mask, 0xFFE080, destX(s), destY(s)); },
     {"pixman", PixmanCase::TINTED}},
    {"BM_Subtract", [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_SUBTRACT); },
     NONE},
    {"BM_And", [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_AND); }, NONE},
    {"BM_Or", [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_OR); }, NONE},
    {"BM_Xor", [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_XOR); }, NONE},
    {"BM_Invert", [](Images& i, Size s) { i.screen.blitBlend(i.dark, destX(s), destY(s), BLEND_INVERT); },
     NONE},
    {"BM_MaskOr", [](Images& i, Size s) { i.screen.blitMaskOr(i.sprite, i.maskOr, destX(s), destY(s)); },
     NONE},
    {"BM_ScaledKeyed",
     [](Images& i, Size s) { i.screen.blitScaled(i.half, destX(s), destY(s), s.w, s.h, KEY, 255, true); },
     {"pixman_copy_floor", PixmanCase::SCALED_COPY}},
    {"BM_ScaledAlpha",
     [](Images& i, Size s) { i.screen.blitScaledAlpha(i.half, destX(s), destY(s), s.w, s.h, ALPHA); },
     {"pixman", PixmanCase::SCALED_ALPHA}},
    {"BM_ScaledAdd",
     [](Images& i, Size s) { i.screen.blitScaledAdd(i.half, destX(s), destY(s), s.w, s.h); },
     {"pixman", PixmanCase::SCALED_ADD}},
    {"BM_Tiled",
     [](Images& i, Size s) { i.screen.blitTiled(i.half, 3, 2, s.w, s.h, destX(s), destY(s)); },
     {"pixman", PixmanCase::TILED}},
};

const bool registered = [] {
    for (const Mode& mode : MODES)
        for (Size size : SIZES) {
            const std::string base = std::string(mode.name) + "/" + sizeName(size);
            const OursFn fn = mode.ours;
            benchmark::RegisterBenchmark((base + "/ours").c_str(),
                                         [size, fn](benchmark::State& st) { runOurs(st, size, fn); });
            if (*mode.reference.name != '\0') {
                const PixmanCase which = mode.reference.which;
                benchmark::RegisterBenchmark(
                    (base + "/" + mode.reference.name).c_str(),
                    [size, which](benchmark::State& st) { runPixman(st, size, which); });
            }
        }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
