// The mouse as the front end hands it to the play code: the last position in client pixels
// and what the last event was.
#pragma once

// Values of MouseState::lastEvent.
enum MouseEvent : int {
    MOUSE_LEFT_DOWN = 0,
    MOUSE_LEFT_UP = 1,
    MOUSE_MIDDLE_DOWN = 2,
    MOUSE_MIDDLE_UP = 3,
    MOUSE_RIGHT_DOWN = 4,
    MOUSE_RIGHT_UP = 5,
    MOUSE_MOVE = 6,
    MOUSE_NO_EVENT = 7, // before the first event
};

struct MouseState {
    int x = 0; // client pixels
    int y = 0;
    int lastEvent = MOUSE_NO_EVENT;
};
