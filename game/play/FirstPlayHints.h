// First-play explanations: the answers to the level intro's questions and the hints they
// switch on.
#pragma once

// Reads the answers of the intro's question boxes and sets the player's hint flags.
void showFirstPlayHints();
// Offers every brick's first-time hint (family 1, its BrickType) at its screen position.
void offerBrickHints();
