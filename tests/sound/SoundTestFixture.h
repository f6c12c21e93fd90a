// The sound manager's tests: the file layer reading loose files from a fresh temporary
// folder (also the per-user settings folder, so no stored sound settings apply), and the
// library closed again after every test.
#pragma once

#include "framework/FileSourceTestSupport.h"
#include "framework/VirtualResolution.h"
#include "platform/Sound.h"
#include "sound/SoundManager.h"
#include "support/SoundTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace soundtest {

class SoundManagerFixture : public filesourcetest::FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        setLooseFileSource(true);
        config =
            std::make_unique<testsupport::ScopedEnv>("XDG_CONFIG_HOME", (dir.path() / "config").string());
        musicLengthMs = 0;
        musicPositionMs = 0;
    }
    void TearDown() override {
        platform::FSOUND_Close();
        platform::failNextSoundInits(0);
        soundInitWait = sleepMs;
        config.reset();
        FileLayerTest::TearDown();
    }

    // A tone of the given length as a WAV file under the folder, by entry name.
    void writeWav(const std::string& name, int frames, int rate = 22050, int amplitude = 8000) {
        std::string path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
        dir.write(path, wavBytes(rate, 1, tone(frames, 1, 440, rate, amplitude)));
    }

    // A constant signal, so that the output's peaks show the volume and pan applied.
    void writeConstantWav(const std::string& name, int frames, int16_t value) {
        std::string path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
        dir.write(path, wavBytes(44100, 1, std::vector<int16_t>(static_cast<size_t>(frames), value)));
    }

    std::unique_ptr<testsupport::ScopedEnv> config;
};

} // namespace soundtest
