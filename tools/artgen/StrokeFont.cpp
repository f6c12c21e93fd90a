// StrokeFont: the glyph table (polylines on a 4 x 6 grid, y down) and the text layout.
#include "tools/artgen/StrokeFont.h"

#include "tools/artgen/Paint.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace art {
namespace {

// Turns text into line segments and measures them. Each character is looked up in a table of
// polylines, whose points are parsed from strings on each call, scaled by size / 6 and appended as
// segments in pixel coordinates. Layout and width measurement walk the text separately but apply
// the same advance rules, so a change to one must be made in the other. The distance and bounds
// queries work on the finished segments alone, and no state is kept between calls.
struct Glyph {
    char code;
    // Advance in grid units, without the spacing. Strokes may reach past it: Q's tail ends at x
    // 4.4 although its width is 4. Zero suits a vertical bar such as I, which then advances by the
    // spacing alone.
    float width;
    // Polylines separated by '|', points "x,y" separated by spaces.
    const char* strokes;
};

// Letter codes must be upper case, because findGlyph raises its argument before comparing. Number
// and comma must touch in a point, since the parser steps over exactly one character between x and
// y.
constexpr Glyph GLYPHS[] = {
    {'A', 4, "0,6 0,2 2,0 4,2 4,6|0,3.6 4,3.6"},
    {'B', 4, "0,0 3,0 4,1 4,2 3,3 0,3|3,3 4,4 4,5 3,6 0,6 0,0"},
    {'C', 4, "4,0 1,0 0,1 0,5 1,6 4,6"},
    {'D', 4, "0,0 3,0 4,1 4,5 3,6 0,6 0,0"},
    {'E', 4, "4,0 0,0 0,6 4,6|0,3 3,3"},
    {'F', 4, "4,0 0,0 0,6|0,3 3,3"},
    {'G', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.4 2.4,3.4"},
    {'H', 4, "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', 0, "0,0 0,6"},
    {'J', 4, "4,0 4,5 3,6 1,6 0,5"},
    {'K', 4, "0,0 0,6|4,0 1,3 0,3|1,3 4,6"},
    {'L', 4, "0,0 0,6 4,6"},
    {'M', 5, "0,6 0,0 2.5,3 5,0 5,6"},
    {'N', 4, "0,6 0,0 4,6 4,0"},
    {'O', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', 4, "0,6 0,0 3,0 4,1 4,2.4 3,3.4 0,3.4"},
    {'Q', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.4,4.4 4.4,6.4"},
    {'R', 4, "0,6 0,0 3,0 4,1 4,2.4 3,3.4 0,3.4|2,3.4 4,6"},
    {'S', 4, "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', 4, "0,0 4,0|2,0 2,6"},
    {'U', 4, "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', 4, "0,0 2,6 4,0"},
    {'W', 5, "0,0 1.2,6 2.5,2.6 3.8,6 5,0"},
    {'X', 4, "0,0 4,6|4,0 0,6"},
    {'Y', 4, "0,0 2,3 4,0|2,3 2,6"},
    {'Z', 4, "0,0 4,0 0,6 4,6"},
    {'0', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|0.6,5.2 3.4,0.8"},
    {'1', 2, "0,1 1,0 1,6|0,6 2,6"},
    {'2', 4, "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
    {'3', 4, "0,0 4,0 4,2.2 3,3 1.2,3|3,3 4,3.8 4,5 3,6 1,6 0,5"},
    {'4', 4, "3,6 3,0 0,4 4,4"},
    {'5', 4, "4,0 0,0 0,2.6 3,2.6 4,3.6 4,5 3,6 0,6"},
    {'6', 4, "3.6,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
    {'7', 4, "0,0 4,0 1.6,6"},
    {'8', 4, "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    {'9', 4, "0.4,6 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3"},
    {'+', 4, "0,3 4,3|2,1 2,5"},
    {'-', 3, "0,3 3,3"},
    {'\'', 0, "0,0 0,1.6"},
    {'!', 0, "0,0 0,4|0,5.8 0,6"},
    {'?', 4, "0,1 1,0 3,0 4,1 4,2 2,3.4 2,4|2,5.8 2,6"},
    {'.', 0, "0,5.8 0,6"},
    {':', 0, "0,1.8 0,2|0,4.8 0,5"},
    {'/', 3, "0,6 3,0"},
    {'<', 3, "3,0 0,3 3,6"},
    {'>', 3, "0,0 3,3 0,6"},
    {'%', 4, "0,6 4,0|0.4,0.4 1.2,0.4 1.2,1.4 0.4,1.4 0.4,0.4|2.8,4.6 3.6,4.6 3.6,5.6 2.8,5.6 2.8,4.6"},
};

constexpr float SPACE_WIDTH = 2.5f;

const Glyph* findGlyph(char c) {
    // The unsigned cast keeps bytes above 127 from reaching toupper as negative values, which
    // would be undefined behaviour.
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : GLYPHS)
        if (g.code == up)
            return &g;
    return nullptr;
}

// Appends to out without clearing it, so successive letters collect in one list. With unit 2 and
// origin (10, 20), "0,0 0,6" becomes the segment (10, 20) to (10, 32).
void appendGlyph(const Glyph& g, float ox, float oy, float unit, std::vector<Segment>& out) {
    const char* p = g.strokes;
    bool havePrev = false;
    float px = 0, py = 0;
    while (*p) {
        if (*p == '|') {
            // Forgetting the previous point lifts the pen; otherwise a segment would join the two
            // polylines.
            havePrev = false;
            ++p;
            continue;
        }
        if (*p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float x = std::strtof(p, &end);
        p = end + 1; // the comma
        const float y = std::strtof(p, &end);
        p = end;
        const float sx = ox + x * unit, sy = oy + y * unit;
        // The first point of a polyline is only remembered, so n points give n - 1 segments.
        if (havePrev)
            out.push_back({px, py, sx, sy});
        else if (*p == '|' || *p == '\0')
            out.push_back({sx, sy, sx, sy}); // a single point (a dot)
        px = sx;
        py = sy;
        havePrev = true;
    }
}

} // namespace

std::vector<Segment> layoutText(std::string_view text, float x, float y, float size, float spacing) {
    const float unit = size / 6.0f;
    std::vector<Segment> out;
    for (char c : text) {
        const Glyph* g = findGlyph(c);
        if (g == nullptr) {
            // No spacing is added here, but the letter before has already added its own: at the
            // default 1.6, a space leaves 1.6 + 2.5 = 4.1 units between two letters.
            x += SPACE_WIDTH * unit;
            continue;
        }
        appendGlyph(*g, x, y, unit, out);
        x += (g->width + spacing) * unit;
    }
    return out;
}

float textWidth(std::string_view text, float size, float spacing) {
    const float unit = size / 6.0f;
    float w = 0;
    for (char c : text) {
        const Glyph* g = findGlyph(c);
        w += (g ? g->width + spacing : SPACE_WIDTH) * unit;
    }
    // No spacing after the last letter.
    if (!text.empty() && findGlyph(text.back()))
        w -= spacing * unit;
    return w;
}

float distanceToStrokes(const std::vector<Segment>& strokes, float x, float y) {
    // Also the result when there are no strokes, so every point then counts as far away.
    float best = 1e9f;
    for (const Segment& s : strokes)
        best = std::min(best, sdSegment(x, y, s.ax, s.ay, s.bx, s.by));
    return best;
}

void strokeBounds(const std::vector<Segment>& strokes, float& x0, float& y0, float& x1, float& y1) {
    // Starting inverted lets the first segment set all four sides. An empty list leaves the box
    // inverted, with x0 > x1 and y0 > y1, which callers can test for.
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (const Segment& s : strokes) {
        x0 = std::min({x0, s.ax, s.bx});
        y0 = std::min({y0, s.ay, s.by});
        x1 = std::max({x1, s.ax, s.bx});
        y1 = std::max({y1, s.ay, s.by});
    }
}

} // namespace art
