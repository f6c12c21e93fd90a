// The ending screen shown after the last level of a package: a background with the victory
// picture, random fireworks with thunder, and timed pages of closing texts, after which play
// returns to the title screen.
#pragma once

// Seconds to the next firework burst; a burst happens when it is below 0. Never reset.
extern float fireworkTimer;
// Seconds left on the current page (8 for the first page, 7 for the others).
extern float endingPageTimer;
// The page shown, 0 to 10; page 10 leaves play and restores page 0.
extern int endingPage;

// One frame of the ending screen with the real frame time.
void updateEndingScreen(float dt);
