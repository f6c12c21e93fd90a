// The option page drawn by the title screen and its pause form, over a real run to the title.
#include "GameAppTestSupport.h"
#include "frontend/TitleBolts.h"
#include "frontend/state/LanguageTable.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/gui/OptionsMenu.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gameapptest;

namespace {

class TitleScreenTest : public GameAppRun {
protected:
    // Runs to the title, then the check once, then closes the window.
    void onTitle(ScriptedGameApp& app, const std::function<void(ScriptedGameApp&)>& check) {
        bool done = false;
        app.script = [&](ScriptedGameApp& a) {
            if (done || a.screen != SCREEN_TITLE)
                return;
            done = true;
            check(a);
            a.send(WM_CLOSE);
        };
        runApp(app);
        EXPECT_TRUE(done) << "the title was never reached";
    }
    static int rowTop(const GameApp& a, int entry) {
        const int lh = a.fonts[0].lineHeight();
        const OptionsMenu& menu = a.optionsMenu;
        const int n = menu.categories.at(menu.currentCategory)->entries.count;
        return a.menuOffset + 2 * lh + a.screenHeight / 2 - n * lh / 2 + entry * lh;
    }
    static uint32_t pixel(int x, int y) { return screenBitmap.getPixel(x, y) & 0xFFFFFF; }

    // The library volume (0..255) of the bolts' hum while it sounds, else -1.
    static int humVolume() {
        const NamedResourceCache<SoundItem*>& cache = soundManager.effectCache;
        for (int i = 0; i < cache.names.count; ++i) {
            const SoundItem* hum = *cache.objects.at(i);
            if (*cache.names.at(i) == "sounds\\ARC_WELD2.wav" && hum->isPlaying())
                return platform::FSOUND_GetVolume(hum->channel);
        }
        return -1;
    }
    // The green set cut to k bolts all laid on one line across the middle of its mask,
    // standing, and the cyan set idle: the pointer on that line's first end pulls k ends.
    // That end on the screen.
    static Vec2 stackGreenBolts(int k) {
        titleBoltsCyan.clear();
        LogoBoltSet& green = titleBoltsGreen;
        green.boltCount = k;
        EXPECT_TRUE(green.bolts.setSize(k, true));
        LogoBolt& first = *green.bolts.at(0);
        first.start = Vec2(0, static_cast<float>(green.mask->height / 2));
        first.end = Vec2(static_cast<float>(green.mask->width), static_cast<float>(green.mask->height / 2));
        for (int i = 0; i < green.bolts.count; ++i) {
            LogoBolt& bolt = *green.bolts.at(i);
            bolt.start = first.start;
            bolt.end = first.end;
            bolt.startDrift = bolt.endDrift = Vec2(0, 0);
        }
        scanOpaqueSpan(green, first);
        EXPECT_NE(first.firstOpaque, IntVec2(0, 0)) << "the middle line misses the logo";
        EXPECT_NE(first.nextClear, IntVec2(0, 0)) << "the middle line ends inside the logo";
        return Vec2(static_cast<float>(green.x + first.firstOpaque.x),
                    static_cast<float>(green.y + first.firstOpaque.y));
    }
};

TEST_F(TitleScreenTest, TheSelectedRowGetsTheWhiteBarAndThePauseFormOnlyThePage) {
    installContent();
    ScriptedGameApp app(clock);
    onTitle(app, [&](ScriptedGameApp& a) {
        const int lh = a.fonts[0].lineHeight();
        ASSERT_GT(lh, 0);
        const int x = a.menuMargin + 4; // inside the bar, left of any caption
        const int y = rowTop(a, 0) + lh - 2;

        // The title form: a selected row is brightened by the bar.
        a.optionsMenu.selectEntry(-1);
        a.drawTitleScreen(false);
        const uint32_t plain = pixel(x, y);
        a.optionsMenu.selectEntry(0);
        a.drawTitleScreen(false);
        const uint32_t barred = pixel(x, y);
        EXPECT_GT(barred & 0xFF, plain & 0xFF) << "the white bar at alpha 128";
        EXPECT_EQ(a.hotSpots.page, 3);
        EXPECT_EQ(a.hotSpots.buttons.count, 0);

        // The pause form over a white screen: no title art, the veil darkens the page only.
        a.optionsMenu.selectEntry(-1);
        screenBitmap.fill(0xFFFFFF);
        a.drawTitleScreen(true);
        EXPECT_EQ(pixel(2, 2), 0xFFFFFFu) << "no background in the pause form";
        EXPECT_EQ(pixel(2, a.screenHeight - 2), 0xFFFFFFu) << "no version text";
        const uint32_t veiled = pixel(a.menuMargin + 2, rowTop(a, 0) + 1);
        EXPECT_LT(veiled & 0xFF, 0xC0u) << "the black veil at alpha 128";
        EXPECT_EQ(a.hotSpots.page, 4);
    });
}

TEST_F(TitleScreenTest, PullingBoltEndsStartsTheHumAtAVolumeFixedByTheFirstCount) {
    installContent();
    ScriptedGameApp app(clock);
    onTitle(app, [&](ScriptedGameApp& a) {
        ASSERT_EQ(soundManager.initialised, 1);
        a.frameTime = 0;
        a.drawTitleScreen(false); // fills the sets
        ASSERT_NE(titleBoltsGreen.mask, nullptr);
        ASSERT_EQ(titleBoltsGreen.bolts.count, 8);
        // The end pulled from 39 pixels away, as the screen's frames do it.
        struct Case {
            int pulled;
            int volume;
        };
        for (const Case c : {Case{1, 20}, Case{2, 30}, Case{5, 60}, Case{8, 60}}) {
            humPlaying = 0;
            soundManager.stopEffect("sounds\\ARC_WELD2.wav");
            a.clock.advance(0.5); // past the effect's retrigger guard
            const Vec2 end = stackGreenBolts(c.pulled);
            a.mouse.x = static_cast<int>(end.x);
            a.mouse.y = static_cast<int>(end.y) + 39;
            a.drawTitleScreen(false);
            const LogoBolt& bolt = *titleBoltsGreen.bolts.at(0);
            EXPECT_EQ(bolt.bolt.root.start.x + bolt.bolt.halfWidth, static_cast<float>(a.mouse.x))
                << c.pulled;
            EXPECT_EQ(bolt.bolt.root.start.y + bolt.bolt.halfHeight, static_cast<float>(a.mouse.y))
                << c.pulled;
            EXPECT_EQ(humPlaying, 1) << c.pulled;
            EXPECT_EQ(humVolume(), toLibraryVolume(c.volume)) << c.pulled;
        }

        // Started by one end, the hum keeps its volume while more are pulled.
        humPlaying = 0;
        soundManager.stopEffect("sounds\\ARC_WELD2.wav");
        a.clock.advance(0.5);
        Vec2 end = stackGreenBolts(1);
        a.mouse.x = static_cast<int>(end.x);
        a.mouse.y = static_cast<int>(end.y);
        a.drawTitleScreen(false);
        ASSERT_EQ(humVolume(), toLibraryVolume(20));
        end = stackGreenBolts(6);
        a.clock.advance(0.5);
        a.drawTitleScreen(false);
        EXPECT_EQ(humVolume(), toLibraryVolume(20));

        // The first frame with nothing pulled stops it; 40 pixels is too far.
        a.mouse.y = static_cast<int>(end.y) + 40;
        a.drawTitleScreen(false);
        EXPECT_EQ(humPlaying, 0);
        EXPECT_EQ(humVolume(), -1);

        // The pause form neither moves nor pulls the bolts, nor draws them.
        a.mouse.y = static_cast<int>(end.y);
        const Vec2 before = titleBoltsGreen.bolts.at(0)->bolt.root.start;
        screenBitmap.fill(0);
        a.drawTitleScreen(true);
        EXPECT_EQ(humPlaying, 0);
        EXPECT_EQ(titleBoltsGreen.bolts.at(0)->bolt.root.start.y, before.y);
        EXPECT_EQ(pixel(a.mouse.x, a.mouse.y), 0u) << "a bolt was drawn in the pause form";

        // Leaving the title frees the bolts and silences the hum.
        a.drawTitleScreen(false);
        ASSERT_EQ(humPlaying, 1);
        a.setScreen(SCREEN_INFO);
        EXPECT_EQ(humPlaying, 0);
        EXPECT_EQ(humVolume(), -1);
        for (const LogoBoltSet* set : {&titleBoltsGreen, &titleBoltsCyan}) {
            EXPECT_EQ(set->bolts.count, 0);
            EXPECT_EQ(set->bolts.items, nullptr);
            EXPECT_EQ(set->mask, nullptr);
        }
    });
}

} // namespace
