// Points and bonus messages.
#include "game/hud/Scoring.h"

#include "game/hud/ScoreDisplay.h"

#include <cstdio>

// The points go to the score panel. Will also queue the bonus message and set the status
// line; until the message queue is shown, a bonus shows nothing.
void awardPoints(const char*, int points, float, const char*, int, int factor) {
    if (worldScore != nullptr)
        worldScore->addPoints(points * factor);
}

char statusMessage[64] = {};
float statusMessageTime = 0;

void setStatusMessage(const char* text, float seconds) {
    std::snprintf(statusMessage, sizeof statusMessage, "%s", text != nullptr ? text : "");
    statusMessageTime = seconds;
}

// Will count the wall and bat streaks and pay their bonuses; until then no streak grows.
void onBrickHitStreaks(Brick&) {}

// Will draw the meters and their glow; until then the meters are not shown.
void drawPowerMeters() {}

// Will burst the next message out of the screen centre; until then no message shows.
void updateBonusText(float) {}

// Will show the text and start ZorpMode once every meter is full; until then a full meter
// changes nothing more.
void onMeterFull(const char*) {}
