// The front-end services the play code calls: free functions that reach the game
// application without the play code holding it.
#pragma once

// Plays a sound effect by its bare name with pan -100..100, looping or not, at a volume of
// 0..100 of the effects level. The third argument is not used.
void playSoundEffect(const char* name, int pan, int unused, bool loop, int volume);
