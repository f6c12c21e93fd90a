// The ending screen shown after the last level of a package, with its trophies.
#pragma once

// One frame of the ending screen with the real frame time.
void updateEndingScreen(float dt);
