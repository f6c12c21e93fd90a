// First-play explanations: the answers to the level intro's two questions (a guided tour of
// the play screen, and notes on the bricks as the player meets them), kept as hint flags in
// the player's profile.
#pragma once

// The ids of the two questions in messageBoxQueue.
inline constexpr int TOUR_QUESTION_ID = 2;
inline constexpr int BRICK_QUESTION_ID = 3;
// hintsSeen bytes: the tour was declined (never asked again); the brick question was
// answered (brick hints are offered at every level instead).
inline constexpr int TOUR_DECLINED_FLAG = 8;
inline constexpr int BRICK_QUESTION_ANSWERED_FLAG = 10;

// Takes the answers of both questions, once given: YES to the tour queues its notes; the
// other answers set the player's hint flags and save the player.
void showFirstPlayHints();
// Offers every brick's first-time hint (family 1, its BrickType) at its screen position.
void offerBrickHints();
