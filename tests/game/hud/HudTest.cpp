// The HUD's instruments drawn into the 640x480 back buffer with small test images: the floor
// shield's glow and its fade, the watching eye's frames, the tank percents, the brick blaster's
// hint, the bottom line, the LEDs, the pulse, the ammunition gauges and the live trophy, and
// nothing of them on a playfield-only frame while a flying saucer still draws.
#include "PlayTestWorld.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/LanguageTable.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/Hud.h"
#include "game/hud/HudImages.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItemType.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/JpegCodec.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "support/TempDir.h"
#include "support/TestMessageBoxQueue.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The two LED colours differ so that a single pixel tells which of the pictures was drawn.
constexpr uint32_t LED_ON = 0x0000FF00;
constexpr uint32_t LED_OFF = 0x00004000;
// Dark but not black: adding a fill channel of 0xC8 gives 0xD8, which neither saturates nor
// carries, so the tests can expect plain GEM + colour.
constexpr uint32_t GEM = 0x00101010;
// White on a cleared black buffer turns the blend's alpha straight into the pixel's channel value,
// which the glow test reads back.
constexpr uint32_t GLOW = 0x00FFFFFF;
constexpr int GLOW_W = 570;
constexpr int GLOW_H = 12;
constexpr uint32_t TROPHY_COLOURS[3] = {0x00FFD000, 0x00C0C0C0, 0x00A06030};
const char* const TROPHY_NAMES[3] = {"gui\\trophy small gold.bmp", "gui\\trophy small silver.bmp",
                                     "gui\\trophy small bronze.bmp"};
constexpr int EYE_SIZE = 20;

// Frame 0 gives 0x00400100 and frame 4 gives 0x00400500. None of them is 0, so a frame can be
// confused neither with the key colour nor with a cleared buffer.
constexpr uint32_t eyeColour(int frame) {
    return 0x00400000u | static_cast<uint32_t>(frame + 1) << 8;
}

// The pictures that the fixture writes as files. The LEDs and the gauge tube are missing here
// because they are bitmaps held by the fixture itself.
std::vector<std::string> imageNames() {
    std::vector<std::string> names(TROPHY_NAMES, TROPHY_NAMES + 3);
    names.push_back("gui\\border bottom.jpg");
    for (int f = 0; f < 5; ++f)
        names.push_back("gui\\eye0" + std::to_string(f) + ".bmp");
    return names;
}

// Sets up a quiet HUD: both tanks at 50, empty ammunition pools, 50 bricks left, no message and no
// timers. A test changes just the values it is about, and the expected text lists start from the
// two "50%" this leaves.
class HudTest : public PlayTestWorld {
protected:
    HudTest() : xdg("XDG_DATA_HOME", dataHome.path().string()) {
        // Forgotten before the files are written and again in the destructor, so that a picture of
        // the same name from another test does not stand in for this one.
        for (const std::string& name : imageNames())
            GameTestWorld::forgetImage(name);
        for (int g = 0; g < 3; ++g)
            world.writeKeyedImage(TROPHY_NAMES[g], 20, 30, TROPHY_COLOURS[g], 0);
        for (int f = 0; f < 5; ++f)
            world.writeKeyedImage("gui\\eye0" + std::to_string(f) + ".bmp", EYE_SIZE, EYE_SIZE, eyeColour(f),
                                  0);
        // A single flat colour at quality 100 keeps the JPEG's loss small enough for the glow
        // test's tolerance of 2.
        std::vector<uint32_t> glow(GLOW_W * GLOW_H, GLOW);
        std::filesystem::create_directories("gui");
        EXPECT_EQ(writeJpeg("gui/border bottom.jpg", glow.data(), GLOW_W, GLOW_H, 100), S_OK);

        // The eye as the track start loads and places it.
        watchingEye.loadFrames("gui\\eye00.bmp", 5, 1.0f, 0, 0, true);
        // Sprite positions count y upwards, hence 480 - 311 for an eye whose centre appears at row
        // 311 of the screen.
        watchingEye.setPosition(static_cast<float>(scaleX(14)), static_cast<float>(scaleY(480 - 311)));

        ledOn.create(12, 12);
        ledOn.fill(LED_ON);
        ledOff.create(12, 12);
        ledOff.fill(LED_OFF);
        gem.create(8, 80);
        gem.fill(GEM);
        // These globals point at members of the fixture, so the destructor has to clear them
        // before the bitmaps are destroyed.
        hudImages.ledOn = &ledOn;
        hudImages.ledOff = &ledOff;
        hudImages.gemTank = &gem;

        // An entry's text carries its own index, so a drawn "text 573" proves which entry was
        // used. The table must be filled before the formats at 241 and 242 can replace their
        // entries.
        languageTable.entries.clear();
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String(("text " + std::to_string(n)).c_str()));
        *languageTable.entries.at(241) = String("Time %.1f Score %d Multi %.1f");
        *languageTable.entries.at(242) = String("T %d S %d M %d");
        // The blaster hint of a first-time player goes into this queue, so it has to be ready
        // before a HUD frame is drawn.
        EXPECT_TRUE(testsupport::initMessageBoxQueue(messageBoxQueue));
        messageBoxQueue.clear();

        GameSession& s = gameSession;
        s.newBallCost = 20;
        s.autoPause = 0;
        s.hintsOn = 1;
        std::memset(s.profile.hintsSeen, 0, sizeof s.profile.hintsSeen);
        std::memset(s.ammoPools, 0, sizeof s.ammoPools);
        s.levelFileName = String("level.lvl");
        s.currentPlayerName.clear();
        // Level and shown level are set together, so the tanks start at rest with nothing left to
        // count up or down.
        red.level = red.shownLevel = blue.level = blue.shownLevel = 50;
        redTank = &red;
        blueTank = &blue;
        worldScore = &score;
        score.bricksLeft = 50;
        newBallState = NEWBALL_IDLE;
        multiballBonusTimer = 0;
        statusMessage[0] = '\0';
        statusMessageTime = 0;
        hudPulsePhase = 0;
        hudPulse = 0;
        partialFrame = 0;
    }
    // Undoes the global state in an order that matters: the eye's frames drop their bitmap
    // pointers before the images are forgotten, and the tank pointers are reset before the member
    // tanks go away.
    ~HudTest() override {
        for (ImageSprite& frame : watchingEye.frames)
            frame.bitmap = nullptr;
        for (const std::string& name : imageNames())
            GameTestWorld::forgetImage(name);
        hudImages.clear();
        testsupport::detachMessageBoxQueue(messageBoxQueue);
        languageTable.entries.clear();
        redTank = blueTank = nullptr;
        statusMessage[0] = '\0';
        statusMessageTime = 0;
        // Several tests end on a playfield-only frame, which would suppress the HUD in the next
        // test.
        partialFrame = 0;
        renderWidth = 640;
        gameSession.autoPause = 1;
        gameSession.levelFileName.clear();
        gameSession.liveLevelRecord.reset();
    }

    static uint32_t at(int x, int y) { return screenBitmap.getPixel(x, y); }
    // The pixel after one HUD frame on a cleared back buffer.
    static uint32_t hudPixel(int x, int y) {
        // Without clearing, a pixel from an earlier frame could pass for one drawn now. The frame
        // also advances the pulse by 0.01 seconds.
        screenBitmap.clear();
        drawHud(0.01f);
        return at(x, y);
    }

    // The texts drawn by one HUD frame on a cleared back buffer.
    std::vector<std::string> hudTexts() {
        // The recorder is emptied first, so the result holds one frame's texts in the order they
        // were drawn, which the tests compare as well.
        frontEnd.clear();
        screenBitmap.clear();
        drawHud(0.01f);
        return frontEnd.drawnTexts();
    }

    // Must stay declared before xdg: members are initialised in declaration order, and xdg takes
    // its value from this directory's path.
    testsupport::TempDir dataHome;
    testsupport::ScopedEnv xdg;
    Bitmap ledOn, ledOff, gem;
    EnergyTank red, blue;
    ScoreDisplay score;
};

// From 2 seconds down the alpha falls in proportion to the time left: 1.5 / 2 * 255 = 191.25,
// expected as 191, and 0.01 still gives 1. Above 2 seconds it stays at 255.
TEST_F(HudTest, TheFloorShieldGlowsAndFadesOverItsLastTwoSeconds) {
    Bat* bat = addBat(320);
    const struct {
        float shield;
        int alpha; // -1: not drawn
    } cases[] = {{5, 255}, {2, 255}, {1.5f, 191}, {0.5f, 63}, {0.01f, 1}, {0, -1}};
    for (const auto& c : cases) {
        bat->floorShieldTimer = c.shield;
        screenBitmap.clear();
        drawHud(0.01f);
        // A point 200 columns and 6 rows into the strip, away from its borders. Any one channel
        // would do, as the glow is white.
        const uint32_t p = at(35 + 200, 446 + 6);
        if (c.alpha < 0) {
            EXPECT_EQ(p, 0u) << c.shield;
        } else {
            EXPECT_NEAR(static_cast<int>(p & 0xFF), c.alpha, 2) << c.shield;
            EXPECT_EQ(at(34, 446 + 6), 0u) << "the strip starts at x 35";
        }
    }
    // The HUD must cope with a null worldBat, since the shield's timer lives in the bat.
    worldBat = nullptr;
    EXPECT_EQ(hudPixel(35 + 200, 446 + 6), 0u) << "no bat, no glow";
}

// The frame follows the ball's height, y counted upwards: 0 from 385 up, 1 at 384 and 300, 2 at
// 200, 3 from 150 down to 97. At 96 and below the eye returns to frame 2, the same one it shows
// with no ball.
TEST_F(HudTest, TheEyeLooksTowardsTheFirstBall) {
    Bat* bat = addBat(320);
    bat->aimGuideTimer = 5;
    // The eye's centre: (14, 311) on the screen.
    const auto eyeFrame = [] {
        for (int f = 0; f < 5; ++f)
            if (at(14, 311) == eyeColour(f))
                return f;
        // Black means no eye was drawn (-1), while a colour that belongs to no frame gives -2, so
        // a failure tells the two apart.
        return at(14, 311) == 0 ? -1 : -2;
    };
    const struct {
        float y;
        int frame;
    } cases[] = {{450, 0}, {385, 0}, {384, 1}, {300, 1}, {200, 2}, {150, 3}, {97, 3}, {96, 2}, {20, 2}};
    for (const auto& c : cases) {
        // A ball behind the first in the list does not count (the newest comes first).
        Ball* other = addBall(320, c.y > 240 ? 10 : 470, 0, 0);
        // Added second, so it comes first in the list. The other ball sits at the far end of the
        // field, where it would give a different frame: for a ball at 450 the other is at 10,
        // which means frame 2 instead of 0.
        Ball* ball = addBall(320, c.y, 0, 0);
        screenBitmap.clear();
        drawWatchingEye();
        EXPECT_EQ(eyeFrame(), c.frame) << c.y;
        // Both balls go, so the next case starts with an empty list and the check after the loop
        // really has no ball.
        delete other;
        delete ball;
    }
    screenBitmap.clear();
    drawWatchingEye();
    EXPECT_EQ(eyeFrame(), 2) << "no ball";

    addBall(320, 450, 0, 0);
    bat->aimGuideTimer = 0;
    screenBitmap.clear();
    drawHud(0.01f);
    EXPECT_EQ(eyeFrame(), -1) << "no eye without the aim guide";
    // The buffer is still black at the eye from the check before, so it needs no clearing: an eye
    // drawn here would show.
    bat->aimGuideTimer = 1;
    partialFrame = 1;
    drawWatchingEye();
    EXPECT_EQ(eyeFrame(), -1) << "nor on a playfield-only frame";
}

// The number is the shown level rounded to the nearest whole: 73.4 gives 73 although the tank's
// level is already 100, and 5.6 gives 6.
TEST_F(HudTest, TheTankPercentsShowTheShownLevel) {
    red.shownLevel = 73.4f;
    red.level = 100;
    blue.shownLevel = 5.6f;
    blue.level = 5.6f;
    hudTexts();
    const auto* left = frontEnd.findText("73%");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->font, 3) << "font kind 2";
    EXPECT_EQ(left->x, 4);
    EXPECT_EQ(left->bottom, 4);
    EXPECT_EQ(left->flags, 0);
    const auto* right = frontEnd.findText("6%");
    ASSERT_NE(right, nullptr);
    // Right-aligned 4 units from the right edge of 640, mirroring the left text at x 4.
    EXPECT_EQ(right->x, 636);
    EXPECT_EQ(right->flags, TEXT_RIGHT);

    // After a refill the percent counts up at 10 per second.
    red.setLevel(100);
    // 73.4 + 0.1 * 10 = 74.4, which rounds to 74.
    red.update(0.1f);
    hudTexts();
    EXPECT_TRUE(frontEnd.drew("74%"));
}

// One tank holding at least 5 is enough: red's 3 would not do, blue's 7 does. The offer is a
// five-second status message plus, the first time, a message box, with the hint then marked as
// seen.
TEST_F(HudTest, TheBrickBlasterHintWithFewBricksAndATankHoldingItsCost) {
    addBall(320, 200, 0, 100);
    score.bricksLeft = 4;
    red.level = 3;
    blue.level = 7;
    hudTexts();
    EXPECT_STREQ(statusMessage, "text 573");
    EXPECT_FLOAT_EQ(statusMessageTime, 5);
    EXPECT_EQ(gameSession.profile.hintsSeen[18], 1) << "the first-time hint";
    EXPECT_EQ(messageBoxQueue.count(), 1);

    // A message already showing stays.
    setStatusMessage("busy", 2);
    // The bricks and tanks still qualify here, so the showing message alone holds the offer back.
    hudTexts();
    EXPECT_STREQ(statusMessage, "busy");

    // Emptied so that a new offer would be visible. The two frames that follow break one condition
    // at a time: first the tanks at 3 and 4.9, then six bricks with blue back at 7.
    statusMessage[0] = '\0';
    statusMessageTime = 0;
    blue.level = 4.9f;
    hudTexts();
    EXPECT_STREQ(statusMessage, "") << "both tanks below 5";
    blue.level = 7;
    score.bricksLeft = 6;
    hudTexts();
    EXPECT_STREQ(statusMessage, "") << "six bricks left";
}

// The lists are compared whole, so they fix the drawing order (percents, timers, message or
// address, file name) and also that nothing else is drawn.
TEST_F(HudTest, TheBottomLine) {
    const std::string web = MAKER_WEB_ADDRESS;
    ASSERT_FALSE(web.empty());
    // Play without timers: the web address and the level file name.
    EXPECT_EQ(hudTexts(), (std::vector<std::string>{"50%", "50%", web, "level.lvl"}));
    const auto* address = frontEnd.findText(web);
    EXPECT_EQ(address->x, 60);
    EXPECT_EQ(address->bottom, 4);
    const auto* file = frontEnd.findText("level.lvl");
    EXPECT_EQ(file->x, 580);
    EXPECT_EQ(file->flags, TEXT_RIGHT);

    // A message takes the address's place while it lasts; an expired one is emptied.
    setStatusMessage("hello", 1);
    EXPECT_EQ(hudTexts(), (std::vector<std::string>{"50%", "50%", "hello", "level.lvl"}));
    // The text is still "hello" here. The frame that finds the time below zero empties it, sets
    // the time back to 0 and already draws the address.
    statusMessageTime = -0.1f;
    EXPECT_EQ(hudTexts(), (std::vector<std::string>{"50%", "50%", web, "level.lvl"}));
    EXPECT_STREQ(statusMessage, "");
    EXPECT_EQ(statusMessageTime, 0);

    // The timers: the long line centred on a 640 screen, the short one on a narrower screen
    // in the message's place, without the address.
    GameSession& s = gameSession;
    // This setting switches the timers line on; the fixture turns it off.
    s.autoPause = 1;
    s.liveLevelRecord.levelTimeTenths = 1234;
    score.levelScore = 560;
    multiballBonusTimer = 2.5f;
    EXPECT_EQ(hudTexts(),
              (std::vector<std::string>{"50%", "50%", "Time 123.4 Score 560 Multi 2.5", web, "level.lvl"}));
    EXPECT_EQ(frontEnd.findText("Time 123.4 Score 560 Multi 2.5")->flags, TEXT_CENTRE);
    renderWidth = 600;
    // The short format prints whole numbers and the fractions are cut, not rounded: 1234 tenths
    // become 123 and 2.5 becomes 2.
    EXPECT_EQ(hudTexts(), (std::vector<std::string>{"50%", "50%", "T 123 S 560 M 2", "level.lvl"}));
    EXPECT_EQ(frontEnd.findText("T 123 S 560 M 2")->x, scaleX(60));
    setStatusMessage("hello", 1);
    // On the narrow screen three texts compete for one place: a message goes before the timers,
    // and the timers before the address.
    EXPECT_EQ(hudTexts(), (std::vector<std::string>{"50%", "50%", "hello", "level.lvl"}));
    gameMode = MODE_MENU;
    // Emptying the text is enough to end a message, whatever time it has left.
    statusMessage[0] = '\0';
    EXPECT_EQ(hudTexts(), (std::vector<std::string>{"50%", "50%", web, "level.lvl"}))
        << "timers in play only";
    renderWidth = 640;
    gameMode = MODE_PLAY;

    // The pause screen with no help showing: its one line, in font kind 1.
    frontEnd.showPauseScreen();
    // The pause line replaces the whole bottom line, the file name included; the tank percents
    // stay.
    EXPECT_EQ(hudTexts(), (std::vector<std::string>{"50%", "50%", "text 333"}));
    const auto* pause = frontEnd.findText("text 333");
    EXPECT_EQ(pause->font, 1);
    EXPECT_EQ(pause->x, 320);
    EXPECT_EQ(pause->flags, TEXT_CENTRE);
}

// A tank's LED is on from the ball cost of 20 upwards: 20 lights it, 19.9 does not. The third
// needs both tanks to hold that cost and an action timer above 3, so 3.0 leaves it off and so does
// a timer of 5 with one tank short.
TEST_F(HudTest, TheLedsByTheBallCostAndTheActionTimer) {
    const struct {
        float red, blue, action;
        bool redOn, blueOn, readyOn;
    } cases[] = {
        {20, 20, 3.5f, true, true, true}, {19.9f, 50, 5, false, true, false},
        {50, 10, 5, true, false, false},  {50, 50, 3.0f, true, true, false},
        {100, 100, 0, true, true, false},
    };
    for (const auto& c : cases) {
        red.level = c.red;
        blue.level = c.blue;
        actionTimer = c.action;
        screenBitmap.clear();
        drawHud(0.01f);
        EXPECT_EQ(at(11, 277), c.redOn ? LED_ON : LED_OFF) << c.red;
        // The opposite corner of the 12x12 picture placed at (11, 277), which pins its size and
        // position.
        EXPECT_EQ(at(22, 288), c.redOn ? LED_ON : LED_OFF) << c.red;
        EXPECT_EQ(at(621, 277), c.blueOn ? LED_ON : LED_OFF) << c.blue;
        EXPECT_EQ(at(621, 308), c.readyOn ? LED_ON : LED_OFF) << c.action;
    }
    // The last case left red at 100, which calls for the picture that is still there, yet no LED
    // is drawn while either is null.
    hudImages.ledOff = nullptr;
    EXPECT_EQ(hudPixel(11, 277), 0u) << "without both images no LED";
}

// The pulse rises to 255 at phase 1 and falls back to 0 at phase 2, fractions cut: 0.5 gives 127,
// and 1.25 gives 0.75 * 255 = 191. Going from 2.0 to 2.2 restarts the phase at 0 rather than 0.2,
// so the next step of 0.4 gives 102.
TEST_F(HudTest, ThePulseRunsATriangleOverTwoSeconds) {
    const struct {
        float step;
        int pulse;
    } steps[] = {{0.5f, 127}, {0.5f, 255}, {0.25f, 191}, {0.75f, 0}, {0.2f, 0}, {0.4f, 102}};
    // Sums the steps without the restart, purely to label a failing step.
    float phase = 0;
    for (const auto& s : steps) {
        drawHud(s.step);
        phase += s.step;
        EXPECT_EQ(hudPulse, s.pulse) << phase;
    }
    EXPECT_NEAR(hudPulsePhase, 0.4f, 1e-5f) << "the phase restarted at 0 once past 2";
    partialFrame = 1;
    drawHud(0.5f);
    EXPECT_NEAR(hudPulsePhase, 0.4f, 1e-5f) << "a playfield-only frame leaves it";
}

// The expected rows match the pool's share of the 80-row tube, rounded down, less 2 and never
// below 0: 50 gives 40 - 2 = 38, 4 gives 3 - 2 = 1, and 3 gives 2 - 2 = 0.
TEST_F(HudTest, TheGaugesShowTheirPoolsAndTheShotCosts) {
    // A column's filled rows; the ticks darken the fill's first column (x + 1) only.
    const auto filledRows = [](int x) {
        int n = 0;
        for (int y = 375; y < 455; ++y)
            n += at(x, y) != GEM ? 1 : 0;
        return n;
    };
    const struct {
        uint8_t pool;
        int rows;
    } levels[] = {{0, 0}, {50, 38}, {100, 78}, {3, 0}, {4, 1}};
    // Ticks in the tube for pools 0 to 2. They are the same at every fill level, so an empty gauge
    // shows them too. The laser's lie at rows 16, 32, 48 and 64, which makes 4.
    const int ticks[3] = {49, 19, 4};
    const uint32_t colours[3] = {0x00C800, 0x00C8C8, 0xC800C8};
    for (const auto& l : levels) {
        for (int pool = 0; pool < 3; ++pool)
            gameSession.ammoPools[pool] = l.pool;
        screenBitmap.clear();
        drawHud(0.01f);
        for (int pool = 0; pool < 3; ++pool) {
            const int x = 607 + 11 * pool;
            // The tube's first and last pixels keep its own colour, even with a full pool.
            EXPECT_EQ(at(x, 375), GEM);
            EXPECT_EQ(at(x + 7, 454), GEM);
            EXPECT_EQ(filledRows(x + 3), l.rows) << "pool " << pool << " at " << int(l.pool);
            // Row 453 is the lowest filled row, one above the tube's last, so the smallest fill
            // already reaches it.
            if (l.rows > 0)
                EXPECT_EQ(at(x + 3, 453), GEM + colours[pool]);
            EXPECT_EQ(filledRows(x + 2), l.rows) << "ticks on the first column only";
            // Compares the tick column with its neighbour row by row; the fill is equal in both,
            // so a difference can come from a tick alone.
            int darker = 0;
            for (int y = 375; y < 455; ++y)
                darker += at(x + 1, y) != at(x + 2, y) ? 1 : 0;
            EXPECT_EQ(darker, ticks[pool]) << "pool " << pool << " at " << int(l.pool);
        }
    }
    // A tick of the laser (cost 20: every 16 rows) in a full gauge: the fill blended halfway
    // towards black.
    gameSession.ammoPools[2] = 100;
    // The buffer is not cleared, but the tube is drawn again before the fill is added, so the sums
    // below do not build up from the frame before.
    drawHud(0.01f);
    // The laser's tube starts at x 629 and its fill one column further. The untouched sum 0x10 +
    // 0xC8 is 216, so the tick is expected near 108, while the row below keeps the full 216.
    const uint32_t tick = at(618 + 11 + 1, 375 + 16);
    EXPECT_NEAR(static_cast<int>(tick & 0xFF), (0x10 + 0xC8) / 2, 2);
    EXPECT_EQ(at(618 + 11 + 1, 375 + 17), GEM + 0xC800C8);
    hudImages.gemTank = nullptr;
    // Inside the first tube, where even an empty gauge would leave GEM.
    EXPECT_EQ(hudPixel(610, 420), 0u) << "no gauges without the tube";
}

// Two conditions count: a time below 1800 tenths (three minutes) and at least one 500-points item
// caught. Both give gold, one of them silver, none bronze; 1799 still counts as fast and 1800 does
// not.
TEST_F(HudTest, TheLiveTrophyForEachGrade) {
    const struct {
        uint32_t tenths;
        uint16_t caught;
        int grade; // index into TROPHY_COLOURS
    } cases[] = {{0, 1, 0}, {1799, 2, 0}, {1800, 1, 1}, {0, 0, 1}, {1800, 0, 2}, {50000, 0, 2}};
    for (const auto& c : cases) {
        gameSession.liveLevelRecord.levelTimeTenths = c.tenths;
        gameSession.liveLevelRecord.itemCounts[ITEM_POINTS_500] = c.caught;
        screenBitmap.clear();
        drawHud(0.01f);
        EXPECT_EQ(at(20, 425), TROPHY_COLOURS[c.grade]) << c.tenths << " " << c.caught;
        // The 20x30 picture stands at (10, 410), so this is its left column, which holds the key
        // colour, and (29, 439) is its last pixel.
        EXPECT_EQ(at(10, 425), 0u) << "keyed";
        EXPECT_EQ(at(29, 439), TROPHY_COLOURS[c.grade]);
    }
}

// Gives the instruments a reason to draw (shield, aim guide, few bricks, timers, a full pool, a
// tank picture), so that an untouched screen is due to partialFrame and not to idle instruments.
TEST_F(HudTest, APlayfieldOnlyFrameLeavesTheHudAloneWhileTheSaucerDraws) {
    Bat* bat = addBat(320);
    bat->floorShieldTimer = 5;
    bat->aimGuideTimer = 5;
    addBall(320, 200, 0, 100);
    score.bricksLeft = 3;
    gameSession.autoPause = 1;
    gameSession.ammoPools[0] = 100;
    Bitmap tankPicture;
    tankPicture.create(16, 100);
    tankPicture.fill(0x00FF0000);
    red.tankImage.bitmap = &tankPicture;
    red.tankImage.imageWidth = 16;
    red.tankImage.imageHeight = 100;
    red.x = 9;
    red.y = 229;
    world.writeImage("hudtest\\saucer00.bmp", 40, 16, 0x0000FFFF);
    FlyingSaucer* saucer = addFlyingSaucer(300, 380);
    saucer->animation.loadFrames("hudtest\\saucer00.bmp", 1, 30, 0, 0, false);

    partialFrame = 1;
    // Neither black nor a colour of the test pictures, so a pixel overwritten with black would be
    // counted as changed too.
    screenBitmap.fill(0x00123456);
    frontEnd.clear();
    drawHud(0.01f);
    score.draw(255);
    red.draw(255);
    saucer->draw(255);
    EXPECT_TRUE(frontEnd.texts.empty());
    EXPECT_STREQ(statusMessage, "") << "nor is the blaster offered";
    int changed = 0, saucerPixels = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            changed += at(x, y) != 0x00123456u ? 1 : 0;
            saucerPixels += at(x, y) == 0x0000FFFFu ? 1 : 0;
        }
    EXPECT_EQ(saucerPixels, 40 * 16) << "the saucer flies inside the field and draws";
    // Equality means that the changed pixels are exactly the saucer's 640.
    EXPECT_EQ(changed, saucerPixels) << "nothing else";

    // The same frame drawn whole shows them.
    partialFrame = 0;
    drawHud(0.01f);
    score.draw(255);
    red.draw(255);
    EXPECT_FALSE(frontEnd.texts.empty());
    // The tank's bottom is at row 480 - 229 = 251. At level 50 the lower 50 of its 100 rows are
    // drawn, and 25 rows up is the middle of them.
    EXPECT_EQ(at(10, 480 - 229 - 25), 0x00FF0000u) << "the tank";
    // The ball at y 200 selects frame 2.
    EXPECT_EQ(at(14, 311), eyeColour(2)) << "the eye";
    // The picture is local to this test while the tank belongs to the fixture and outlives it, so
    // the pointer must not remain.
    red.tankImage.bitmap = nullptr;
}

} // namespace

namespace {

// A front end that has not set up its 640x480 layout yet.
class UnlaidFrontEnd : public testsupport::RecordingFrontEnd {
public:
    // A height of 0 is what marks the layout as not done; the score panel then chooses its other
    // font.
    int screenHeight() override { return 0; }
};

TEST_F(HudTest, TheScorePanelsThreeTexts) {
    *languageTable.entries.at(334) = String("Level %d");
    *languageTable.entries.at(335) = String("Score %d and a long tail past the limit");
    *languageTable.entries.at(336) = String("Bricks %d");
    // The outer texts stand 200 units to either side of this x, which gives 120 and 520, and y
    // becomes the bottom of all three.
    score.x = 320;
    score.y = 440;
    // The index counts from 0 and the panel from 1, so 4 is shown as "Level 5".
    score.levelIndex = 4;
    score.totalScore = 98765;
    score.bricksLeft = 12;
    score.draw(255);
    const struct {
        std::string text;
        int x;
    } panel[] = {{"Level 5", 120},
                 {"Score 98765 and a long tail pas", 320}, // cut to 31 characters
                 {"Bricks 12", 520}};
    // Stops the test on a different count, as the loop reads three entries by index.
    ASSERT_EQ(frontEnd.texts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& t = frontEnd.texts[i];
        EXPECT_EQ(t.text, panel[i].text);
        EXPECT_EQ(t.x, panel[i].x);
        EXPECT_EQ(t.bottom, 440);
        EXPECT_EQ(t.font, 1) << "font kind 1 in the laid-out screen";
        EXPECT_EQ(t.flags, TEXT_CENTRE);
    }

    // Constructing it is enough to make it the front end that receives the texts, so the next draw
    // is recorded here and no longer in the fixture's.
    UnlaidFrontEnd early;
    score.draw(255);
    ASSERT_EQ(early.texts.size(), 3u);
    EXPECT_EQ(early.texts[0].font, 0) << "font kind 3 before the layout";

    partialFrame = 1;
    // Drops the three texts of the previous draw, which would otherwise hide whether this one adds
    // any.
    early.clear();
    score.draw(255);
    EXPECT_TRUE(early.texts.empty());
}

} // namespace
