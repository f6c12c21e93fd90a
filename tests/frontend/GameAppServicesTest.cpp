// The front-end services the play code calls (font kinds, the bottom-up y axis, the screen
// changes, the click sound) and the game application's own small input rules: the typed
// player name with its filter, the mouse record, the retrigger guard of effects.
#include "frontend/GameApp.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "platform/Clock.h"
#include "support/RecordingFrontEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::RecordingFrontEnd;

class InstalledServices : public ::testing::Test {
protected:
    RecordingFrontEnd services;
};

} // namespace

TEST_F(InstalledServices, FontKindsMapToTheApplicationFontsAndYCountsFromTheBottom) {
    struct Case {
        int kind;
        int font;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 0}}) {
        services.texts.clear();
        // The font's own result comes back: two glyphs of the recorder's width.
        EXPECT_EQ(drawScreenText(c.kind, "Hi", 10, 0, 1), 2 * RecordingFrontEnd::GLYPH_WIDTH);
        ASSERT_EQ(services.texts.size(), 1u);
        EXPECT_EQ(services.texts[0].font, c.font);
        // y 0: the text's bottom line on the screen's last row.
        EXPECT_EQ(services.texts[0].top, 480 - (20 + c.font));
        EXPECT_EQ(services.texts[0].bottom, 0);
        EXPECT_EQ(services.texts[0].x, 10);
        EXPECT_EQ(services.texts[0].flags, 1);
        EXPECT_EQ(screenFontHeight(c.kind), 20 + c.font);
    }
    services.texts.clear();
    drawScreenText(2, "Hi", 0, 100, 0);
    EXPECT_EQ(services.texts[0].top, 480 - 23 - 100);
    EXPECT_EQ(services.texts[0].bottom, 100);
    // Any other kind draws nothing and answers the kind.
    services.texts.clear();
    EXPECT_EQ(drawScreenText(7, "Hi", 0, 0, 0), 7);
    EXPECT_EQ(drawScreenText(-1, "Hi", 0, 0, 0), -1);
    EXPECT_TRUE(services.texts.empty());
    EXPECT_EQ(screenFontHeight(7), 0);
}

TEST_F(InstalledServices, ScreenChangesSoundsAndPauseQuery) {
    showTitleScreen();
    showPauseScreen();
    playSoundEffect("BLOWUP.WAV", -40, 123, true, 80);
    playClickSound(1);
    preloadAllSounds();
    EXPECT_EQ(services.screens, (std::vector<std::string>{"title", "pause"}));
    ASSERT_EQ(services.sounds.size(), 1u);
    EXPECT_EQ(services.sounds[0].name, "BLOWUP.WAV");
    EXPECT_EQ(services.sounds[0].pan, -40);
    EXPECT_TRUE(services.sounds[0].loop);
    EXPECT_EQ(services.sounds[0].volume, 80);
    EXPECT_EQ(services.clicks, (std::vector<int>{1}));
    EXPECT_EQ(services.preloads, 1);
    EXPECT_TRUE(isPauseScreen());
    showTitleScreen();
    EXPECT_FALSE(isPauseScreen());
}

TEST(FrontEndServicesNone, WithoutAnImplementationNothingHappens) {
    FrontEndServices* previous = installFrontEndServices(nullptr);
    EXPECT_EQ(drawScreenText(0, "x", 0, 0, 0), 0);
    EXPECT_EQ(screenFontHeight(1), 0);
    EXPECT_FALSE(isPauseScreen());
    showTitleScreen();
    playSoundEffect("x", 0, 0, false, 100);
    installFrontEndServices(previous);
}

TEST(FrontEndServicesNames, NameFilterKeepsLettersDigitsAndTheSpace) {
    for (char c : std::string("azAZ09 mQ5")) {
        EXPECT_TRUE(isNameChar(c)) << c;
    }
    for (char c : std::string("!-_.\\/:\t\r\n\x7f\xe9")) {
        EXPECT_FALSE(isNameChar(c)) << static_cast<int>(c);
    }
    EXPECT_FALSE(isNameChar('\0'));
}

// ---- The game application's own rules, without a window ----

class GameAppInput : public ::testing::Test {
protected:
    GameAppInput() {
        resetOptions();
        app.screen = SCREEN_PLAYERS;
        app.editingName = 1;
    }
    void type(const std::string& keys) {
        for (char c : keys) {
            app.windowProc(nullptr, WM_CHAR, static_cast<unsigned char>(c), 1);
        }
    }
    GameApp app;
};

TEST_F(GameAppInput, TypedNameTakesLettersDigitsAndSpacesUpToSixteen) {
    // Each accepted character clicks: the click goes through the effect guard once.
    type("Xy 9!");
    EXPECT_STREQ(app.nameEdit.cStr(), "Xy 9");
    EXPECT_EQ(app.soundNames.count, 1); // "MENU3.WAV", the typing click
    type("abcdefghijklmnopq");
    EXPECT_EQ(app.nameEdit.length, 16);
    EXPECT_STREQ(app.nameEdit.cStr(), "Xy 9abcdefghijkl");
    type("\b");
    EXPECT_STREQ(app.nameEdit.cStr(), "Xy 9abcdefghijk");
    app.nameEdit.clear();
    type("\b"); // on an empty name: only the click
    EXPECT_EQ(app.nameEdit.length, 0);
}

TEST_F(GameAppInput, TypingOnlyCountsOnThePlayersScreenWhileEditing) {
    app.editingName = 0;
    type("ab");
    EXPECT_EQ(app.nameEdit.length, 0);
    app.editingName = 1;
    app.screen = SCREEN_TITLE;
    type("ab");
    EXPECT_EQ(app.nameEdit.length, 0);
}

TEST_F(GameAppInput, ClickSoundAfterQuittingAndPreloadWithoutVolumeDoNothing) {
    app.quitting = 1;
    app.playClickSound(0);
    EXPECT_EQ(app.soundNames.count, 0);
    gameSession.effectsVolume = 0;
    EXPECT_FALSE(app.preloadSounds(true));
    EXPECT_EQ(app.playSound("MENU.WAV", false, 0, false, 100), S_FALSE);
    EXPECT_EQ(app.soundNames.count, 0);
    gameSession.effectsVolume = 100;
}

TEST_F(GameAppInput, AnEffectRetriggersOnlyAfterSixtyMilliseconds) {
    platform::SteppedClock clock;
    EXPECT_TRUE(app.allowSoundRetrigger("BLOWUP.WAV"));
    clock.advance(0.030);
    EXPECT_FALSE(app.allowSoundRetrigger("BLOWUP.WAV"));
    clock.advance(0.040);
    EXPECT_TRUE(app.allowSoundRetrigger("BLOWUP.WAV"));
    EXPECT_TRUE(app.allowSoundRetrigger("MENU.WAV"));
    EXPECT_EQ(app.soundNames.count, 2);
}

TEST(GameAppMouse, UpdateKeepsThePreviousPositionAndTheMove) {
    AppMouseState mouse;
    mouse.update(100, 50);
    mouse.update(90, 70);
    EXPECT_EQ(mouse.x, 90);
    EXPECT_EQ(mouse.y, 70);
    EXPECT_EQ(mouse.prevX, 100);
    EXPECT_EQ(mouse.prevY, 50);
    EXPECT_EQ(mouse.dx, 10);
    EXPECT_EQ(mouse.dy, -20);
}
