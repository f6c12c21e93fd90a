// A front end for the play-code tests: while alive it is the installed front-end service and
// records every sound played, every line of text drawn and every screen change asked for, so
// a test can check which sound a rule plays and which text it shows. Nothing is drawn or
// heard. Every font of it is 20 + its number pixels high on a 480-pixel screen, so the font a
// text was drawn in can also be told from its place.
#pragma once

#include "frontend/state/FrontEndServices.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingFrontEnd : public FrontEndServices {
public:
    struct Sound {
        std::string name;
        int pan;
        bool loop;
        int volume;
    };
    struct Text {
        int font; // the application's font 0..3 (play-code kinds 0 and 3 both draw in font 0)
        std::string text;
        int x;
        int top;    // the top edge, counted down from the top of the screen
        int bottom; // the bottom edge, counted up from the bottom, as the play code gives y
        int flags;
    };

    RecordingFrontEnd() : previous(installFrontEndServices(this)) {}
    ~RecordingFrontEnd() override { installFrontEndServices(previous); }
    RecordingFrontEnd(const RecordingFrontEnd&) = delete;
    RecordingFrontEnd& operator=(const RecordingFrontEnd&) = delete;

    // ---- What was recorded ----
    std::vector<Sound> sounds;
    std::vector<Text> texts;
    // "title" and "pause" for each screen change, in order.
    std::vector<std::string> screens;
    std::vector<int> clicks;
    int preloads = 0;
    // The answer of isPauseScreen: set by showPauseScreen, cleared by showTitleScreen.
    bool pauseScreenUp = false;

    void clear() {
        sounds.clear();
        texts.clear();
        screens.clear();
        clicks.clear();
        preloads = 0;
    }

    // How often the named sound was played, and whether it was.
    int playCount(const std::string& name) const {
        int n = 0;
        for (const Sound& s : sounds)
            n += s.name == name ? 1 : 0;
        return n;
    }
    bool played(const std::string& name) const { return playCount(name) > 0; }
    // The names in the order played.
    std::vector<std::string> soundNames() const {
        std::vector<std::string> names;
        for (const Sound& s : sounds)
            names.push_back(s.name);
        return names;
    }
    // The first record of the sound or the text; null when there is none.
    const Sound* findSound(const std::string& name) const {
        for (const Sound& s : sounds)
            if (s.name == name)
                return &s;
        return nullptr;
    }
    const Text* findText(const std::string& text) const {
        for (const Text& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    bool drew(const std::string& text) const { return findText(text) != nullptr; }
    std::vector<std::string> drawnTexts() const {
        std::vector<std::string> all;
        for (const Text& t : texts)
            all.push_back(t.text);
        return all;
    }

    // ---- The service ----
    static constexpr int SCREEN_HEIGHT = 480;
    static constexpr int GLYPH_WIDTH = 8;
    static int lineHeightOf(int font) { return 20 + font; }

    void showTitleScreen() override {
        screens.push_back("title");
        pauseScreenUp = false;
    }
    void showPauseScreen() override {
        screens.push_back("pause");
        pauseScreenUp = true;
    }
    bool isPauseScreen() override { return pauseScreenUp; }
    // Answers the width a font of GLYPH_WIDTH-wide glyphs would give.
    int drawText(int font, const char* text, int x, int y, int flags) override {
        const std::string line = text != nullptr ? text : "";
        texts.push_back({font, line, x, y, SCREEN_HEIGHT - lineHeightOf(font) - y, flags});
        return static_cast<int>(line.size()) * GLYPH_WIDTH;
    }
    int fontLineHeight(int font) override { return lineHeightOf(font); }
    int screenHeight() override { return SCREEN_HEIGHT; }
    void playSound(const char* name, int pan, bool loop, int volume) override {
        sounds.push_back({name != nullptr ? name : "", pan, loop, volume});
    }
    void playClickSound(int kind) override { clicks.push_back(kind); }
    void preloadAllSounds() override { ++preloads; }

private:
    FrontEndServices* previous;
};

} // namespace testsupport
