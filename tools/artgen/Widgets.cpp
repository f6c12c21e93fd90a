// Widgets: the screen buttons (keyed with magenta), the message-box skins and tabs (nine-
// slice, keyed with black), the editor toolbar, the divider, the title's atom, the victory
// picture and the placeholder sprite.
#include "tools/artgen/ArtSet.h"

namespace art {
namespace {

// Screen buttons: a light chrome capsule (black captions stay readable) with a cyan rim.
void buttonJobs(ArtJobs& jobs) {
    struct Button {
        const char* entry;
        int w, h;
    };
    for (const Button& b : {Button{"gui\\button small.bmp", 26, 16}, Button{"gui\\button med.bmp", 48, 20},
                            Button{"gui\\button large.bmp", 140, 30}}) {
        jobs.push_back({b.entry, [b](ArtSink& sink) {
                            Canvas c(b.w, b.h);
                            const float cx = b.w * 0.5f, cy = b.h * 0.5f, r = b.h * 0.5f - 0.5f;
                            auto outer = [&](float x, float y) { return sdRoundBox(x, y, cx, cy, cx - 0.5f, cy - 0.5f, r); };
                            auto face = [&](float x, float y) { return sdRoundBox(x, y, cx, cy, cx - 2.5f, cy - 2.5f, r - 2); };
                            c.shape(outer, [](float, float y, float) { return mix(hex(0x40E0FF), hex(0x106080), y / 32); });
                            paintBody(c, 0, 0, b.w, b.h, face, BodyLook{hex(0xB8C8D8), 1.5f, 0.5f, 0.25f});
                            sink.bmp(b.entry, c, Store::Magenta);
                        }});
    }
}

// The message-box skin and its tabs. The frame is a rounded box whose look depends only on
// the distance to its edge, so the middle tiles repeat seamlessly and the tabs continue the
// border bands.
constexpr int SKIN = 30, CELL = SKIN / 3;
Rgb skinColour(float d) {
    if (d > -1.0f)
        return hex(0x0A2A60);
    if (d > -3.5f)
        return mix(hex(0x58A8F0), hex(0x2060C0), (-d - 1) / 2.5f);
    return mix(hex(0xC8E4FA), hex(0xE4F2FF), clamp01((-d - 3.5f) / 4));
}

void skinJobs(ArtJobs& jobs) {
    jobs.push_back({"gui\\blue\\dialog.bmp", [](ArtSink& sink) {
                        Canvas c(SKIN, SKIN);
                        c.shape([](float x, float y) { return sdRoundBox(x, y, 15, 15, 15, 15, 7); },
                                [](float, float, float d) { return skinColour(d); });
                        sink.bmp("gui\\blue\\dialog.bmp", c, Store::Keyed);
                    }});
    jobs.push_back({"gui\\blue\\button.bmp", [](ArtSink& sink) {
                        Canvas c(18, 18);
                        auto dist = [](float x, float y) { return sdRoundBox(x, y, 9, 9, 9, 9, 5); };
                        c.shape(dist, [](float, float, float d) { return d > -1 ? hex(0x0A2A60) : Rgb{}; });
                        paintBody(c, 0, 0, 18, 18, [&](float x, float y) { return dist(x, y) + 1; },
                                  BodyLook{hex(0x78B8F0), 1.5f, 0.45f, 0.0f});
                        sink.bmp("gui\\blue\\button.bmp", c, Store::Keyed);
                    }});
    // Tabs: one middle tile wide; the up tab stands CELL pixels above the top edge and its
    // lower CELL rows are the top band, the down tab the other way round.
    for (int down = 0; down < 2; ++down) {
        const std::string entry = down ? "gui\\blue\\tt arrow down.bmp" : "gui\\blue\\tt arrow up.bmp";
        jobs.push_back({entry, [entry, down](ArtSink& sink) {
                            Canvas c(CELL, 2 * CELL);
                            c.shape([&](float x, float y) {
                                const float yy = down ? 2 * CELL - y : y; // up-tab coordinates
                                // The frame below the top edge, wider than the tile.
                                const float frame = CELL - yy;
                                // The arrow narrows inside the tile so its outer columns stay
                                // the band's and join the neighbouring tiles.
                                const float arrow = sdTriangle(x, yy, CELL * 0.5f, 0.5f, CELL - 1.0f, CELL + 4.0f, 1.0f,
                                                               CELL + 4.0f);
                                return std::min(frame, arrow);
                            },
                                    [](float, float, float d) { return skinColour(d); });
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

// The level editor's toolbar: six 20-pixel buttons (load, save, mirror down, mirror across,
// grid, exit).
void toolbarJob(ArtJobs& jobs) {
    jobs.push_back({"gui\\build buttons.bmp", [](ArtSink& sink) {
                        Canvas c(120, 18);
                        c.fill(hex(0x1A2230));
                        const Rgb ink = hex(0x10243C);
                        for (int i = 0; i < 6; ++i) {
                            const float cx = i * 20 + 10;
                            paintBody(c, i * 20, 0, i * 20 + 20, 18,
                                      [&](float x, float y) { return sdRoundBox(x, y, cx, 9, 9.5f, 8.5f, 3); },
                                      BodyLook{hex(0xA8BCD0), 1.5f, 0.4f, 0.5f});
                            std::vector<Segment> s;
                            switch (i) {
                            case 0: // load: arrow out of a tray
                                s = {{cx, 13, cx, 4}, {cx - 3, 7, cx, 4}, {cx + 3, 7, cx, 4}, {cx - 5, 14, cx + 5, 14}};
                                break;
                            case 1: // save: arrow into a tray
                                s = {{cx, 4, cx, 12}, {cx - 3, 9, cx, 12}, {cx + 3, 9, cx, 12}, {cx - 5, 14, cx + 5, 14}};
                                break;
                            case 2: // mirror the lower half upwards
                                s = {{cx - 6, 9, cx + 6, 9}, {cx, 3, cx, 15}, {cx - 2.5f, 5.5f, cx, 3}, {cx + 2.5f, 5.5f, cx, 3}};
                                break;
                            case 3: // mirror the left half across
                                s = {{cx, 3, cx, 15}, {cx - 6, 9, cx + 6, 9}, {cx + 3.5f, 6.5f, cx + 6, 9}, {cx + 3.5f, 11.5f, cx + 6, 9}};
                                break;
                            case 4: // grid
                                s = {{cx - 5, 6, cx + 5, 6}, {cx - 5, 12, cx + 5, 12}, {cx - 2, 3, cx - 2, 15}, {cx + 2, 3, cx + 2, 15}};
                                break;
                            default: // exit
                                s = {{cx - 4, 5, cx + 4, 13}, {cx + 4, 5, cx - 4, 13}};
                                break;
                            }
                            paintStrokes(c, s, 0.8f, i == 5 ? hex(0xC02018) : ink, 0.0f, 0.0f);
                        }
                        sink.bmp("gui\\build buttons.bmp", c, Store::Opaque);
                    }});
}

void decorationJobs(ArtJobs& jobs) {
    // A chrome rail with a cyan light line; it scrolls, so it repeats every 32 pixels.
    jobs.push_back({"gui\\div_metal_short.bmp", [](ArtSink& sink) {
                        Canvas c(640, 6);
                        const Ramp chrome = chromeRamp();
                        c.shape([](float, float) { return -10.0f; }, [&](float x, float y, float) {
                            Rgb col = chrome.at(y / 6.0f);
                            if (std::fmod(x, 32.0f) < 1.0f)
                                col = col * 0.55f;
                            if (y > 2 && y < 4)
                                col = mix(col, hex(0x40D0FF), 0.6f);
                            return col;
                        });
                        sink.bmp("gui\\div_metal_short.bmp", c, Store::Opaque);
                    }});
    jobs.push_back({"gui\\atom.bmp", [](ArtSink& sink) {
                        Canvas c(64, 64);
                        for (int i = 0; i < 3; ++i) {
                            const float a = i * 1.0471976f;
                            const float ca = std::cos(a), sa = std::sin(a);
                            c.light([&](float x, float y) {
                                const float u = (x - 32) * ca + (y - 32) * sa, v = -(x - 32) * sa + (y - 32) * ca;
                                const float d = std::fabs(std::hypot(u / 28.0f, v / 9.0f) - 1) * 9.0f;
                                return hex(0x3090FF) * (0.6f * std::exp(-d * d / 1.5f));
                            });
                        }
                        c.glow(32, 32, 6, hex(0x80D0FF), 0.9f);
                        c.glow(32, 32, 2.5f, Rgb{1, 1, 1}, 0.8f);
                        for (int i = 0; i < 3; ++i) {
                            const float a = i * 1.0471976f, t = 0.9f + i * 2.1f;
                            const float u = 28 * std::cos(t), v = 9 * std::sin(t);
                            c.glow(32 + u * std::cos(a) - v * std::sin(a), 32 + u * std::sin(a) + v * std::cos(a), 1.8f,
                                   hex(0xC0F0FF), 0.9f);
                        }
                        sink.bmp("gui\\atom.bmp", c, Store::Additive);
                    }});
    // The victory picture: the mascot holding up a big gold cup among stars.
    jobs.push_back({"gui\\you_win.bmp", [](ArtSink& sink) {
                        constexpr int W = 240, H = 200;
                        Canvas c(W, H);
                        Rng rng(7);
                        for (int i = 0; i < 14; ++i) {
                            const float sx = rng.range(10, W - 10), sy = rng.range(10, H * 0.6f), r = rng.range(3, 8);
                            c.shape([&](float x, float y) { return sdStar(x, y, sx, sy, r, 0.45f, 5, rng.uniform()); },
                                    [&](float, float, float) { return hsv(rng.range(40, 60), 0.6f, 1.0f); });
                        }
                        c.glow(120, 70, 40, hex(0xFFD040), 0.35f);
                        Canvas cup(90, 110);
                        const Ramp gold{{0.0f, 0x6A4008}, {0.3f, 0xFFF4B0}, {0.55f, 0xE0A820}, {1.0f, 0x6A4008}};
                        paintTrophy(cup, 90, 110, gold);
                        c.paste(cup, 75, 10);
                        paintMascot(c, 120, 160, 30, 0);
                        paintStrokes(c, layoutText("YOU WIN", 120 - textWidth("YOU WIN", 16) * 0.5f, 120, 16), 1.8f,
                                     hex(0xFFE060), 1.2f);
                        sink.bmp("gui\\you_win.bmp", c, Store::Keyed);
                    }});
    // The placeholder for a missing sprite: a striped warning square, keyed like a sprite.
    jobs.push_back({"gui\\stub.bmp", [](ArtSink& sink) {
                        Canvas c(16, 16);
                        c.shape([](float x, float y) { return sdRoundBox(x, y, 8, 8, 7.5f, 7.5f, 2); },
                                [](float x, float y, float d) {
                                    if (d > -1.5f)
                                        return hex(0xFF00C0);
                                    return std::fmod(x + y, 6.0f) < 3.0f ? hex(0x303030) : hex(0xFF40D0);
                                });
                        sink.bmp("gui\\stub.bmp", c, Store::Keyed);
                    }});
}

} // namespace

void addWidgetArt(ArtJobs& jobs) {
    buttonJobs(jobs);
    skinJobs(jobs);
    toolbarJob(jobs);
    decorationJobs(jobs);
}

} // namespace art
