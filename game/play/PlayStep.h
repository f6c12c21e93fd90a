// The per-frame play step: one frame of the play screen (frame time, time scale, statistics
// tick, then the play frame, the editor or the ending screen by GameMode), and the end of a
// pause.
#pragma once

#include "framework/Stopwatch.h"

#include <cstdint>

// Values of levelLoadState: a level loads over two frames, the first showing the loading
// text.
enum LevelLoadState : int {
    LOAD_IDLE = 0,
    LOAD_REQUESTED = 1,
    LOAD_NOW = 2,
};

extern int levelLoadState;

// Time since the previous play frame, and the one-second window of the frame-rate count.
extern Stopwatch frameStopwatch;
extern Stopwatch fpsStopwatch;
extern int fpsFrameCount;
// The last measured frames per second (100 after a timing reset).
extern float measuredFps;
// The next frame advances by exactly 0.01 s; set again whenever a track starts.
extern uint8_t timingResetRequested;
// Seconds since the front end last zeroed it (every mouse event does).
extern float playClock;
// Set by the aim guide when its band reaches above the middle of the screen: the play step
// halves the next frame's time scale.
extern uint8_t slowNextFrame;
// Seconds until the next statistics collection.
extern float statsCollectTimer;
// startPlay runs right after the next level load.
extern uint8_t startPlayAfterLoad;
// Set by the retry control: the level reloads at the end of the frame.
extern uint8_t retryRequested;
// Fractions of a tenth of a second carried between frames.
extern float levelTimeAccumulator;
// Seconds until the next saucer launch attempt; runs on across levels.
extern float saucerTimer;
// Seconds with two or more balls in play, and the whole second of the last bonus paid.
extern float multiballBonusTimer;
extern int multiballBonusLast;
// Restarted when a move key goes down; the bat's keyboard speed ramps up over it.
extern Stopwatch steerStopwatch;
// The move key pressed last (a virtual-key code).
extern int lastMoveKey;

// One frame of the play screen; always true.
bool runGameFrame();
// Asks for a level load: the next play frame shows the loading text, the one after loads.
void requestLevelLoad();
// The two level-load states of the play frame: on a request the playfield is blanked with
// the loading text and false returned; on the frame after, the track and the level are
// started (and play at once when startPlayAfterLoad is set). False also when the level could
// not be loaded: play has then been left for the title screen and the frame must end.
bool runLevelLoad();
// Sends the level's saucer (when there is one) on its flight from the right edge, its engine
// sound looping, with the first-time hint at its place.
void launchSaucer();
// Ends a pause, or starts the three-second countdown when a ball is falling in the lower half
// of the field.
void resumeFromPause();
