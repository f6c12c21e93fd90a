// The score panel.
#include "game/hud/ScoreDisplay.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "graphics/TextStyle.h"

#include <cstdio>

ScoreDisplay* worldScore = nullptr;

ScoreDisplay::~ScoreDisplay() {
    if (worldScore == this)
        worldScore = nullptr;
}

int ScoreDisplay::addPoints(int points) {
    const int amount = points * gameSession.scoreMultiplier;
    levelScore += amount;
    totalScore += amount;
    return amount;
}

namespace {

// One of the panel's texts: the language string formatted with the value, centred at (x, y).
void drawPanelText(int font, int string, int value, int x, int y) {
    char text[32];
    std::snprintf(text, sizeof text, languageTable.text(string).cStr(), value);
    drawScreenText(font, text, x, y, TEXT_CENTRE);
}

} // namespace

void ScoreDisplay::draw(int) {
    if (partialFrame != 0)
        return;
    // The front end's 640x480 layout is set up once it reports a design height.
    FrontEndServices* services = installedFrontEndServices();
    const int font = services != nullptr && services->screenHeight() > 0 ? 1 : 3;
    const int panelY = static_cast<int>(y);
    drawPanelText(font, 334, levelIndex + 1, scaleX(120), panelY);
    drawPanelText(font, 335, totalScore, static_cast<int>(x), panelY);
    drawPanelText(font, 336, bricksLeft, scaleX(520), panelY);
}
