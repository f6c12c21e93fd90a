// The nine-slice frame and its bands.
#include "graphics/gui/NineSliceFrame.h"

#include "graphics/Bitmap.h"

#include <algorithm>

namespace {

// Tiles the skin's middle column (skinX, skinY, tileWidth x bandHeight) from x0 up to x1,
// the last tile cut to fit.
void tileMiddle(const Bitmap& skin, Bitmap& target, int skinX, int skinY, int tileWidth, int bandHeight,
                int x0, int x1, int y, uint32_t alpha, uint32_t key, bool keyed) {
    // A width of 0 would never advance the loop below.
    if (tileWidth <= 0) {
        return;
    }
    for (int x = x0; x < x1; x += tileWidth) {
        // From 10 to 35 with tiles of 10 the widths are 10, 10 and 5, so the middle never runs
        // into the right corner.
        const int w = std::min(tileWidth, x1 - x);
        if (keyed) {
            target.blitAlphaKeyedRect(skin, skinX, skinY, w, bandHeight, x, y, alpha, key);
        } else {
            target.blitAlphaRect(skin, skinX, skinY, w, bandHeight, x, y, alpha);
        }
    }
}

} // namespace

void drawNineSliceRow(const Bitmap& skin, Bitmap& target, int skinX, int skinY, int x, int y, int cornerWidth,
                      int bandHeight, int middleWidth, int totalWidth, uint32_t alpha, uint32_t key,
                      bool keyedMiddle, int tabX, const Bitmap* tab, int tabYOffset) {
    const int cw = cornerWidth;
    const int mw = middleWidth;
    target.blitAlphaKeyedRect(skin, skinX, skinY, cw, bandHeight, x, y, alpha, key);
    // Where the right corner starts. In a row narrower than two corners this lies left of x + cw,
    // the middle loops draw nothing and the corners overlap.
    const int middleEnd = x + totalWidth - cw;
    if (tab != nullptr) {
        // Tiles up to the tab only, so that no middle tile shows through the tab's transparent
        // pixels.
        tileMiddle(skin, target, skinX + cw, skinY, mw, bandHeight, x + cw, std::min(x + tabX, middleEnd), y,
                   alpha, key, keyedMiddle);
        target.blitAlphaKeyedRect(*tab, 0, 0, tab->width, tab->height, x + tabX, y + tabYOffset, alpha, key);
        // Tiling resumes one middle tile after the tab's left edge, whatever the tab's real width,
        // so a tab as wide as that tile joins up without a seam.
        tileMiddle(skin, target, skinX + cw, skinY, mw, bandHeight, x + tabX + mw, middleEnd, y, alpha, key,
                   keyedMiddle);
    } else {
        tileMiddle(skin, target, skinX + cw, skinY, mw, bandHeight, x + cw, middleEnd, y, alpha, key,
                   keyedMiddle);
    }
    target.blitAlphaKeyedRect(skin, skinX + cw + mw, skinY, cw, bandHeight, middleEnd, y, alpha, key);
}

void drawNineSliceFrame(Bitmap& target, const Bitmap* skin, const Bitmap* tabUp, const Bitmap* tabDown,
                        int left, int top, int right, int bottom, int anchorX, int anchorY, uint32_t alpha,
                        uint32_t key, bool keyedMiddle, int middleWidth, int middleHeight) {
    if (skin == nullptr || skin->pixels == nullptr) {
        return;
    }
    const int mw = middleWidth != 0 ? middleWidth : skin->width / 3;
    const int mh = middleHeight != 0 ? middleHeight : skin->height / 3;
    // What the middle leaves over is shared by the two corners. A 30 pixel skin splits into 10,
    // 10, 10 and a 32 pixel one into 11, 10, 11; an odd remainder leaves the last column or row
    // unused.
    const int cw = (skin->width - mw) / 2;
    const int ch = (skin->height - mh) / 2;
    const int width = right - left;

    const Bitmap* upperTab = nullptr;
    const Bitmap* lowerTab = nullptr;
    int tabX = 0;
    // An anchor level with the frame, from top to bottom inclusive, gets no tab. For a frame from
    // 100 to 200 with corners of 10, an anchor x of 95 is held at 110 and one of 195 at 180,
    // giving a tabX of 10 and 80.
    if (anchorX != -1 && anchorY != -1) {
        if (anchorY < top) {
            upperTab = tabUp;
        } else if (anchorY > bottom) {
            lowerTab = tabDown;
        }
        // Held on the straight part of the edge; when the frame is too narrow for that, the
        // upper bound wins.
        tabX = std::min(std::max(anchorX, left + cw), right - 2 * cw) - left;
    }

    // The offset of -mh lifts the up tab one middle height above the frame's top edge; the down
    // tab starts level with the bottom band instead.
    drawNineSliceRow(*skin, target, 0, 0, left, top, cw, ch, mw, width, alpha, key, keyedMiddle, tabX,
                     upperTab, -mh);
    // With a middle height of 0 the loop would not advance.
    if (mh > 0) {
        // The last band is cut to end where the bottom band begins: from 0 to 50 with ch 10 and mh
        // 20, bands start at 10 and 30 and are 20 and 10 rows high.
        for (int y = top + ch; y < bottom - ch; y += mh) {
            drawNineSliceRow(*skin, target, 0, ch, left, y, cw, std::min(mh, bottom - ch - y), mw, width,
                             alpha, key, keyedMiddle, 0, nullptr, 0);
        }
    }
    drawNineSliceRow(*skin, target, 0, ch + mh, left, bottom - ch, cw, ch, mw, width, alpha, key, keyedMiddle,
                     tabX, lowerTab, 0);
}
