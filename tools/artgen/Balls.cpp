// Balls: the 30-frame spinning energy ball (14 x 14; its collision radius is half the width)
// and the three overlays drawn on it in mad, slow and fast mode.
#include "tools/artgen/ArtSet.h"

#include <cstdio>

namespace art {
namespace {

// Queues 33 jobs, 30 ball frames and 3 overlays, without drawing anything yet. When a job runs, it
// paints on its own S x S canvas from distance functions that are negative inside a shape, then
// hands the result to the sink as a keyed image. Ball and overlays share the centre C, so they
// line up when laid over each other.
constexpr int S = 14;
constexpr float C = S * 0.5f, R = 6.6f;

void ballFrames(ArtJobs& jobs) {
    for (int f = 0; f < 30; ++f) {
        char name[64];
        std::snprintf(name, sizeof name, "balls\\ball%04d.bmp", f);
        const std::string entry = name;
        // The job runs after this loop has ended, so the entry name and frame number are captured
        // by value.
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            Canvas c(S, S);
                            // One turn is spread over 30 steps of 12 degrees. Frame 29 stops one
                            // step short of the full turn, so going on to frame 0 repeats no
                            // position.
                            const float spin = f * 6.2831853f / 30.0f;
                            c.shape([](float x, float y) { return sdCircle(x, y, C, C, R); },
                                    [&](float x, float y, float) {
                                        const float nx = (x - C) / R, ny = (y - C) / R;
                                        // Depth of the sphere's surface at this pixel. Rim pixels
                                        // can lie slightly outside the unit circle, and the max
                                        // keeps the square root from getting a negative number.
                                        const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
                                        // A band around the sphere, turning with the frames.
                                        const float lon = std::atan2(nx, nz) + spin;
                                        // Doubling the longitude gives two bright bands around the
                                        // ball. The second cosine reaches zero at ny of about
                                        // 0.71, so the bands fade there and swap light and dark
                                        // nearer the poles.
                                        const float band = 0.5f + 0.5f * std::cos(lon * 2) * std::cos(ny * 2.2f);
                                        const Rgb base = mix(hex(0x9CC8FF), hex(0xF0F8FF), band);
                                        return sphereShade(x - C, y - C, R, base, 1.2f);
                                    });
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

void overlays(ArtJobs& jobs) {
    struct Overlay {
        const char* entry;
        uint32_t colour;
        int kind; // 0 spikes, 1 ring, 2 flame streaks
    };
    for (const Overlay& o : {Overlay{"balls\\madball.bmp", 0xFF3040, 0}, Overlay{"balls\\ballslow.bmp", 0x40A0FF, 1},
                             Overlay{"balls\\ballfast.bmp", 0xFF9020, 2}}) {
        const std::string entry = o.entry;
        jobs.push_back({entry, [entry, o](ArtSink& sink) {
                            Canvas c(S, S);
                            const Rgb col = hex(o.colour);
                            if (o.kind == 0) {
                                // The max with the negated circle cuts a hole of radius 3.8 in the
                                // star, so the ball shows through.
                                c.shape([](float x, float y) { return std::max(sdStar(x, y, C, C, 7, 0.55f, 8, 0),
                                                                               -sdCircle(x, y, C, C, 3.8f)); },
                                        [&](float, float, float) { return col; });
                            } else if (o.kind == 1) {
                                // Taking the absolute distance makes a ring: radius 5.6 and
                                // half-width 0.9 cover 4.7 to 6.5.
                                c.shape([](float x, float y) { return std::fabs(sdCircle(x, y, C, C, 5.6f)) - 0.9f; },
                                        [&](float, float y, float) {
                                            return mix(col, Rgb{1, 1, 1}, clamp01((C - y) / S + 0.2f));
                                        });
                            } else {
                                std::vector<Segment> streaks = {{1, 4, 5, 5}, {0.5f, 7, 4.5f, 7}, {1, 10, 5, 9}};
                                c.shape([&](float x, float y) { return distanceToStrokes(streaks, x, y) - 0.7f; },
                                        [&](float x, float, float) { return mix(col, hex(0xFFF080), x / 5); });
                                c.shape([](float x, float y) {
                                    // C - 1 - x is negative right of x = 6, so the max keeps just
                                    // the right-hand part of the ring.
                                    return std::max(std::fabs(sdCircle(x, y, C, C, 5.8f)) - 0.8f, C - 1 - x);
                                },
                                        [&](float, float, float) { return col; });
                            }
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

} // namespace

void addBallArt(ArtJobs& jobs) {
    ballFrames(jobs);
    overlays(jobs);
}

} // namespace art
