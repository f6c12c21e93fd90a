// The game's sound front end as the play code uses it: effects played by bare name, panned
// by their position on the play screen, and effects stopped by name or all at once.
#pragma once

// Pan -100..100 of a sound made at screen column x: truncate((x - renderWidth / 2) * 0.3125),
// with renderWidth / 2 an integer; x = -1 means the centre (pan 0).
int soundPanAt(float x);

// Plays the effect at volume 100 panned by x (-1 for the centre).
void playSoundAt(const char* name, float x, bool loop);

// Stops the effect "sounds\<name>" where it still sounds (a looping one included).
void stopSound(const char* name);

// Stops every effect that sounds.
void stopAllSounds();
