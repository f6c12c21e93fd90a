// artgen: draws every image of the data pack and writes it under a stage folder by entry
// name (the entry "gui\border.jpg" becomes STAGE/gui/border.jpg).
//   artgen STAGE_DIR
// Every image is drawn from fixed seeds, so two runs write the same bytes; the jobs run on
// all cores.
#include "tools/artgen/ArtSet.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STAGE_DIR\n", argv[0]);
        return 2;
    }
    art::ArtJobs jobs;
    // The large pictures first, so the small ones fill the threads' idle time at the end.
    art::addPanelArt(jobs);
    art::addSpaceArt(jobs);
    art::addHudArt(jobs);
    art::addWidgetArt(jobs);
    art::addBrickArt(jobs);
    art::addItemArt(jobs);
    art::addBallArt(jobs);
    art::addEffectArt(jobs);

    art::ArtSink sink(argv[1]);
    std::atomic<size_t> nextJob{0};
    auto worker = [&] {
        for (size_t i = nextJob++; i < jobs.size(); i = nextJob++)
            jobs[i].draw(sink);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();

    const std::vector<std::string> failed = sink.failures();
    for (const std::string& entry : failed)
        std::fprintf(stderr, "artgen: could not write %s\n", entry.c_str());
    return failed.empty() ? 0 : 1;
}
