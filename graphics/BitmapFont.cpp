// BitmapFont: the glyph table from the marker row, measuring, the four draw modes, the
// printf-style forms and the word wrap.
#include "graphics/BitmapFont.h"

#include "framework/Allocation.h"

#include <cstdio>
#include <cstring>
#include <vector>

BitmapFont::BitmapFont() {
    glyphWidths.growBy = 1;
    glyphX.growBy = 1;
}

BitmapFont::~BitmapFont() {
    glyphWidths.clear();
    glyphX.clear();
    image.release();
}

// Row 0 is scanned left to right: unmarked columns are skipped, and each run of marker pixels
// becomes one glyph with its start column and length. Neighbouring cells therefore need at least
// one unmarked column between them. With markers in columns 1-3 and 5-9, the glyphs are (1, 3) and
// (5, 5). Glyphs are numbered in the order found, which is what glyphIndex relies on. An image
// without pixels leaves the earlier table untouched.
bool BitmapFont::buildGlyphTable() {
    if (image.pixels == nullptr) {
        return false;
    }
    // A second build describes the image again rather than adding to the old table.
    glyphX.count = 0;
    glyphWidths.count = 0;
    // Room from an earlier build is reused. If reserving fails, both counts are already 0, so
    // every character is without a glyph.
    if (glyphX.capacity < GLYPH_ROOM && !glyphX.setCapacity(GLYPH_ROOM, true)) {
        return false;
    }
    if (glyphWidths.capacity < GLYPH_ROOM && !glyphWidths.setCapacity(GLYPH_ROOM, true)) {
        return false;
    }
    const int w = image.width;
    int i = 0;
    while (i < w) {
        while (i < w && image.getPixel(i, 0) != MARKER_COLOUR) {
            ++i;
        }
        const int start = i;
        // The start goes in before the width, so glyphX never has fewer entries than glyphWidths.
        // An index checked against glyphWidths.count is then valid in both arrays, even after a
        // build that failed halfway.
        if (!glyphX.append(static_cast<uint16_t>(start))) {
            return false;
        }
        while (i < w && image.getPixel(i, 0) == MARKER_COLOUR) {
            ++i;
        }
        // Widths are kept in a byte: a longer run wraps modulo 256.
        if (!glyphWidths.append(static_cast<uint8_t>(i - start))) {
            return false;
        }
    }
    return true;
}

// Glyph 0 is the space: 'A' (65) gives 33 and byte 255 gives 223. The inner cast keeps characters
// above 127 positive where char is signed.
int BitmapFont::glyphIndex(char c) const {
    // Control codes land at 224..255 and so have no glyph in a table of at most 224.
    const int index = static_cast<uint8_t>(static_cast<uint8_t>(c) - 32);
    return index < glyphWidths.count ? index : -1;
}

int32_t BitmapFont::charAdvance(char c) const {
    const int glyph = glyphIndex(c);
    return glyph < 0 ? 0 : *glyphWidths.at(glyph) + spacingPixels;
}

// The spacing is counted behind the last glyph too: widths 5 and 7 with spacing 1 give 14.
int32_t BitmapFont::rangeWidth(const char* text, int length) const {
    int32_t width = 0;
    for (int i = 0; i < length; ++i) {
        width += charAdvance(text[i]);
    }
    return width;
}

int32_t BitmapFont::textWidth(const char* text) const {
    return text == nullptr ? 0 : rangeWidth(text, static_cast<int>(std::strlen(text)));
}

// Only a space ends the word, so a leading space gives 0 and a line break is measured as part of
// the word.
int32_t BitmapFont::firstWordWidth(const char* text) const {
    if (text == nullptr) {
        return 0;
    }
    return rangeWidth(text, static_cast<int>(std::strcspn(text, " ")));
}

// The unmarked columns between the cells count towards this average, and the division rounds down.
int32_t BitmapFont::averageCharWidth() const {
    return glyphWidths.count == 0 ? 0 : image.width / glyphWidths.count;
}

// Copies one cell from below the marker row, hence source row 1 and a height one less than the
// image's. The index must come from glyphIndex, as it is not checked again here.
void BitmapFont::drawGlyph(Bitmap& to, int glyph, int x, int y) {
    const int sx = *glyphX.at(glyph);
    const int gw = *glyphWidths.at(glyph);
    const int gh = image.height - 1;
    switch (style.drawMode) {
    case TEXT_KEYED:
        to.blitKeyedRect(image, sx, 1, gw, gh, x, y, KEY_COLOUR);
        break;
    case TEXT_SILHOUETTE:
    case TEXT_TEXTURED:
        // In these two modes the font image serves as a mask whose low byte is the blend weight.
        // The shadow goes first so that the glyph lies on top of it.
        if (style.shadow != 0) {
            to.blitTintedRect(image, style.shadowColour, sx, 1, gw, gh, x + style.shadowDx,
                              y + style.shadowDy);
        }
        if (style.drawMode == TEXT_SILHOUETTE) {
            // The texture is read at the glyph's position in the font image, not at its place on
            // the target, so a given letter shows the same piece of texture wherever it is drawn.
            to.blitTintedRect(image, style.textColour, sx, 1, gw, gh, x, y);
        } else if (style.texture != nullptr && style.texture->width == image.width &&
                   style.texture->height == image.height) {
            to.blitMaskedRect(*style.texture, image, sx, 1, gw, gh, x, y);
        }
        break;
    case TEXT_OPAQUE:
        to.blitRect(image, sx, 1, gw, gh, x, y);
        // The copied cell ends at x + gw, so the spacing columns are filled separately to keep the
        // background unbroken between glyphs.
        if (style.shadow != 0 && spacingPixels > 0) {
            to.fillRect(x + gw, y, x + gw + spacingPixels, y + gh, style.shadowColour, 255);
        }
        break;
    default:
        break; // unknown modes draw nothing; the pen still moves
    }
}

// The width is needed before drawing because alignment moves the start: at x = 100 a 50 pixel text
// starts at 75 centred and at 50 right-aligned. A null target measures, like TEXT_MEASURE.
int32_t BitmapFont::drawRange(Bitmap* to, int x, int y, int flags, const char* text, int length) {
    if (image.pixels == nullptr || text == nullptr || length <= 0) {
        return 0;
    }
    const int32_t width = rangeWidth(text, length);
    if ((flags & TEXT_MEASURE) != 0 || to == nullptr) {
        return width;
    }
    if ((flags & TEXT_CENTRE) != 0) {
        x -= width / 2;
    }
    if ((flags & TEXT_RIGHT) != 0) {
        x -= width;
    }
    for (int i = 0; i < length; ++i) {
        if (static_cast<uint8_t>(text[i]) < 32) {
            continue; // control characters draw nothing and leave the pen where it is
        }
        const int glyph = glyphIndex(text[i]);
        if (glyph >= 0) {
            drawGlyph(*to, glyph, x, y);
            x += *glyphWidths.at(glyph) + spacingPixels;
        }
    }
    return width;
}

int32_t BitmapFont::drawTextTo(Bitmap* to, int x, int y, int flags, const char* text) {
    if (text == nullptr) {
        return 0;
    }
    return drawRange(to, x, y, flags, text, static_cast<int>(std::strlen(text)));
}

int32_t BitmapFont::vprintfTo(Bitmap* to, int x, int y, int flags, const char* format, va_list args) {
    if (image.pixels == nullptr || format == nullptr) {
        return 0;
    }
    char buffer[FORMAT_BUFFER];
    // Longer output is cut to 1023 characters. After a formatting error the buffer's content
    // cannot be relied on, so it is made empty.
    if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) {
        buffer[0] = '\0';
    }
    return drawTextTo(to, x, y, flags, buffer);
}

int32_t BitmapFont::printf(int x, int y, int flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t width = vprintfTo(target, x, y, flags, format, args);
    va_end(args);
    return width;
}

int32_t BitmapFont::printfTo(Bitmap* to, int x, int y, int flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t width = vprintfTo(to, x, y, flags, format, args);
    va_end(args);
    return width;
}

// Splits the text into paragraphs and those into words, then places word by word, moving down when
// a word would cross the right limit. consumed follows the position in text, including spaces and
// line breaks that draw nothing, so that stop can be derived from it.
int32_t BitmapFont::drawWrapped(Bitmap* to, int x, int y, int width, int height, int flags, const char* text,
                                const char** stop, int* widest) {
    // This return writes neither stop nor widest, so callers must set them beforehand if they read
    // them.
    if (image.pixels == nullptr || text == nullptr) {
        return 0;
    }
    const int32_t spaceAdvance = glyphWidths.count > 0 ? *glyphWidths.at(0) + spacingPixels : 0;
    const int32_t lh = lineHeight();
    if (widest != nullptr) {
        *widest = 0;
    }
    // Paragraphs end at "\r\n"; one at the very end opens no empty paragraph.
    struct Piece {
        // Pieces point into text and are not terminated, so they need their length.
        const char* start;
        int length;
    };
    std::vector<Piece> paragraphs;
    for (const char* p = text; *p != '\0';) {
        const char* end = std::strstr(p, "\r\n");
        if (end == nullptr) {
            paragraphs.push_back({p, static_cast<int>(std::strlen(p))});
            break;
        }
        paragraphs.push_back({p, static_cast<int>(end - p)});
        p = end + 2;
    }
    // Alignment flags are dropped for the single words: penX already includes the shift, and
    // drawRange would apply it again to each word.
    const int measureOnly = flags & TEXT_MEASURE;
    int32_t lines = 0;
    int consumed = 0;
    int penY = y;
    bool stopped = false;
    std::vector<Piece> words;
    for (size_t pi = 0; pi < paragraphs.size(); ++pi) {
        const Piece& para = paragraphs[pi];
        int penX = x;
        // The shift uses the width of the whole unwrapped paragraph and affects its first line;
        // wrapped lines start at x.
        if ((flags & TEXT_CENTRE) != 0) {
            penX = x - rangeWidth(para.start, para.length) / 2;
        }
        if ((flags & TEXT_RIGHT) != 0) {
            penX -= rangeWidth(para.start, para.length);
        }
        // Every single space separates two words, so runs of spaces give empty words, and a
        // trailing space an empty last word (which keeps the stop position exact).
        words.clear();
        const char* wordStart = para.start;
        // Running to i == length closes the last word, and gives an empty paragraph one empty
        // word.
        for (int i = 0; i <= para.length; ++i) {
            if (i == para.length || para.start[i] == ' ') {
                words.push_back({wordStart, static_cast<int>(para.start + i - wordStart)});
                wordStart = para.start + i + 1;
            }
        }
        for (size_t wi = 0; wi < words.size() && !stopped; ++wi) {
            const Piece& word = words[wi];
            // Empty words move no pen, so a run of spaces is drawn as one gap, yet each space
            // still counts in consumed.
            if (word.length > 0) {
                const int32_t ww = rangeWidth(word.start, word.length);
                // With x = 10 and width = 100, a 30 pixel word at penX = 80 ends at 110 and stays;
                // a 31 pixel word moves down.
                if (width != -1 && x + width < penX + ww) {
                    ++lines;
                    penY += lh;
                    penX = x;
                    // Leaving before consumed grows makes stop point at the first letter of this
                    // word. A line whose bottom would reach y + height is not begun.
                    if (height != -1 && penY + lh >= y + height) {
                        stopped = true;
                        break;
                    }
                }
                penX += drawRange(to, penX, penY, measureOnly, word.start, word.length);
                if (widest != nullptr && penX > *widest) {
                    *widest = penX;
                }
                penX += spaceAdvance;
                consumed += word.length;
            }
            if (wi + 1 < words.size()) {
                ++consumed; // the space behind the word
            }
        }
        // Wraps count the lines they close; this counts the paragraph's last one, so an empty
        // paragraph still takes a line.
        ++lines;
        penY += lh;
        if (stopped) {
            break;
        }
        // Skips the "\r\n" so that a stop below points at the next paragraph's first character.
        if (pi + 1 < paragraphs.size()) {
            consumed += 2;
        }
        if (height != -1 && penY + lh >= y + height) {
            break;
        }
    }
    if (stop != nullptr) {
        *stop = text + consumed;
    }
    return lines;
}

int32_t BitmapFont::vprintfWrappedTo(Bitmap* to, int x, int y, int width, int height, int flags,
                                     const char* format, va_list args) {
    if (format == nullptr) {
        return 0;
    }
    const size_t size = std::strlen(format) + FORMAT_BUFFER;
    char* buffer = static_cast<char*>(allocBytes(size));
    if (buffer == nullptr) {
        return 0;
    }
    if (std::vsnprintf(buffer, size, format, args) < 0) {
        buffer[0] = '\0';
    }
    const int32_t lines = drawWrapped(to, x, y, width, height, flags, buffer);
    // Freed only now, because drawWrapped works directly on the buffer.
    freeBytes(buffer);
    return lines;
}

int32_t BitmapFont::printfWrappedTo(Bitmap* to, int x, int y, int width, int height, int flags,
                                    const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t lines = vprintfWrappedTo(to, x, y, width, height, flags, format, args);
    va_end(args);
    return lines;
}

// Text is cut to 1023 characters here; the second pass has strlen("%s") + 1024 = 1026 bytes and so
// cuts nothing more.
int32_t BitmapFont::printfWrapped(int x, int y, int width, int height, const char* format, ...) {
    if (image.pixels == nullptr || format == nullptr) {
        return 0;
    }
    char buffer[FORMAT_BUFFER];
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) {
        buffer[0] = '\0';
    }
    va_end(args);
    // The formatted text is passed on as text, never as a second format.
    return printfWrappedTo(target, x, y, width, height, 0, "%s", buffer);
}

// Height -1 lets the count run through the whole text: three lines at a line height of 18 give 54,
// and null or empty text gives 0.
int32_t BitmapFont::wrappedHeight(const char* text, int width) {
    // Measured as text: a "%" in it is a character, not a conversion.
    return lineHeight() * drawWrapped(target, 0, 0, width, -1, TEXT_MEASURE, text);
}
