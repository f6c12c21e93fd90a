// LevelContainer: the in-memory brick map of one level. It holds the placements and item counts
// read from a level file or painted in the editor, one template brick per code to draw them,
// and turns a level into bricks in the world list, dealing the power items at random.
#pragma once

#include "framework/DynArray.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCodeTable.h"
#include "game/bricks/LevelFileImage.h"
#include "game/world/GameObject.h"

#include <cstdint>

class LevelContainer : public GameObject {
public:
    LevelContainer();
    ~LevelContainer() override;

    // Draws every placement with its code's template brick (the editor's map; in play the
    // container is empty). Sequence bricks are numbered 1, 2, 3 ... in placement order.
    void draw(int alpha) override;

    // Sets template i to code i for every code 0..79.
    void setTemplateCodes();
    // Replaces the code of the placement at exactly (x, y), or appends a new placement and
    // marks the map modified; an append that cannot grow the array drops the placement.
    // Replacing a code leaves modified as it was.
    void setBrick(int code, int x, int y);
    // Removes the placement at exactly (x, y), keeping the order of the others, and marks
    // the map modified; false (nothing changed) when no placement is there.
    bool removeBrick(int x, int y);
    // Frees the placements, zeroes the counts and marks the map modified.
    void clear();
    // The BrickType of the template of placement index's code; -1 for an index out of range.
    int placedBrickKind(int index) const;

    // Set by every change of the map, cleared once it has been saved.
    uint8_t modified = 0;
    // The version of the file last read.
    int version = 0;
    // Carried from reading to writing unchanged.
    uint8_t headerBlock[LEVEL_HEADER_BLOCK_SIZE] = {};
    // Never in the world list.
    Brick templates[BRICK_CODE_COUNT];
    // Power items per PowerItemType; a count of 0 or less deals none.
    int8_t itemCounts[LEVEL_ITEM_COUNTS] = {};
    DynArray<BrickPlacement> placements;
};

// The level container of the world; null without one.
extern LevelContainer* levelContainer;

// Parses a level file image of size bytes into the container: the container is emptied first,
// then the header and counts are taken and each placement goes in by the rule of setBrick.
// A file with the wrong magic, shorter than its header or than its placements need, or of a
// version above 3 is refused after an error box, with the container left empty.
bool parseLevelData(LevelContainer& container, const uint8_t* data, uint32_t size);

// Makes a brick in the world list for every placement of levelContainer (popping in one after
// another over about 4 s), resets the level intro, clears playStarted, and deals the level's
// power items at random to the bricks whose codes may carry one, at most one per brick.
void buildLevelBricks();
