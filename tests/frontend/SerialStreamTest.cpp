// SerialStream transfers and saveObject/loadObject on real files: result codes, exact file
// sizes, and saves that fail part-way leaving the old file untouched.
#include "framework/SerialStream.h"
#include "framework/Allocation.h"
#include "platform/ReplacementFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A record of a u32, a String and a run of n bytes.
class Sample : public Serializable {
public:
    uint32_t number = 0;
    String text;
    std::string bytes;
    int serialize(SerialStream& stream) override {
        // The result is a difference, so it counts this record's bytes even when the stream has
        // already moved others.
        const uint32_t start = stream.transferred;
        if (stream.transferValue(number) < 0 || stream.transferString(text) < 0) {
            return -1;
        }
        // No length is stored for the run: its current size decides how many bytes move, so a
        // loading caller must size it first. An empty run is skipped.
        if (!bytes.empty() && stream.transfer(bytes.data(), static_cast<uint32_t>(bytes.size())) < 0) {
            return -1;
        }
        return static_cast<int>(stream.transferred - start);
    }
};

// Fails in the saving direction after measuring succeeded.
class FailsWhenWriting : public Serializable {
public:
    // The measuring pass reports 4 bytes, so a save gets past sizing; the pass with a real buffer
    // then returns -1. That puts the failure after the save has begun.
    int serialize(SerialStream& stream) override {
        uint32_t v = 7;
        stream.transferValue(v);
        return stream.measureOnly ? 4 : -1;
    }
};

class SerialStreamTest : public ::testing::Test {
protected:
    // Both settings live outside the fixture object, so they are put back here even when an
    // assertion ends a test early. Otherwise a leftover write limit or allocation countdown would
    // break later tests.
    void TearDown() override {
        platform::setReplacementWriteLimit(-1);
        setAllocationFailureCountdown(0);
    }
    std::string path(const char* name) const { return (dir.path() / name).string(); }
    testsupport::TempDir dir;
};

TEST_F(SerialStreamTest, TransferMovesBytesAndRefusesToRunPastTheEnd) {
    uint8_t buffer[6] = {1, 2, 3, 4, 5, 6};
    SerialStream stream;
    // The last argument sets the direction: true moves bytes from the buffer into the values,
    // false from the values into the buffer.
    stream.init(buffer, sizeof(buffer), true);
    uint32_t value = 0;
    EXPECT_EQ(stream.transferValue(value), 4);
    // Bytes 1, 2, 3, 4 are read lowest byte first. Two bytes are then left, so the next 4-byte
    // transfer is refused whole instead of taking those two.
    EXPECT_EQ(value, 0x04030201u);
    EXPECT_EQ(stream.transferValue(value), -1);
    EXPECT_EQ(value, 0x04030201u) << "nothing moves on failure";
    EXPECT_EQ(stream.remaining, 2u);
    EXPECT_EQ(stream.transferred, 4u);

    // Measuring restarts the count, which is why 1000 is expected below and not 1004. It also
    // accepts a null pointer and a size far beyond the 2 bytes that remained, since nothing is
    // copied.
    stream.setMeasureOnly();
    EXPECT_EQ(stream.transfer(nullptr, 1000), 1000);
    EXPECT_EQ(stream.transferred, 1000u);
}

TEST_F(SerialStreamTest, FiltersWorkOnTheBytesTransferredOnly) {
    uint8_t buffer[5] = {0x5A, 0x01, 0x5A, 0xF0, 0x77};
    SerialStream stream;
    stream.init(buffer, sizeof(buffer), false);
    // These match the buffer's first four bytes, so the transfer leaves the contents as they were
    // and later differences come from the filters. The fifth byte, 0x77, lies inside the buffer
    // but outside the transferred range.
    uint8_t fields[4] = {0x5A, 0x01, 0x5A, 0xF0};
    ASSERT_EQ(stream.transfer(fields, 4), 4);
    stream.filterUnchanged();
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0x5A, 0x01, 0x5A, 0xF0, 0x77}));
    // The first byte keys the rest; the byte after the transferred ones is not touched.
    stream.filterXorWithFirstByte();
    // With key 0x5A: 0x01 becomes 0x5B, 0x5A becomes 0x00 and 0xF0 becomes 0xAA. The key byte
    // itself stays as it is, so a second pass finds the same key and undoes the first.
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0x5A, 0x5B, 0x00, 0xAA, 0x77}));
    stream.filterXorWithFirstByte();
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0x5A, 0x01, 0x5A, 0xF0, 0x77}));

    // Nothing to filter: one byte, or a stream that only measures.
    SerialStream single;
    single.init(buffer, sizeof(buffer), false);
    ASSERT_EQ(single.transfer(fields, 1), 1);
    single.filterXorWithFirstByte();
    // The one transferred byte is the key and has nothing after it to change. A filter that used
    // the buffer's size instead of the transferred count would alter this neighbour.
    EXPECT_EQ(buffer[1], 0x01);
    SerialStream measuring;
    measuring.setMeasureOnly();
    measuring.transfer(nullptr, 10);
    // This stream has counted 10 bytes but was given no buffer, so the filter must not follow its
    // count into memory. The check is that the call returns.
    measuring.filterXorWithFirstByte();
}

TEST_F(SerialStreamTest, StringsTravelWithTheirTerminator) {
    uint8_t buffer[8] = {};
    SerialStream out;
    out.init(buffer, sizeof(buffer), false);
    String empty;
    String abc("abc");
    EXPECT_EQ(out.transferString(empty), 1);
    EXPECT_EQ(out.transferString(abc), 4);
    String tooLong("abcd");
    // The two strings before took 1 + 4 of the 8 bytes; "abcd" needs 5 with its terminator.
    EXPECT_EQ(out.transferString(tooLong), -1) << "3 bytes left for 5";
    // The explicit length keeps the zero bytes in the comparison. Bytes past the fifth are left
    // out because the refused string makes no promise about them here.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), std::string("\0abc\0", 5));

    SerialStream in;
    // The length of 5 ends the input right after the second terminator, so both strings must stop
    // at their own zero byte.
    in.init(buffer, 5, true);
    // The old text shows that loading an empty string replaces the contents and does not append to
    // them.
    String a("old"), b;
    EXPECT_EQ(in.transferString(a), 1);
    EXPECT_EQ(a.length, 0);
    EXPECT_EQ(in.transferString(b), 4);
    EXPECT_EQ(b, "abc");

    // There is no zero byte in these three, so the read reaches the end of the buffer while still
    // looking for one.
    const uint8_t open[3] = {'x', 'y', 'z'};
    SerialStream cut;
    cut.init(const_cast<uint8_t*>(open), 3, true);
    String partial;
    EXPECT_EQ(cut.transferString(partial), -1);
    EXPECT_EQ(partial, "xyz") << "the bytes taken so far stay";
}

TEST_F(SerialStreamTest, FilesHoldExactlyTheFieldsAndLoadBack) {
    Sample saved;
    saved.number = 0x11223344;
    saved.bytes = "12345";
    // 4 bytes for the number, 1 for the terminator of the empty text and 5 for the run.
    EXPECT_EQ(measureObject(saved), 10u);
    ASSERT_EQ(saveObject(saved, path("sample.dat").c_str()), 10);
    // The literal is split after \0 because "\012345" would be read as the octal escape \012
    // followed by "345".
    EXPECT_EQ(testsupport::readFileBytes(dir.path() / "sample.dat"), std::string("\x44\x33\x22\x11\0"
                                                                                 "12345",
                                                                                 10));
    EXPECT_TRUE(testsupport::temporariesBeside(dir.path() / "sample.dat").empty());

    // Trailing bytes are ignored.
    dir.write("long.dat", std::string("\x01\0\0\0hi\0"
                                      "12345trailing",
                                      20));
    Sample loaded;
    // The five placeholder characters set how many bytes the load asks for; their values are
    // overwritten.
    loaded.bytes = "-----";
    // 4 + 3 + 5 = 12 of the file's 20 bytes are used. The result counts what the record took, not
    // the file's size.
    EXPECT_EQ(loadObject(loaded, path("long.dat").c_str()), 12);
    EXPECT_EQ(loaded.number, 1u);
    EXPECT_EQ(loaded.text, "hi");
    EXPECT_EQ(loaded.bytes, "12345");
}

TEST_F(SerialStreamTest, ResultCodes) {
    Sample record;
    dir.write("empty.dat", "");
    dir.write("unterminated.dat", std::string("\x01\0\0\0abc", 7));
    struct Case {
        const char* what;
        std::string file;
        bool save;
        int expected;
    };
    // The first four cases expect a code from the file handling; the last opens and reads well,
    // and the record's own -1 comes back because "abc" has no zero byte after it.
    const Case cases[] = {
        {"load of a missing file", path("missing.dat"), false, SERIAL_OPEN_FAILED},
        {"save into a missing folder", path("no/such/folder.dat"), true, SERIAL_OPEN_FAILED},
        {"load of a folder", dir.path().string(), false, SERIAL_OPEN_FAILED},
        {"load of an empty file", path("empty.dat"), false, SERIAL_IO_FAILED},
        {"a String without its terminator", path("unterminated.dat"), false, -1},
    };
    for (const Case& c : cases) {
        const int result = c.save ? saveObject(record, c.file.c_str()) : loadObject(record, c.file.c_str());
        EXPECT_EQ(result, c.expected) << c.what;
    }
    Serializable base;
    SerialStream stream;
    EXPECT_EQ(base.serialize(stream), -1) << "the base record has nothing to move";
}

TEST_F(SerialStreamTest, LoadingNeedsOnlyReadAccess) {
    Sample saved;
    saved.text = "read only";
    ASSERT_GT(saveObject(saved, path("ro.dat").c_str()), 0);
    // The permissions are replaced, not added to, so the write permission is gone and a load that
    // asked for write access could be refused.
    std::filesystem::permissions(dir.path() / "ro.dat", std::filesystem::perms::owner_read);
    Sample loaded;
    EXPECT_GT(loadObject(loaded, path("ro.dat").c_str()), 0);
    EXPECT_EQ(loaded.text, "read only");
}

TEST_F(SerialStreamTest, AFailedSaveLeavesTheOldFileByteForByte) {
    Sample old;
    old.number = 42;
    old.text = "the old record";
    ASSERT_GT(saveObject(old, path("keep.dat").c_str()), 0);
    // Each failure below is compared with these bytes, so a save that truncated or partly
    // overwrote the file would show.
    const std::string before = testsupport::readFileBytes(dir.path() / "keep.dat");

    Sample bigger;
    bigger.text = "a new and longer record that is being written";
    // The record comes to 4 + 46 + 4000 = 4050 bytes, well over the 2000-byte limit set below, so
    // the write starts and then stops short.
    bigger.bytes = std::string(4000, 'x');

    // The disk refuses the write half-way through.
    platform::setReplacementWriteLimit(2000);
    EXPECT_EQ(saveObject(bigger, path("keep.dat").c_str()), SERIAL_IO_FAILED);
    // The limit is lifted so that the next failure can come from the allocation and not from the
    // write.
    platform::setReplacementWriteLimit(-1);
    EXPECT_EQ(testsupport::readFileBytes(dir.path() / "keep.dat"), before);

    // No buffer for the record.
    setAllocationFailureCountdown(1);
    EXPECT_EQ(saveObject(bigger, path("keep.dat").c_str()), SERIAL_IO_FAILED);
    EXPECT_EQ(testsupport::readFileBytes(dir.path() / "keep.dat"), before);

    // The record's own serialize fails while writing.
    FailsWhenWriting failing;
    // The record's own result is passed on here, unlike the two failures above, which report
    // SERIAL_IO_FAILED.
    EXPECT_EQ(saveObject(failing, path("keep.dat").c_str()), -1);
    EXPECT_EQ(testsupport::readFileBytes(dir.path() / "keep.dat"), before);

    // One check after all three failures is enough, since a temporary file left by any of them
    // would still be there.
    EXPECT_TRUE(testsupport::temporariesBeside(dir.path() / "keep.dat").empty())
        << "no temporary file is left behind";
}

} // namespace
