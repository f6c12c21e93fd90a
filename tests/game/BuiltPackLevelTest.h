// Set-up of the tests that play the built Demo package's first level with images of the built
// data pack: a level-flow test whose folder holds a "zorp.pak" of the named images copied out
// of the built pack (every other image stays as the level tests have it, so that nothing else
// the test loads outlives it), read through the pack source while the test runs.
#pragma once

#include "LevelFlowTestWorld.h"

#include "framework/FileSource.h"
#include "framework/PackReader.h"
#include "framework/PackWriter.h"
#include "frontend/state/FrameGlobals.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace flowtest {

class BuiltPackLevelTest : public LevelFlowTest {
protected:
    explicit BuiltPackLevelTest(std::vector<std::string> names) : packNames(std::move(names)) {
        namespace fs = std::filesystem;
        const fs::path builtPack = content / "zorp.pak";
        if (!fs::exists(builtPack))
            return;
        packWasOn = setPackSource(true);
        packReader.close();
        std::vector<PackInput> inputs;
        fs::create_directories("pack-src");
        for (const std::string& name : packNames) {
            const char* data = nullptr;
            uint32_t size = 0;
            EXPECT_EQ(readResourceFile(name.c_str(), builtPack.string().c_str(), data, size), S_OK) << name;
            const std::string path = "pack-src/" + std::to_string(inputs.size());
            std::ofstream(path, std::ios::binary).write(data, size);
            inputs.push_back({name, path});
            GameTestWorld::forgetImage(name);
        }
        packReader.close();
        std::string error;
        EXPECT_TRUE(writePack("zorp.pak", inputs, error)) << error;
    }

    ~BuiltPackLevelTest() override {
        for (const std::string& name : packNames)
            GameTestWorld::forgetImage(name);
        packReader.close();
        setPackSource(packWasOn);
        partialFrame = 0;
    }

    // The player starts the built Demo package's first level.
    void startDemo() {
        namespace fs = std::filesystem;
        ASSERT_TRUE(fs::exists(content / "levels" / "Demo.package")) << content;
        ASSERT_TRUE(fs::exists("zorp.pak"));
        fs::copy(content / "levels" / "Demo", fs::current_path() / "levels" / "Demo",
                 fs::copy_options::recursive);
        fs::copy_file(content / "levels" / "Demo.package", fs::current_path() / "levels" / "Demo.package");
        GameSession& s = gameSession;
        ASSERT_TRUE(addPackageRecord(String("Demo")));
        s.profile.currentPackage = s.profile.packages.count - 1;
        ASSERT_TRUE(readPackageLevelList(String("Demo"), s.levelNames));
        ASSERT_EQ(pkg().nextLevel, 0);
        ASSERT_TRUE(loadLevelNow());
    }

    const std::filesystem::path content = std::filesystem::path(QUIB_BIN_DIR).parent_path() / "content";

private:
    std::vector<std::string> packNames;
    bool packWasOn = false;
};

} // namespace flowtest
