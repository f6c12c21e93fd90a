// The shown level index.
#include "game/bricks/CurrentLevelIndex.h"

#include "frontend/state/GameSession.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"

int currentLevelIndex() {
    if (gameSession.consoleLevelLoaded == 1)
        return 0;
    if (gameSession.replayLevelIndex != -1)
        return gameSession.replayLevelIndex;
    const PackageRecord* record = currentPackageRecord();
    if (record == nullptr)
        return 0;
    const int count = record->levelCount;
    int index = record->nextLevel;
    // Lowered before clamping, so that clearing the next-to-last level (which moves the
    // record to the last one) still shows the level just cleared.
    if (gameSession.levelCleared > 0 && index >= 1 && index <= count)
        --index;
    if (index > count - 1)
        index = count - 1;
    return index < 0 ? 0 : index;
}
