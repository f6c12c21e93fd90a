// The power-meter bars.
#include "game/hud/PowerMeters.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/hud/Hud.h"
#include "game/hud/Scoring.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int BAR_ROW = 58;

struct MeterBar {
    int designX;
    int label; // language string
    int meter;
    int divisor;
    // A member pointer, so the constant table can name a streak counter whose current value is
    // read from the session on each draw.
    uint16_t GameSession::*sub; // null: no sub-progress
    int r, g, b;
};

constexpr MeterBar METER_BARS[] = {
    {59, 327, METER_WALL_STREAK, 10, &GameSession::hitsSinceWall, 53, 93, 207},
    {174, 328, METER_SAUCER, 0, nullptr, 64, 198, 39},
    {289, 329, METER_POINTS_STREAK, 5, &GameSession::pointItemStreak, 247, 243, 32},
    {404, 330, METER_ITEM_STREAK, 10, &GameSession::powerItemStreak, 205, 43, 238},
    {516, 331, METER_BAT_STREAK, 10, &GameSession::hitsSinceBat, 246, 42, 18},
};

// The channel pulsed towards grey by the HUD's pulse.
int pulsed(int c) {
    // At pulse 0 the channel is unchanged; at 255 a channel of 53 becomes 53 + (75 * 255 >> 8) =
    // 127. The result stays within 0..255, so the shifted channels of the fill colour cannot
    // overlap.
    return c + (((128 - c) * hudPulse) >> 8);
}

} // namespace

void drawPowerMeterBar(int x, int y, const char* label, int value, int max, int sub, int divisor, int r,
                       int g, int b, const Bitmap& bar) {
    // Keeps the divisions by max below from dividing by zero.
    if (max <= 0)
        return;
    // The streak counters run on past a step, so only the remainder counts: 23 hits with divisor
    // 10 leave 3.
    if (divisor > 0)
        sub %= divisor;
    value = std::min(value, max);
    const bool full = value == max;
    const int w = bar.width;
    const int h = bar.height;
    if (isPauseScreen()) {
        const int centre = x + (w - 1) / 2;
        // Text is placed by its height above the bottom, bitmaps by their distance from the top,
        // hence the flip; the label lands 30 pixels below the bar's top edge.
        const int labelY = renderHeight - y - 30;
        drawScreenText(1, label, centre, labelY, TEXT_CENTRE);
        char caption[48];
        // The digit after the point is the sub-progress in tenths: value 3 with sub 2 of 5 reads
        // 3.4. A full meter has no next step to show.
        if (divisor <= 0 || full)
            std::snprintf(caption, sizeof caption, "%d/%d", value, max);
        else
            std::snprintf(caption, sizeof caption, "%d.%d/%d", value, sub * 10 / divisor, max);
        drawScreenText(1, caption, centre, labelY - screenFontHeight(1), TEXT_CENTRE);
    }
    Bitmap& screen = screenBitmap;
    screen.blit(bar, x, y);
    const uint32_t fill = full ? static_cast<uint32_t>(pulsed(r) << 16 | pulsed(g) << 8 | pulsed(b))
                               : static_cast<uint32_t>(r << 16 | g << 8 | b);
    // Multiplying before dividing keeps the integer fraction: with w 61, value 2 of max 5 fills to
    // x + 24.
    screen.fillRect(x + 1, y + 1, x + (w - 1) * value / max, y + h - 1, fill, 255);
    // The mark is opaque white: the options hold no detail level that would soften it.
    if (divisor > 0)
        screen.fillRect(x + 1, y + (h - 1) / 2 + 1, x + (w - 1) * sub / divisor, y + h - 1, 0xFFFFFF, 255);
    Bitmap* glow = nullptr;
    // The glow image is looked up only for a full meter during ZorpMode.
    if (full && gameSession.ZorpMode > 0 && getImage("gui\\zorp bar glow.bmp", &glow))
        screen.blitBlend(*glow, x - 7, y - 6, BLEND_ADD);
}

void drawPowerMeters() {
    Bitmap* bar = nullptr;
    if (partialFrame != 0 || !getImage("gui\\zorpoff.bmp", &bar))
        return;
    const GameSession& s = gameSession;
    for (const MeterBar& m : METER_BARS) {
        const int sub = m.sub != nullptr ? s.*m.sub : 0;
        drawPowerMeterBar(scaleX(m.designX), BAR_ROW, languageTable.text(m.label).cStr(),
                          s.powerMeters[m.meter], POWER_METER_MAX[m.meter], sub, m.divisor, m.r, m.g, m.b,
                          *bar);
    }
}
