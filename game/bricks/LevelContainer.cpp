// The level container's map, the parse of a level file image and the building of a level's
// bricks.
#include "game/bricks/LevelContainer.h"

#include "framework/CrtRandom.h"
#include "framework/InputHelpers.h"
#include "framework/MessageBoxStyles.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/LanguageTable.h"
#include "game/play/LevelStart.h"
#include "game/world/WorldList.h"
#include "platform/MessageBox.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

LevelContainer* levelContainer = nullptr;

namespace {
constexpr float POP_IN_SECONDS = 0.7f;
// The bricks pop in one after another over about this many seconds.
constexpr float POP_IN_SPREAD = 4.0f;
// Random extra delay, large enough that neighbours in the list may pop in out of order.
constexpr float POP_IN_JITTER = 0.5f;

// Owned by the game window whichever window is active, so that the box stays with the game.
void showLevelError(int textNumber) {
    MessageBoxA(gameWindow, languageTable.text(textNumber).cStr(), languageTable.text(339).cStr(),
                MB_STYLE_DEFAULT | MB_OK);
}

// x fills the high 16 bits and y the low ones, so no two positions share a key: (1, 2) gives
// 65538. The cast comes first because a large x shifted as a signed int would overflow.
uint32_t positionKey(uint16_t x, uint16_t y) {
    return (static_cast<uint32_t>(x) << 16) | y;
}
} // namespace

LevelContainer::LevelContainer() {
    kind = OBJ_PLAIN;
    layer = 100;
    placements.growBy = 16;
}

LevelContainer::~LevelContainer() = default;

// Makes the index of a template equal its code, which placedBrickKind and draw rely on.
void LevelContainer::setTemplateCodes() {
    for (int c = 0; c < BRICK_CODE_COUNT; ++c)
        templates[c].setCode(c);
}

// Keeps one brick per position: a second one there only changes the code and keeps its place in
// the order, and with it the sequence numbering. Coordinates are cut to 16 bits before comparing,
// as they are stored.
void LevelContainer::setBrick(int code, int x, int y) {
    const uint16_t px = static_cast<uint16_t>(x);
    const uint16_t py = static_cast<uint16_t>(y);
    for (int i = 0; i < placements.count; ++i) {
        BrickPlacement& p = *placements.at(i);
        if (p.x == px && p.y == py) {
            p.code = static_cast<uint16_t>(code);
            return;
        }
    }
    BrickPlacement placement;
    placement.x = px;
    placement.y = py;
    placement.code = static_cast<uint16_t>(code);
    if (placements.append(placement))
        modified = 1;
}

bool LevelContainer::removeBrick(int x, int y) {
    const uint16_t px = static_cast<uint16_t>(x);
    const uint16_t py = static_cast<uint16_t>(y);
    for (int i = 0; i < placements.count; ++i) {
        const BrickPlacement& p = *placements.at(i);
        if (p.x == px && p.y == py) {
            // Order matters: sequence bricks are numbered in placement order.
            placements.removeAt(i, 1);
            modified = 1;
            return true;
        }
    }
    return false;
}

// Drops the item counts along with the bricks; version and headerBlock stay as they were.
void LevelContainer::clear() {
    placements.clear();
    std::memset(itemCounts, 0, sizeof itemCounts);
    modified = 1;
}

// Gives -1 for an index outside the list; a code of 80 or more reads template 0, as in draw.
int LevelContainer::placedBrickKind(int index) const {
    if (index < 0 || index >= placements.count)
        return -1;
    const int code = placements.at(index)->code;
    return templates[code < BRICK_CODE_COUNT ? code : 0].subtype;
}

// The templates serve as stamps: one is moved and renumbered for each placement that uses it, so
// their position and number mean nothing between draws.
void LevelContainer::draw(int) {
    int sequence = 1;
    for (int i = 0; i < placements.count; ++i) {
        const BrickPlacement& p = *placements.at(i);
        // Codes without a template of their own are built with code 0's look; they show it.
        Brick& shown = templates[p.code < BRICK_CODE_COUNT ? p.code : 0];
        shown.setPosition(static_cast<float>(scaleX(p.x)), static_cast<float>(scaleY(p.y)));
        shown.sequenceNumber = static_cast<uint16_t>(sequence);
        // The number goes up only after a sequence brick, so other bricks in between leave no
        // gaps.
        if (shown.subtype == BRICK_SEQUENCE)
            ++sequence;
        shown.draw(255);
    }
}

// The container is emptied before the header is read, so a failed parse leaves no bricks and no
// item counts from the previous level.
bool parseLevelData(LevelContainer& container, const uint8_t* data, uint32_t size) {
    container.clear();
    // Null data becomes an empty image whatever size says.
    const std::span<const uint8_t> image(data, data != nullptr ? size : 0);
    LevelFileHeader header;
    switch (readLevelFileHeader(image, header)) {
    case LevelFileError::NONE:
        break;
    case LevelFileError::BAD_VERSION:
        showLevelError(340);
        return false;
    case LevelFileError::BAD_MAGIC:
    case LevelFileError::TRUNCATED:
        showLevelError(338);
        return false;
    }
    container.version = header.version;
    std::memcpy(container.headerBlock, header.headerBlock, sizeof container.headerBlock);
    std::memcpy(container.itemCounts, header.itemCounts, sizeof container.itemCounts);
    // The rule of setBrick, with the positions already placed looked up rather than searched.
    std::unordered_map<uint32_t, int> placed;
    for (int i = 0; i < header.placementCount; ++i) {
        const BrickPlacement p = levelFilePlacement(image, header, i);
        const auto found = placed.find(positionKey(p.x, p.y));
        if (found != placed.end()) {
            // A repeated position takes the later code but stays at its first index.
            container.placements.at(found->second)->code = p.code;
            continue;
        }
        // Recorded only when the append succeeded, since the stored index must point at a real
        // placement.
        if (container.placements.append(p))
            placed.emplace(positionKey(p.x, p.y), container.placements.count - 1);
    }
    container.modified = 1;
    return true;
}

// Works in two passes: first the bricks are created with staggered pop-ins, then the level's items
// are dealt out at random among those that can carry one.
void buildLevelBricks() {
    if (levelContainer == nullptr)
        return;
    const DynArray<BrickPlacement>& placements = levelContainer->placements;
    const int n = placements.count;
    for (int i = 0; i < n; ++i) {
        const BrickPlacement& p = *placements.at(i);
        Brick* brick =
            createBrick(static_cast<float>(scaleX(p.x)), static_cast<float>(scaleY(p.y)), p.code, -1);
        if (brick == nullptr)
            continue;
        brick->popInDuration = POP_IN_SECONDS;
        brick->popInTimer = POP_IN_SECONDS;
        // With 80 placements the steps are 0.05 seconds, so number 40 waits 2 seconds plus up to
        // 0.5 of jitter. n cannot be 0 inside the loop.
        brick->startDelay = static_cast<float>(i) * (POP_IN_SPREAD / static_cast<float>(n)) +
                            static_cast<float>(crtRand()) / static_cast<float>(CRT_RAND_MAX) * POP_IN_JITTER;
    }
    resetLevelIntro();
    // Holds the bricks after their pop-in: Brick::update goes no further while this is 0.
    playStarted = 0;

    // One entry per item to hand out: a count of 2 for type 3 puts 3 in the list twice.
    std::vector<int> items;
    for (int t = 0; t < LEVEL_ITEM_COUNTS; ++t) {
        for (int k = 0; k < levelContainer->itemCounts[t]; ++k)
            items.push_back(t);
    }
    std::vector<Brick*> candidates;
    // Walks the world list, so skipped placements are left out and carrying bricks already in the
    // world take part.
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BRICK && canCarryItem(static_cast<Brick*>(o)->code))
            candidates.push_back(static_cast<Brick*>(o));
    }
    // Both the item and the brick leave their lists, so a brick is dealt at most one item. Items
    // left over when the bricks run out are dropped.
    while (!items.empty() && !candidates.empty()) {
        // Two separate statements fix the order of the random draws, item first and then brick, so
        // the same random sequence deals the same way.
        const int r = crtRand();
        const int k = crtRand() % static_cast<int>(candidates.size());
        const size_t item = static_cast<size_t>(r) % items.size();
        candidates[static_cast<size_t>(k)]->carriedItem = items[item];
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(item));
        candidates.erase(candidates.begin() + k);
    }
}
