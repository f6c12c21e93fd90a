// PixelFont: a tiny 3 x 5 pixel alphabet (capitals, digits and the punctuation of entry
// names) for labelling the content preview.
#pragma once

#include <cstdint>
#include <string_view>

class Bitmap;

namespace preview {

constexpr int GLYPH_ADVANCE = 4;
constexpr int GLYPH_HEIGHT = 5;

// Draws text with its top-left at (x, y), clipped to the bitmap; lower case is drawn as upper
// case, unknown characters as a small box.
void drawPixelText(Bitmap& target, int x, int y, std::string_view text, uint32_t colour);
int pixelTextWidth(std::string_view text);

} // namespace preview
