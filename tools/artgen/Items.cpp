// Items: the falling power items, pill-shaped capsules 32 x 18 with one symbol per type and a
// shine sweeping across in 30 frames, and the three ammunition gems (9 turning frames).
#include "tools/artgen/ArtSet.h"

#include <cstdio>

namespace art {
namespace {

// Builds a list of deferred drawing jobs and paints nothing until one is run. A table pairs each
// pill's file stem and colour with a callback that draws its symbol, and pills() turns every row
// into one job per frame. gems() queues its stones the same way but paints them in place, without
// callbacks. Each job owns copies of what it needs, starts from a fresh canvas and hands the
// finished picture to the sink under the name it was queued with, so jobs share no mutable state
// with one another.
constexpr int W = 32, H = 18;
constexpr float CX = W * 0.5f, CY = H * 0.5f;
constexpr int FRAMES = 30;

// Negative inside the pill. The axis runs from x = 9 to x = 23 with radius 8, so the shape covers
// 1 to 31 by 1 to 17 and leaves a one-pixel margin on every side.
float pillDist(float x, float y) { return sdCapsule(x, y, 9, CY, W - 9, CY, 8.0f); }

// Centres the string on the pill by its measured width, then shifts it by dx; symbols with a ball
// or bat on the left pass a positive dx to make room.
void text(Canvas& c, std::string_view s, float size, Rgb col, float dx = 0) {
    const float w = textWidth(s, size);
    paintStrokes(c, layoutText(s, CX - w * 0.5f + dx, CY - size * 0.5f, size), 0.9f, col, 0.8f, 0.6f);
}
void miniBall(Canvas& c, float x, float y, float r, Rgb col) {
    c.shape([&](float px, float py) { return sdCircle(px, py, x, y, r); },
            [&](float px, float py, float) { return sphereShade(px - x, py - y, r, col); });
}
void miniBat(Canvas& c, float x0, float x1, float y, Rgb col) {
    c.shape([&](float px, float py) { return sdCapsule(px, py, x0, y, x1, y, 1.8f); },
            [&](float, float py, float) { return sphereShade(0, py - y, 1.9f, col) * 1.1f; });
}
void arrowsText(Canvas& c, const char* s, float dx) { text(c, s, 7, Rgb{1, 1, 1}, dx); }

// One row per pill type. The symbol callback draws over an already painted body and is the same
// for every frame; stem must point to a string that outlives the jobs, as the literals used here
// do.
struct ItemType {
    const char* stem;
    float hue, sat;
    std::function<void(Canvas&)> symbol;
};

// The callbacks capture white and ball by value because they run after this function has returned;
// capturing by reference would leave them dangling.
std::vector<ItemType> itemTypes() {
    const Rgb white{1, 1, 1}, ball = hex(0xE0E8FF);
    return {
        {"ppu", 210, 0.8f, [=](Canvas& c) { miniBat(c, 6, 14, CY, white); arrowsText(c, ">>", 5); }},
        {"ppd", 0, 0.85f, [=](Canvas& c) { miniBat(c, 6, 14, CY, white); arrowsText(c, "<<", 5); }},
        {"pbup", 0, 0.85f, [=](Canvas& c) { miniBall(c, 10, CY, 3.2f, ball); arrowsText(c, ">>", 5); }},
        {"pbdown", 210, 0.8f, [=](Canvas& c) { miniBall(c, 10, CY, 3.2f, ball); arrowsText(c, "<<", 5); }},
        {"pred", 355, 0.9f,
         [=](Canvas& c) {
             c.glow(CX, CY, 5, hex(0xFF3020), 0.8f);
             miniBall(c, CX, CY, 4.2f, hex(0xFF3828));
         }},
        {"pblue", 220, 0.9f,
         [=](Canvas& c) {
             c.glow(CX, CY, 5, hex(0x2060FF), 0.8f);
             miniBall(c, CX, CY, 4.2f, hex(0x3878FF));
         }},
        {"ppbigger", 150, 0.8f, [=](Canvas& c) { miniBat(c, 11, 21, CY, white); text(c, "<    >", 6, white); }},
        {"ppsmaller", 0, 0.85f, [=](Canvas& c) { miniBat(c, 13, 19, CY, white); text(c, ">     <", 6, white); }},
        {"pmball", 190, 0.8f,
         [=](Canvas& c) {
             miniBall(c, CX - 5, CY + 1.5f, 2.6f, ball);
             miniBall(c, CX, CY - 2, 2.6f, ball);
             miniBall(c, CX + 5, CY + 1.5f, 2.6f, ball);
         }},
        {"prb", 0, 0.85f, [=](Canvas& c) { miniBall(c, 10, CY, 3.2f, ball); text(c, "?", 8, hex(0xFFF060), 4); }},
        {"pelec", 265, 0.75f,
         [=](Canvas& c) {
             paintStrokes(c, {{CX + 3, 3.5f, CX - 2, CY}, {CX - 2, CY, CX + 2, CY}, {CX + 2, CY, CX - 3, H - 3.5f}}, 1.0f,
                          hex(0xFFF680), 0.8f, 0.6f);
         }},
        {"pauto", 170, 0.75f,
         [=](Canvas& c) {
             miniBat(c, 7, W - 7, CY + 3.5f, hex(0x80FFE0));
             std::vector<Segment> up;
             // Two chevrons, centred at x = 11 and x = 21, each made of two strokes meeting at a
             // peak 3 above the middle, over the bat.
             for (float x : {CX - 5, CX + 5})
                 up.insert(up.end(), {{x - 3, CY, x, CY - 3}, {x, CY - 3, x + 3, CY}});
             paintStrokes(c, up, 0.8f, white, 0.7f, 0.5f);
         }},
        {"pgonc", 45, 0.85f, [=](Canvas& c) { text(c, "100", 7, hex(0xFFFCE0)); }},
        {"pgonb", 38, 0.9f, [=](Canvas& c) { text(c, "200", 7, hex(0xFFFCE0)); }},
        {"pgona", 30, 0.95f, [=](Canvas& c) { text(c, "500", 7, hex(0xFFFFFF)); }},
        {"zapper", 280, 0.6f, [=](Canvas& c) { text(c, "Z", 8, hex(0xB0FFB0)); }},
        {"gluon", 280, 0.6f, [=](Canvas& c) { text(c, "G", 8, hex(0xB0FFFF)); }},
        {"laser", 280, 0.6f, [=](Canvas& c) { text(c, "L", 8, hex(0xFFB0FF)); }},
        {"tnt", 10, 0.95f, [=](Canvas& c) { text(c, "TNT", 7, hex(0xFFE040)); }},
        {"prediction", 200, 0.5f,
         [=](Canvas& c) {
             // Five dots climbing to the right, from (8, 12) to (24, 5.6).
             for (int i = 0; i < 5; ++i)
                 miniBall(c, 8 + i * 4.0f, CY + 3 - i * 1.6f, 1.1f, white);
         }},
        {"random", 320, 0.7f, [=](Canvas& c) { text(c, "?!", 8, hex(0xFFF0A0)); }},
        {"cannon", 280, 0.6f,
         [=](Canvas& c) {
             miniBall(c, CX - 3, CY + 1, 3.6f, hex(0x8890A0));
             paintStrokes(c, {{CX, CY - 1, CX + 7, CY - 4}}, 1.4f, hex(0xA0A8B8), 0.8f, 0.8f);
         }},
        {"tractor", 100, 0.7f,
         [=](Canvas& c) {
             for (float r : {2.0f, 4.5f, 7.0f})
                 c.shape([&](float x, float y) { return std::max(std::fabs(sdCircle(x, y, CX, CY + 5, r)) - 0.7f, y - CY - 3); },
                         [](float, float, float) { return hex(0xD0FFD0); });
         }},
    };
}

// Pills use four digits and gems two: frame 3 gives ppu0003.bmp or emerald03.bmp, under powerups
// with a single backslash. A name beyond 95 characters would be cut short.
std::string frameEntry(const char* stem, int frame, bool fourDigits) {
    char name[96];
    std::snprintf(name, sizeof name, fourDigits ? "powerups\\%s%04d.bmp" : "powerups\\%s%02d.bmp", stem, frame);
    return name;
}

void pills(ArtJobs& jobs) {
    for (const ItemType& type : itemTypes())
        for (int f = 0; f < FRAMES; ++f) {
            const std::string entry = frameEntry(type.stem, f, true);
            // Capture by value is required: the loop variables and the temporary table are gone
            // when the job runs.
            jobs.push_back({entry, [entry, type, f](ArtSink& sink) {
                                Canvas c(W, H);
                                const Rgb shell = hsv(type.hue, type.sat, 0.85f);
                                paintBody(c, 0, 0, W, H, pillDist, BodyLook{shell, 2.5f, 0.5f, 0.55f});
                                type.symbol(c);
                                // The shine: a bright slanted band crossing the pill once per loop.
                                const float pos = -8 + (W + 16) * f / static_cast<float>(FRAMES);
                                c.light([&](float x, float y) {
                                    // Leaves the outermost 1.2 pixels of the pill, and everything
                                    // outside it, without shine. Running after the symbol lets the
                                    // band pass over that too.
                                    if (pillDist(x, y) > -1.2f)
                                        return Rgb{};
                                    const float band = std::fabs(x - pos + (y - CY) * 0.6f);
                                    return Rgb{1, 1, 1} * (0.45f * clamp01(1 - band / 3.0f));
                                });
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
}

// Gems: a cut stone turning about its vertical axis (9 frames).
void gems(ArtJobs& jobs) {
    struct Gem {
        const char* stem;
        float hue;
    };
    for (const Gem& g : {Gem{"emerald", 140}, Gem{"gem_topaz", 42}, Gem{"gem_ruby", 350}})
        for (int f = 0; f < 9; ++f) {
            const std::string entry = frameEntry(g.stem, f, false);
            jobs.push_back({entry, [entry, g, f](ArtSink& sink) {
                                constexpr int S = 18;
                                constexpr float C = S * 0.5f;
                                Canvas c(S, S);
                                // After nine steps turn would reach two thirds of pi, so turn * 3
                                // completes a full circle and the brightness of the centre repeats
                                // smoothly.
                                const float turn = f * 3.14159265f / 9.0f * 2.0f / 3.0f; // one facet per loop
                                auto gem = [](float x, float y) { return sdPolygon(x, y, C, C, 7.8f, 6, 0.5236f); };
                                c.glow(C, C, 5, hsv(g.hue, 0.8f, 0.6f), 0.6f);
                                c.shape(gem, [&](float x, float y, float d) {
                                    // Facet index from the angle, shifted by the turn.
                                    const float ang = std::atan2(y - C, (x - C) * 1.3f) + turn;
                                    // Each facet spans 60 degrees. Adding 12, a multiple of 6,
                                    // leaves the index unchanged but keeps the value positive,
                                    // since % on a negative int would give a negative index. An
                                    // angle of -1 becomes 11.05, floors to 11 and yields facet 5.
                                    const int facet = static_cast<int>(std::floor(ang / 1.0471976f + 12)) % 6;
                                    const float r = std::hypot(x - C, y - C) / 7.8f;
                                    // Brightness climbs from 0.55 at facet 0 to 0.91 at facet 3,
                                    // then drops to 0.53 and 0.65 for the last two, giving the
                                    // stone a dark side.
                                    float light = 0.55f + 0.12f * facet - (facet > 3 ? 0.5f : 0);
                                    // The flat centre ignores the facets and pulses as a whole
                                    // between 0.75 and 1.25; the excess over 1 is clamped in the
                                    // value but still lowers the saturation below.
                                    if (r < 0.45f)
                                        light = 1.0f - 0.25f * std::cos(turn * 3);
                                    Rgb col = hsv(g.hue, 0.85f - 0.3f * clamp01(light - 0.7f), clamp01(light));
                                    // Halves the colour within 0.8 of the edge, which gives the
                                    // stone a dark outline.
                                    return d > -0.8f ? col * 0.5f : col;
                                });
                                // The sparkle drifts right between x = 6 and x = 12. It starts at
                                // 7.2, and fmod wraps it back to the left on the last frame.
                                const float sx = C - 3 + 6 * std::fmod(f / 9.0f + 0.2f, 1.0f);
                                c.glow(sx, C - 3, 1.2f, Rgb{1, 1, 1}, 0.9f);
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
}

} // namespace

void addItemArt(ArtJobs& jobs) {
    pills(jobs);
    gems(jobs);
}

} // namespace art
