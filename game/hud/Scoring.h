// Scoring: every bonus of play is paid through awardPoints, which adds the points to the score
// panel and queues the bonus message.
#pragma once

// Adds points x factor x the score multiplier to the score and queues text with its display
// time and sound; with the status flag the text also goes to the status line.
void awardPoints(const char* text, int points, float displayTime, const char* sound, int statusFlag,
                 int factor);

// The HUD message line and the seconds it stays up.
extern char statusMessage[64];
extern float statusMessageTime;
// Puts the text, cut to 63 characters, on the message line for the given seconds; the game
// sets the line itself and does not call it.
void setStatusMessage(const char* text, float seconds);

class Brick;

// The streaks of a brick destroyed by a (not electric) ball.
void onBrickHitStreaks(Brick& brick);
// The five power meters at the top of the screen.
void drawPowerMeters();
// Moves the queued bonus messages on, with the play time step.
void updateBonusText(float t);

// The power meters, indices of the session's powerMeters.
enum PowerMeter : int {
    METER_WALL_STREAK = 0, // max 20
    METER_SAUCER = 1,      // max 5
    METER_POINTS_STREAK = 2,
    METER_ITEM_STREAK = 3,
    METER_BAT_STREAK = 4, // max 20
};

// A meter reached its maximum: the text is shown and ZorpMode starts when all are full.
void onMeterFull(const char* text);
