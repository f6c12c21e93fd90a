// BitmapFont: a proportional font cut from a font image whose top row marks the glyph cells;
// measures and draws single lines (aligned, printf-style) and word-wrapped paragraphs in the
// draw mode of its TextStyle.
#pragma once

#include "framework/DynArray.h"
#include "graphics/Bitmap.h"
#include "graphics/TextStyle.h"

#include <cstdarg>
#include <cstdint>

class BitmapFont {
public:
    // The pixel that marks a glyph's columns in row 0 of the font image.
    static constexpr uint32_t MARKER_COLOUR = 0x00FFFF;
    // The colour that TEXT_KEYED leaves out.
    static constexpr uint32_t KEY_COLOUR = 0xFF00FF;
    // Glyphs of the character codes 32..255; only these can ever be drawn.
    static constexpr int GLYPH_ROOM = 224;
    // Buffer of the fixed-size printf forms, terminator included.
    static constexpr int FORMAT_BUFFER = 1024;

    BitmapFont();
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads the marker row of `image` into the glyph table (any earlier table is replaced);
    // false when the image has no pixels or the table cannot be reserved.
    bool buildGlyphTable();

    void setTarget(Bitmap* bitmap) { target = bitmap; }
    void setSpacing(int32_t pixels) { spacingPixels = pixels; }
    int32_t spacing() const { return spacingPixels; }
    int32_t setLineGap(int32_t pixels) { return lineGapPixels = pixels; }
    int32_t lineGap() const { return lineGapPixels; }
    // Image height + line gap - 1 (row 0 holds the markers).
    int32_t lineHeight() const { return image.height + lineGapPixels - 1; }

    // Glyph width + spacing, 0 for a character without a glyph.
    int32_t charAdvance(char c) const;
    // Sum of the advances; 0 for null or empty.
    int32_t textWidth(const char* text) const;
    // Sum of the advances up to the first space or the end.
    int32_t firstWordWidth(const char* text) const;
    // Image width / glyph count; 0 while there are no glyphs.
    int32_t averageCharWidth() const;

    // One line with its top edge at y; returns its width (TEXT_MEASURE draws nothing).
    int32_t drawTextTo(Bitmap* to, int x, int y, int flags, const char* text);
    int32_t drawText(int x, int y, int flags, const char* text) {
        return drawTextTo(target, x, y, flags, text);
    }
    // Formatted into FORMAT_BUFFER characters (cut, always terminated), then one line.
    int32_t printf(int x, int y, int flags, const char* format, ...) __attribute__((format(printf, 5, 6)));
    int32_t printfTo(Bitmap* to, int x, int y, int flags, const char* format, ...)
        __attribute__((format(printf, 6, 7)));

    // Word-wrapped paragraphs (split at "\r\n") from (x, y): width -1 never wraps, height -1
    // never stops. Returns the line count; stop receives the first character not drawn and
    // widest the largest right edge (absolute x) of a drawn word.
    int32_t drawWrapped(Bitmap* to, int x, int y, int width, int height, int flags, const char* text,
                        const char** stop = nullptr, int* widest = nullptr);
    // Formats into strlen(format) + 1024 characters, then wraps; 0 for a null format or when
    // the buffer cannot be had.
    int32_t printfWrappedTo(Bitmap* to, int x, int y, int width, int height, int flags, const char* format,
                            ...) __attribute__((format(printf, 8, 9)));
    int32_t printfWrapped(int x, int y, int width, int height, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    // Line height x the number of lines the text wraps into at that width.
    int32_t wrappedHeight(const char* text, int width);

    // Row 0 is the marker row; rows 1 to height - 1 hold the glyph cells.
    Bitmap image;
    DynArray<uint8_t> glyphWidths;
    DynArray<uint16_t> glyphX;
    // Default target of drawText and printf; not owned.
    Bitmap* target = nullptr;
    // Callers overwrite it, or save and restore it whole.
    TextStyle style;

private:
    // Index of the character's glyph, or -1 when it has none.
    int glyphIndex(char c) const;
    int32_t rangeWidth(const char* text, int length) const;
    int32_t drawRange(Bitmap* to, int x, int y, int flags, const char* text, int length);
    void drawGlyph(Bitmap& to, int glyph, int x, int y);
    int32_t vprintfTo(Bitmap* to, int x, int y, int flags, const char* format, va_list args);
    int32_t vprintfWrappedTo(Bitmap* to, int x, int y, int width, int height, int flags, const char* format,
                             va_list args);

    // The spacing and line gap (their readers carry the plain names).
    int32_t spacingPixels = 0;
    int32_t lineGapPixels = 0;
};
