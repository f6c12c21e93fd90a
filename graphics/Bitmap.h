// Bitmap: the one image type, a rectangle of 32-bit 0x00RRGGBB pixels in ordinary memory
// with a clip rectangle, and the software drawing operations that work on it.
#pragma once

#include <cstddef>
#include <cstdint>

// Per-pixel combinations of blitBlend / blitBlendRect (0-5) and fillRectBlend (0-4).
// Unscoped on purpose: callers pass the mode as a plain int and values outside the
// range are legal (they draw nothing).
enum BlendMode : int {
    BLEND_ADD = 0,
    BLEND_SUBTRACT = 1,
    BLEND_AND = 2,
    BLEND_OR = 3,
    BLEND_XOR = 4,
    BLEND_INVERT = 5,
};

class Bitmap {
public:
    // The allocator of every pixel buffer a Bitmap owns. A buffer handed to attach() for
    // the Bitmap to keep (a decoder's output) must come from allocatePixels; a buffer
    // obtained here and not handed over is given back with freePixels. Returns null when
    // the allocation fails (or count is 0).
    static uint32_t* allocatePixels(std::size_t count);
    static void freePixels(uint32_t* pixels);

    Bitmap() = default;
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // Life cycle of the pixel buffer.
    void release();
    bool create(int width, int height);
    bool copyFrom(const Bitmap& source);
    bool createFromPixels(const uint32_t* source, int width, int height);
    // Adopts the buffer as is: it is freed by release() like an own buffer unless detach()
    // is called first (the screen Bitmap detaches the back buffer it borrows at shutdown).
    void attach(uint32_t* buffer, int width, int height);
    void detach();
    // Takes over other's buffer; this Bitmap's own buffer, if any, is released first.
    void moveFrom(Bitmap& other);

    // Clip rectangle.
    void setClip(int x0, int y0, int x1, int y1);
    void setClipRect(int x, int y, int w, int h);
    void getClip(int& x0, int& y0, int& x1, int& y1) const;

    void clear();
    void fill(uint32_t colour);

    // Opaque blits.
    void blitRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy);
    void blit(const Bitmap& src, int x, int y);

    // Keyed, alpha, masked, tinted and blended blits.
    void blitKeyedRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy, uint32_t key);
    void blitKeyed(const Bitmap& src, int x, int y, uint32_t key);
    void blitAlphaRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy, uint32_t alpha);
    void blitAlpha(const Bitmap& src, int x, int y, uint32_t alpha);
    void blitAlphaKeyedRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy, uint32_t alpha,
                            uint32_t key);
    void blitAlphaKeyed(const Bitmap& src, int x, int y, uint32_t alpha, uint32_t key);
    void blitMaskedRect(const Bitmap& src, const Bitmap& mask, int sx, int sy, int w, int h, int dx, int dy);
    void blitMasked(const Bitmap& src, const Bitmap& mask, int x, int y);
    void blitTintedRect(const Bitmap& mask, uint32_t colour, int sx, int sy, int w, int h, int dx, int dy);
    void blitTinted(const Bitmap& mask, uint32_t colour, int x, int y);
    void blitBlendRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy, int mode);
    void blitBlend(const Bitmap& src, int x, int y, int mode);
    void blitMaskOr(const Bitmap& sprite, const Bitmap& mask, int x, int y);

    // Stretched and tiled blits.
    void blitScaled(const Bitmap& src, int x, int y, int w, int h, uint32_t key, uint32_t alpha, bool useKey);
    void blitScaledAlpha(const Bitmap& src, int x, int y, int w, int h, uint32_t alpha);
    void blitScaledAdd(const Bitmap& src, int x, int y, int w, int h);
    void blitTiled(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy);

    // Saturating colour adds.
    void addColour(uint32_t colour);
    void addPixel(int x, int y, uint32_t colour);

    // Raster primitives. Alpha is the low byte of its argument: 255 writes the colour as
    // given (all 32 bits), lower values blend. The spans (hLine, vLine) and what is built
    // from them (frameRect, fillCircle) clip to the bitmap's bounds only; every other
    // primitive honours the clip rectangle.

    // Row y, columns x0 .. x1 - 1; column x, rows y0 .. y1 - 1.
    void hLine(int y, int x0, int x1, uint32_t colour, uint32_t alpha);
    void vLine(int x, int y0, int y1, uint32_t colour, uint32_t alpha);
    // Bresenham lines: the start point is drawn, the end point is not. line writes,
    // lineAdd adds per channel, lineBlend blends, lineThick writes a 3x3 block per step.
    void line(int x0, int y0, int x1, int y1, uint32_t colour);
    void lineAdd(int x0, int y0, int x1, int y1, uint32_t colour);
    void lineBlend(int x0, int y0, int x1, int y1, uint32_t colour, uint32_t alpha);
    void lineThick(int x0, int y0, int x1, int y1, uint32_t colour);
    // line between successive points of xy (x, y of count points); when closed, also from
    // the last point back to the first. Fewer than two points draw nothing.
    void polyline(const int* xy, int count, uint32_t colour, bool closed);

    // Rectangles, right and bottom edges exclusive. frameRect draws each corner once; a
    // rectangle one pixel high draws its row twice.
    void frameRect(int x0, int y0, int x1, int y1, uint32_t colour, uint32_t alpha);
    void fillRect(int x0, int y0, int x1, int y1, uint32_t colour, uint32_t alpha);
    // Combines the colour into every covered pixel by BLEND_ADD .. BLEND_XOR.
    void fillRectBlend(int x0, int y0, int x1, int y1, uint32_t colour, int mode);
    // NOT of every pixel (all 32 bits) of the rectangle (x, y, w, h).
    void invertRect(int x, int y, int w, int h);

    // Single pixels.
    void blendPixel(int x, int y, uint32_t colour, uint32_t alpha);
    // Always through the blend rule, 255 included.
    void blendPixelAlways(int x, int y, uint32_t colour, uint32_t alpha);
    void setPixel(int x, int y, uint32_t colour);
    // The pixel, or 0 outside the clip rectangle.
    uint32_t getPixel(int x, int y) const;
    void invertPixel(int x, int y);
    // Spreads the colour over the four pixels around a fractional position, each blended
    // with its bilinear coverage; near a whole position it writes the one pixel.
    void plotSubPixel(float x, float y, uint32_t colour);
    void replaceColour(uint32_t key, uint32_t value);

    // Midpoint circle outline and disc; no point and no row is drawn twice, so blended
    // shapes have an even tone.
    void circle(int cx, int cy, int r, uint32_t colour, uint32_t alpha);
    void fillCircle(int cx, int cy, int r, uint32_t colour, uint32_t alpha);
    // Another blended outline, from the classic Bresenham decision variable.
    void circleBlend(int cx, int cy, int r, uint32_t colour, uint32_t alpha);
    // Discs from the circle span table (radii above 127 draw nothing). drawCircle: flags
    // bit 0x80 gives an opaque fillCircle; otherwise a non-zero low byte w blends every
    // second pixel of a checkerboard with the weight w * 255 / 127.
    void drawCircle(int cx, int cy, int r, uint32_t colour, uint32_t flags);
    // The checkerboard disc whose other half is taken from source at the same positions.
    void fillCircleBlended(const Bitmap& source, int cx, int cy, int r, uint32_t colour, uint32_t alpha);
    // Adds the colour per channel when the disc lies inside the clip rectangle, else writes
    // it with plain spans.
    void fillCircleSpans(int cx, int cy, int r, uint32_t colour);
    // Outline of the ellipse of radii rx, ry; the flared twin widens with the distance from
    // the centre row (half-width rx * sqrt(ry^2 + i^2) / ry) and its spans are 3 longer.
    void fillRoundShape(int cx, int cy, int rx, int ry, uint32_t colour);
    void fillRoundShapeFlared(int cx, int cy, int rx, int ry, uint32_t colour);

    // Neighbour marking: when (x, y) equals match, its eight neighbours equal to key become
    // value. floodFillBorder does so from every pixel of the clip rectangle's border, then
    // from every interior pixel equal to match, in reading order.
    void floodFillFrom(int x, int y, uint32_t match, uint32_t key, uint32_t value);
    void floodFillBorder(uint32_t match, uint32_t key, uint32_t value);
    // Every neighbour equal to a of a pixel that is neither a nor b becomes b.
    void outlinePass(uint32_t a, uint32_t b);

    // Filled convex quadrilateral from hLine spans (bounds clipping only), points listed
    // clockwise on the screen (y down); listed the other way round nothing is drawn.
    void fillQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour,
                  uint32_t alpha);

    // The source turned by (cosA, sinA) and scaled about its pivot (px, py), the pivot placed at
    // (x, y), sampled at the pixel centres; source pixels 0xFF00FF are skipped, alpha 255
    // copies and lower alphas blend. Clipped to the clip rectangle.
    void blitRotated(const Bitmap& src, float x, float y, float px, float py, float cosA, float sinA,
                     float scale, uint32_t alpha);
    // The same placement with bilinear sampling; the key and the source's edges give partial
    // coverage, which blends. The alpha argument is not read.
    void blitRotatedBilinear(const Bitmap& src, float x, float y, float px, float py, float cosA, float sinA,
                             float scale, uint32_t alpha);

    // Resamples the image in place to the new size: exactly half of each side averages 2 x 2
    // blocks, any other size is bilinear. True on success (the clip rectangle is then the
    // whole new bitmap); false when memory runs out, the Bitmap then being empty. A size the
    // Bitmap cannot hold, or an empty Bitmap, is refused with the image unchanged.
    bool resize(int newWidth, int newHeight);

    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t* pixels = nullptr;
    uint16_t clipLeft = 0;
    uint16_t clipTop = 0;
    uint16_t clipRight = 0;
    uint16_t clipBottom = 0;
};
