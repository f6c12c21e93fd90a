// Test set-up for the front-end state: the current folder moved into a fresh temporary folder
// (with "zorp.pak" and loose "levels\" written there), the per-user data folder redirected
// into it through XDG_DATA_HOME, and the GameSession emptied before and after each test.
#pragma once

#include "framework/FileSource.h"
#include "framework/PackReader.h"
#include "framework/PackWriter.h"
#include "frontend/state/GameSession.h"
#include "platform/ReplacementFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace frontendtest {

inline void resetSession() {
    GameSession& s = gameSession;
    resetOptions();
    s.levelNames.clear();
    s.playerNames.clear();
    s.packageNames.clear();
    s.currentPlayerName.clear();
    PlayerProfile& p = s.profile;
    p.deletePackages();
    p.version = 0;
    p.currentPackage = -1;
    p.reservedCountA = 0;
    p.reservedCountB = 0;
    p.levelsStarted = 0;
    p.gameGuid.clear();
    p.skill = 1;
    p.created = {};
    p.lastPlayed = {};
    std::memset(p.hintsSeen, 0, sizeof(p.hintsSeen));
}

inline void resetFileLayer() {
    setZipSource(false);
    setPackSource(false);
    setLooseFileSource(false);
    packReader.close();
    releaseReadBuffer();
    setReadBufferCapacity(10240);
    platform::setReplacementWriteLimit(-1);
}

// Little-endian reads from a file image.
inline uint32_t u32At(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}
inline uint16_t u16At(const std::string& bytes, size_t offset) {
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 2);
    return v;
}
inline uint8_t u8At(const std::string& bytes, size_t offset) {
    return static_cast<uint8_t>(bytes[offset]);
}

class FrontendStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFileLayer();
        resetSession();
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        std::filesystem::current_path(oldCwd);
        resetFileLayer();
        resetSession();
    }

    // The per-user data folder as the file system names it.
    std::filesystem::path dataDir() const {
        return dir.path() / "xdg" / "Corvane512 Graphics" / "Quib's Zorp Brikzap Demo";
    }
    std::string readData(const std::string& name) const {
        return testsupport::readFileBytes(dataDir() / name);
    }
    void writeData(const std::string& name, const std::string& bytes) const {
        dir.write("xdg/Corvane512 Graphics/Quib's Zorp Brikzap Demo/" + name, bytes);
    }

    // Writes "zorp.pak" with the given (entry name, bytes) pairs and turns the pack source on.
    void writePack(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::vector<PackInput> inputs;
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string source = "pack-src/" + std::to_string(packCount) + "-" + std::to_string(i);
            dir.write(source, entries[i].second);
            inputs.push_back({entries[i].first, (dir.path() / source).string()});
        }
        ++packCount;
        packReader.close();
        std::string error;
        ASSERT_TRUE(::writePack((dir.path() / "zorp.pak").string(), inputs, error)) << error;
        setPackSource(true);
    }

    // The built-in "Demo" (two levels) and "Main" (one level) packages in the pack.
    void writeBuiltInPackages() {
        writePack({{"levels\\Demo.package", "Demo levels\r\nLevels:\r\n\r\ndemo01.lvl\r\ndemo02.lvl\r\n"},
                   {"levels\\Demo\\demo01.lvl", "first demo level"},
                   {"levels\\Demo\\demo02.lvl", "second demo level"},
                   {"levels\\Main.package", "Levels:\nmain01.lvl\n"},
                   {"levels\\Main\\main01.lvl", "first main level"}});
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv xdg{"XDG_DATA_HOME", (dir.path() / "xdg").string()};

private:
    std::filesystem::path oldCwd;
    int packCount = 0;
};

} // namespace frontendtest
