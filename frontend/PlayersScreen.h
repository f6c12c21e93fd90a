// The players screen's buttons and texts: what it shows of the current player, package and
// level, laid out in back-buffer pixels for the screen to draw.
#pragma once

#include <string>
#include <vector>

class GameApp;

// The screen's button set in the hot-spot list.
inline constexpr int PLAYERS_BUTTON_PAGE = 8;

// The buttons by id.
enum PlayersButton : int {
    PLAYERS_PREVIOUS_PLAYER = 0,
    PLAYERS_NEXT_PLAYER = 1,
    PLAYERS_EDIT_NAME = 2,
    PLAYERS_NEW_PLAYER = 3,
    PLAYERS_DELETE_PLAYER = 4,
    PLAYERS_PREVIOUS_PACKAGE = 5,
    PLAYERS_NEXT_PACKAGE = 6,
    PLAYERS_RESET_PACKAGE = 7,
    PLAYERS_REMOVE_PACKAGE = 8,
    PLAYERS_PREVIOUS_LEVEL = 9,
    PLAYERS_NEXT_LEVEL = 10,
    PLAYERS_PLAY = 11,
    PLAYERS_TELL_A_FRIEND = 12,
    PLAYERS_STATISTICS = 13,
    PLAYERS_CLOSE = 14,
    PLAYERS_LEVEL_BACK_TEN = 15,
    PLAYERS_LEVEL_ON_TEN = 16,
    PLAYERS_SKILL_DOWN = 17,
    PLAYERS_SKILL_UP = 18,
};

struct PlayersScreenText {
    int font;
    int x;
    int y; // the text's top edge
    std::string text;
};

struct PlayersScreenLayout {
    // Top to bottom.
    std::vector<PlayersScreenText> texts;
    // The top rows of the scrolling divider.
    std::vector<int> dividerRows;
    // The grade of the selected level's stored result (TROPHY_GOLD, _SILVER, _BRONZE), 0 when
    // it has none.
    int trophy = 0;
};

// The texts for the current player, package, selected level and statistics submission. While
// the name is edited the edited text shows, followed by "_" when the cursor is shown.
PlayersScreenLayout playersScreenLayout(const GameApp& app, bool cursorShown);
