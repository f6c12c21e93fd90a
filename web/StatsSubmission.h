// Statistics submission: the player's game and the results of the levels not delivered yet
// go to the statistics service as HTTP GET requests. The main thread builds the requests and
// a worker thread sends them one after another; later the main thread copies the outcomes
// into the level records' `sent` flags and saves the player.
//
// Threads: while a worker runs, it alone owns the run's queue (statsQueue is empty then) and
// the main thread only reads the counters and statsThread. The counters, statsThread and each
// request's result are atomics; the worker clears statsThread last (release), so a main
// thread that reads it as null (acquire) sees every outcome. Stopping is cooperative: a stop
// flag checked between requests, which also aborts the request in flight through the
// download's progress callback. A worker that does not end within the stop wait is detached
// with its own queue, which it frees itself; after the stop it writes nothing the main thread
// can see.
#pragma once

#include "framework/DynArray.h"
#include "web/StatsRequest.h"

#include <atomic>
#include <chrono>
#include <cstdint>

// One run of the worker: its thread, its queue and its stop flags (defined in the source).
class StatsRun;

// The requests of the current run in sending order, held here while no worker runs; growth
// step 1 at start, 16 after every collection.
extern DynArray<StatsRequest*> statsQueue;
// The running worker; null when none runs.
extern std::atomic<StatsRun*> statsThread;
// Requests of the current run delivered, failed or given up, and queued; for the progress
// line of the players screen.
extern std::atomic<int32_t> statsSentCount;
extern std::atomic<int32_t> statsFailedCount;
extern std::atomic<int32_t> statsTotalCount;

// Starts a run: nothing for a console-loaded level, without a connection or while a worker
// runs. Earlier outcomes are collected first. True when a worker was started.
bool submitStats();
// When no worker runs and the queue is not empty: copies the outcomes into the matching level
// records of the current player and package, empties the queue and saves the player.
void collectStatsResults();
// When a worker runs: stops it (the request in flight is abandoned) and collects. Requests
// not finished keep result 0, so their levels are submitted again by a later run.
void abortStatsSubmission();

// The worker's loop over the run's queue; returns 0.
int statsWorker(StatsRun& run);

// Stops a running worker and waits for it at most the stop wait; afterwards statsThread is
// null and statsQueue holds the run's requests with their final outcomes (copies, when the
// worker had to be left to end by itself). Nothing happens when no worker runs. The level
// end's clean-up on the way out calls this, then deleteStatsQueue.
void stopStatsWorker();
// Deletes every queued request and frees the queue's storage (count and capacity 0). Only
// while no worker runs.
void deleteStatsQueue();

// The statistics host: QUIB_STATS_HOST from the environment, else the build's setting.
const char* statsHost();

// How long stopStatsWorker waits for the worker to end (2 s unless changed; tests shorten it).
void setStatsStopWait(std::chrono::milliseconds wait);
// Workers left to end by themselves that have not ended yet.
int statsDetachedWorkers();
