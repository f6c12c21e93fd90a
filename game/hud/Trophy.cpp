// Trophy grading.
#include "game/hud/Trophy.h"

#include "frontend/state/LevelRecord.h"
#include "game/items/PowerItemType.h"

int trophyGrade(bool fast, bool caught) {
    if (fast && caught) {
        return TROPHY_GOLD;
    }
    return fast || caught ? TROPHY_SILVER : TROPHY_BRONZE;
}

int trophyGrade(const LevelRecord& record) {
    const unsigned seconds = record.levelTimeTenths / 10;
    return trophyGrade(seconds<180, record.itemCounts[ITEM_POINTS_500]> 0);
}

// Will draw the rank title and a trophy per level played with the counts; until the ending
// screen's trophies exist the summary shows nothing.
void drawTrophySummary() {}
