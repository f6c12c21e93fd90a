// The front-end services the play code calls: free functions that reach the game
// application without the play code holding it. They forward to the implementation the game
// application installs at start-up (tests install their own); without one they do nothing and
// answer neutral values.
#pragma once

// What an implementation provides; the free functions below map the play code's font kinds
// and its bottom-up y axis onto it.
class FrontEndServices {
public:
    virtual ~FrontEndServices() = default;
    virtual void showTitleScreen() = 0;
    virtual void showPauseScreen() = 0;
    virtual bool isPauseScreen() = 0;
    // Font 0..3 of the application: draws one line with its top edge at y; the font's result.
    virtual int drawText(int font, const char* text, int x, int y, int flags) = 0;
    virtual int fontLineHeight(int font) = 0;
    // The screen's design height, which drawScreenText measures y from.
    virtual int screenHeight() = 0;
    // The application's sound front end: the effect by name, not preloading.
    virtual void playSound(const char* name, int pan, bool loop, int volume) = 0;
    virtual void playClickSound(int kind) = 0;
    virtual void preloadAllSounds() = 0;
};

// Installs the implementation (null removes it); returns the one installed before.
FrontEndServices* installFrontEndServices(FrontEndServices* services);
FrontEndServices* installedFrontEndServices();

// Plays a sound effect by its bare name with pan -100..100, looping or not, at a volume of
// 0..100 of the effects level. The third argument is not used.
void playSoundEffect(const char* name, int pan, int unused, bool loop, int volume);

// Draws one line of text in a font kind (0 and 3: the front end's font 0, 1: font 1, 2: font
// 3) with the bottom edge of the text y pixels above the bottom of the screen; flags are the
// text flags (TEXT_CENTRE, TEXT_RIGHT, TEXT_MEASURE). Returns the font's result; any other
// kind draws nothing and returns the kind.
int drawScreenText(int kind, const char* text, int x, int y, int flags);
// The line height of the kind's font; 0 for any other kind.
int screenFontHeight(int kind);

// Goes to the title screen, or to the pause screen.
void showTitleScreen();
void showPauseScreen();
// True while the pause screen is up.
bool isPauseScreen();
// The menu click (kind 1: the typing click), unless the player is quitting.
void playClickSound(int kind);
// Preloads every sound effect of the game at once (nothing while effects are off).
void preloadAllSounds();

// The players screen's name filter: letters, digits and the space.
bool isNameChar(char c);
