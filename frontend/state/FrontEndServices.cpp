// Forwarders from the play code to the installed front-end services, with the fixed mapping
// of font kinds and the y axis measured from the bottom of the screen.
#include "frontend/state/FrontEndServices.h"

namespace {

FrontEndServices* services = nullptr;

// The application font of a play-code font kind, -1 for a kind without one.
int fontOfKind(int kind) {
    switch (kind) {
    case 0:
    case 3:
        return 0;
    case 1:
        return 1;
    case 2:
        return 3;
    default:
        return -1;
    }
}

} // namespace

FrontEndServices* installFrontEndServices(FrontEndServices* next) {
    FrontEndServices* previous = services;
    services = next;
    return previous;
}

FrontEndServices* installedFrontEndServices() {
    return services;
}

void playSoundEffect(const char* name, int pan, int, bool loop, int volume) {
    if (services != nullptr) {
        services->playSound(name, pan, loop, volume);
    }
}

int drawScreenText(int kind, const char* text, int x, int y, int flags) {
    const int font = fontOfKind(kind);
    if (font < 0) {
        return kind;
    }
    if (services == nullptr) {
        return 0;
    }
    const int top = services->screenHeight() - services->fontLineHeight(font) - y;
    return services->drawText(font, text, x, top, flags);
}

int screenFontHeight(int kind) {
    const int font = fontOfKind(kind);
    if (font < 0 || services == nullptr) {
        return 0;
    }
    return services->fontLineHeight(font);
}

void showTitleScreen() {
    if (services != nullptr) {
        services->showTitleScreen();
    }
}

void showPauseScreen() {
    if (services != nullptr) {
        services->showPauseScreen();
    }
}

bool isPauseScreen() {
    return services != nullptr && services->isPauseScreen();
}

void playClickSound(int kind) {
    if (services != nullptr) {
        services->playClickSound(kind);
    }
}

void preloadAllSounds() {
    if (services != nullptr) {
        services->preloadAllSounds();
    }
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}
