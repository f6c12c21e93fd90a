// The global play mode the play step dispatches on.
#pragma once

enum GameMode : int {
    MODE_MENU = 0,
    MODE_PLAY = 1,
    MODE_EDITOR = 2,
    MODE_ENDING = 4,
};

// Set by the gameplay code, read by the front end's screens and input handling.
extern int gameMode;
