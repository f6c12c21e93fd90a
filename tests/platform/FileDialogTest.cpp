// File dialogs: the OPENFILENAMEA request as the responder sees it, the bounded copy of the
// chosen path, the default extension and the open dialog's existing-file rule.
#include "platform/FileDialog.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {
// Calls the open and save functions on one shared request, with a responder in the user's place.
// The responder copies each call into calls and returns answer, where an empty optional means
// cancel. Results come back through path and title, the buffers that the request points to.
const char FILTER[] = "Levels (*.lvl)\0*.lvl\0All Files (*.*)\0*.*\0\0";

class FileDialogTest : public testing::Test {
protected:
    FileDialogTest() {
        setFileDialogResponder([this](const FileDialogCall& call) {
            calls.push_back(call);
            return answer;
        });
        std::memset(path, 0, sizeof path);
        std::memset(title, 0, sizeof title);
        request.lpstrFilter = FILTER;
        request.nFilterIndex = 2;
        request.lpstrFile = path;
        // Kept far below the real size of path, so that the limit can be tested with short
        // strings.
        request.nMaxFile = 40;
        request.lpstrFileTitle = title;
        request.nMaxFileTitle = sizeof title;
        request.lpstrInitialDir = "levels";
        request.lpstrTitle = "Choose \xE9";
        request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
        request.lpstrDefExt = "*.lvl";
    }
    // The responder captures this and must be removed before the fixture's members are destroyed.
    ~FileDialogTest() override { setFileDialogResponder({}); }

    testsupport::TempDir folder;
    std::vector<FileDialogCall> calls;
    std::optional<std::string> answer;
    char path[300];
    char title[16];
    OPENFILENAMEA request{};
};
} // namespace

TEST_F(FileDialogTest, ResponderSeesTheRequest) {
    std::strcpy(path, "start.lvl");
    EXPECT_FALSE(GetSaveFileNameA(&request)); // cancelled
    ASSERT_EQ(calls.size(), 1u);
    const FileDialogCall& call = calls[0];
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.title, "Choose \xE9");
    EXPECT_EQ(call.initialFolder, "levels");
    EXPECT_EQ(call.initialFile, "start.lvl");
    // Each label and pattern ends with a zero byte, and an empty string closes the list, so FILTER
    // holds two pairs.
    ASSERT_EQ(call.filters.size(), 2u);
    EXPECT_EQ(call.filters[0].first, "Levels (*.lvl)");
    EXPECT_EQ(call.filters[1].second, "*.*");
    // nFilterIndex counts from 1 and the responder's index from 0, so 2 arrives as 1.
    EXPECT_EQ(call.filterIndex, 1);
    EXPECT_STREQ(path, "start.lvl");
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionToABareName) {
    struct Case {
        const char* chosen;
        const char* result;
    };
    // Only a dot in the last part of the path counts as an extension: "/x.y/c" still gets one. The
    // pattern form "*.lvl" is added as ".lvl".
    const Case cases[] = {{"/tmp/a", "/tmp/a.lvl"}, {"/tmp/b.dat", "/tmp/b.dat"}, {"/x.y/c", "/x.y/c.lvl"}};
    for (const Case& c : cases) {
        answer = c.chosen;
        ASSERT_TRUE(GetSaveFileNameA(&request)) << c.chosen;
        EXPECT_STREQ(path, c.result);
    }
    EXPECT_STREQ(title, "c.lvl");
}

TEST_F(FileDialogTest, PathMustFitTheBufferWithItsTerminator) {
    std::strcpy(path, "before");
    answer = std::string(39, 'p');
    // With a default extension the 39 characters would grow to 43 and no longer fit.
    request.lpstrDefExt = nullptr;
    // 39 characters and the terminator fill the 40 bytes exactly.
    ASSERT_TRUE(GetSaveFileNameA(&request));
    EXPECT_EQ(std::string(path), std::string(39, 'p'));
    // The file title is cut to its buffer.
    EXPECT_EQ(std::string(title), std::string(15, 'p'));

    std::strcpy(path, "before");
    answer = std::string(40, 'q');
    // 40 characters need 41 bytes; the call fails and leaves path alone instead of cutting it.
    EXPECT_FALSE(GetSaveFileNameA(&request));
    EXPECT_STREQ(path, "before");
}

TEST_F(FileDialogTest, OpenWantsAnExistingFile) {
    const std::string existing = folder.write("here.lvl", "x").string();
    // A temporary folder's path may well exceed 39 characters.
    request.nMaxFile = sizeof path;
    answer = existing;
    EXPECT_TRUE(GetOpenFileNameA(&request));
    EXPECT_EQ(std::string(path), existing);
    answer = (folder.path() / "gone.lvl").string();
    EXPECT_FALSE(GetOpenFileNameA(&request));
}
