// The package tools of the command line: the contact sheet of a package's levels, and the
// measuring and re-sequencing of its level list.
#include "frontend/PackageTools.h"

#include "framework/CrtRandom.h"
#include "framework/FileSource.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/LevelPackages.h"
#include "game/bricks/Brick.h"
#include "game/bricks/LevelContainer.h"
#include "game/items/PowerItemType.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/JpegCodec.h"
#include "graphics/ScreenBitmaps.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int SHEET_QUALITY = 95;
// The longest side a JPEG file holds (a Bitmap holds 65535): a larger sheet could not be
// written, and a failed write would leave a broken file in place of an earlier sheet.
constexpr int64_t MAX_SHEET_SIDE = 65500;
// The brick field of the 640 x 480 play screen, which each picture of the sheet shows.
constexpr int FIELD_LEFT = 68;
constexpr int FIELD_TOP = 88;
constexpr int FIELD_WIDTH = 502;
constexpr int FIELD_HEIGHT = 196;

// The level container of one tool run, with the 80 templates, installed as the world's for
// the run (a container already there is deleted first) and deleted afterwards.
class ToolLevelContainer {
public:
    ToolLevelContainer() {
        deleteObject(levelContainer);
        levelContainer = new LevelContainer();
        levelContainer->setTemplateCodes();
    }
    ~ToolLevelContainer() {
        delete levelContainer;
        levelContainer = nullptr;
    }
    ToolLevelContainer(const ToolLevelContainer&) = delete;
    ToolLevelContainer& operator=(const ToolLevelContainer&) = delete;

    LevelContainer& operator*() const { return *levelContainer; }
};

// Reads a level of the package with loose files switched on for the read and parses it into
// the container; false when it cannot be read or parsed (the parse shows its own box).
bool readLevel(const String& package, const String& level, LevelContainer& container) {
    const bool oldLoose = setLooseFileSource(true);
    const char* data = nullptr;
    uint32_t size = 0;
    const bool read = SUCCEEDED(
        readResourceFile(levelFilePath(package, level).cStr(), getDataPackPath().cStr(), data, size));
    setLooseFileSource(oldLoose);
    return read && parseLevelData(container, reinterpret_cast<const uint8_t*>(data), size);
}

// ---- Measuring ------------------------------------------------------------------------------

// The measured values of one level, in the table's column order after its name.
struct LevelStats {
    int bricks = 0, standardBricks = 0, advancedBricks = 0, etherBricks = 0;
    int powerItems = 0, standardItems = 0, advancedItems = 0, badItems = 0, ether = 0, points = 0;
    int guns = 0, gems = 0, zapper = 0, gluon = 0, laser = 0;
    int movingBricks = 0, explodingBricks = 0, fieldBricks = 0, bounceBricks = 0, slotBricks = 0;
    int keyBricks = 0, switchBricks = 0, seqBricks = 0;
    int onlyMetal = 0, onlyGlass = 0, onlyGlow = 0, onlyGhost = 0, onlyCrackle = 0;
    int bonus = 0, multi = 0, refuel = 0, demoRating = 0;
};

bool between(int value, int low, int high) {
    return value >= low && value <= high;
}

// 1 when at least one placement is of the kind and every other one plain.
int onlyOf(const std::vector<int>& kinds, int kind) {
    bool seen = false;
    for (int k : kinds) {
        if (k != BRICK_PLAIN && k != kind)
            return 0;
        seen = seen || k == kind;
    }
    return seen ? 1 : 0;
}

bool nameContains(std::string_view lowerName, std::string_view word) {
    return lowerName.find(word) != std::string_view::npos;
}

LevelStats measureLevel(const LevelContainer& container, const String& name) {
    LevelStats s;
    std::vector<int> kinds;
    for (int i = 0; i < container.placements.count; ++i) {
        const int k = container.placedBrickKind(i);
        kinds.push_back(k);
        ++s.bricks;
        s.standardBricks += between(k, 0, 7);
        s.advancedBricks += k >= 8;
        s.etherBricks += k == BRICK_LIQUID_RED || k == BRICK_LIQUID_BLUE;
        s.movingBricks += between(k, BRICK_SWING_X, BRICK_SLIDE_Y);
        s.explodingBricks += k == BRICK_EXPLOSIVE;
        s.fieldBricks += k == BRICK_REPEL || k == BRICK_ATTRACT;
        s.bounceBricks += between(k, BRICK_BOUNCE_FAST, BRICK_BOUNCE_SLOW_METAL);
        s.slotBricks += k == BRICK_SLOT;
        s.keyBricks += between(k, BRICK_KEY, BRICK_DOOR_B);
        s.switchBricks += k == BRICK_SWITCH_A || k == BRICK_SWITCH_B;
        s.seqBricks += k == BRICK_SEQUENCE;
    }
    const int8_t* n = container.itemCounts;
    for (int t = 0; t < POWER_ITEM_TYPE_COUNT; ++t) {
        s.powerItems += n[t];
        (t <= ITEM_POINTS_500 ? s.standardItems : s.advancedItems) += n[t];
    }
    s.badItems = n[ITEM_BAT_SLOWER] + n[ITEM_BALL_FASTER] + n[ITEM_PAD_SMALL] + n[ITEM_MAD_BALL];
    s.ether = n[ITEM_RED_ENERGY] + n[ITEM_BLUE_ENERGY];
    s.points = n[ITEM_POINTS_100] + n[ITEM_POINTS_200] + n[ITEM_POINTS_500];
    s.zapper = n[ITEM_ZAPPER];
    s.gluon = n[ITEM_GLUON];
    s.laser = n[ITEM_LASER];
    s.guns = s.zapper + s.gluon + s.laser;
    s.gems = n[ITEM_ZAPPER_GEM] + n[ITEM_GLUON_GEM] + n[ITEM_LASER_GEM];
    s.demoRating = n[ITEM_MAD_BALL] + n[ITEM_ELECTRIC_BALL] + n[ITEM_GLUON] + n[ITEM_LASER];
    for (int t = ITEM_GLUON_GEM; t <= ITEM_TRACTOR; ++t)
        s.demoRating += n[t];
    s.onlyMetal = onlyOf(kinds, BRICK_METAL);
    s.onlyGlass = onlyOf(kinds, BRICK_GLASS);
    s.onlyGlow = onlyOf(kinds, BRICK_GLOW);
    s.onlyGhost = onlyOf(kinds, BRICK_GHOST);
    s.onlyCrackle = onlyOf(kinds, BRICK_DIRT);
    std::string lower(name.view());
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    s.bonus = nameContains(lower, "bonus");
    s.multi = nameContains(lower, "multi");
    s.refuel = nameContains(lower, "refuel");
    return s;
}

// ---- The table ------------------------------------------------------------------------------

const char* const COLUMN_LINE =
    "Name,bricks,standard bricks,advanced bricks,ether bricks,power items,standard items,advanced items,"
    "bad items,ether,points,guns,gems,zapper,gluon,laser,movingBricks,explodingBricks,fieldBricks,"
    "bounceBricks,slotBricks,keyBricks,switchBricks,seqBricks,onlyMetal,onlyGlass,onlyGlow,onlyGhost,"
    "onlyCrackle,bonus,multi,refuel,demoRating";

void appendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendFormat(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0)
        out.append(buffer,
                   static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

// The Name field: quoted, with its quotes doubled, when it holds a comma, a quote or a line
// break, so that the row keeps its columns.
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string statsRow(const String& name, const LevelStats& s) {
    std::string row = csvField(name.view());
    appendFormat(row, ",%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", s.bricks, s.standardBricks,
                 s.advancedBricks, s.etherBricks, s.powerItems, s.standardItems, s.advancedItems, s.badItems,
                 s.ether, s.points, s.guns, s.gems, s.zapper, s.gluon, s.laser, s.movingBricks);
    appendFormat(row, ",%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\r\n", s.explodingBricks,
                 s.fieldBricks, s.bounceBricks, s.slotBricks, s.keyBricks, s.switchBricks, s.seqBricks,
                 s.onlyMetal, s.onlyGlass, s.onlyGlow, s.onlyGhost, s.onlyCrackle, s.bonus, s.multi, s.refuel,
                 s.demoRating);
    return row;
}

bool writeText(platform::File& file, const std::string& text) {
    return file.write(text.data(), text.size());
}

// ---- Sequencing -----------------------------------------------------------------------------

// One bucket of the sequencer.
struct SequenceCategory {
    String name;
    DynArray<String> levels;
    int used = 0;
};

enum CategoryIndex {
    CATEGORY_BONUS,
    CATEGORY_MULTI,
    CATEGORY_REFUEL,
    CATEGORY_METAL_GLOW,
    CATEGORY_SLOT_KEY_SWITCH_SEQ,
    CATEGORY_FIELD_BOUNCE_GHOST,
    CATEGORY_EXPLODE_MOVE,
    CATEGORY_GUN,
    CATEGORY_GEM,
    CATEGORY_MISC,
    CATEGORY_COUNT,
};

const char* const CATEGORY_NAMES[CATEGORY_COUNT] = {
    "BONUS",        "MULTI", "REFUEL", "METAL_GLOW", "SLOT_KEY_SWITCH_SEQ", "FIELD_BOUNCE_GHOST",
    "EXPLODE_MOVE", "GUN",   "GEM",    "MISC",
};

// The category of a level by the first rule that applies, and whether it goes to the front of
// the category's list.
CategoryIndex categoryOf(const LevelStats& s, const LevelContainer& container, bool& front) {
    front = false;
    if (s.bonus)
        return CATEGORY_BONUS;
    if (s.multi)
        return CATEGORY_MULTI;
    if (s.refuel)
        return CATEGORY_REFUEL;
    if (s.onlyMetal || s.onlyGlow)
        return CATEGORY_METAL_GLOW;
    if (s.keyBricks > 0 || s.switchBricks > 0 || s.seqBricks > 0)
        return CATEGORY_SLOT_KEY_SWITCH_SEQ;
    if (s.onlyGhost || s.fieldBricks > 0 || s.bounceBricks > 0)
        return CATEGORY_FIELD_BOUNCE_GHOST;
    if (s.explodingBricks > 0 || s.movingBricks > 0)
        return CATEGORY_EXPLODE_MOVE;
    if (s.guns > 0) {
        front = s.zapper != 0;
        return CATEGORY_GUN;
    }
    if (s.gems > 0) {
        front = container.itemCounts[ITEM_ZAPPER_GEM] != 0;
        return CATEGORY_GEM;
    }
    return CATEGORY_MISC;
}

// Puts the name before the others of the list (they move up one place).
void insertFront(DynArray<String>& list, const String& name) {
    if (!list.append(name))
        return;
    for (int i = list.count - 1; i > 0; --i)
        *list.at(i) = *list.at(i - 1);
    *list.at(0) = name;
}

// Removes the category at index: the last one moves into its place.
void removeCategory(std::vector<SequenceCategory>& categories, size_t index) {
    if (index + 1 < categories.size())
        categories[index] = categories.back();
    categories.pop_back();
}

// The sequenced list's text: the head, a line per category, then the levels dealt out in
// passes that take one level from each category not yet used in the pass, at random.
std::string sequencedList(std::vector<SequenceCategory>& categories) {
    std::string out = "// Quib's Zorp Brikzap Demo 2.1 Level Sequencer\r\n";
    for (size_t i = 0; i < categories.size();) {
        SequenceCategory& c = categories[i];
        appendFormat(out, "// %d %s\r\n", c.levels.count, c.name.cStr());
        c.used = 0;
        if (c.levels.count == 0)
            removeCategory(categories, i);
        else
            ++i;
    }
    out += "Levels:";
    std::vector<size_t> candidates;
    while (!categories.empty()) {
        candidates.clear();
        for (size_t i = 0; i < categories.size(); ++i) {
            if (categories[i].used == 0)
                candidates.push_back(i);
        }
        // The generator is not seeded yet at this point of start-up: a package always gives
        // the same order.
        const size_t picked = candidates[static_cast<size_t>(crtRand()) % candidates.size()];
        if (candidates.size() == 1) {
            for (SequenceCategory& c : categories)
                c.used = 0;
        } else {
            categories[picked].used = 1;
        }
        SequenceCategory& c = categories[picked];
        out += "\r\n";
        out += c.levels.at(0)->view();
        c.levels.removeAt(0, 1);
        if (c.levels.count == 0)
            removeCategory(categories, picked);
    }
    return out;
}

} // namespace

void makePackageShots(const char* packageName, int columns, int, int width, int height) {
    if (packageName == nullptr || !isPlainFileName(String(packageName)))
        return;
    const String package(packageName);
    DynArray<String> levels;
    if (!readPackageLevelList(package, levels))
        return;
    // A package without levels gives no sheet, and no sheet is made that a Bitmap cannot hold.
    if (levels.count == 0 || columns <= 0 || width <= 0 || height <= 0)
        return;
    const int64_t rows = (levels.count + columns - 1) / columns;
    const int64_t sheetWidth = static_cast<int64_t>(columns) * width;
    const int64_t sheetHeight = rows * height;
    if (sheetWidth > MAX_SHEET_SIDE || sheetHeight > MAX_SHEET_SIDE)
        return;
    Bitmap sheet;
    if (!sheet.create(static_cast<int>(sheetWidth), static_cast<int>(sheetHeight)))
        return;
    sheet.fill(0);

    const ToolLevelContainer container;
    int x = 0;
    int y = 0;
    for (int k = 0; k < levels.count; ++k) {
        if (!readLevel(package, *levels.at(k), *container))
            return;
        screenBitmap.fill(0);
        (*container).draw(255);
        // The brick field, resampled to the picture's size (no change at the field's own size).
        Bitmap picture;
        if (!picture.create(FIELD_WIDTH, FIELD_HEIGHT))
            return;
        picture.fill(0);
        picture.blitRect(screenBitmap, FIELD_LEFT, FIELD_TOP, FIELD_WIDTH, FIELD_HEIGHT, 0, 0);
        if (!picture.resize(width, height))
            return;
        sheet.blit(picture, x, y);
        x += width;
        if (x >= sheet.width) {
            x = 0;
            y += height;
        }
    }
    const String path = dataFolder() + package + " levels.jpg";
    writeJpeg(path.cStr(), sheet.pixels, sheet.width, sheet.height, SHEET_QUALITY);
}

void sequencePackage(const char* packageName) {
    // The name decides the output files' names: only a plain file name is taken.
    if (packageName == nullptr || !isPlainFileName(String(packageName))) {
        std::printf("Invalid package name.\n");
        return;
    }
    const String package(packageName);
    const String statsPath = dataFolder() + package + " stats.csv";
    platform::File table = platform::File::createAlways(statsPath.view());
    if (!table.isOpen()) {
        std::printf("Failed to open output file %s\n", statsPath.cStr());
        return;
    }
    DynArray<String> levels;
    if (!readPackageLevelList(package, levels)) {
        std::printf("Failed to get level list of %s.\n", packageName);
        return;
    }
    std::vector<SequenceCategory> categories(CATEGORY_COUNT);
    for (int i = 0; i < CATEGORY_COUNT; ++i)
        categories[static_cast<size_t>(i)].name = CATEGORY_NAMES[i];

    {
        const ToolLevelContainer container;
        std::string head;
        appendFormat(head, "%s Package Level Stats\r\n%d levels\r\n\r\n%s\r\n", packageName, levels.count,
                     COLUMN_LINE);
        writeText(table, head);
        for (int k = 0; k < levels.count; ++k) {
            const String& name = *levels.at(k);
            // A level that cannot be read ends the tool: the rows so far stay, no list is made.
            if (!readLevel(package, name, *container))
                return;
            const LevelStats stats = measureLevel(*container, name);
            writeText(table, statsRow(name, stats));
            bool front = false;
            DynArray<String>& bucket = categories[categoryOf(stats, *container, front)].levels;
            if (front)
                insertFront(bucket, name);
            else
                bucket.append(name);
        }
    }
    table.close();

    const std::string list = sequencedList(categories);
    platform::ReplacementFile out;
    const String listPath = dataFolder() + package + " sequenced.package";
    if (!out.create(listPath.view()))
        return;
    if (!out.write(list.data(), list.size()) || !out.commit()) {
        out.discard();
        return;
    }
    std::printf("Output for package %s done.\n", packageName);
}
