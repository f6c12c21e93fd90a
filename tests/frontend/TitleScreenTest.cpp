// The option page drawn by the title screen and its pause form, over a real run to the title.
#include "GameAppTestSupport.h"
#include "frontend/state/LanguageTable.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/gui/OptionsMenu.h"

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

} // namespace
