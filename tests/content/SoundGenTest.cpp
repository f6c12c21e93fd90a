// The sound generators are deterministic: two runs of each into fresh folders write the same
// files with the same bytes, sfxgen every effect and musicgen every tune of the inventory;
// a stage they cannot write into fails the run.
#include "GeneratorRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// The inventory's entries under a folder ("sounds\" or "music\").
std::set<std::string> inventory(const std::string& folder) {
    std::ifstream in(std::string(QUIB_FIXTURES_DIR) + "/sound-entries.txt");
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, folder.size(), folder) == 0)
            names.insert(line);
    return names;
}

TEST(SoundGen, TwoRunsWriteTheSameBytesForEveryEntry) {
    struct Tool {
        const char* name;
        const char* folder;
        size_t count;
    };
    for (const Tool& tool : {Tool{"sfxgen", "sounds\\", 66}, Tool{"musicgen", "music\\", 4}}) {
        testsupport::TempDir first, second;
        ASSERT_EQ(contenttest::runGenerator(tool.name, first.path() / "stage"), 0) << tool.name;
        ASSERT_EQ(contenttest::runGenerator(tool.name, second.path() / "stage"), 0) << tool.name;
        const auto a = contenttest::readTree(first.path() / "stage");
        const auto b = contenttest::readTree(second.path() / "stage");
        EXPECT_TRUE(a == b) << tool.name << " wrote different bytes in its two runs";
        std::set<std::string> written;
        for (const auto& [entry, bytes] : a)
            written.insert(entry);
        EXPECT_EQ(written, inventory(tool.folder)) << tool.name;
        EXPECT_EQ(written.size(), tool.count) << tool.name;
    }
}

TEST(SoundGen, UnwritableStageFails) {
    testsupport::TempDir dir;
    const auto blocker = dir.write("stage", "a file where the folder should be");
    EXPECT_NE(contenttest::runGenerator("sfxgen", blocker), 0);
    EXPECT_NE(contenttest::runGenerator("musicgen", blocker), 0);
}

} // namespace
