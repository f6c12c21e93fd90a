// Replacement writes on a real temporary folder: two writers of one target at once, the mode
// of the file they leave, and what a discarded or failed write leaves behind.
#include "platform/ReplacementFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

class ReplacementFileTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::filesystem::path target = dir.path() / "save.dat";
};

TEST_F(ReplacementFileTest, TwoWritersOfOneTargetAtOnceBothSucceed) {
    dir.write("save.dat", "old");
    platform::ReplacementFile first;
    platform::ReplacementFile second;
    ASSERT_TRUE(first.create(target.string()));
    ASSERT_TRUE(second.create(target.string()));
    EXPECT_EQ(testsupport::temporariesBeside(target).size(), 2u) << "each writer has a file of its own";
    ASSERT_TRUE(first.write("first writer", 12));
    ASSERT_TRUE(second.write("second writer", 13));
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(testsupport::readFileBytes(target), "first writer");
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(testsupport::readFileBytes(target), "second writer");
    EXPECT_TRUE(testsupport::temporariesBeside(target).empty());
}

TEST_F(ReplacementFileTest, TheWrittenFileHasTheModeOfAnOrdinaryCreate) {
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        const mode_t old = ::umask(mask);
        platform::ReplacementFile file;
        const bool written = file.create(target.string()) && file.write("x", 1) && file.commit();
        ::umask(old);
        ASSERT_TRUE(written);
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644 & ~mask) << "umask " << std::oct << mask;
    }
}

TEST_F(ReplacementFileTest, DiscardedAndFailedWritesLeaveTheOldFileAndNoTemporary) {
    dir.write("save.dat", "old");
    {
        platform::ReplacementFile dropped;
        ASSERT_TRUE(dropped.create(target.string()));
        ASSERT_TRUE(dropped.write("new", 3));
        dropped.discard();
    }
    {
        platform::ReplacementFile forgotten; // neither committed nor discarded
        ASSERT_TRUE(forgotten.create(target.string()));
        ASSERT_TRUE(forgotten.write("new", 3));
    }
    {
        platform::ReplacementFile failing;
        ASSERT_TRUE(failing.create(target.string()));
        platform::setReplacementWriteLimit(2);
        EXPECT_FALSE(failing.write("new", 3));
        platform::setReplacementWriteLimit(-1);
    }
    EXPECT_EQ(testsupport::readFileBytes(target), "old");
    EXPECT_TRUE(testsupport::temporariesBeside(target).empty());

    platform::ReplacementFile intoNowhere;
    EXPECT_FALSE(intoNowhere.create((dir.path() / "no" / "folder.dat").string()));
}

} // namespace
