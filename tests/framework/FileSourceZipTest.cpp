// The zip-archive source over archives written at test time with minizip's zip functions.
#include "framework/FileSourceTestSupport.h"
#include "framework/ZipSource.h"

#include <minizip/zip.h>

#include <zlib.h>

namespace {

using filesourcetest::FileLayerTest;

// Writes a zip archive of (entry name, bytes) pairs, deflated.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    // A failing ASSERT leaves only this function. When SetUp is the caller, gtest then skips the
    // test body because a fatal failure was recorded.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The archive mixes the forms a lookup has to cope with: a slash and a backslash inside names, two
// names that differ only in case, and an empty entry.
class FileSourceZipTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        archive = (dir.path() / "data.zip").string();
        // The order counts: Readme.TXT stands before README.txt, and the lookup test expects the
        // first of them to answer.
        writeZip(archive, {{"gui/Stub.bmp", "zip stub"},
                           {"Readme.TXT", std::string(2000, 'r')},
                           {"README.txt", "the second of two names equal but for case"},
                           {"levels\\main.package", "backslash name"},
                           {"empty", ""}});
    }

    // Reads from whatever archive names at the moment, so a test can switch to another file.
    // lastSize goes in as the room and keeps what the call left there: the bytes read, the size
    // needed, or the room unchanged. The default room is larger than any entry the tests write.
    HRESULT read(const char* name, std::string& out, uint32_t room = 4096) {
        std::vector<char> buffer(room);
        lastSize = room;
        HRESULT hr = readFromZip(name, archive.c_str(), buffer.data(), &lastSize);
        out = SUCCEEDED(hr) ? std::string(buffer.data(), lastSize) : std::string();
        return hr;
    }

    std::string archive;
    uint32_t lastSize = 0;
};

TEST_F(FileSourceZipTest, FindsEntriesIgnoringCaseAndSlashes) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"gui/Stub.bmp", "zip stub"},
        {"GUI\\stub.BMP", "zip stub"},
        {"LEVELS\\Main.Package", "backslash name"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(read(c.name, out), S_OK) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
    std::string out;
    // Of two names equal but for case, the first in the archive answers every spelling.
    EXPECT_EQ(read("readme.txt", out), S_OK);
    EXPECT_EQ(out, std::string(2000, 'r'));
    EXPECT_EQ(read("README.txt", out), S_OK);
    EXPECT_EQ(out, std::string(2000, 'r'));
}

TEST_F(FileSourceZipTest, SizeProtocolAndFailures) {
    std::string out;
    EXPECT_EQ(read("readme.txt", out, 100), E_OUTOFMEMORY);
    EXPECT_EQ(lastSize, 2000u);
    // Exactly as much room as the entry has bytes is enough.
    EXPECT_EQ(read("readme.txt", out, 2000), S_OK);
    EXPECT_EQ(read("missing", out, 100), E_FAIL);
    EXPECT_EQ(lastSize, 100u);
    EXPECT_EQ(read("gui", out), E_FAIL) << "a folder prefix alone is no entry";
    archive = (dir.path() / "none.zip").string();
    EXPECT_EQ(read("readme.txt", out), E_FAIL);
    // It opens with the signature of a zip entry but has no central directory behind it, so the
    // signature alone must not make it count as an archive.
    dir.write("junk.zip", "PK\x03\x04 not really a zip archive at all");
    archive = (dir.path() / "junk.zip").string();
    EXPECT_EQ(read("readme.txt", out), E_FAIL);
}

TEST_F(FileSourceZipTest, DamagedEntryFailsItsChecksum) {
    // A stored (uncompressed) entry, so that a changed byte still reads but no longer
    // matches the CRC the archive holds for it.
    const std::string bytes = "zip entry whose bytes get damaged";
    archive = (dir.path() / "damaged.zip").string();
    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(zip, "entry", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0), ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    std::string out;
    // Reading the intact entry first ties the later failure to the one changed byte.
    ASSERT_EQ(read("entry", out), S_OK);
    EXPECT_EQ(out, bytes);

    std::string file = dir.read("damaged.zip");
    // The text can be found in the file only because the entry is stored. The first match lies in
    // the entry's data, since its name is "entry".
    const size_t at = file.find("damaged");
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same length, so all offsets and sizes in the archive still hold and
    // only the CRC disagrees.
    file[at] = 'D';
    dir.write("damaged.zip", file);
    EXPECT_EQ(read("entry", out), E_FAIL);
}

TEST_F(FileSourceZipTest, FirstInTheChainAndGrowsTheSharedBuffer) {
    // "zip stub" fits into 16 bytes. The 2000-byte entry does not and makes the buffer grow to
    // exactly 2000.
    setReadBufferCapacity(16);
    setZipSource(true);
    setLooseFileSource(true);
    dir.write("gui/stub.bmp", "disk stub");
    const char* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(readResourceFile("gui\\stub.bmp", archive.c_str(), data, size), S_OK);
    // Compared before the next read, because data points into the shared buffer.
    EXPECT_EQ(std::string(data, size), "zip stub");
    ASSERT_EQ(readResourceFile("README.txt", archive.c_str(), data, size), S_OK);
    EXPECT_EQ(size, 2000u);
    EXPECT_EQ(getReadBufferCapacity(), 2000);
    // The same call now falls through to the disk file, although the archive's name is still
    // passed.
    setZipSource(false);
    ASSERT_EQ(readResourceFile("gui\\stub.bmp", archive.c_str(), data, size), S_OK);
    EXPECT_EQ(std::string(data, size), "disk stub");
}

} // namespace
