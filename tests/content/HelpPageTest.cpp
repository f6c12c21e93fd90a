// The help page: copied unchanged into the content folder, self-contained (nothing fetched from
// outside) and covering the topics the game's F1 key promises.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
const std::filesystem::path SOURCE =
    std::filesystem::path(QUIB_FIXTURES_DIR) / ".." / ".." / ".." / "content" / "help.html";
const std::filesystem::path BUILT = std::filesystem::path(QUIB_BIN_DIR) / ".." / "content" / "help.html";
} // namespace

TEST(HelpPage, CopiedIntoTheContentFolderAndSelfContained) {
    const std::string page = testsupport::readFileBytes(SOURCE);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(testsupport::readFileBytes(BUILT), page);
    for (const char* outside : {"http:", "https:", "//", "src=", "<link", "<script", "url(", "@import"}) {
        // "//" would also be a protocol-relative address; comments use <!-- -->.
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    for (const char* topic : {"id=\"controls\"", "id=\"items\"", "id=\"bricks\"", "id=\"energy\"",
                              "id=\"scoring\"", "id=\"editor\""})
        EXPECT_NE(page.find(topic), std::string::npos) << topic;
    // Plain 8-bit text, as the game's other texts.
    for (char c : page)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}
