// StrokeFont: a small vector alphabet of straight strokes with chamfered corners (the
// game's techno lettering), used for the logos, the splash panel and the symbols on items
// and icons. Text becomes a set of segments; its distance field is drawn with Canvas.
#pragma once

#include <string_view>
#include <vector>

namespace art {

struct Segment {
    float ax, ay, bx, by;
};

// The strokes of text with its cap height `size` pixels, the top-left of the first letter at
// (x, y); letters are 4 units wide (narrow ones less) on a 6-unit cap height, `spacing`
// units apart. Lower case is drawn as upper case; unknown characters are skipped as spaces.
std::vector<Segment> layoutText(std::string_view text, float x, float y, float size, float spacing = 1.6f);
// Width in pixels of that text.
float textWidth(std::string_view text, float size, float spacing = 1.6f);

// Distance from (x, y) to the nearest stroke's centre line.
float distanceToStrokes(const std::vector<Segment>& strokes, float x, float y);

// The bounding box of the strokes' centre lines.
void strokeBounds(const std::vector<Segment>& strokes, float& x0, float& y0, float& x1, float& y1);

} // namespace art
