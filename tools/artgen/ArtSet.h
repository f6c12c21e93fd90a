// ArtSet: the list of drawing jobs of the art generator and the sink they write their images
// to. Each job draws one image or a family of images that belong together and hands every
// result to the sink under its pack entry name ("gui\border.jpg").
#pragma once

#include "tools/artgen/Paint.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace art {

class ArtSink {
public:
    explicit ArtSink(std::string stageRoot) : root(std::move(stageRoot)) {}
    // Stored as a 24-bit BMP.
    void bmp(const std::string& entry, const Canvas& canvas, Store store);
    void bmp(const std::string& entry, const Bitmap& bitmap);
    // Stored as a colour JPEG.
    void jpeg(const std::string& entry, const Canvas& canvas, int quality = 90);
    void jpeg(const std::string& entry, const Bitmap& bitmap, int quality = 90);

    std::vector<std::string> failures() const;
    size_t written() const;

private:
    std::string pathOf(const std::string& entry);
    void record(const std::string& entry, bool ok);

    std::string root;
    mutable std::mutex lock;
    std::vector<std::string> failed;
    size_t count = 0;
};

struct ArtJob {
    std::string name;
    std::function<void(ArtSink&)> draw;
};
using ArtJobs = std::vector<ArtJob>;

// Motifs shared by several families.
// The mascot's round face (radius r) with its eyes looking sideways by lookX (-1..1).
void paintMascot(Canvas& c, float cx, float cy, float r, float lookX);
// A cup on a stem and base filling w x h, in the metal of the ramp (left to right).
void paintTrophy(Canvas& c, float w, float h, const Ramp& metal);
// Stars of varied brightness over the canvas.
void paintStarfield(Canvas& c, uint64_t seed, int count);
// Nebula clouds of two colours, light added over the canvas; scale is the cloud size in pixels.
void paintNebula(Canvas& c, uint32_t seed, Rgb a, Rgb b, float scale, float strength);

// The image families, one source file each.
void addBrickArt(ArtJobs& jobs);
void addItemArt(ArtJobs& jobs);
void addBallArt(ArtJobs& jobs);
void addEffectArt(ArtJobs& jobs);
void addHudArt(ArtJobs& jobs);
void addWidgetArt(ArtJobs& jobs);
void addPanelArt(ArtJobs& jobs);
void addSpaceArt(ArtJobs& jobs);

} // namespace art
