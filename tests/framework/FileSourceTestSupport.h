// Test set-up for the file layer: every source switched off, the pack reader closed and the
// shared buffer dropped before and after each test, the current folder moved into a fresh
// temporary folder, and packs written there with the real pack writer.
#pragma once

#include "framework/FileSource.h"
#include "framework/PackReader.h"
#include "framework/PackWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace filesourcetest {

inline void resetFileLayer() {
    setZipSource(false);
    setPackSource(false);
    setLooseFileSource(false);
    packReader.close();
    releaseReadBuffer();
    setReadBufferCapacity(10240);
}

class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFileLayer();
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        std::filesystem::current_path(oldCwd);
        resetFileLayer();
    }

    // Writes a pack named path (relative to the temporary folder) holding the given
    // (entry name, bytes) pairs in order; the bytes go through files under "pack-src/".
    void writeTestPack(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& entries) {
        std::vector<PackInput> inputs;
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string source = "pack-src/" + std::to_string(i) + "-" + std::to_string(packCount);
            dir.write(source, entries[i].second);
            inputs.push_back({entries[i].first, (dir.path() / source).string()});
        }
        ++packCount;
        std::string error;
        ASSERT_TRUE(writePack((dir.path() / path).string(), inputs, error)) << error;
    }

    testsupport::TempDir dir;

private:
    std::filesystem::path oldCwd;
    int packCount = 0;
};

} // namespace filesourcetest
