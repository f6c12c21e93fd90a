// The five power meters at the top of the play screen: a bar per meter filled in its colour,
// a white mark of the streak's progress towards the next step, the meter's name and value
// below it on the pause screen, a pulse towards grey when full and a glow in ZorpMode.
#pragma once

class Bitmap;

// The five bars, on every play frame that redraws the whole screen and while the bar image
// "gui\zorpoff.bmp" is there.
void drawPowerMeters();
// One bar with its top-left corner at (x, y): value of max filled in (r, g, b), sub of
// divisor (0: no sub-progress) marked in its lower half.
void drawPowerMeterBar(int x, int y, const char* label, int value, int max, int sub, int divisor, int r,
                       int g, int b, const Bitmap& bar);
