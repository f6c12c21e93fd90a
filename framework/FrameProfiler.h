// The frame profiler: per named section of the frame, the seconds spent in the current frame,
// a running average over the last 10 frames and a per-call average over the last second, for
// the debug statistics display. Main thread only.
#pragma once

#include "framework/DynArray.h"
#include "framework/Stopwatch.h"
#include "framework/String.h"

// Number of ring samples each section keeps.
inline constexpr int PROFILER_RING_SIZE = 10;

// All tables are indexed by section, in the order the sections were first sampled.
extern DynArray<String> sectionNames;
extern DynArray<float> frameTotals;
// PROFILER_RING_SIZE samples per section, section i at [i * PROFILER_RING_SIZE].
extern DynArray<float> ringSamples;
extern DynArray<float> ringAverages;
extern DynArray<int> callCounts;
extern DynArray<float> accumulated;
extern DynArray<float> callAverages;
// The ring slot every section writes this frame, 0..PROFILER_RING_SIZE-1.
extern int ringIndex;
// Times the one-second roll-over of the per-call averages.
extern Stopwatch profilerClock;

// Adds the stopwatch's elapsed seconds (started by the caller at the beginning of the
// section) as a sample of the named section.
void profileSection(const char* name, Stopwatch& stopwatch);
// Once per frame: clears the frame totals, moves the ring on and, once a second, rolls the
// per-call averages over.
void profileFrame();
