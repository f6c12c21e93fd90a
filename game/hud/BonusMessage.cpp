// The bonus message queue and its display as bursting, fading text debris.
#include "game/hud/BonusMessage.h"

#include "framework/FrameProfiler.h"
#include "framework/VirtualResolution.h"
#include "game/ball/BallQueue.h"
#include "graphics/BitmapFont.h"
#include "graphics/BitmapKernels.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ScreenBitmaps.h"
#include "sound/GameSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

DynArray<BonusMessage> bonusQueue;
float bonusTimer = 0;
Bitmap bonusTextBitmap;
BitmapFont* bigTextFont = nullptr;

BonusMessage::BonusMessage(int messagePoints, const char* messageText, float time, const char* messageSound)
    : points(messagePoints), displayTime(time), text(messageText), sound(messageSound) {}

namespace {

// Only this many queued balls push the debris.
constexpr int PUSHING_BALLS = 4;

// Draws one line into the bonus-text bitmap and bursts it from (x, y); spreadHeight is the
// height the spread is measured with.
void burstLine(BitmapFont& font, const char* text, float x, float y, int spreadHeight) {
    Bitmap& bitmap = bonusTextBitmap;
    bitmap.clear();
    const int width = std::min<int>(font.drawTextTo(&bitmap, 0, 0, 0, text), bitmap.width);
    const int spread = width / 2 + spreadHeight / 2;
    if (width <= 0 || spread <= 0)
        return;
    const float scale = 1.0f / std::sqrt(static_cast<float>(spread));
    explodeBitmap(debrisParticles, bitmap, x, y, 14.0f, 15.0f, 5.0f, 0, 0.0f, 0.0f, 0, 0, width,
                  bitmap.height, 0, 0, scale, true);
}

} // namespace

void showBigText(int points, const char* text) {
    // Without a font or a bitmap there is nothing to burst, and no spread to divide by.
    if (bigTextFont == nullptr || bonusTextBitmap.pixels == nullptr || text == nullptr)
        return;
    const int height = bonusTextBitmap.height;
    const float x = static_cast<float>(renderWidth / 2);
    const float y = static_cast<float>(renderHeight / 2);
    if (points == 0) {
        burstLine(*bigTextFont, text, x, y, height);
        return;
    }
    const float third = static_cast<float>(height) / 3.0f;
    burstLine(*bigTextFont, text, x, y - third, 2 * height);
    char number[16];
    std::snprintf(number, sizeof number, "%d", points);
    burstLine(*bigTextFont, number, x, y + third, 2 * height);
}

void stepBonusParticles(ParticleSystem& system, Bitmap& target, float dt) {
    const Fixed step(dt);
    const Fixed fall = system.gravity != 0 ? Fixed(system.gravity * dt) : Fixed();
    const int pushers = std::min(ballDrawList.count, PUSHING_BALLS);
    Fixed pushX[PUSHING_BALLS];
    Fixed pushY[PUSHING_BALLS];
    for (int b = 0; b < pushers; ++b) {
        pushX[b] = Fixed(ballDrawList.at(b)->pushX);
        pushY[b] = Fixed(ballDrawList.at(b)->pushY);
    }
    // The system's bounds date from the last level start; the target may be smaller since.
    const int64_t left = std::max<int64_t>(system.left, 0);
    const int64_t top = std::max<int64_t>(system.top, 0);
    const int64_t right = std::min<int64_t>(system.right, target.pixels != nullptr ? target.width : 0);
    const int64_t bottom = std::min<int64_t>(system.bottom, target.pixels != nullptr ? target.height : 0);

    DynArray<Particle>& particles = system.particles;
    for (int i = 0; i < particles.count; ++i) {
        Particle& p = *particles.at(i);
        p.vy.add(fall);
        p.x.add(fixedMul(p.vx, step));
        p.y.add(fixedMul(p.vy, step));
        p.age.add(step);
        const int64_t px = p.x.value >> 24;
        const int64_t py = p.y.value >> 24;
        const bool inside = px >= system.left && py >= system.top && px < system.right && py < system.bottom;
        if (!inside || !fixedLess(p.age, p.life)) {
            // The last particle moves into this slot and is visited next.
            system.removeAt(i);
            continue;
        }
        if (px >= left && py >= top && px < right && py < bottom) {
            // trunc(255 x age / life), exact in doubles for any age and life a particle has.
            const int64_t spent = static_cast<int64_t>(255.0 * static_cast<double>(p.age.value) /
                                                       static_cast<double>(p.life.value));
            uint32_t& pixel = target.pixels[py * target.width + px];
            pixel = bitmapkernels::blend(pixel, p.colour, static_cast<uint32_t>(255 - spent));
        }
        for (int b = 0; b < pushers; ++b) {
            const BallListEntry& ball = *ballDrawList.at(b);
            const int64_t dx = px - ball.screenX;
            const int64_t dy = py - ball.screenY;
            if (dx * dx + dy * dy < ball.reachSquared) {
                p.x.add(pushX[b]);
                p.y.add(pushY[b]);
            }
        }
    }
}

void updateBonusText(float dt) {
    Stopwatch section;
    bonusTimer -= dt;
    if (bonusQueue.count > 0 && bonusTimer < 0) {
        const BonusMessage& message = *bonusQueue.at(0);
        bonusTimer = message.displayTime;
        if (message.text.length > 0)
            showBigText(message.points, message.text.cStr());
        if (message.sound.length > 0)
            playSoundAt(message.sound.cStr(), -1.0f, false);
        bonusQueue.removeAt(0, 1);
    }
    stepBonusParticles(debrisParticles, screenBitmap, dt);
    profileSection("bonus udc", section);
}
