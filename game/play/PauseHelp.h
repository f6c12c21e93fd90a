// Pause help and the debug overlay: the tooltips of the paused play screen and the
// developer's statistics.
#pragma once

// Explains the instrument or object under the resting mouse while play is paused.
void drawPauseHelp();
// The profiler's section times, the particle counts and the console line.
void drawDebugStatistics();
