// The image generator is deterministic: two runs into two fresh folders write the same files
// with the same bytes, and one run writes every image entry but the font images.
#include "GeneratorRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

int runArtgen(const fs::path& stage) {
    return contenttest::runGenerator("artgen", stage);
}

using contenttest::readTree;

TEST(ArtGen, TwoRunsWriteTheSameBytes) {
    testsupport::TempDir first, second;
    ASSERT_EQ(runArtgen(first.path() / "stage"), 0);
    ASSERT_EQ(runArtgen(second.path() / "stage"), 0);
    const auto a = readTree(first.path() / "stage");
    const auto b = readTree(second.path() / "stage");
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [entry, bytes] : a) {
        const auto other = b.find(entry);
        ASSERT_NE(other, b.end()) << entry;
        EXPECT_TRUE(bytes == other->second) << "differs between runs: " << entry;
    }

    // The generator's share of the inventory: every image but the four font images.
    std::ifstream list(std::string(QUIB_FIXTURES_DIR) + "/image-entries.txt");
    size_t listed = 0;
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) {
            ++listed;
            EXPECT_TRUE(a.count(line)) << "not written: " << line;
        }
    EXPECT_EQ(a.size(), listed);
}

TEST(ArtGen, UnwritableStageFails) {
    testsupport::TempDir dir;
    const fs::path blocker = dir.write("stage", "a file where the folder should be");
    EXPECT_NE(runArtgen(blocker), 0);
}

} // namespace
