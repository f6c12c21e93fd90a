// Front-end services for the game tests that record the sound effects the play code asks
// for, installed for the recorder's life; nothing else is drawn or shown.
#pragma once

#include "frontend/state/FrontEndServices.h"

#include <string>
#include <vector>

class EffectRecorder : public FrontEndServices {
public:
    struct Effect {
        std::string name;
        int pan;
        bool loop;
        int volume;
    };

    EffectRecorder() { previous = installFrontEndServices(this); }
    ~EffectRecorder() override { installFrontEndServices(previous); }
    EffectRecorder(const EffectRecorder&) = delete;
    EffectRecorder& operator=(const EffectRecorder&) = delete;

    void showTitleScreen() override {}
    void showPauseScreen() override {}
    bool isPauseScreen() override { return false; }
    int drawText(int, const char*, int, int, int) override { return 0; }
    int fontLineHeight(int) override { return 16; }
    int screenHeight() override { return 480; }
    void playSound(const char* name, int pan, bool loop, int volume) override {
        effects.push_back({name, pan, loop, volume});
    }
    void playClickSound(int) override {}
    void preloadAllSounds() override {}

    // How often the named effect was asked for.
    int count(const std::string& name) const {
        int n = 0;
        for (const Effect& e : effects)
            n += e.name == name ? 1 : 0;
        return n;
    }

    std::vector<Effect> effects;

private:
    FrontEndServices* previous = nullptr;
};
