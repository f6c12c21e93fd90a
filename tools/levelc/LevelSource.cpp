// Parsing and checking a level source, and its level file image.
#include "tools/levelc/LevelSource.h"

#include "game/bricks/Brick.h"
#include "game/bricks/BrickCodeTable.h"
#include "game/items/PowerItemType.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace levelc {

namespace {

// In PowerItemType order.
constexpr const char* ITEM_TYPE_NAMES[POWER_ITEM_TYPE_COUNT] = {
    "BAT_FASTER", "BAT_SLOWER", "BALL_FASTER",   "BALL_SLOWER",   "RED_ENERGY",   "BLUE_ENERGY", "PAD_LARGE",
    "PAD_SMALL",  "MULTIBALL",  "MAD_BALL",      "ELECTRIC_BALL", "FLOOR_SHIELD", "POINTS_100",  "POINTS_200",
    "POINTS_500", "ZAPPER",     "GLUON",         "LASER",         "ZAPPER_GEM",   "GLUON_GEM",   "LASER_GEM",
    "TNT",        "PREDICTION", "RANDOM_POINTS", "CANNON",        "TRACTOR",
};
// An index from findItemType is used on itemCounts and itemLine, which must therefore be as long
// as the name table.
static_assert(POWER_ITEM_TYPE_COUNT == LEVEL_ITEM_COUNTS);

constexpr char EMPTY_CELL = '.';

// Strips spaces and tabs only; the '\r' of a CRLF line is removed earlier, in parse.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The keyword of a "keyword: value" line and its value; nothing when the line has no colon.
std::optional<std::string_view> keywordValue(std::string_view line, std::string_view keyword) {
    // The size test keeps the index of the colon in range. The colon must follow the keyword
    // directly, so "name : x" does not match and ends up as an unknown line, while "name:" gives
    // an empty value.
    if (line.size() <= keyword.size() || line.compare(0, keyword.size(), keyword) != 0 ||
        line[keyword.size()] != ':')
        return std::nullopt;
    return trim(line.substr(keyword.size() + 1));
}

// The whole string has to be consumed, so "12a", "+5" and a number too large for int give nothing.
// "-3" does parse, which leaves the range check to the caller.
std::optional<int> parseNumber(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return value;
}

// A character as a message shows it: 'x', or its code when it does not print.
std::string shownChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // A space is shown as 0x20, since it would be hard to see between quotes.
    if (u > 0x20 && u < 0x7F)
        return std::string("'") + c + "'";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%02X", u);
    return buffer;
}

// Accepting printable ASCII only also guarantees that the character is a valid index into the
// 128-entry legend.
bool isLegendChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F && c != EMPTY_CELL && c != '#' && c != '=';
}

// Why a level name cannot be used, or null. The name becomes a file name in the pack and in the
// package list, and the player sees it.
const char* nameFault(std::string_view name) {
    // Must come first: front() and back() below are undefined on an empty view.
    if (name.empty())
        return "the level has an empty name";
    // The 31 in the message is plain text and does not follow MAX_LEVEL_NAME, so the two have to
    // be changed together.
    if (name.size() > MAX_LEVEL_NAME)
        return "the level name is longer than 31 characters";
    if (name.front() == ' ' || name.back() == ' ' || name.back() == '.')
        return "the level name may not begin with a space or end with a space or a dot";
    for (char c : name) {
        // As a signed char, a byte from 0x80 up would be negative; unsigned, it is caught by the
        // 0x7F bound.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return "the level name holds a character a file name cannot (one of \\ / : * ? \" < > | or a "
                   "non-ASCII or control character)";
    }
    return nullptr;
}

// Reads one source line by line: headerLine takes the lines up to "grid:", gridRow the rest, and
// checkLevel then tests what needs the whole level. The first fault ends the run. Line numbers
// start at 1, so the line fields double as "seen" flags with 0 meaning not yet. parse does not
// reset these fields or the legend, so each source needs a new parser. The level and error passed
// in must outlive it.
class SourceParser {
public:
    SourceParser(std::string_view file, LevelSource& level, SourceError& error) : level(level), error(error) {
        error.file = std::string(file);
    }

    bool parse(std::string_view text);

private:
    // Returns false so that callers can report and leave in one statement. The file name was
    // already set by the constructor.
    bool fail(int line, std::string message) {
        error.line = line;
        error.message = std::move(message);
        return false;
    }
    bool headerLine(int lineNumber, std::string_view line);
    bool legendEntries(int lineNumber, std::string_view value);
    bool itemEntries(int lineNumber, std::string_view value);
    bool gridRow(int lineNumber, int row, std::string_view line);
    bool checkLevel();

    LevelSource& level;
    SourceError& error;
    std::array<int, 128> legend{};                 // code + 1 by character; 0 = not in the legend
    std::array<int, LEVEL_ITEM_COUNTS> itemLine{}; // line that gave each count
    int nameLine = 0;
    int gridLine = 0;
    int lastItemsLine = 0;
    int firstKeyOnlyDoorLine = 0;
};

bool SourceParser::parse(std::string_view text) {
    // Drops whatever the caller's level held. After a failure it contains the parts read before
    // the fault.
    level = LevelSource();
    int lineNumber = 0;
    int row = 0;
    for (;;) {
        // Without a further '\n', end is npos and substr takes the rest as the last line. Text
        // that ends in '\n' gives one more, empty line, which is harmless in the header and in the
        // grid.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // headerLine sets gridLine on "grid:", so the line after it is row 0. From then on there
        // are no comments: '#' can never be in the legend and is refused as an unknown character.
        if (gridLine == 0) {
            if (!headerLine(lineNumber, line))
                return false;
        } else {
            // Blank lines advance the row as well, so an empty line in the grid is an empty row.
            if (!gridRow(lineNumber, row++, line))
                return false;
        }
        if (end == std::string_view::npos)
            break;
    }
    return checkLevel();
}

bool SourceParser::headerLine(int lineNumber, std::string_view line) {
    const std::string_view trimmed = trim(line);
    if (trimmed.empty() || trimmed.front() == '#')
        return true;
    if (auto value = keywordValue(trimmed, "name")) {
        if (nameLine != 0)
            return fail(lineNumber, "a second name (the first is on line " + std::to_string(nameLine) + ")");
        if (const char* fault = nameFault(*value))
            return fail(lineNumber, fault);
        nameLine = lineNumber;
        level.name = std::string(*value);
        return true;
    }
    // Legend and items lines may be repeated; their entries add up, and duplicates are caught
    // across lines.
    if (auto value = keywordValue(trimmed, "legend"))
        return legendEntries(lineNumber, *value);
    if (auto value = keywordValue(trimmed, "items"))
        return itemEntries(lineNumber, *value);
    // Needs an exact match, so text after the colon makes this an unknown line.
    if (trimmed == "grid:") {
        gridLine = lineNumber;
        return true;
    }
    return fail(lineNumber, "unknown line \"" + std::string(trimmed) +
                                "\" (expected name:, legend:, items:, grid: or a # comment)");
}

bool SourceParser::legendEntries(int lineNumber, std::string_view value) {
    while (!(value = trim(value)).empty()) {
        const size_t end = value.find_first_of(" \t");
        const std::string_view entry = value.substr(0, end);
        value = end == std::string_view::npos ? std::string_view() : value.substr(end);
        // Three characters is the shortest valid entry. "a=12" splits into the character 'a' and
        // the code 12, which is stored as 13.
        if (entry.size() < 3 || entry[1] != '=')
            return fail(lineNumber, "legend entry \"" + std::string(entry) + "\" is not of the form x=code");
        const char c = entry[0];
        if (!isLegendChar(c))
            return fail(lineNumber, "legend character " + shownChar(c) +
                                        " cannot stand for a brick ('.', '#', '=' and spaces are reserved)");
        const std::optional<int> code = parseNumber(entry.substr(2));
        if (!code || *code < 0 || *code >= BRICK_CODE_COUNT)
            return fail(lineNumber,
                        "legend entry \"" + std::string(entry) + "\": the brick code must be 0..79");
        // Because codes are stored plus one, a character given code 0 is also recognised as
        // already taken.
        if (legend[static_cast<unsigned char>(c)] != 0)
            return fail(lineNumber, "legend character " + shownChar(c) + " is given twice");
        legend[static_cast<unsigned char>(c)] = *code + 1;
    }
    return true;
}

bool SourceParser::itemEntries(int lineNumber, std::string_view value) {
    lastItemsLine = lineNumber;
    while (!value.empty()) {
        const size_t comma = value.find(',');
        const std::string_view entry = trim(value.substr(0, comma));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        if (entry.empty()) {
            // A comma at the very end is accepted, with or without a space after it. An empty
            // entry that is followed by another comma, as in "TNT 1,,LASER 2", is an error.
            if (comma == std::string_view::npos)
                break;
            return fail(lineNumber, "an empty item entry (entries are \"NAME count\", separated by commas)");
        }
        const size_t space = entry.find_first_of(" \t");
        if (space == std::string_view::npos)
            return fail(lineNumber, "item entry \"" + std::string(entry) + "\" has no count");
        const std::string_view name = entry.substr(0, space);
        const int type = findItemType(name);
        if (type < 0)
            return fail(lineNumber, "unknown item type \"" + std::string(name) + "\"");
        // The remainder starts at the gap, so trimming allows several spaces before the count.
        // "TNT 3 4" fails because "3 4" is not one number.
        const std::optional<int> count = parseNumber(trim(entry.substr(space)));
        if (!count)
            return fail(lineNumber, "the count of " + std::string(name) + " is not a whole number");
        if (*count < 0 || *count > MAX_ITEM_COUNT)
            return fail(lineNumber, "the count of " + std::string(name) + " is " + std::to_string(*count) +
                                        ", outside 0..127");
        // The line number is tested rather than the count, since a type given with count 0 would
        // otherwise look unset.
        if (itemLine[type] != 0)
            return fail(lineNumber, "item type " + std::string(name) + " is given twice (first on line " +
                                        std::to_string(itemLine[type]) + ")");
        itemLine[type] = lineNumber;
        level.itemCounts[type] = static_cast<int8_t>(*count);
    }
    return true;
}

bool SourceParser::gridRow(int lineNumber, int row, std::string_view line) {
    // The loop runs over the full line, so dots and spaces past the last column are accepted; only
    // a brick out there is an error.
    for (size_t column = 0; column < line.size(); ++column) {
        const char c = line[column];
        if (c == EMPTY_CELL || c == ' ')
            continue;
        // Undoes the plus one: a stored 1 is code 0, and an unset 0 becomes -1. Bytes above 0x7F
        // lie outside the array and are mapped to -1 without a lookup.
        const int code =
            static_cast<unsigned char>(c) < legend.size() ? legend[static_cast<unsigned char>(c)] - 1 : -1;
        if (code < 0)
            return fail(lineNumber, "unknown character " + shownChar(c) + " in column " +
                                        std::to_string(column + 1) + " (not in the legend)");
        if (column >= static_cast<size_t>(GRID_COLUMNS) || row >= GRID_ROWS)
            return fail(lineNumber, "brick " + shownChar(c) + " off the grid at column " +
                                        std::to_string(column + 1) + " of row " + std::to_string(row + 1) +
                                        " (the grid is 20 columns by 14 rows)");
        const int type = brickCodeRow(code).type;
        // Whether a key exists is known only once all rows are read, so the first such door's line
        // is kept for checkLevel.
        if (type == BRICK_DOOR_A && firstKeyOnlyDoorLine == 0)
            firstKeyOnlyDoorLine = lineNumber;
        // Placements are appended in reading order, row by row and left to right within a row.
        level.placements.push_back({static_cast<uint16_t>(cellX(static_cast<int>(column))),
                                    static_cast<uint16_t>(cellY(row)), static_cast<uint16_t>(code)});
    }
    return true;
}

bool SourceParser::checkLevel() {
    // The two missing-line faults have no line to point at, so they pass 0, which describe()
    // leaves out of the message.
    if (nameLine == 0)
        return fail(0, "the source has no name: line");
    if (gridLine == 0)
        return fail(0, "the source has no grid: line");
    int carriers = 0;
    bool required = false;
    bool key = false;
    for (const BrickPlacement& p : level.placements) {
        const int type = brickCodeRow(p.code).type;
        carriers += canCarryItem(p.code) ? 1 : 0;
        required = required || mustBeDestroyed(type);
        key = key || type == BRICK_KEY;
    }
    int items = 0;
    for (int8_t count : level.itemCounts)
        items += count;
    // Equality is fine: three items with three carrying bricks pass, a fourth item fails.
    if (items > carriers)
        return fail(lastItemsLine, std::to_string(items) + " items but only " + std::to_string(carriers) +
                                       (carriers == 1 ? " brick" : " bricks") +
                                       " that can carry one (the rest would be lost)");
    // The position of the key does not matter; it may come after the door in the grid.
    if (firstKeyOnlyDoorLine != 0 && !key)
        return fail(firstKeyOnlyDoorLine, "a door that only a key opens (codes 70..72), but no key brick "
                                          "(codes 67..69) in the level");
    // An empty grid ends here too, as it has no placements at all.
    if (!required)
        return fail(gridLine, "no brick that must be destroyed: the level would be cleared at once");
    return true;
}

} // namespace

// Gives null for an index outside the table, so callers with an unchecked type must test the
// result.
const char* itemTypeName(int type) {
    return type >= 0 && type < POWER_ITEM_TYPE_COUNT ? ITEM_TYPE_NAMES[type] : nullptr;
}

// The match is exact and case-sensitive. The index returned is also the item's position in
// itemCounts.
int findItemType(std::string_view name) {
    for (int type = 0; type < POWER_ITEM_TYPE_COUNT; ++type) {
        if (name == ITEM_TYPE_NAMES[type])
            return type;
    }
    return -1;
}

std::string SourceError::describe() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// The header block is passed as all zeros and the level's name is not passed at all, so the name
// reaches the pack through the file name and the package list.
std::vector<uint8_t> LevelSource::fileImage() const {
    const std::array<uint8_t, LEVEL_HEADER_BLOCK_SIZE> header{};
    std::vector<uint8_t> image;
    buildLevelFileImage(header, itemCounts, placements, image);
    return image;
}

// A temporary parser serves this one call, so no legend or line state carries over from one source
// to the next.
bool parseLevelSource(std::string_view text, std::string_view fileName, LevelSource& level,
                      SourceError& error) {
    return SourceParser(fileName, level, error).parse(text);
}

} // namespace levelc
