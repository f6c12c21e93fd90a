// BonusMessage: one queued bonus text of play (points, text, display time, sound), the queue
// of them, and their display: when its turn comes a message bursts out of the screen centre as
// pixel debris while its sound plays, and the debris fades, falls with the debris system's
// gravity and is pushed aside by the balls.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"
#include "graphics/Bitmap.h"

class BitmapFont;
class ParticleSystem;

struct BonusMessage {
    BonusMessage() = default;
    // A null text or sound is an empty String.
    BonusMessage(int messagePoints, const char* messageText, float time, const char* messageSound);

    int points = 0;
    // Seconds until the next message may start.
    float displayTime = 0;
    String text;
    String sound;
};

// Messages waiting to be shown, oldest first.
extern DynArray<BonusMessage> bonusQueue;
// Seconds until the next message is taken from the queue.
extern float bonusTimer;
// The big texts are drawn into it; made by the level start, the width of the playfield and
// one line of the big-text font high.
extern Bitmap bonusTextBitmap;
// The font of the big texts, set by the front end; null until then.
extern BitmapFont* bigTextFont;

// Bursts the text out of the screen centre into the debris; with points, the text a third of
// a line above the centre and the number a third below. Nothing without the font or bitmap.
void showBigText(int points, const char* text);
// Starts the next queued message when the last one's time is up, then moves the debris on by
// dt and blends it into the back buffer.
void updateBonusText(float dt);
// The debris step of updateBonusText on any system and target: each particle falls by the
// system's gravity, moves, ages and, while inside the system's bounds and its life, is
// blended into the target (fading with its age) and pushed by the first four queued balls
// that reach it; any other is removed.
void stepBonusParticles(ParticleSystem& system, Bitmap& target, float dt);
