// Statistics submission: building the game and level requests, the worker that sends them,
// the cooperative stop, and the collection of the outcomes into the player's level records.
#include "web/StatsSubmission.h"

#include "framework/Crc32.h"
#include "framework/CrtRandom.h"
#include "framework/String.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LevelRecord.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "platform/Net.h"
#include "platform/Win32Types.h"
#include "web/StatsScrambling.h"
#include "web/UrlQuery.h"

#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#ifndef QUIB_STATS_HOST_DEFAULT
#define QUIB_STATS_HOST_DEFAULT "www.corvane512.com"
#endif

class StatsRun {
public:
    // The run's requests; owned by the run while the worker runs.
    DynArray<StatsRequest*> queue;
    std::thread thread;
    // Set once by the main thread; read between requests and by the download's progress
    // callback, which then abandons the request in flight.
    std::atomic<bool> stopRequested{false};
    // Orders the worker's writes of outcomes and counters against the stop, and its end
    // against the hand-over of a detached run.
    std::mutex lock;
    std::condition_variable ended;
    // Under lock: the worker's loop is over; the run was left to the worker to free.
    bool workDone = false;
    bool abandoned = false;

    StatsRun() = default;
    StatsRun(const StatsRun&) = delete;
    StatsRun& operator=(const StatsRun&) = delete;
    ~StatsRun() {
        for (int i = 0; i < queue.count; ++i) {
            delete *queue.at(i);
        }
        queue.clear();
    }
};

DynArray<StatsRequest*> statsQueue;
std::atomic<StatsRun*> statsThread{nullptr};
std::atomic<int32_t> statsSentCount{0};
std::atomic<int32_t> statsFailedCount{0};
std::atomic<int32_t> statsTotalCount{0};

namespace {

// The run started by the main thread and not yet taken back by it (main thread only).
StatsRun* activeRun = nullptr;
std::atomic<int> detachedWorkers{0};
std::atomic<int64_t> stopWaitMs{2000};

// Room for any path of the download cache (it lies under the user's home).
constexpr DWORD CACHE_FILE_NAME_CAPACITY = PATH_MAX;
// The statistics page answers with a short text that is never read; a server that sends
// without end is cut off here instead of filling the cache folder.
constexpr uint64_t STATS_ANSWER_LIMIT = 1 << 20;

// Moves every request (and the growth step) of from into the empty array to.
void takeQueue(DynArray<StatsRequest*>& to, DynArray<StatsRequest*>& from) {
    to.clear();
    to.items = from.items;
    to.count = from.count;
    to.capacity = from.capacity;
    to.growBy = from.growBy;
    from.items = nullptr;
    from.count = 0;
    from.capacity = 0;
}

String statsAddress(const char* action) {
    String url("http://");
    url.append(statsHost());
    url.append("/stats.asp?Action=");
    url.append(action);
    url.append("&Game=ZK&StatsVersion=2");
    return url;
}

// Month first, four-digit year, UTC as stored.
String formatStatsTime(const SYSTEMTIME& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", time.wMonth, time.wDay, time.wYear,
                  time.wHour, time.wMinute, time.wSecond);
    return String(text);
}

// The record's 147 stored bytes with `sent` left out, so that marking it sent keeps it the
// same record. The padding byte after them is no field: copying a record need not carry it.
uint32_t levelRecordCrc(const LevelRecord& record) {
    LevelRecord copy;
    std::memcpy(&copy, &record, sizeof copy);
    copy.sent = 0;
    return crc32(&copy, LEVEL_RECORD_SIZE);
}

// Appends a new request; a request that cannot be made or queued is left out of the run.
StatsRequest* queueRequest(String&& url) {
    auto* request = new (std::nothrow) StatsRequest;
    if (!request) {
        return nullptr;
    }
    request->url = std::move(url);
    if (request->url.length == 0 || !statsQueue.append(request)) {
        delete request;
        return nullptr;
    }
    return request;
}

void queueGameRequest(const PlayerProfile& profile) {
    const int32_t r = crtRand();
    String url = statsAddress("SubmitGame");
    appendQueryParam(url, "sp1", formatStatsTime(profile.created).cStr());
    appendQueryParam(url, "sp2", formatStatsTime(profile.lastPlayed).cStr());
    appendQueryParam(url, "sp3", profile.gameGuid.cStr());
    appendQueryParam(url, "sp4", String(static_cast<int32_t>(profile.levelsStarted)).cStr());
    appendQueryParam(url, "sp5", String(int32_t{0}).cStr());
    appendQueryParam(url, "sp6", gameSession.currentPlayerName.cStr());
    appendQueryParam(url, "sp7", String(static_cast<int32_t>(r % 100)).cStr());
    appendQueryParam(url, "sp8", "pc");
    queueRequest(std::move(url));
}

void queueLevelRequest(const PlayerProfile& profile, const PackageRecord& package, int j) {
    const LevelRecord& record = *package.levelRecords.at(j);
    String url = statsAddress("SubmitStats");
    const int32_t requestKey = drawStatsRequestKey();
    uint32_t i = 0;
    uint32_t checksum = 0;
    auto add = [&](uint32_t value) { addScrambledStat(url, i, requestKey, value, checksum); };

    add(record.totalScore);
    add(record.levelScore);
    add(record.levelTimeTenths);
    add(record.levelFileCrc);
    add(record.batBounces);
    add(record.wallBounces);
    add(record.brickHits);
    add(record.shotHits);
    add(record.ballsServed);
    add(record.attempts);
    // The seven bytes from maxBallsInPlay on, the reserved one included.
    add(record.maxBallsInPlay);
    add(record.redTankDrains);
    add(record.blueTankDrains);
    add(record.reserved137);
    add(record.zorpModeUsed);
    add(record.redTankAtStart);
    add(record.blueTankAtStart);
    for (int k = 0; k < 3; ++k) {
        add(record.ammoAtStart[k]);
    }
    add(record.consoleUsed);
    // The level number the service shows is 1-based.
    add(static_cast<uint32_t>(j + 1));
    add(package.packageChecksum);
    add(package.timesCompleted);
    add(0);
    add(record.skill);
    // The sixteen u16 counters from offset 94 to 125, in record order.
    add(record.wallStreakBonuses);
    add(record.saucersDestroyed);
    add(record.pointsStreakBonuses);
    add(record.powerStreakBonuses);
    add(record.batStreakBonuses);
    add(record.chainBonuses);
    add(record.multiballBonuses);
    add(record.redTankItems);
    add(record.blueTankItems);
    add(record.mascotCatches);
    add(record.reserved114);
    add(record.slotBonuses);
    add(record.fullTankBonuses);
    add(record.mascotBrickHits);
    add(record.quickMascotHits);
    add(record.reserved124);
    for (int k = 0; k < 26; ++k) {
        add(record.itemCounts[k]);
    }

    appendQueryParam(url, "sp4", profile.gameGuid.cStr());
    appendQueryParam(url, "sp1", String(checksum).cStr());
    appendQueryParam(url, "sp2", String(static_cast<int32_t>(i) - 1).cStr());
    appendQueryParam(url, "sp3", String(requestKey).cStr());
    appendQueryParam(url, "sp5", "2.1");

    StatsRequest* request = queueRequest(std::move(url));
    if (!request) {
        return;
    }
    request->profileName = gameSession.currentPlayerName;
    request->packageName = package.name;
    request->packageChecksum = package.packageChecksum;
    request->levelIndex = j;
    request->levelFileCrc = record.levelFileCrc;
    request->recordCrc = levelRecordCrc(record);
}

// The worker thread: the loop, then the hand-back. Clearing statsThread is the last store
// of an attached worker; a detached one frees its run instead and touches nothing shared.
void runStatsWorker(StatsRun* run) {
    statsWorker(*run);
    bool freeSelf = false;
    {
        std::lock_guard<std::mutex> guard(run->lock);
        run->workDone = true;
        freeSelf = run->abandoned;
        // Under the lock: once it is released the main thread may delete the run.
        run->ended.notify_all();
    }
    if (freeSelf) {
        delete run;
        detachedWorkers.fetch_sub(1);
        return;
    }
    StatsRun* self = run;
    statsThread.compare_exchange_strong(self, nullptr, std::memory_order_release, std::memory_order_relaxed);
}

// Joins a worker that has ended and takes its queue back (main thread).
void reclaimFinishedRun() {
    StatsRun* run = activeRun;
    if (!run) {
        return;
    }
    activeRun = nullptr;
    if (run->thread.joinable()) {
        run->thread.join();
    }
    takeQueue(statsQueue, run->queue);
    delete run;
}

// A main-thread copy of a request of a run being left to its worker, outcome included.
StatsRequest* copyRequest(const StatsRequest& from) {
    auto* copy = new (std::nothrow) StatsRequest;
    if (!copy) {
        return nullptr;
    }
    copy->url = from.url;
    copy->profileName = from.profileName;
    copy->packageName = from.packageName;
    copy->packageChecksum = from.packageChecksum;
    copy->levelIndex = from.levelIndex;
    copy->levelFileCrc = from.levelFileCrc;
    copy->recordCrc = from.recordCrc;
    copy->result.store(from.result.load());
    return copy;
}

} // namespace

const char* statsHost() {
    const char* host = std::getenv("QUIB_STATS_HOST");
    return host && *host ? host : QUIB_STATS_HOST_DEFAULT;
}

void setStatsStopWait(std::chrono::milliseconds wait) {
    stopWaitMs.store(wait.count());
}

int statsDetachedWorkers() {
    return detachedWorkers.load();
}

int statsWorker(StatsRun& run) {
    {
        std::lock_guard<std::mutex> guard(run.lock);
        if (!run.stopRequested.load()) {
            statsSentCount.store(0);
            statsFailedCount.store(0);
        }
    }
    for (int k = 0; k < run.queue.count; ++k) {
        if (run.stopRequested.load()) {
            break;
        }
        StatsRequest& request = **run.queue.at(k);
        if (request.url.length == 0) {
            continue;
        }
        char fileName[CACHE_FILE_NAME_CAPACITY] = "";
        const HRESULT hr = platform::URLDownloadToCacheFileA(nullptr, request.url.cStr(), fileName,
                                                             CACHE_FILE_NAME_CAPACITY, 0, &run.stopRequested,
                                                             STATS_ANSWER_LIMIT);
        // The answer's content is not looked at; only the result counts.
        if (hr == S_OK) {
            platform::deleteDownloadCacheFile(fileName);
        }
        std::lock_guard<std::mutex> guard(run.lock);
        // A stop makes the request in flight, and everything after it, unfinished.
        if (run.stopRequested.load()) {
            break;
        }
        if (hr == S_OK) {
            request.result.store(1);
            statsSentCount.fetch_add(1);
        } else {
            request.result.store(0);
            statsFailedCount.fetch_add(1);
            if (FAILED(hr)) {
                // A hard failure gives up the rest of the run.
                for (int rest = k + 1; rest < run.queue.count; ++rest) {
                    (*run.queue.at(rest))->result.store(0);
                    statsFailedCount.fetch_add(1);
                }
                break;
            }
        }
        std::this_thread::yield();
    }
    return 0;
}

bool submitStats() {
    if (gameSession.consoleLevelLoaded == 1) {
        return false;
    }
    DWORD flags = 0;
    if (!platform::InternetGetConnectedState(&flags, 0)) {
        return false;
    }
    if (statsThread.load(std::memory_order_acquire) != nullptr) {
        return false;
    }
    resolveLevelChecksums();
    collectStatsResults();

    const PlayerProfile& profile = *currentPlayerProfile();
    queueGameRequest(profile);
    if (const PackageRecord* package = currentPackageRecord()) {
        for (int j = 0; j < package->nextLevel && j < package->levelRecords.count; ++j) {
            const LevelRecord& record = *package->levelRecords.at(j);
            // A level never played with a bat bounce is not reported.
            if (record.sent == 1 || record.batBounces == 0) {
                continue;
            }
            queueLevelRequest(profile, *package, j);
        }
    }

    statsSentCount.store(0);
    statsFailedCount.store(0);
    statsTotalCount.store(statsQueue.count);

    platform::netInit();
    auto* run = new (std::nothrow) StatsRun;
    if (!run) {
        return false;
    }
    takeQueue(run->queue, statsQueue);
    // Set before the worker starts, so that its clearing at the end always comes last.
    statsThread.store(run, std::memory_order_release);
    activeRun = run;
    try {
        run->thread = std::thread(runStatsWorker, run);
    } catch (const std::system_error&) {
        // No thread: the requests go back unsent and the next collection drops them.
        statsThread.store(nullptr, std::memory_order_release);
        activeRun = nullptr;
        takeQueue(statsQueue, run->queue);
        delete run;
        return false;
    }
    return true;
}

void stopStatsWorker() {
    StatsRun* run = activeRun;
    if (!run) {
        return;
    }
    activeRun = nullptr;
    std::unique_lock<std::mutex> lock(run->lock);
    // Under the lock, so that no outcome is written after this point.
    run->stopRequested.store(true);
    const std::chrono::milliseconds wait(stopWaitMs.load());
    // No wait at all keeps the lock, so the decision cannot race with the worker's end.
    const bool ended =
        wait.count() <= 0 ? run->workDone : run->ended.wait_for(lock, wait, [run] { return run->workDone; });
    if (!ended) {
        // The worker keeps its queue and frees it when it ends; the main thread goes on with
        // copies of the outcomes, which can no longer change.
        DynArray<StatsRequest*> copies;
        copies.growBy = run->queue.growBy;
        for (int i = 0; i < run->queue.count; ++i) {
            StatsRequest* copy = copyRequest(**run->queue.at(i));
            if (copy && !copies.append(copy)) {
                delete copy;
            }
        }
        run->thread.detach();
        run->abandoned = true;
        detachedWorkers.fetch_add(1);
        lock.unlock();
        statsThread.store(nullptr, std::memory_order_release);
        takeQueue(statsQueue, copies);
        return;
    }
    lock.unlock();
    run->thread.join();
    statsThread.store(nullptr, std::memory_order_release);
    takeQueue(statsQueue, run->queue);
    delete run;
}

void deleteStatsQueue() {
    for (int i = 0; i < statsQueue.count; ++i) {
        delete *statsQueue.at(i);
    }
    statsQueue.clear();
}

void collectStatsResults() {
    if (statsThread.load(std::memory_order_acquire) != nullptr) {
        return;
    }
    reclaimFinishedRun();
    if (statsQueue.count == 0) {
        return;
    }
    if (PackageRecord* package = currentPackageRecord()) {
        const String& player = gameSession.currentPlayerName;
        for (int i = 0; i < statsQueue.count; ++i) {
            const StatsRequest& request = **statsQueue.at(i);
            // The game request (no player) leaves no trace.
            if (request.profileName.length == 0 || !(request.profileName == player) ||
                !(request.packageName == package->name) ||
                request.packageChecksum != package->packageChecksum || request.levelIndex < 0 ||
                request.levelIndex >= package->levelRecords.count) {
                continue;
            }
            LevelRecord& record = *package->levelRecords.at(request.levelIndex);
            if (record.levelFileCrc != request.levelFileCrc || levelRecordCrc(record) != request.recordCrc) {
                continue;
            }
            record.sent = static_cast<uint8_t>(request.result.load());
        }
    }
    deleteStatsQueue();
    statsQueue.growBy = 16;
    savePlayer();
}

void abortStatsSubmission() {
    if (statsThread.load(std::memory_order_acquire) == nullptr) {
        return;
    }
    stopStatsWorker();
    collectStatsResults();
}
