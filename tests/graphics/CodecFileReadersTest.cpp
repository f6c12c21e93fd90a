// The readers the game keeps without using: a 24-bit BMP read from disk at its pixel-data
// offset, the BMP decoder's three-byte form, and a JPEG decoded from a file.
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CodecTestSupport.h"
#include "framework/Allocation.h"
#include "support/TempDir.h"

namespace {

using codectest::fixtureBytes;

// A block of blue, green, red bytes the readers hand out, freed at the end.
struct Bgr {
    int result = 0;
    uint8_t* bytes = nullptr;
    // Starts at -1, a size no picture has, so a reader that reports success without storing its
    // width fails the size checks.
    int width = -1;
    int height = -1;
    // This object owns the block a reader stores in it. Hand it on by reference, as read() does: a
    // copy would free the same block again.
    ~Bgr() { freeBytes(bytes); }
    // Packs a pixel as 0xRRGGBB with a zero top byte, so it compares directly with Decoded::at.
    // Rows have no fill: at width 5, pixel (2, 1) starts at byte 3 * (1 * 5 + 2) = 21.
    uint32_t at(int x, int y) const {
        const uint8_t* p = bytes + 3 * (static_cast<size_t>(y) * width + x);
        return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
};

// Overwrites four bytes in place, lowest byte first as BMP headers store them: 64 becomes 40 00 00
// 00 in hex. The vector must already reach at + 4.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The BMP decoder's pixels and its three-byte form agree for every depth it reads.
TEST(DecodeBmpTo24, GivesTheDecodersPixelsAsThreeBytes) {
    for (const char* name : {"rgb24_bottomup.bmp", "rgb24_topdown.bmp", "rgb32.bmp", "pal8_bottomup.bmp",
                             "pal4.bmp", "pal1.bmp", "rgb16.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = fixtureBytes(name);
        auto decoded = codectest::decodeWith(decodeBmp, file.data(), file.size());
        ASSERT_EQ(decoded->result, S_OK);
        Bgr bgr;
        bgr.result = decodeBmpTo24(file.data(), file.size(), &bgr.bytes, &bgr.width, &bgr.height);
        ASSERT_EQ(bgr.result, S_OK);
        // Sizes must match before the loops, since both at() calls index by their own width
        // without a bounds check.
        ASSERT_EQ(bgr.width, decoded->width);
        ASSERT_EQ(bgr.height, decoded->height);
        for (int y = 0; y < bgr.height; ++y)
            for (int x = 0; x < bgr.width; ++x)
                EXPECT_EQ(bgr.at(x, y), decoded->at(x, y)) << x << "," << y;
    }
}

TEST(DecodeBmpTo24, OtherDepthsAndDamagedFilesAreRefused) {
    std::vector<uint8_t> twoBits = fixtureBytes("rgb24_bottomup.bmp");
    // Byte 28 is the low byte of the header's bits per pixel.
    twoBits[28] = 2;
    Bgr bgr;
    EXPECT_EQ(decodeBmpTo24(twoBits.data(), twoBits.size(), &bgr.bytes, &bgr.width, &bgr.height), -7);
    std::vector<uint8_t> notBmp = fixtureBytes("rgb24_bottomup.bmp");
    notBmp[0] = 'X';
    EXPECT_EQ(decodeBmpTo24(notBmp.data(), notBmp.size(), &bgr.bytes, &bgr.width, &bgr.height), E_FAIL);
    std::vector<uint8_t> cut = fixtureBytes("rgb24_bottomup.bmp");
    // The headers take 54 bytes and the three rows 3 * 16 = 48, so 80 bytes end inside the second
    // row.
    cut.resize(80);
    EXPECT_EQ(decodeBmpTo24(cut.data(), cut.size(), &bgr.bytes, &bgr.width, &bgr.height), E_FAIL);
    EXPECT_EQ(bgr.bytes, nullptr);
}

class ReadBmp24File : public testing::Test {
protected:
    // The string is built from a byte range, so zero bytes in the image are kept rather than
    // ending it.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        return dir.write(name, std::string(bytes.begin(), bytes.end())).string();
    }
    int read(const std::string& path, Bgr& out) {
        return out.result = readBmp24File(path.c_str(), &out.bytes, &out.width, &out.height);
    }
    testsupport::TempDir dir;
};

TEST_F(ReadBmp24File, RowsTopDownWithoutTheirFillBytes) {
    // 5 x 3: 15 bytes of pixels per row, stored in 16.
    const std::vector<uint8_t> bottomUp = fixtureBytes("rgb24_bottomup.bmp");
    // One decoded picture is the reference for both files, so the top-down fixture must show the
    // same image as the bottom-up one.
    auto decoded = codectest::decodeWith(decodeBmp, bottomUp.data(), bottomUp.size());
    ASSERT_EQ(decoded->result, S_OK);
    for (const char* name : {"rgb24_bottomup.bmp", "rgb24_topdown.bmp"}) {
        SCOPED_TRACE(name);
        Bgr bgr;
        ASSERT_EQ(read(write(name, fixtureBytes(name)), bgr), 0);
        ASSERT_EQ(bgr.width, 5);
        ASSERT_EQ(bgr.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(bgr.at(x, y), decoded->at(x, y)) << x << "," << y;
    }
}

TEST_F(ReadBmp24File, RowsStartAtThePixelDataOffset) {
    // Ten bytes of something else between the headers and the rows.
    std::vector<uint8_t> file = fixtureBytes("rgb24_bottomup.bmp");
    // The headers end at byte 54, so ten more bytes move the rows to 64, the value then stored in
    // the offset field at byte 10.
    file.insert(file.begin() + 54, 10, 0xEE);
    putU32(file, 10, 64);
    Bgr shifted;
    ASSERT_EQ(read(write("shifted.bmp", file), shifted), 0);
    Bgr plain;
    ASSERT_EQ(read(write("plain.bmp", fixtureBytes("rgb24_bottomup.bmp")), plain), 0);
    // Both blocks are packed, so three rows of 15 bytes compare as one run of 45.
    EXPECT_EQ(std::memcmp(shifted.bytes, plain.bytes, 5 * 3 * 3), 0);
}

TEST_F(ReadBmp24File, Failures) {
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        int result;
    };
    // -1 covers a file that can't be opened or ends too early, -2 the signature, -3 compression,
    // and -4 the depth, the dimensions or a failed allocation. Four rows need 4 * 16 = 64 bytes
    // where the file holds 48, hence -1.
    const Case cases[] = {
        {"no BM", 0, 0x4D58, -2},
        {"compressed", 30, 1, -3},
        {"8 bits", 28, 8, -4},
        {"width 0", 18, 0, -4},
        {"height 0", 22, 0, -4},
        {"offset past the end", 10, 5000, -1},
        {"more rows than the file", 22, 4, -1},
        {"too many pixels", 18, 0x7FFFFFFF, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = fixtureBytes("rgb24_bottomup.bmp");
        // The depth field is two bytes wide, with compression right after it at byte 30. A
        // four-byte write here would change both, so only the low byte is set.
        if (c.at == 28)
            file[28] = static_cast<uint8_t>(c.value);
        else if (c.at == 0)
            file[0] = 'X';
        else
            putU32(file, c.at, c.value);
        Bgr bgr;
        EXPECT_EQ(read(write("bad.bmp", file), bgr), c.result);
        EXPECT_EQ(bgr.bytes, nullptr);
    }
    Bgr none;
    EXPECT_EQ(read((dir.path() / "missing.bmp").string(), none), -1);
    std::vector<uint8_t> headerOnly = fixtureBytes("rgb24_bottomup.bmp");
    // Forty bytes end inside the 54 bytes of headers.
    headerOnly.resize(40);
    EXPECT_EQ(read(write("short.bmp", headerOnly), none), -1);
    const std::string good = write("good.bmp", fixtureBytes("rgb24_bottomup.bmp"));
    // Armed only once the file is written, so the failure falls in the reader.
    setAllocationFailureCountdown(1);
    EXPECT_EQ(read(good, none), -4);
    // Disarms the countdown for whatever runs next. The check above is an EXPECT, so this line is
    // reached even when it fails.
    setAllocationFailureCountdown(0);
    EXPECT_EQ(none.bytes, nullptr);
}

TEST(ReadJpegFile, DecodesTheFileAsFromMemory) {
    testsupport::TempDir dir;
    const std::vector<uint8_t> bytes = fixtureBytes("baseline_444.jpg");
    const std::string path = dir.write("picture.jpg", std::string(bytes.begin(), bytes.end())).string();
    auto fromMemory = codectest::decodeWith(decodeJpeg, bytes.data(), bytes.size());
    ASSERT_EQ(fromMemory->result, S_OK);
    // Decoded rather than Bgr, because these pixels are 32-bit words that go back through
    // Bitmap::freePixels.
    codectest::Decoded fromFile;
    ASSERT_EQ(readJpegFile(path.c_str(), &fromFile.pixels, &fromFile.width, &fromFile.height), S_OK);
    ASSERT_EQ(fromFile.width, fromMemory->width);
    ASSERT_EQ(fromFile.height, fromMemory->height);
    EXPECT_EQ(std::memcmp(fromFile.pixels, fromMemory->pixels,
                          sizeof(uint32_t) * static_cast<size_t>(fromFile.width) * fromFile.height),
              0);

    codectest::Decoded missing;
    EXPECT_EQ(readJpegFile((dir.path() / "missing.jpg").string().c_str(), &missing.pixels, &missing.width,
                           &missing.height),
              E_FAIL);
    // Checked before the same object is passed to the empty-file read.
    EXPECT_EQ(missing.pixels, nullptr);
    const std::string empty = dir.write("empty.jpg", "").string();
    EXPECT_EQ(readJpegFile(empty.c_str(), &missing.pixels, &missing.width, &missing.height), E_FAIL);
}

} // namespace
