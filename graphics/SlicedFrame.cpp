// The nine-slice frame drawer.
#include "graphics/SlicedFrame.h"

#include <algorithm>
#include <cstdint>

#include "graphics/Bitmap.h"

namespace {

struct FramePainter {
    Bitmap& target;
    const Bitmap& frame;
    uint32_t alpha;
    uint32_t key;
    bool keyed;

    void piece(int sx, int sy, int w, int h, int dx, int dy) const {
        if (w <= 0 || h <= 0)
            return;
        if (keyed)
            target.blitAlphaKeyedRect(frame, sx, sy, w, h, dx, dy, alpha, key);
        else
            target.blitAlphaRect(frame, sx, sy, w, h, dx, dy, alpha);
    }

    // Calls fn(position, length) for the pieces of size step laid from `from` up to `to`, the
    // last one cut to end at `to`. Pieces wholly outside clipStart .. clipEnd would draw
    // nothing and are passed over, so a huge box costs no more than its visible part.
    template <class Fn> static void run(int from, int to, int step, int clipStart, int clipEnd, Fn&& fn) {
        int64_t p = from;
        if (p < clipStart)
            p += (static_cast<int64_t>(clipStart) - from) / step * step;
        const int64_t end = std::min<int64_t>(to, clipEnd);
        for (; p < end; p += step)
            fn(static_cast<int>(p), static_cast<int>(std::min<int64_t>(step, to - p)));
    }

    // The piece at (sx, sy) of size w x h repeated from (from, dy) to the right up to `to`.
    void runAcross(int sx, int sy, int w, int h, int from, int to, int dy) const {
        run(from, to, w, target.clipLeft, target.clipRight,
            [&](int x, int length) { piece(sx, sy, length, h, x, dy); });
    }

    // The same downward from (dx, from) to `to`.
    void runDown(int sx, int sy, int w, int h, int dx, int from, int to) const {
        run(from, to, h, target.clipTop, target.clipBottom,
            [&](int y, int length) { piece(sx, sy, w, length, dx, y); });
    }
};

} // namespace

void drawSlicedFrame(Bitmap& target, const Bitmap& frame, int x0, int y0, int x1, int y1, uint32_t alpha,
                     uint32_t key, bool keyed, int tileWidth, int tileHeight) {
    const int imageWidth = frame.width;
    const int imageHeight = frame.height;
    if (frame.pixels == nullptr)
        return;
    const int tw = std::min(tileWidth > 0 ? tileWidth : imageWidth / 3, imageWidth);
    const int th = std::min(tileHeight > 0 ? tileHeight : imageHeight / 3, imageHeight);
    const int cw = (imageWidth - tw) / 2;
    const int ch = (imageHeight - th) / 2;
    const int rightSource = imageWidth - cw;
    const int bottomSource = imageHeight - ch;
    const FramePainter paint{target, frame, alpha, key, keyed};

    paint.piece(0, 0, cw, ch, x0, y0);
    paint.piece(rightSource, 0, cw, ch, x1 - cw, y0);
    paint.piece(0, bottomSource, cw, ch, x0, y1 - ch);
    paint.piece(rightSource, bottomSource, cw, ch, x1 - cw, y1 - ch);
    if (tw <= 0 || th <= 0)
        return; // no tile to repeat
    const int innerLeft = x0 + cw;
    const int innerRight = x1 - cw;
    const int innerTop = y0 + ch;
    const int innerBottom = y1 - ch;
    paint.runAcross(cw, 0, tw, ch, innerLeft, innerRight, y0);
    paint.runAcross(cw, bottomSource, tw, ch, innerLeft, innerRight, y1 - ch);
    paint.runDown(0, ch, cw, th, x0, innerTop, innerBottom);
    paint.runDown(rightSource, ch, cw, th, x1 - cw, innerTop, innerBottom);
    FramePainter::run(innerTop, innerBottom, th, target.clipTop, target.clipBottom, [&](int y, int length) {
        paint.runAcross(cw, ch, tw, length, innerLeft, innerRight, y);
    });
}
