// Pause help and the debug overlay.
#include "game/play/PauseHelp.h"

#include "framework/FrameProfiler.h"
#include "framework/InputHelpers.h"
#include "framework/Stopwatch.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/play/DeveloperConsole.h"
#include "game/play/GameMode.h"
#include "game/play/ObjectHints.h"
#include "game/play/PlayStep.h"
#include "game/world/GameObject.h"
#include "game/world/WorldList.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/GasParticleSystem.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ParticleSystem.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/StarField.h"
#include "graphics/TextStyle.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "platform/Window.h"

#include <cstdio>

namespace {

// How long the mouse must rest before the help explains what lies under it.
constexpr float REST_SECONDS = 0.5f;
constexpr int HELP_AREA_COUNT = 22;
// Areas from this one on explain a power meter by its bonus hint.
constexpr int FIRST_METER_AREA = 17;
constexpr int MESSAGE_LINE_AREA = 16;
constexpr int DESIGN_HEIGHT = 480;

// An instrument of the frame in the 640x480 design layout, y from the top, right and bottom
// exclusive, with the language string that explains it (0 for the meters, which use hints).
struct HelpArea {
    int left, top, right, bottom;
    int text;
};

constexpr HelpArea HELP_AREAS[HELP_AREA_COUNT] = {
    {70, 15, 174, 41, 444},    {243, 17, 396, 40, 445},   {450, 17, 580, 39, 446},   {2, 57, 32, 264, 447},
    {6, 269, 28, 290, 448},    {6, 297, 29, 320, 449},    {50, 448, 587, 457, 450},  {607, 58, 635, 262, 451},
    {611, 268, 634, 292, 452}, {609, 299, 635, 322, 453}, {605, 373, 638, 455, 454}, {1, 461, 39, 480, 455},
    {209, 461, 422, 480, 456}, {465, 461, 591, 480, 457}, {604, 462, 646, 486, 458}, {10, 410, 30, 440, 459},
    {60, 0, 160, 0, 575}, // the start of the message line: its rows depend on the font
    {52, 54, 128, 70, 0},      {164, 54, 248, 70, 0},     {280, 54, 362, 70, 0},     {393, 54, 475, 70, 0},
    {507, 54, 589, 70, 0},
};

// The area in render pixels.
HelpArea scaledArea(int index) {
    HelpArea a = HELP_AREAS[index];
    if (index == MESSAGE_LINE_AREA) {
        const int line = unscaleY(screenFontHeight(2));
        a.top = DESIGN_HEIGHT - 4 - line;
        a.bottom = DESIGN_HEIGHT - 4;
    }
    return HelpArea{scaleX(a.left), scaleY(a.top), scaleX(a.right), scaleY(a.bottom), a.text};
}

bool contains(const HelpArea& a, int x, int y) {
    return a.left <= x && x < a.right && a.top <= y && y < a.bottom;
}

void explainInstruments() {
    for (int i = 0; i < HELP_AREA_COUNT; ++i) {
        const HelpArea a = scaledArea(i);
        if (!contains(a, mouseX, mouseY))
            continue;
        const int cx = (a.left + a.right) / 2;
        const int cy = (a.top + a.bottom) / 2;
        if (i < FIRST_METER_AREA)
            editorMessageBoxQueue.add(&screenBitmap, languageTable.text(a.text).cStr(), cx, cy, MB_NOTE, 0);
        else
            showHint(HINT_BONUS, i - FIRST_METER_AREA, cx, cy, false);
    }
}

// The explanation of the topmost object under the mouse: the one drawn last.
void explainObject() {
    const GameObject* top = nullptr;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (isMouseOver(o))
            top = o;
    }
    if (top == nullptr)
        return;
    switch (top->kind) {
    case OBJ_BALL:
        showHintAtObject(HINT_GENERAL, 14, *top, false);
        break;
    case OBJ_BRICK:
        showHintAtObject(HINT_BRICK, top->subtype, *top, false);
        break;
    case OBJ_BAT:
        showHintAtObject(HINT_GENERAL, 15, *top, false);
        break;
    case OBJ_SAUCER:
        showHintAtObject(HINT_GENERAL, 4, *top, false);
        break;
    case OBJ_ITEM:
        showHintAtObject(HINT_ITEM, top->subtype, *top, false);
        break;
    default:
        break;
    }
}

// The lines of the overlay, from under the score panel down, right-aligned at the right wall.
class OverlayLines {
public:
    OverlayLines() : height(screenFontHeight(1)), y(renderHeight - 82 - height) {}
    void add(const char* line) {
        drawScreenText(1, line, 577, y, TEXT_RIGHT);
        y -= height;
    }

private:
    int height;
    int y;
};

void drawProfilerLines(OverlayLines& lines) {
    char text[128];
    for (int i = 0; i < sectionNames.count; ++i) {
        if (i >= callCounts.count || *callCounts.at(i) <= 0)
            continue;
        const float total = i < frameTotals.count ? *frameTotals.at(i) : 0.0f;
        const float average = i < callAverages.count ? *callAverages.at(i) : 0.0f;
        std::snprintf(text, sizeof text, "%s %.1f %.1f", sectionNames.at(i)->cStr(), total * 1000.0,
                      average * 1000.0);
        lines.add(text);
    }
}

void drawCount(OverlayLines& lines, const char* name, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %d", name, count);
    lines.add(text);
}

void drawConsoleLine() {
    const int x = scaleX(4);
    const int lineHeight = unscaleY(screenFontHeight(2));
    screenBitmap.line(x, renderHeight - scaleY(445), x, renderHeight - scaleY(445 + lineHeight), 0xFF0000);
    drawScreenText(2, consoleLine, x, scaleY(445), 0);
}

} // namespace

void drawPauseHelp() {
    if (!gameSession.gamePaused || !isPauseScreen() || !isCursorInWindow() || gameWindow == nullptr ||
        GetActiveWindow() != gameWindow)
        return;
    if (playClock > REST_SECONDS && editorMessageBoxQueue.count() == 0) {
        explainInstruments();
        explainObject();
    }
    if (playClock < REST_SECONDS && editorMessageBoxQueue.count() > 0)
        editorMessageBoxQueue.clear();
}

void drawDebugStatistics() {
    if (gameSession.debugStatsShown != 0) {
        Stopwatch drawing;
        OverlayLines lines;
        drawProfilerLines(lines);
        // The frame totals add up until the overlay shows them.
        profileFrame();
        drawCount(lines, "bonus", debrisParticles.particles.count);
        drawCount(lines, "effects", effectParticles.particles.count);
        drawCount(lines, "liquid", liquidParticles.particles.count);
        drawCount(lines, "stars", starField.particles.count);
        drawCount(lines, "gas", gasParticles.particles.count);
        drawCount(lines, "morph", morphParticles.particles.count);
        char text[64];
        std::snprintf(text, sizeof text, "dbg drw %.1f", drawing.elapsed() * 1000.0);
        lines.add(text);
    }
    if (gameSession.consoleOpen != 0 && gameMode == MODE_PLAY)
        drawConsoleLine();
}
