// Hud: the play frame "gui\border.jpg" with a recess for every instrument at its place, the
// floor-shield strip cut from it, and the instruments and play sprites of gui\: bats, glows,
// weapon mounts, tractor, mascot walkers, tanks, LEDs, meters, gauges, highlights, bolts,
// trophies, the watching eye and the brick star.
#include "tools/artgen/ArtSet.h"

#include <cstdio>

namespace art {

// Queues the jobs for the play frame and the sprites and gauges around it, and holds two painters,
// for the mascot and the trophy, that have external linkage. addHudArt calls four functions that
// append jobs; each job paints its own Canvas in layers and passes it to the sink. Later layers
// cover earlier ones, so the order of the shape calls decides what stays visible. The frame's
// geometry comes from the FIELD constants and the recess table, while the instrument images repeat
// matching sizes as plain numbers, so the two have to be changed together.
void paintMascot(Canvas& c, float cx, float cy, float r, float lookX) {
    // Antennae first, so the head covers their roots.
    for (float side : {-1.0f, 1.0f}) {
        // Sizes scale with r, and the small constants added to stalk and tip keep them visible
        // when the figure is tiny. The tips reach 1.51 r + 0.4 above cy, so the caller has to
        // leave that much room over the head.
        const float tx = cx + side * r * 0.55f, ty = cy - r * 1.35f;
        c.shape([&](float x, float y) { return sdCapsule(x, y, cx + side * r * 0.3f, cy - r * 0.6f, tx, ty, r * 0.07f + 0.3f); },
                [](float, float, float) { return hex(0x40A040); });
        c.shape([&](float x, float y) { return sdCircle(x, y, tx, ty, r * 0.16f + 0.4f); },
                [&](float x, float y, float) { return sphereShade(x - tx, y - ty, r * 0.16f + 0.4f, hex(0xFFE040)); });
    }
    c.shape([&](float x, float y) { return sdCircle(x, y, cx, cy, r); },
            [&](float x, float y, float) { return sphereShade(x - cx, y - cy, r, hex(0x48D848), 0.6f); });
    for (float ex : {-0.38f, 0.38f}) {
        const float px = cx + ex * r, py = cy - 0.12f * r;
        c.shape([&](float x, float y) { return sdCircle(x, y, px, py, r * 0.28f); },
                [](float, float, float) { return Rgb{1, 1, 1}; });
        // lookX runs from -1 (left) to 1 (right). At either end the pupil's far edge lies 0.264 r
        // from the eye's centre, just inside the white's 0.28 r; beyond about 1.1 it would cross
        // the rim.
        const float ix = px + lookX * r * 0.12f;
        c.shape([&](float x, float y) { return sdCircle(x, y, ix, py + r * 0.03f, r * 0.14f); },
                [](float, float, float) { return Rgb{0.02f, 0.02f, 0.06f}; });
    }
    // A grin.
    c.shape([&](float x, float y) {
        // A circle outline cut to the part below cy + 0.3 r, which leaves an arc curving upwards
        // at both ends. With cy = 24 and r = 14 it keeps rows below 28.2, and its lowest point
        // lies near 32.4.
        return std::max(std::fabs(sdCircle(x, y, cx, cy + r * 0.05f, r * 0.55f)) - r * 0.06f - 0.2f, cy + r * 0.3f - y);
    },
            [](float, float, float) { return hex(0x104010); });
}

void paintTrophy(Canvas& c, float w, float h, const Ramp& metal) {
    const float cx = w * 0.5f;
    // The distance function is named because it serves twice: as the outline for shape and as the
    // surface bevelLight probes. Measures are fractions of w and h, so one function draws both
    // trophy sizes.
    auto cup = [&](float x, float y) {
        const float bowl = std::max(sdCircle(x, y, cx, h * 0.18f, w * 0.42f), y - h * 0.52f);
        // Cuts the circle off above 0.1 h, which gives the cup its flat rim.
        const float top = std::max(bowl, h * 0.1f - y);
        const float stem = sdRoundBox(x, y, cx, h * 0.62f, w * 0.08f, h * 0.12f, 0.5f);
        const float base = sdRoundBox(x, y, cx, h * 0.86f, w * 0.32f, h * 0.09f, 1.0f);
        const float handles = std::fabs(sdCircle(x, y, cx, h * 0.3f, w * 0.44f)) - w * 0.04f - 0.3f;
        // The handles come from one ring, limited to rows within 0.12 h of its centre so that just
        // the side arcs remain. For a 40 x 56 cup that is y = 10.1 to 23.5, and the ring's outer
        // radius of 19.5 still fits the half width of 20.
        return std::min({top, stem, base, std::max(handles, std::fabs(y - h * 0.3f) - h * 0.12f)});
    };
    c.shape(cup, [&](float x, float y, float d) {
        // Reduces to x / w, so the ramp runs once from the left edge to the right and the cup
        // looks round.
        Rgb col = metal.at(clamp01((x - cx) / w + 0.5f));
        const float b = bevelLight(cup, x, y, d, 1.5f);
        // The bevel is signed: edges turned to the light blend up to halfway to white, those
        // turned away darken by up to half.
        col = b > 0 ? mix(col, Rgb{1, 1, 1}, b * 0.5f) : col * (1 + b * 0.5f);
        return col;
    });
}

namespace {

// ---- the frame -------------------------------------------------------------------------

constexpr int FIELD_L = 63, FIELD_T = 82, FIELD_R = 577, FIELD_B = 448;

// Edges in frame pixels; centre and half size are derived from them. A radius of half the side
// makes a circle, as for the LEDs: 22 x 22 with radius 11.
struct Recess {
    float x0, y0, x1, y1, radius;
};

// Every instrument's place in the frame (design pixels, screen rows).
constexpr Recess RECESSES[] = {
    {66, 13, 178, 43, 5},    {239, 13, 400, 43, 5},   {446, 13, 584, 43, 5},   // score panel
    {56, 55, 126, 71, 3},    {171, 55, 241, 71, 3},   {286, 55, 356, 71, 3},   // power meters
    {401, 55, 471, 71, 3},   {513, 55, 583, 71, 3},                            //
    {5, 66, 29, 256, 7},     {607, 66, 631, 256, 7},                           // tanks
    {6, 271, 28, 293, 11},   {616, 271, 638, 293, 11}, {616, 302, 638, 324, 11}, // LEDs
    {3, 300, 25, 322, 11},                                                      // eye
    {16, 331, 44, 377, 6},   {595, 331, 623, 377, 6},                           // liquids
    {6, 406, 34, 444, 4},    {604, 372, 640, 457, 3},                           // trophy, gauges
};

// The noise is stretched: it varies 15 times faster down than across, which gives the long
// horizontal streaks of brushed metal.
float frameGrain(float x, float y, uint32_t seed) { return fbm(x * 0.02f, y * 0.3f, seed, 3); }

// The seam test holds left of FIELD_L and from FIELD_R on, so each 80th row darkens by 40% in the
// side columns while the span between them keeps its plain grain.
Rgb frameMetal(float x, float y, uint32_t seed) {
    const float grain = frameGrain(x, y, seed);
    Rgb col = mix(hex(0x2A3344), hex(0x445066), grain);
    // Panel seams every 80 pixels down the columns and across the top.
    if (std::fmod(y, 80.0f) < 1.0f && (x < FIELD_L || x >= FIELD_R))
        col = col * 0.6f;
    return col;
}

// Paints from back to front: metal, rim, accent, field, recesses, tubes, text bands, rivets. A
// layer moved forward would be painted over by those after it.
void drawFrame(Canvas& c) {
    // A fixed seed keeps the grain the same on every run.
    const uint32_t seed = 512;
    // A constant distance of -10 counts every pixel as inside, so shape floods the whole canvas
    // while the colour still depends on position.
    c.shape([](float, float) { return -10.0f; }, [&](float x, float y, float) { return frameMetal(x, y, seed); });
    // Chrome rim around the playfield.
    const Ramp chrome = chromeRamp();
    // The field's rectangle grown by 5 pixels on each side, so x = 58 to 582 and y = 77 to 453. It
    // is a filled shape; the black field painted later leaves a ring of it. The accent line reuses
    // this distance 2.5 pixels further out.
    auto rimOuter = [](float x, float y) {
        return sdRoundBox(x, y, (FIELD_L + FIELD_R) * 0.5f, (FIELD_T + FIELD_B) * 0.5f, (FIELD_R - FIELD_L) * 0.5f + 5,
                          (FIELD_B - FIELD_T) * 0.5f + 5, 8);
    };
    c.shape(rimOuter, [&](float x, float y, float d) {
        // 0 at the rim's outer edge and 1 from five pixels inwards, where the field begins.
        const float t = clamp01(-d / 5.0f);
        // The ramp position stays between 0.15 and 0.95, away from both ends of the chrome ramp;
        // the y term shifts the reflection slightly down the screen.
        Rgb col = chrome.at(clamp01(0.15f + 0.7f * t + 0.1f * (y / 480.0f)));
        const float b = bevelLight(rimOuter, x, y, d, 3);
        return b > 0 ? mix(col, Rgb{1, 1, 1}, b * 0.4f) : col * (1 + b * 0.5f);
    });
    // A cyan accent line around the rim.
    c.shape([&](float x, float y) { return std::fabs(rimOuter(x, y) - 2.5f) - 0.6f; },
            [](float, float, float) { return hex(0x30C8FF); }, 0.8f);
    // The playfield (overwritten black by the game anyway).
    c.shape([](float x, float y) {
        // Has to come after the rim, whose fill also covers this area. The corner radius is
        // practically zero, so the field keeps square corners inside the rounded rim.
        return sdRoundBox(x, y, (FIELD_L + FIELD_R) * 0.5f, (FIELD_T + FIELD_B) * 0.5f, (FIELD_R - FIELD_L) * 0.5f,
                          (FIELD_B - FIELD_T) * 0.5f, 0.01f);
    },
            [](float, float, float) { return Rgb{}; });
    // Recesses: dark glass with a bevelled lip, the lit edge below (a sunken look).
    for (const Recess& r : RECESSES) {
        // The recess outline. The lip uses it grown by 2 pixels and the glass uses it as it is, so
        // the glass, painted second, leaves a 2 pixel border showing.
        auto dist = [&](float x, float y) {
            return sdRoundBox(x, y, (r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f, (r.x1 - r.x0) * 0.5f,
                              (r.y1 - r.y0) * 0.5f, r.radius);
        };
        // The box limits the work to the pixels around this recess. It needs a margin of at least
        // the lip's 2 pixels, or the lip would be clipped.
        c.shape(static_cast<int>(r.x0) - 3, static_cast<int>(r.y0) - 3, static_cast<int>(r.x1) + 3,
                static_cast<int>(r.y1) + 3, [&](float x, float y) { return dist(x, y) - 2; },
                [&](float x, float y, float d) {
                    // The light has to be measured on the same grown outline that is being
                    // painted, hence the repeated - 2.
                    const float b = bevelLight([&](float px, float py) { return dist(px, py) - 2; }, x, y, d, 2);
                    // Subtracting the bevel reverses it: edges that would catch the light on a
                    // raised part turn dark here and the opposite ones bright.
                    return hex(0x3A4558) * (1 - b * 0.8f);
                });
        c.shape(static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1) + 1,
                static_cast<int>(r.y1) + 1, dist, [&](float, float y, float d) {
                    // Darkens from the top edge down. The + 1 keeps the divisor above zero even
                    // for a recess without height.
                    Rgb col = mix(hex(0x0A1020), hex(0x04060C), (y - r.y0) / (r.y1 - r.y0 + 1));
                    // The outermost pixel becomes a dim cyan line, the rest takes the gradient.
                    return d > -1 ? hex(0x1C90C0) * 0.5f : col;
                });
    }
    // Empty glass tubes of the tanks (the tank images fill them from the bottom).
    for (float x0 : {9.0f, 611.0f})
        c.shape([&](float x, float y) { return sdRoundBox(x, y, x0 + 8, 161, 8, 91, 3); },
                [&](float x, float, float d) {
                    // Crosses the tube from 0 to 1. The eighth power squeezes the sine into a thin
                    // streak: full strength at the middle, about 6% a quarter of the way in. The
                    // tube is 16 x 182, the size of the tank images, and has 4 pixels of recess on
                    // each side.
                    const float u = (x - x0) / 16.0f;
                    Rgb col = Rgb{0.06f, 0.08f, 0.12f} + Rgb{0.25f, 0.3f, 0.35f} * std::pow(std::sin(u * 3.1416f), 8.0f) * 0.3f;
                    return d > -1 ? hex(0x8090A0) * 0.6f : col;
                });
    // Bottom line and top strip: darker bands where the texts go.
    for (auto band : {std::pair{459.0f, 480.0f}, std::pair{0.0f, 11.0f}})
        c.shape([&](float, float y) { return std::max(band.first - y, y - band.second); },
                [](float, float, float) { return Rgb{0.05f, 0.06f, 0.09f}; }, 0.75f);
    // Rivets in the corners of the columns.
    for (float rx : {14.0f, 50.0f, 590.0f, 626.0f})
        for (float ry : {52.0f, 452.0f}) {
            // Placed symmetrically about the frame's centre, 14 with 626 and 50 with 590.
            c.shape([&](float x, float y) { return sdCircle(x, y, rx, ry, 2.2f); },
                    [&](float x, float y, float) { return sphereShade(x - rx, y - ry, 2.4f, hex(0x8898B0), 0.8f); });
        }
}

// One job writes two images, because the shield strip needs the painted frame. Its key names just
// the first of them.
void frameJob(ArtJobs& jobs) {
    jobs.push_back({"gui\\border.jpg", [](ArtSink& sink) {
                        Canvas c(640, 480);
                        drawFrame(c);
                        Bitmap frame;
                        c.toBitmap(frame, Store::Opaque);
                        sink.jpeg("gui\\border.jpg", frame, 92);
                        // The floor shield: the strip of the frame under the playfield's
                        // floor (drawn opaque at (35, 446)) with the shield's light along the
                        // floor line.
                        constexpr int SX = 35, SY = 446, SW = 570, SH = 12;
                        // Copied from the canvas and not from the encoded JPEG, so the strip is
                        // compressed once and its background matches the frame as painted. The
                        // origin has to agree with the place where the strip is drawn, or the
                        // metal would not line up.
                        Canvas strip(SW, SH);
                        for (int y = 0; y < SH; ++y)
                            for (int x = 0; x < SW; ++x)
                                strip.over(x, y, c.colour(x + SX, y + SY), 1.0f);
                        // The floor line in strip rows: 448 - 446 = 2, so the light has 2 rows
                        // above it and 10 below.
                        const float floorY = FIELD_B - SY;
                        strip.light([&](float x, float y) {
                            const float fx = x + SX;
                            // Fades the light in between x = 43 and 69. The second call passes its
                            // edges from high to low, to fade it out again between 571 and 597.
                            const float inField = smoothstep(FIELD_L - 20.0f, FIELD_L + 6.0f, fx) *
                                                  smoothstep(FIELD_R + 20.0f, FIELD_R - 6.0f, fx);
                            const float d = y - floorY;
                            // Stays between 0.5 and 1. Two waves of about 30 and 134 pixels are
                            // multiplied, so the pattern does not visibly repeat. It modulates the
                            // blue glow alone; the white line stays even.
                            const float ripple = 0.75f + 0.25f * std::sin(fx * 0.21f) * std::sin(fx * 0.047f);
                            // The glow is broad and the line narrow: four pixels from the floor
                            // 14% of the blue is left, while the white is already down to 29%
                            // after one.
                            return (hex(0x30A0FF) * std::exp(-d * d / 8.0f) * ripple +
                                    Rgb{0.9f, 1, 1} * std::exp(-d * d / 0.8f)) * inField;
                        });
                        sink.jpeg("gui\\border bottom.jpg", strip, 92);
                    }});
}

// ---- bats and their fittings -----------------------------------------------------------

void drawBat(Canvas& c, float w, float h) {
    // The end radius is half the height, 6 for these bats, and each red cap takes 1.7 times that,
    // 10.2 pixels. A bat has to be wider than both caps together, 20.4 pixels, to show any chrome;
    // the 40 pixel one keeps 19.6.
    const float r = h * 0.5f;
    const Ramp chrome = chromeRamp();
    // Pulled in by 0.3 so the round edge stays clear of the canvas border. The seams intersect
    // with this same shape, which stops them at the bat's outline.
    auto whole = [&](float x, float y) { return sdCapsule(x, y, r, r, w - r, r, r - 0.3f); };
    c.shape(whole, [&](float x, float y, float) {
        const bool cap = x < r * 1.7f || x > w - r * 1.7f;
        // Each cap is shaded around its own end centre, r from the left or from the right, so both
        // look like balls.
        if (cap)
            return sphereShade(x < w * 0.5f ? x - r : x - (w - r), y - r, r, hex(0xE83828), 1.0f);
        Rgb col = chrome.at(clamp01((y - 0.5f) / h));
        // A blue light strip along the middle.
        if (std::fabs(y - r) < 1.1f)
            col = mix(col, hex(0x50C0FF), 0.7f);
        return col;
    });
    // Seams between the caps and the body.
    for (float sx : {r * 1.7f, w - r * 1.7f})
        c.shape([&](float x, float y) { return std::max(std::fabs(x - sx) - 0.5f, whole(x, y)); },
                [](float, float, float) { return Rgb{0.08f, 0.08f, 0.1f}; });
}

void batJobs(ArtJobs& jobs) {
    // Index i becomes the file number i + 1: pad1 is 40 wide, pad2 60 and pad3 84.
    const int widths[3] = {40, 60, 84};
    for (int i = 0; i < 3; ++i) {
        const std::string entry = "gui\\pad" + std::to_string(i + 1) + ".bmp";
        const int w = widths[i];
        jobs.push_back({entry, [entry, w](ArtSink& sink) {
                            Canvas c(w, 12);
                            drawBat(c, static_cast<float>(w), 12);
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    jobs.push_back({"gui\\pad glow.bmp", [](ArtSink& sink) {
                        Canvas c(100, 30);
                        c.light([](float x, float y) {
                            // Zero over the whole capsule, which spans x = 12 to 88, so the glow
                            // is level there and falls off outside. Six pixels out, about 41% of
                            // it remains.
                            const float d = std::max(sdCapsule(x, y, 18, 15, 82, 15, 6), 0.0f);
                            return hex(0x40FF90) * (0.7f * std::exp(-d * d / 40.0f));
                        });
                        sink.bmp("gui\\pad glow.bmp", c, Store::Additive);
                    }});
    // tip colours the muzzle. barrels may be 1 or 2, since the placement below knows two positions
    // besides the centre.
    struct Mount {
        const char* entry;
        int w, h;
        uint32_t tip;
        int barrels;
    };
    for (const Mount& m : {Mount{"gui\\blasterZapper.bmp", 8, 10, 0x40FF60, 1},
                           Mount{"gui\\blasterGluon.bmp", 14, 10, 0x40E0FF, 2},
                           Mount{"gui\\blasterLaser.bmp", 10, 12, 0xFF40E0, 1},
                           Mount{"gui\\blasterCannon.bmp", 16, 12, 0xFF9030, 1}}) {
        jobs.push_back({m.entry, [m](ArtSink& sink) {
                            Canvas c(m.w, m.h);
                            const float cx = m.w * 0.5f;
                            // Half the barrel's width; of the four mounts only the 16 pixel one
                            // gets the thick barrel.
                            const float bw = m.w >= 16 ? 2.6f : 1.4f;
                            for (int b = 0; b < m.barrels; ++b) {
                                // A single barrel is centred, a pair stands 3 pixels to each side.
                                // For the 14 pixel mount that is x = 4 and 10, which leaves a gap
                                // of 3.2 between them.
                                const float bx = m.barrels == 1 ? cx : (b == 0 ? cx - 3 : cx + 3);
                                c.shape([&](float x, float y) { return sdRoundBox(x, y, bx, m.h * 0.4f, bw, m.h * 0.4f, 0.5f); },
                                        [&](float x, float, float) { return chromeRamp().at(clamp01((x - bx + bw) / (2 * bw))); });
                                c.shape([&](float x, float y) { return sdCircle(x, y, bx, 1.5f, bw * 0.8f); },
                                        [&](float, float, float) { return hex(m.tip); });
                            }
                            // The base fills the bottom five rows and is painted after the
                            // barrels, so it covers their lower ends.
                            c.shape([&](float x, float y) { return sdRoundBox(x, y, cx, m.h - 2.5f, cx - 0.5f, 2.5f, 1.5f); },
                                    [&](float x, float y, float) { return sphereShade(x - cx, y - m.h + 2.5f, cx, hex(0x8090A8), 0.5f); });
                            sink.bmp(m.entry, c, Store::Keyed);
                        }});
    }
    for (int side = 0; side < 2; ++side) {
        const std::string entry = side == 0 ? "gui\\tractor left.bmp" : "gui\\tractor right.bmp";
        jobs.push_back({entry, [entry, side](ArtSink& sink) {
                            Canvas c(10, 14);
                            // The right version mirrors the positions about x = 5: body at 3.5 or
                            // 6.5, lens at 6 or 4. The shading offsets are not flipped, so both
                            // are lit from the same side.
                            const float inward = side == 0 ? 1.0f : -1.0f;
                            const float bx = side == 0 ? 3.5f : 6.5f;
                            c.shape([&](float x, float y) { return sdRoundBox(x, y, bx, 9, 3, 4.5f, 1.5f); },
                                    [&](float x, float y, float) { return sphereShade(x - bx, y - 9, 4, hex(0x7888A0), 0.6f); });
                            const float lx = bx + inward * 2.5f;
                            c.shape([&](float x, float y) { return sdCircle(x, y, lx, 4, 2.6f); },
                                    [&](float x, float y, float) { return sphereShade(x - lx, y - 4, 2.6f, hex(0x50FF70)); });
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    for (int side = 0; side < 2; ++side) {
        const std::string entry = side == 0 ? "gui\\quibbo left.bmp" : "gui\\quibbo right.bmp";
        jobs.push_back({entry, [entry, side](ArtSink& sink) {
                            Canvas c(44, 40);
                            // The walker peeks in from its wall, looking into the field.
                            const float look = side == 0 ? 1.0f : -1.0f;
                            // The head sits below the middle to make room for the antennae: their
                            // tips reach up to about y = 2.5 and the chin down to 38 of 40 rows.
                            paintMascot(c, 22, 24, 14, look);
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

// ---- instruments -----------------------------------------------------------------------

void instrumentJobs(ArtJobs& jobs) {
    for (int blue = 0; blue < 2; ++blue) {
        const std::string entry = blue ? "gui\\tankBlue.bmp" : "gui\\tankRed.bmp";
        jobs.push_back({entry, [entry, blue](ArtSink& sink) {
                            // The same size as the empty glass tube in the frame, so the image
                            // covers it exactly.
                            constexpr int W = 16, H = 182;
                            Canvas c(W, H);
                            const Rgb liquid = blue ? hex(0x2878FF) : hex(0xF02C20);
                            Rng rng(seedOf(entry));
                            c.shape([](float x, float y) { return sdRoundBox(x, y, W * 0.5f, H * 0.5f, W * 0.5f, H * 0.5f, 3); },
                                    [&](float x, float y, float) {
                                        const float u = (x - W * 0.5f) / (W * 0.5f);
                                        // Curved shading: 1 in the middle and 0.4 at the walls,
                                        // which scales the liquid from 1.2 down to 0.78 and makes
                                        // the flat strip look like a cylinder.
                                        const float shade = 1.0f - 0.6f * u * u;
                                        Rgb col = liquid * (0.5f + 0.7f * shade);
                                        // A narrow white reflection centred on u = -0.45, about
                                        // 4.4 pixels from the left.
                                        col = col + Rgb{1, 1, 1} * (0.5f * std::exp(-(u + 0.45f) * (u + 0.45f) * 40));
                                        // 18.2 is a tenth of the height, so the marks divide the
                                        // tank into ten equal parts. They are limited to the right
                                        // side, away from the reflection.
                                        if (std::fmod(y, 18.2f) < 1.0f && x > W * 0.55f)
                                            col = col * 0.6f; // level marks
                                        return col;
                                    });
                            for (int i = 0; i < 14; ++i) {
                                // The margins of 4 and 6 pixels exceed the largest bubble, 1.6
                                // plus 0.35 of outline, so none touches the glass. The draws run
                                // in the order x, y, radius, and the seed comes from the entry, so
                                // red and blue get different patterns.
                                const float bx = rng.range(4, W - 4), by = rng.range(6, H - 6), r = rng.range(0.7f, 1.6f);
                                c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, bx, by, r)) - 0.35f; },
                                        [&](float, float, float) { return mix(liquid, Rgb{1, 1, 1}, 0.6f); }, 0.7f);
                            }
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    for (int on = 0; on < 2; ++on) {
        const std::string entry = on ? "gui\\led on.bmp" : "gui\\led off.bmp";
        jobs.push_back({entry, [entry, on](ArtSink& sink) {
                            Canvas c(12, 12);
                            const Rgb col = on ? hex(0x40FF50) : hex(0x1C4020);
                            c.shape([](float x, float y) { return sdCircle(x, y, 6, 6, 5.5f); },
                                    [](float, float, float) { return hex(0x202430); });
                            c.shape([](float x, float y) { return sdCircle(x, y, 6, 6, 4.2f); },
                                    [&](float x, float y, float) { return sphereShade(x - 6, y - 6, 4.2f, col, on ? 1.0f : 0.4f); });
                            // Added last, so the lit lamp spills over its dark housing. The unlit
                            // one differs by colour and a weaker shade factor.
                            if (on)
                                c.glow(6, 6, 2.5f, hex(0x60FF80), 0.5f);
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    // The meter frame: a bevelled slot with a dark inside the game fills.
    jobs.push_back({"gui\\zorpoff.bmp", [](ArtSink& sink) {
                        Canvas c(64, 10);
                        c.fill(hex(0x0C1018));
                        // The absolute value keeps just the border of the slot. It is light in the
                        // upper half and dark in the lower half and the last four columns, as if
                        // lit from above.
                        c.shape([](float x, float y) { return std::fabs(sdRoundBox(x, y, 32, 5, 32, 5, 0.01f)) - 0.5f; },
                                [](float x, float y, float) { return y < 5 && x < 60 ? hex(0x8898B0) : hex(0x404858); });
                        sink.bmp("gui\\zorpoff.bmp", c, Store::Opaque);
                    }});
    jobs.push_back({"gui\\zorp bar glow.bmp", [](ArtSink& sink) {
                        Canvas c(78, 22);
                        c.light([](float x, float y) {
                            // The inner box is 64 x 10, the size of the meter frame, centred in
                            // the canvas with 7 pixels at the sides and 6 above and below for the
                            // glow.
                            const float d = std::max(sdRoundBox(x, y, 39, 11, 32, 5, 1), 0.0f);
                            return hex(0xFFC830) * (0.8f * std::exp(-d * d / 10.0f));
                        });
                        sink.bmp("gui\\zorp bar glow.bmp", c, Store::Additive);
                    }});
    jobs.push_back({"gui\\zorp indicator.bmp", [](ArtSink& sink) {
                        Canvas c(48, 16);
                        // Starting half the text's width left of x = 24 centres the word. Both
                        // calls have to use the same height, 9, or the measured width would not
                        // fit the strokes.
                        const auto strokes = layoutText("ZORP", 24 - textWidth("ZORP", 9) * 0.5f, 3.5f, 9);
                        c.light([&](float x, float y) {
                            const float d = distanceToStrokes(strokes, x, y);
                            return hex(0x40FF60) * (0.6f * std::exp(-d * d / 6.0f));
                        });
                        // Painted after the light, so the crisp letters stand on top of their own
                        // glow.
                        paintStrokes(c, strokes, 1.0f, hex(0xD0FFB0), 0.0f, 0.8f);
                        sink.bmp("gui\\zorp indicator.bmp", c, Store::Keyed);
                    }});
    // The ammunition gauge: 8 x 80, a glass tube whose dark inside takes the additive fill.
    jobs.push_back({"gui\\gem tank.bmp", [](ArtSink& sink) {
                        Canvas c(8, 80);
                        c.fill(hex(0x06080C));
                        // Columns first, then rows, so the rows own the corners: the top right
                        // pixel ends up light and the bottom left one dark.
                        for (int y = 0; y < 80; ++y) {
                            c.over(0, y, hex(0x8090A8), 1);
                            c.over(7, y, hex(0x404858), 1);
                        }
                        for (int x = 0; x < 8; ++x) {
                            c.over(x, 0, hex(0x8090A8), 1);
                            c.over(x, 79, hex(0x404858), 1);
                        }
                        sink.bmp("gui\\gem tank.bmp", c, Store::Opaque);
                    }});
    for (int bad = 0; bad < 2; ++bad) {
        const std::string entry = bad ? "gui\\bad item highlight.bmp" : "gui\\good item highlight.bmp";
        jobs.push_back({entry, [entry, bad](ArtSink& sink) {
                            Canvas c(44, 30);
                            const Rgb col = bad ? hex(0xFF3020) : hex(0x40FF80);
                            c.light([&](float x, float y) {
                                // The level part spans x = 9 to 35 and y = 9 to 21, in the middle
                                // of the canvas. Good and bad differ in colour alone, so they can
                                // replace each other without a shift.
                                const float d = std::max(sdCapsule(x, y, 15, 15, 29, 15, 6), 0.0f);
                                return col * (0.75f * std::exp(-d * d / 20.0f));
                            });
                            sink.bmp(entry, c, Store::Additive);
                        }});
    }
    struct Bolt {
        const char* entry;
        int size;
        uint32_t colour;
    };
    for (const Bolt& b : {Bolt{"gui\\bolt red.bmp", 9, 0xFF3020}, Bolt{"gui\\bolt blue.bmp", 9, 0x3070FF},
                          Bolt{"gui\\bolt red small.bmp", 5, 0xFF3020}, Bolt{"gui\\bolt blue small.bmp", 5, 0x3070FF},
                          Bolt{"gui\\bolt cyan small.bmp", 5, 0x30E0FF}, Bolt{"gui\\bolt green small.bmp", 5, 0x40FF50}}) {
        jobs.push_back({b.entry, [b](ArtSink& sink) {
                            Canvas c(b.size, b.size);
                            // The spread follows the size, 1.98 for the 9 pixel bolt and 1.1 for
                            // the 5 pixel one, so small bolts are scaled versions of the large
                            // ones.
                            const float h = b.size * 0.5f, s = b.size * 0.22f;
                            c.light([&](float x, float y) {
                                const float r2 = (x - h) * (x - h) + (y - h) * (y - h);
                                // At the centre the two parts add up to at most 0.55 + 0.25 = 0.8
                                // per channel, which leaves some headroom where the sprite is
                                // added to a lit background.
                                return hex(b.colour) * (0.55f * std::exp(-r2 / (s * s * 2.5f))) +
                                       Rgb{1, 1, 1} * (0.25f * std::exp(-r2 / (s * s * 0.6f)));
                            });
                            sink.bmp(b.entry, c, Store::Additive);
                        }});
    }
}

// ---- trophies, eye, star --------------------------------------------------------------

void trophyJobs(ArtJobs& jobs) {
    // Three tones of one metal; the painter arranges them into a ramp. name becomes part of the
    // file name.
    struct Metal {
        const char* name;
        uint32_t light, mid, dark;
    };
    for (const Metal& m : {Metal{"gold", 0xFFF4B0, 0xE0A820, 0x6A4008}, Metal{"silver", 0xFFFFFF, 0xB8C0CC, 0x505864},
                           Metal{"bronze", 0xF8C898, 0xB06830, 0x4A2008}}) {
        for (int large = 0; large < 2; ++large) {
            const std::string entry = std::string(large ? "gui\\trophy " : "gui\\trophy small ") + m.name + ".bmp";
            jobs.push_back({entry, [entry, m, large](ArtSink& sink) {
                                // The two sizes differ slightly in proportion, so the small cup is
                                // painted afresh and not scaled down from the large one.
                                const int w = large ? 40 : 20, h = large ? 56 : 30;
                                Canvas c(w, h);
                                // Dark at both sides with the brightest tone at 0.3, so the
                                // highlight of the 40 pixel cup lies at x = 12, left of the
                                // middle.
                                const Ramp metal{{0.0f, m.dark}, {0.3f, m.light}, {0.55f, m.mid}, {1.0f, m.dark}};
                                paintTrophy(c, static_cast<float>(w), static_cast<float>(h), metal);
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
    }
    // The watching eye: frame 0 looks up (ball high) ... frame 3 down; frame 4 looks down too.
    for (int f = 0; f < 5; ++f) {
        char name[48];
        std::snprintf(name, sizeof name, "gui\\eye%02d.bmp", f);
        const std::string entry = name;
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            Canvas c(20, 20);
                            // Vertical shift of the iris, down being positive. Frame 2 looks
                            // straight ahead; frames 3 and 4 look down by 2 and 4 pixels.
                            const float look[5] = {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f};
                            c.shape([](float x, float y) { return sdCircle(x, y, 10, 10, 9.2f); },
                                    [](float x, float y, float) { return sphereShade(x - 10, y - 10, 9.2f, hex(0xE8ECF0), 0.6f); });
                            // Iris, pupil and glint all hang on this height and so move together.
                            // At the full shift of 4 the iris reaches 8.2 from the eye's centre,
                            // within the ball's 9.2.
                            const float iy = 10 + look[f];
                            c.shape([&](float x, float y) { return sdCircle(x, y, 10, iy, 4.2f); },
                                    [&](float x, float y, float) {
                                        // Distance as a fraction of the iris radius: pale green in
                                        // the middle, dark green at the edge.
                                        const float r = std::hypot(x - 10, y - iy) / 4.2f;
                                        return mix(hex(0x40E0A0), hex(0x106040), r);
                                    });
                            c.shape([&](float x, float y) { return sdCircle(x, y, 10, iy, 1.9f); },
                                    [](float, float, float) { return Rgb{0.01f, 0.01f, 0.02f}; });
                            c.glow(8.5f, iy - 1.5f, 0.8f, Rgb{1, 1, 1}, 0.9f);
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    jobs.push_back({"gui\\brick star.bmp", [](ArtSink& sink) {
                        Canvas c(11, 11);
                        // The colour runs diagonally from white at the top left to full gold where
                        // x + y reaches 16; the middle of the canvas is about 69% gold.
                        c.shape([](float x, float y) { return sdStar(x, y, 5.5f, 5.8f, 5.2f, 0.45f, 5, 0); },
                                [](float x, float y, float) { return mix(hex(0xFFFFFF), hex(0xFFC020), clamp01((x + y) / 16)); });
                        sink.bmp("gui\\brick star.bmp", c, Store::Keyed);
                    }});
}

} // namespace

// Queues 41 jobs for 42 images, as the frame's job writes two. No job reads another's output, so
// the order of these calls sets the order of the list and nothing more.
void addHudArt(ArtJobs& jobs) {
    frameJob(jobs);
    batJobs(jobs);
    instrumentJobs(jobs);
    trophyJobs(jobs);
}

} // namespace art
