// Level end, game over and leaving play: the cleared level's bonuses and stored result, the
// game-over state, the level title, the continue after a cleared level, the end of a package,
// and the ways out of play.
#pragma once

#include <cstdint>

// The launch control was held when the level ended: its release is swallowed once.
extern uint8_t launchHeldAtLevelEnd;

// Every play frame with the real frame time and the number of bricks that must still be
// destroyed: the cleared level's texts and once-only work, the game-over test and the level
// title early in a level.
void updateLevelEnd(float dt, int requiredBricks);

// The player continues after a cleared level: back to the title for a replay or a console
// level, the next level requested while the package has more, else the package finished and
// the world deleted. False (nothing done) unless the level is cleared and over.
bool continueAfterClearedLevel();
// The continue's first part, for a cleared level that is over: back to the title for a replay
// or a console level, or the next level requested while the package has more. False when the
// package is finished (nothing done then).
bool leaveOrLoadNextLevel();
// The player continues after the package's last level: the package counted as completed, the
// player saved, the ending screen next and the world deleted.
void endGame();
// The ending screen from the next frame on, with the world deleted and cleared; no record or
// profile changes.
void enterEnding();
// Back to the title screen from anywhere in play.
void leaveGame();
// The clean-up on the way out of the program: the statistics worker stopped, its queue freed,
// every lightning arc removed.
void clearSubmissionsAndArcs();

// Saves the player; a failure is logged (the records stay in memory for the next save).
void savePlayerLogged();
// Starts the statistics submission when the player has it on.
void submitStatsWhenOn();
