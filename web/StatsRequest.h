// StatsRequest: one queued statistics HTTP GET, with what the collection needs to find the
// level record it reports on, and the worker's outcome for it.
#pragma once

#include "framework/String.h"

#include <atomic>
#include <cstdint>

struct StatsRequest {
    // The complete request address with all parameters.
    String url;
    // The player whose level this is; empty for the game request.
    String profileName;
    // The level package; empty for the game request.
    String packageName;
    // The package record's packageChecksum when the request was built; 0 for the game request.
    uint32_t packageChecksum = 0;
    // 0-based index of the level in the package; 0 for the game request.
    int32_t levelIndex = 0;
    // The level record's levelFileCrc when the request was built; 0 for the game request.
    uint32_t levelFileCrc = 0;
    // 0 until the transfer succeeds, then 1. Written by the worker, read by the main thread
    // once the worker is done with it.
    std::atomic<int32_t> result{0};
    // CRC-32 of the level record as it was sent, `sent` left out; a record replaced while
    // the request travelled (a replay kept) no longer matches and keeps its own `sent`.
    uint32_t recordCrc = 0;

    StatsRequest();
    ~StatsRequest();
    StatsRequest(const StatsRequest&) = delete;
    StatsRequest& operator=(const StatsRequest&) = delete;
};
