// Panels: the four full-screen pictures (640 x 480 JPEGs): the maker's splash, the title with
// its logo, the players screen and the ending. The title's logo masks and the imposter are
// drawn from the same strokes as the logo painted in the title picture, so they lie exactly
// over it at the places the title screen puts them.
#include "tools/artgen/ArtSet.h"

namespace art {
namespace {

constexpr int SW = 640, SH = 480;

void spaceBackdrop(Canvas& c, uint32_t seed, Rgb a, Rgb b, float nebula) {
    c.fill(hex(0x020308));
    c.light([](float, float y) { return mix(hex(0x050A1C), hex(0x01020A), y / SH); });
    paintNebula(c, seed, a, b, 150, nebula);
    paintStarfield(c, seed * 31ull + 5, 420);
}

// One logo part: its strokes, painted as bevelled bars with a dark outline.
struct LogoPart {
    std::vector<Segment> strokes;
    float radius, outline;
    Rgb colour;
    int maskX, maskY; // the mask's top-left on the screen
    int maskW, maskH;
};

// Lays text out so that the mask's top-left corner (strokes' box less the padding) lands on
// (maskX, maskY).
LogoPart makeLogoPart(std::string_view text, float size, float radius, float outline, Rgb colour, int maskX,
                      int maskY) {
    LogoPart p{{}, radius, outline, colour, maskX, maskY, 0, 0};
    const float pad = radius + outline + 2;
    p.strokes = layoutText(text, maskX + pad, maskY + pad, size, 1.9f);
    float x0, y0, x1, y1;
    strokeBounds(p.strokes, x0, y0, x1, y1);
    // The box starts exactly at the first stroke's left and top; shift so it sits on the pad.
    for (Segment& s : p.strokes) {
        s.ax += maskX + pad - x0;
        s.bx += maskX + pad - x0;
        s.ay += maskY + pad - y0;
        s.by += maskY + pad - y0;
    }
    p.maskW = static_cast<int>(std::ceil(x1 - x0 + 2 * pad));
    p.maskH = static_cast<int>(std::ceil(y1 - y0 + 2 * pad));
    return p;
}

void paintLogo(Canvas& c, const LogoPart& p, const Ramp& metal) {
    float x0, y0, x1, y1;
    strokeBounds(p.strokes, x0, y0, x1, y1);
    // Glow behind, outline, then the metal letters with a coloured bevel.
    c.light([&](float x, float y) {
        const float d = std::max(distanceToStrokes(p.strokes, x, y) - p.radius, 0.0f);
        return p.colour * (0.35f * std::exp(-d * d / 90.0f));
    });
    c.shape([&](float x, float y) { return distanceToStrokes(p.strokes, x, y) - p.radius - p.outline; },
            [](float, float, float) { return hex(0x04060A); });
    auto dist = [&](float x, float y) { return distanceToStrokes(p.strokes, x, y) - p.radius; };
    c.shape(dist, [&](float x, float y, float d) {
        Rgb col = metal.at(clamp01((y - y0 + p.radius) / (y1 - y0 + 2 * p.radius)));
        const float b = bevelLight(dist, x, y, d, p.radius * 0.7f);
        col = b > 0 ? mix(col, Rgb{1, 1, 1}, b * 0.7f) : mix(col, p.colour * 0.5f, -b * 0.7f);
        return col;
    });
}

void maskOf(const LogoPart& p, Canvas& mask) {
    mask.shape([&](float x, float y) { return distanceToStrokes(p.strokes, x + p.maskX, y + p.maskY) - p.radius; },
               [](float, float, float) { return Rgb{1, 1, 1}; });
}

void titleJob(ArtJobs& jobs) {
    jobs.push_back({"panels\\title.jpg", [](ArtSink& sink) {
                        Canvas c(SW, SH);
                        spaceBackdrop(c, 2004, hex(0x6030C0), hex(0x20A0C0), 0.9f);
                        // A planet's limb low on the screen, under the menu.
                        c.shape([](float x, float y) { return sdCircle(x, y, 320, 1180, 800); },
                                [](float x, float y, float) {
                                    const float t = clamp01((y - 380) / 100);
                                    return mix(hex(0x183060), hex(0x050812), t) * (0.8f + 0.2f * std::sin(x * 0.01f));
                                });
                        c.light([](float x, float y) {
                            const float d = std::fabs(sdCircle(x, y, 320, 1180, 800));
                            return hex(0x3080FF) * (0.5f * std::exp(-d * d / 60.0f));
                        });
                        // The two logo parts: "ZORP" at (174, 60) and "QUIB'S" in front of it at
                        // (23, 117).
                        const LogoPart zorp = makeLogoPart("ZORP", 96, 9.0f, 2.5f, hex(0x40FF60), 174, 60);
                        const LogoPart quib = makeLogoPart("QUIB'S", 44, 5.0f, 2.0f, hex(0x30E0FF), 23, 117);
                        paintLogo(c, zorp, Ramp{{0.0f, 0xF0FFE0}, {0.45f, 0x70E060}, {0.55f, 0x186018}, {1.0f, 0xA0FF90}});
                        paintLogo(c, quib, Ramp{{0.0f, 0xFFFFFF}, {0.45f, 0x90D8F0}, {0.55f, 0x205878}, {1.0f, 0xC0F0FF}});
                        // The subtitle under the logo.
                        const auto brik = layoutText("BRIKZAP", 360, 196, 20, 1.7f);
                        paintStrokes(c, brik, 2.0f, hex(0xFFC840), 1.5f);

                        Bitmap title;
                        c.toBitmap(title, Store::Opaque);
                        sink.jpeg("panels\\title.jpg", title, 92);

                        Canvas zorpMask(zorp.maskW, zorp.maskH), quibMask(quib.maskW, quib.maskH);
                        maskOf(zorp, zorpMask);
                        maskOf(quib, quibMask);
                        sink.bmp("gui\\zorp title mask.bmp", zorpMask, Store::Mask);
                        sink.bmp("gui\\qv title mask.bmp", quibMask, Store::Mask);

                        // The imposter: the title's own pixels wherever the front part (its
                        // letters and outline) covers, black elsewhere, one pixel up and left
                        // of the mask with a pixel of margin all round.
                        const int ix = quib.maskX - 1, iy = quib.maskY - 1;
                        Bitmap imposter;
                        imposter.create(quib.maskW + 2, quib.maskH + 2);
                        for (int y = 0; y < imposter.height; ++y)
                            for (int x = 0; x < imposter.width; ++x) {
                                const float d = distanceToStrokes(quib.strokes, x + ix + 0.5f, y + iy + 0.5f) -
                                                quib.radius - quib.outline;
                                uint32_t p = d < 0 ? title.getPixel(x + ix, y + iy) : 0;
                                if (d < 0 && p == 0)
                                    p = 0x010101;
                                imposter.pixels[y * imposter.width + x] = p;
                            }
                        sink.bmp("gui\\qv imposter.bmp", imposter);
                    }});
}

void otherPanels(ArtJobs& jobs) {
    jobs.push_back({"panels\\c512.jpg", [](ArtSink& sink) {
                        Canvas c(SW, SH);
                        spaceBackdrop(c, 512, hex(0x203080), hex(0x802060), 0.5f);
                        // The maker's emblem: a ring around "512", the name below.
                        c.light([](float x, float y) {
                            const float d = std::fabs(sdCircle(x, y, 320, 200, 110)) - 4;
                            return hex(0x40A0FF) * (0.9f * std::exp(-std::max(d, 0.0f) * std::max(d, 0.0f) / 30.0f));
                        });
                        const float w = textWidth("512", 110);
                        paintStrokes(c, layoutText("512", 320 - w * 0.5f, 145, 110), 9, hex(0xD8E8FF), 2.5f);
                        const float nw = textWidth("CORVANE", 30, 2.2f);
                        paintStrokes(c, layoutText("CORVANE", 320 - nw * 0.5f, 326, 30, 2.2f), 2.6f, hex(0x80C8FF), 1.5f);
                        sink.jpeg("panels\\c512.jpg", c, 92);
                    }});
    jobs.push_back({"panels\\player.jpg", [](ArtSink& sink) {
                        Canvas c(SW, SH);
                        spaceBackdrop(c, 77, hex(0x1840A0), hex(0x104060), 0.35f);
                        // A faint console grid and a framed panel behind the player list.
                        c.light([](float x, float y) {
                            const float gx = std::fabs(std::fmod(x, 40.0f) - 20), gy = std::fabs(std::fmod(y, 40.0f) - 20);
                            const float line = std::max(clamp01(1 - (20 - gx)), clamp01(1 - (20 - gy)));
                            return hex(0x0C2A48) * (0.5f * line);
                        });
                        auto panel = [](float x, float y) { return sdRoundBox(x, y, 320, 250, 300, 215, 14); };
                        c.shape(panel, [](float, float, float d) {
                            return d > -2.5f ? hex(0x3890D0) : hex(0x061020);
                        }, 0.6f);
                        sink.jpeg("panels\\player.jpg", c, 92);
                    }});
    jobs.push_back({"panels\\end_back.jpg", [](ArtSink& sink) {
                        Canvas c(SW, SH);
                        spaceBackdrop(c, 999, hex(0xC04080), hex(0x4060E0), 0.8f);
                        // Dawn over a planet: a wide bright horizon.
                        c.shape([](float x, float y) { return sdCircle(x, y, 320, 1400, 1020); },
                                [](float x, float y, float) {
                                    const float n = fbm(x * 0.01f, y * 0.04f, 99, 4);
                                    return mix(hex(0x30204A), hex(0x0A0814), clamp01((y - 380) / 100)) * (0.7f + 0.6f * n);
                                });
                        c.light([](float x, float y) {
                            const float d = std::fabs(sdCircle(x, y, 320, 1400, 1020));
                            const float sun = std::exp(-((x - 420) * (x - 420)) / 20000.0f);
                            return hex(0xFFA040) * (0.9f * std::exp(-d * d / 80.0f) * (0.3f + sun)) +
                                   hex(0xFF6020) * (0.25f * std::exp(-d / 40.0f) * sun);
                        });
                        sink.jpeg("panels\\end_back.jpg", c, 92);
                    }});
}

} // namespace

void addPanelArt(ArtJobs& jobs) {
    titleJob(jobs);
    otherPanels(jobs);
}

} // namespace art
