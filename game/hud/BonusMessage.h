// BonusMessage: one queued bonus text of play (points, text, display time, sound), the queue
// of them, and the bitmap and font their big texts are drawn with before they burst.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"
#include "graphics/Bitmap.h"

class BitmapFont;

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
