// Whole files read and written by path: sizes, the buffer that must fit, the terminated block,
// and the write's result codes on real files and devices.
#include "framework/WholeFiles.h"
#include "framework/Allocation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(WholeFiles, SizesAndReadsThatMustFit) {
    testsupport::TempDir dir;
    const std::string path = dir.write("data/five.bin", std::string("ab\0cd", 5)).string();
    EXPECT_EQ(fileSizeOf(path.c_str()), 5);
    EXPECT_EQ(fileSizeOf((dir.path() / "missing").string().c_str()), -1);
    EXPECT_EQ(fileSizeOf(nullptr), -1);

    char buffer[8] = "#######";
    EXPECT_EQ(readFileInto(path.c_str(), buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0cd#", 6));
    EXPECT_EQ(readFileInto(path.c_str(), buffer, 4), -1);
    EXPECT_EQ(readFileInto((dir.path() / "missing").string().c_str(), buffer, 8), -1);
    const std::string empty = dir.write("empty", "").string();
    EXPECT_EQ(readFileInto(empty.c_str(), nullptr, 0), 0);

    char* block = nullptr;
    EXPECT_EQ(readFileAlloc(path.c_str(), block), 5);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, 6), std::string("ab\0cd\0", 6));
    freeBytes(block);
    EXPECT_EQ(readFileAlloc(empty.c_str(), block), 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], '\0');
    freeBytes(block);
    EXPECT_EQ(readFileAlloc((dir.path() / "missing").string().c_str(), block), -1);
    EXPECT_EQ(block, nullptr);
    setAllocationFailureCountdown(1);
    EXPECT_EQ(readFileAlloc(path.c_str(), block), -1);
    setAllocationFailureCountdown(0);
    EXPECT_EQ(block, nullptr);
}

TEST(WholeFiles, WritesAndTheirFailures) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "out.bin").string();
    EXPECT_EQ(writeWholeFile("hello", 5, path.c_str()), 0);
    EXPECT_EQ(testsupport::readFileBytes(path), "hello");
    EXPECT_EQ(writeWholeFile("hi", 2, path.c_str()), 0);
    EXPECT_EQ(testsupport::readFileBytes(path), "hi");
    EXPECT_EQ(writeWholeFile("x", 1, (dir.path() / "no" / "folder").string().c_str()), -1);
    EXPECT_EQ(writeWholeFile("x", 1, dir.path().string().c_str()), -1);
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // A small write fits the library's buffer and fails when it is flushed at the close; a
    // large one fails in the write itself.
    EXPECT_EQ(writeWholeFile("x", 1, "/dev/full"), -3);
    const std::string big(1 << 20, 'b');
    EXPECT_EQ(writeWholeFile(big.data(), static_cast<int64_t>(big.size()), "/dev/full"), -2);
}

} // namespace
