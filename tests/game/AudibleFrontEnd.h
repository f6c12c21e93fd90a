// The recording front end of the play-code tests, which also plays every effect through the
// sound manager on SDL's dummy audio driver, so that a test can ask whether an effect still
// sounds after the play code stopped it. Effects are read as loose files from the current
// folder; the effects named at construction are written there as one-second tones.
#pragma once

#include "framework/FileSource.h"
#include "platform/Sound.h"
#include "sound/SoundManager.h"
#include "support/RecordingFrontEnd.h"
#include "support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

class AudibleFrontEnd : public testsupport::RecordingFrontEnd {
public:
    explicit AudibleFrontEnd(std::initializer_list<const char*> effects) {
        for (const char* name : effects) {
            const std::filesystem::path path = std::filesystem::current_path() / "sounds" / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                << soundtest::wavBytes(22050, 1, soundtest::tone(22050, 1, 440, 22050, 8000));
        }
        // The library reads the driver's name when it opens; it is closed around the change.
        platform::FSOUND_Close();
        EXPECT_EQ(soundManager.init(1, 44100, 0), 0);
    }
    ~AudibleFrontEnd() override {
        soundManager.shutdown();
        soundManager.effectCache.failedNames.clear();
    }

    void playSound(const char* name, int pan, bool loop, int volume) override {
        RecordingFrontEnd::playSound(name, pan, loop, volume);
        if (name != nullptr) {
            soundManager.playEffect((String("sounds\\") + name).cStr(), getDataPackPath().cStr(), loop, pan,
                                    volume);
        }
    }

    // Whether the effect, by its bare name, sounds now.
    static bool sounding(const char* name) {
        const String entry = String("sounds\\") + name;
        NamedResourceCache<SoundItem*>& cache = soundManager.effectCache;
        for (int i = 0; i < cache.names.count; ++i) {
            if (*cache.names.at(i) == entry) {
                return (*cache.objects.at(i))->isPlaying();
            }
        }
        return false;
    }

private:
    testsupport::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};
