// The bonus message queue and its big-text bitmap.
#include "game/hud/BonusMessage.h"

DynArray<BonusMessage> bonusQueue;
float bonusTimer = 0;
Bitmap bonusTextBitmap;
BitmapFont* bigTextFont = nullptr;

BonusMessage::BonusMessage(int messagePoints, const char* messageText, float time, const char* messageSound)
    : points(messagePoints), displayTime(time), text(messageText), sound(messageSound) {}
