// LevelRecord: resetting the 147-byte result block.
#include "frontend/state/LevelRecord.h"

#include <cstring>

void LevelRecord::reset() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    recordSize = LEVEL_RECORD_SIZE;
}
