// BMP decoding and writing: the depths and row orders of the fixtures, round trips through
// writeBmp, the written layout, refused hostile files and failed writes.
#include "graphics/BmpCodec.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CodecTestSupport.h"
#include "framework/Allocation.h"
#include "graphics/Bitmap.h"
#include "graphics/DecodedPixels.h"
#include "support/TempDir.h"

namespace {

using codectest::Decoded;
using codectest::ExactBytes;
using codectest::fixtureBytes;

// Decodes BMP files held in memory and compares each pixel with the formula the image was made
// from, and checks the files that writeBmp produces. The bytes come from fixtures, from fixtures
// damaged in one place, from layoutFile or from a file just written. They pass through decode,
// whose result carries a status, a size and the pixels. Status and size are checked before pixels
// are read, as at has nothing to read after a failure. Expected colours are 0x00RRGGBB with row 0
// at the top, whatever row order the file uses.
std::unique_ptr<Decoded> decode(const std::vector<uint8_t>& bytes) {
    // A copy in a block of exactly this size, so a read past the last byte leaves the allocation
    // and can be detected. The block goes away on return, while the decoded result lives on.
    ExactBytes exact(bytes, bytes.size());
    return codectest::decodeWith(decodeBmp, exact.data(), exact.count());
}

// The parts aren't masked here, so callers have to keep each within 0 to 255 or it spills into the
// next channel.
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}

// The patterns make_codec_fixtures.py draws.
uint32_t truecolour(int x, int y) {
    // Pixel (4, 2) is red 130, green 100, blue 133. The masks matter for wider images: from column
    // 9 on, 30 * x + 10 passes 255 and wraps, giving 280 - 256 = 24.
    return rgb((30 * x + 10) & 255, (40 * y + 20) & 255, (x * y * 16 + 5) & 255);
}
// The three channels change differently with the index, so a wrong index or swapped channels give
// another colour. Entry 40 is 40, 215 and 280 - 256 = 24.
uint32_t paletteEntry(int i) {
    return rgb(i & 255, (255 - i) & 255, (i * 7) & 255);
}
uint32_t pal8(int x, int y) {
    // The index runs over the 256 entries; at (4, 2) it is (4 + 10) * 13 = 182.
    return paletteEntry(((x + 5 * y) * 13) & 255);
}
uint32_t pal4(int x, int y) {
    // Multiplying by 17 spreads the 16 entries over the full range, from 0 to 15 * 17 = 255.
    return paletteEntry(((x + 2 * y) % 16) * 17);
}
uint32_t pal1(int x, int y) {
    return (x + y) % 2 ? rgb(250, 240, 230) : rgb(10, 20, 30);
}
uint32_t rgb16(int x, int y) {
    // Five bits per channel are shifted up by three and the low bits stay 0, so a full channel is
    // 31 * 8 = 0xF8, not 0xFF.
    static const uint32_t expected[2][3] = {{0xF8F8F8, 0xF80000, 0x00F800},
                                            {0x0000F8, 0x000000, rgb(3 * 8, 7 * 8, 11 * 8)}};
    // The table has just 2 rows of 3, so this works only for the 3 x 2 fixture.
    return expected[y][x];
}

// Pairs a fixture with its size and the function that gives the right colour at (x, y).
struct FixtureCase {
    const char* file;
    int width;
    int height;
    uint32_t (*expected)(int, int);
};

class BmpFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(BmpFixture, DecodesEveryPixel) {
    const FixtureCase& c = GetParam();
    auto d = decode(fixtureBytes(c.file));
    // This and the next three checks are fatal: with a failed decode or another size, the loop
    // would read pixels that aren't there.
    ASSERT_EQ(d->result, S_OK);
    ASSERT_NE(d->pixels, nullptr);
    ASSERT_EQ(d->width, c.width);
    ASSERT_EQ(d->height, c.height);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(d->at(x, y), c.expected(x, y)) << "pixel " << x << "," << y;
        }
    }
}

// Top-down and bottom-up files of the same image decode alike; the 32-bit file's fourth
// byte is 0xAA and must not show.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpFixture,
    testing::Values(FixtureCase{"rgb24_bottomup.bmp", 5, 3, truecolour},
                    FixtureCase{"rgb24_topdown.bmp", 5, 3, truecolour},
                    FixtureCase{"rgb32.bmp", 5, 3, truecolour}, FixtureCase{"pal8_bottomup.bmp", 5, 3, pal8},
                    FixtureCase{"pal8_topdown.bmp", 5, 3, pal8}, FixtureCase{"pal4.bmp", 5, 3, pal4},
                    FixtureCase{"pal1.bmp", 9, 2, pal1}, FixtureCase{"rgb16.bmp", 3, 2, rgb16}));

// Stores the lowest byte first, as BMP fields are: 0x0102 becomes 02 01 00 00. Nothing checks the
// position, so at + 3 has to lie within the vector.
void putU32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
void putU16(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// base names an intact fixture and damage changes a fresh copy of it, so each case differs from a
// readable file only in what its function does.
struct HostileCase {
    const char* name;
    const char* base;
    std::function<void(std::vector<uint8_t>&)> damage;
};

class BmpHostile : public testing::TestWithParam<HostileCase> {};

// Each damaged file is refused with E_FAIL, hands out no buffer and, in an exact-size heap
// block, is never read past its end.
TEST_P(BmpHostile, IsRefused) {
    const HostileCase& c = GetParam();
    std::vector<uint8_t> bytes = fixtureBytes(c.base);
    // Damage may shorten the vector as well as change it. decode copies the bytes afterwards, so
    // its block has the shortened size.
    c.damage(bytes);
    auto d = decode(bytes);
    EXPECT_EQ(d->result, E_FAIL);
    EXPECT_EQ(d->pixels, nullptr);
}

// The size is captured by value, as the lambda runs long after this function has returned.
auto truncateTo(std::size_t size) {
    return [size](std::vector<uint8_t>& b) { b.resize(size); };
}
// The width is the signed 32-bit field at offset 18. The cast keeps the bit pattern, so -5 is
// stored as the file format stores it.
auto setWidth(int32_t w) {
    return [w](std::vector<uint8_t>& b) { putU32(b, 18, static_cast<uint32_t>(w)); };
}
// A negative height marks a top-down file, so -4 asks for as many rows as 4 does: 54 + 3 * 16 + 15
// = 117 bytes, more than the 102 there. INT32_MIN has no positive counterpart in 32 bits, so its
// sign can't simply be turned.
auto setHeight(int32_t h) {
    return [h](std::vector<uint8_t>& b) { putU32(b, 22, static_cast<uint32_t>(h)); };
}
// Large sizes test the arithmetic as well as the limit. 65535 x 65535 doesn't fit in a signed
// 32-bit product, and at INT32_MAX pixels of one bit, rounding the row up to whole bytes overflows
// in 32 bits.
auto setSize(int32_t w, int32_t h) {
    return [w, h](std::vector<uint8_t>& b) {
        putU32(b, 18, static_cast<uint32_t>(w));
        putU32(b, 22, static_cast<uint32_t>(h));
    };
}

// rgb24_bottomup.bmp: 5 x 3, 16 bytes per stored row, 54 + 48 = 102 bytes.
// pal8_bottomup.bmp: 54 + 1024 palette bytes + 3 rows of 8.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpHostile,
    testing::Values(
        HostileCase{"empty", "rgb24_bottomup.bmp", truncateTo(0)},
        HostileCase{"magic_only", "rgb24_bottomup.bmp", truncateTo(2)},
        HostileCase{"truncated_header", "rgb24_bottomup.bmp", truncateTo(53)},
        HostileCase{"header_only", "rgb24_bottomup.bmp", truncateTo(54)},
        HostileCase{"truncated_rows", "rgb24_bottomup.bmp", truncateTo(100)},
        HostileCase{"truncated_palette", "pal8_bottomup.bmp", truncateTo(54 + 1023)},
        HostileCase{"palette_without_rows", "pal8_bottomup.bmp", truncateTo(54 + 1024)},
        HostileCase{"wrong_magic", "rgb24_bottomup.bmp",
                    [](std::vector<uint8_t>& b) { b[0] = 'M', b[1] = 'B'; }},
        HostileCase{"compression_rle8", "pal8_bottomup.bmp",
                    [](std::vector<uint8_t>& b) { putU32(b, 30, 1); }},
        HostileCase{"compression_bitfields", "rgb24_bottomup.bmp",
                    [](std::vector<uint8_t>& b) { putU32(b, 30, 3); }},
        HostileCase{"depth_2", "rgb24_bottomup.bmp", [](std::vector<uint8_t>& b) { putU16(b, 28, 2); }},
        HostileCase{"depth_0", "rgb24_bottomup.bmp", [](std::vector<uint8_t>& b) { putU16(b, 28, 0); }},
        HostileCase{"depth_48", "rgb24_bottomup.bmp", [](std::vector<uint8_t>& b) { putU16(b, 28, 48); }},
        HostileCase{"width_0", "rgb24_bottomup.bmp", setWidth(0)},
        HostileCase{"width_negative", "rgb24_bottomup.bmp", setWidth(-5)},
        HostileCase{"height_0", "rgb24_bottomup.bmp", setHeight(0)},
        HostileCase{"height_most_negative", "rgb24_bottomup.bmp", setHeight(INT32_MIN)},
        HostileCase{"rows_past_end", "rgb24_bottomup.bmp", setHeight(4)},
        HostileCase{"rows_past_end_top_down", "rgb24_bottomup.bmp", setHeight(-4)},
        HostileCase{"huge", "rgb24_bottomup.bmp", setSize(65535, 65535)},
        HostileCase{"huge_negative_height", "rgb24_bottomup.bmp", setSize(INT32_MAX, INT32_MIN)},
        HostileCase{"just_over_limit", "rgb24_bottomup.bmp", setSize(1 << 12, (1 << 12) + 1)},
        HostileCase{"square_8192", "rgb24_bottomup.bmp", setSize(1 << 13, 1 << 13)},
        HostileCase{"core_header_of_12_bytes", "rgb24_bottomup.bmp",
                    [](std::vector<uint8_t>& b) { putU32(b, 14, 12); }},
        HostileCase{"info_header_past_end", "rgb24_bottomup.bmp",
                    [](std::vector<uint8_t>& b) { putU32(b, 14, 124); }},
        HostileCase{"pixel_offset_inside_the_headers", "rgb24_bottomup.bmp",
                    [](std::vector<uint8_t>& b) { putU32(b, 10, 40); }},
        HostileCase{"pixel_offset_past_end", "rgb24_bottomup.bmp",
                    [](std::vector<uint8_t>& b) { putU32(b, 10, 103); }},
        HostileCase{"rows_from_offset_past_end", "rgb24_bottomup.bmp",
                    [](std::vector<uint8_t>& b) { putU32(b, 10, 56); }},
        HostileCase{"wide_row_wraps", "pal1.bmp", setSize(INT32_MAX, 1)}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Files as other programs lay them out: larger info headers, palettes shorter than 2^depth
// with the header's colour count, and a gap between the palette and the rows. Each decodes
// to the pixels it holds.
struct LayoutCase {
    const char* name;
    // The palette starts at 14 + infoSize, so a reader that assumes a 40-byte header takes header
    // bytes for colours.
    uint32_t infoSize;
    uint16_t depth;
    uint32_t colours; // the header's colour count (0: all 2^depth)
    uint32_t gap;     // bytes between the palette and the rows
    // Stored in the file as a negative height.
    bool topDown;
};

// The image every layout holds: 5 x 3, palette index (x + 2y) mod 16 (mod 2 at 1 bit).
constexpr int LAYOUT_WIDTH = 5;
constexpr int LAYOUT_HEIGHT = 3;
// In a 5 x 3 image the sum reaches at most 4 + 4 = 8, so the index is valid with 16 colours. At
// one bit 2 * y drops out, and the rows are alike.
int layoutIndex(int x, int y, uint16_t depth) {
    return (x + 2 * y) % (depth == 1 ? 2 : 16);
}
// Green goes below 0 from entry 23 on, and the mask wraps it: 200 - 207 = -7 becomes 249.
uint32_t layoutPaletteEntry(int i) {
    return rgb((i * 16 + 7) & 255, (200 - i * 9) & 255, (i * 31) & 255);
}

// Lays the file out as a 14-byte file header, the info header, the palette, the gap and then the
// rows. The sizes are worked out first because the pixel offset and the vector's length depend on
// them.
std::vector<uint8_t> layoutFile(const LayoutCase& c) {
    // A colour count of 0 means a full palette of 2^depth entries; above 8 bits there is no
    // palette.
    const uint32_t entries = c.depth <= 8 ? (c.colours != 0 ? c.colours : 1u << c.depth) : 0;
    // Bits are rounded up to whole bytes: five pixels take 1 byte at 1 bit, 3 at 4 bits and 15 at
    // 24 bits.
    const uint32_t rowData = (LAYOUT_WIDTH * c.depth + 7) / 8;
    // Rows start on multiples of 4 bytes, so 15 becomes 16 and 5 becomes 8.
    const uint32_t stride = (rowData + 3) & ~3u;
    // With a 40-byte header, 16 colours and no gap this is 14 + 40 + 64 = 118.
    const uint32_t offset = 14 + c.infoSize + 4 * entries + c.gap;
    // The zeros are relied on below: the compression field is never written, the palette's fourth
    // bytes and the row fill stay 0, and packed pixels are merged in with |=.
    std::vector<uint8_t> b(offset + stride * LAYOUT_HEIGHT, 0);
    b[0] = 'B';
    b[1] = 'M';
    putU32(b, 2, static_cast<uint32_t>(b.size()));
    putU32(b, 10, offset);
    putU32(b, 14, c.infoSize);
    putU32(b, 18, LAYOUT_WIDTH);
    putU32(b, 22, static_cast<uint32_t>(c.topDown ? -LAYOUT_HEIGHT : LAYOUT_HEIGHT));
    putU16(b, 26, 1);
    putU16(b, 28, c.depth);
    putU32(b, 46, c.colours);
    // Offset 14 + 56 = 70 is inside these larger headers only. With a 56-byte header it is the
    // first palette byte, and with 40 bytes it lies further into the palette.
    if (c.infoSize >= 108) {
        putU32(b, 14 + 56, 0x73524742); // colour space "sRGB", as the larger headers carry
    }
    for (uint32_t i = 0; i < entries; ++i) {
        // Entries are stored blue, green, red; the fourth byte keeps its 0.
        const uint32_t colour = layoutPaletteEntry(static_cast<int>(i));
        b[14 + c.infoSize + 4 * i] = static_cast<uint8_t>(colour);
        b[14 + c.infoSize + 4 * i + 1] = static_cast<uint8_t>(colour >> 8);
        b[14 + c.infoSize + 4 * i + 2] = static_cast<uint8_t>(colour >> 16);
    }
    for (uint32_t i = 0; i < c.gap; ++i) {
        // The gap ends where the rows begin, so it is filled backwards from offset.
        b[offset - c.gap + i] = 0xEE; // anything read from the gap shows
    }
    for (int y = 0; y < LAYOUT_HEIGHT; ++y) {
        // In a bottom-up file image row 0 is stored last: y = 0 goes to stored row 2, y = 2 to
        // stored row 0.
        uint8_t* row = b.data() + offset + stride * (c.topDown ? y : LAYOUT_HEIGHT - 1 - y);
        for (int x = 0; x < LAYOUT_WIDTH; ++x) {
            const int index = layoutIndex(x, y, c.depth);
            const uint32_t colour = truecolour(x, y);
            switch (c.depth) {
            case 1:
                // The leftmost pixel is the highest bit: x = 0 is shifted by 7 and x = 4 by 3.
                row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
                break;
            case 4:
                // Two pixels share a byte, the even column in the upper half.
                row[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
                break;
            case 8:
                row[x] = static_cast<uint8_t>(index);
                break;
            default:
                for (int k = 0; k < c.depth / 8; ++k) {
                    // Blue comes first, then green and red; at 32 bits the fourth byte is 0.
                    row[x * (c.depth / 8) + k] = k < 3 ? static_cast<uint8_t>(colour >> (8 * k)) : 0;
                }
                break;
            }
        }
    }
    return b;
}

class BmpLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(BmpLayout, DecodesThePixelsItHolds) {
    const LayoutCase& c = GetParam();
    auto d = decode(layoutFile(c));
    ASSERT_EQ(d->result, S_OK);
    ASSERT_EQ(d->width, LAYOUT_WIDTH);
    ASSERT_EQ(d->height, LAYOUT_HEIGHT);
    for (int y = 0; y < LAYOUT_HEIGHT; ++y) {
        for (int x = 0; x < LAYOUT_WIDTH; ++x) {
            // Paletted layouts hold indexes and the others colours, so the expected value depends
            // on the depth just as the writing in layoutFile does.
            const uint32_t expected =
                c.depth <= 8 ? layoutPaletteEntry(layoutIndex(x, y, c.depth)) : truecolour(x, y);
            EXPECT_EQ(d->at(x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

// The rows combine header sizes of 40, 56, 108 and 124 bytes with full and short palettes, gaps
// and both row orders, so a wrong sum for the palette or pixel position shows in at least one of
// them. The names become test names and have to be unique, made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    OtherWriters, BmpLayout,
    testing::Values(LayoutCase{"info_108_rgb24", 108, 24, 0, 0, false},
                    LayoutCase{"info_124_rgb32", 124, 32, 0, 0, true},
                    LayoutCase{"info_124_pal8_full", 124, 8, 0, 0, false},
                    LayoutCase{"info_56_pal4", 56, 4, 0, 0, false},
                    LayoutCase{"pal8_with_16_colours", 40, 8, 16, 0, false},
                    LayoutCase{"pal8_with_16_colours_info_124", 124, 8, 16, 0, true},
                    LayoutCase{"pal4_with_all_16_given", 40, 4, 16, 0, false},
                    LayoutCase{"pal1_with_2_colours_and_a_gap", 40, 1, 2, 12, false},
                    LayoutCase{"rgb24_with_a_gap", 40, 24, 0, 6, false},
                    LayoutCase{"rgb24_info_124_top_down_with_a_gap", 124, 24, 0, 64, true},
                    LayoutCase{"pal8_with_a_gap", 40, 8, 0, 20, false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(BmpDecode, PaletteIndexesPastTheColourCountShowBlack) {
    LayoutCase c{"", 40, 8, 16, 0, false};
    std::vector<uint8_t> bytes = layoutFile(c);
    const uint32_t offset = 14 + 40 + 16 * 4;
    // The file is bottom-up, so the top image row is the third stored one, two strides of 8 bytes
    // after the offset: 118 + 16 = 134.
    bytes[offset + 2 * ((LAYOUT_WIDTH + 3) & ~3)] = 200; // top-left pixel: index 200
    auto d = decode(bytes);
    ASSERT_EQ(d->result, S_OK);
    EXPECT_EQ(d->at(0, 0), 0u);
    // The neighbour shows that one bad index doesn't disturb the rest of the row.
    EXPECT_EQ(d->at(1, 0), layoutPaletteEntry(1));
}

TEST(BmpDecode, ColourCountsAboveTheDepthTakeTheWholePalette) {
    // A count of 300 at 8 bits, with 256 entries there: all 256 are used.
    LayoutCase c{"", 40, 8, 0, 0, false};
    std::vector<uint8_t> bytes = layoutFile(c);
    // Written after the file is built, as layoutFile would otherwise add 300 entries and move the
    // rows.
    putU32(bytes, 46, 300);
    auto d = decode(bytes);
    ASSERT_EQ(d->result, S_OK);
    // Pixel (3, 1) has index 3 + 2 = 5.
    EXPECT_EQ(d->at(3, 1), layoutPaletteEntry(5));
}

TEST(BmpDecode, LastRowNeedsNoFillBytes) {
    // Only the row's own 15 bytes have to be there; its fill byte is never read.
    std::vector<uint8_t> bytes = fixtureBytes("rgb24_bottomup.bmp");
    // Two full rows and the bare pixels of the third: 54 + 2 * 16 + 15 = 101. The last stored row
    // is image row 0, so its final pixel (4, 0) takes the last three bytes.
    bytes.resize(101);
    auto d = decode(bytes);
    ASSERT_EQ(d->result, S_OK);
    EXPECT_EQ(d->at(4, 0), truecolour(4, 0));
}

TEST(BmpDecode, OutOfMemoryHandsOutNoBuffer) {
    const std::vector<uint8_t> bytes = fixtureBytes("rgb24_bottomup.bmp");
    // Armed after the fixture has been read, so the failure falls within decode.
    setAllocationFailureCountdown(1);
    auto d = decode(bytes);
    setAllocationFailureCountdown(0);
    EXPECT_EQ(d->result, E_OUTOFMEMORY);
    EXPECT_EQ(d->pixels, nullptr);
}

TEST(DecodedPixels, BufferIsZeroFilled) {
    // Under the sanitizers a fresh block is filled with garbage, so this sees a missing fill.
    uint32_t* pixels = allocateDecodedPixels(37, 29);
    // Fatal, as the loop would read through a null pointer.
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < 37 * 29; ++i) {
        ASSERT_EQ(pixels[i], 0u) << i;
    }
    // No Decoded object owns this buffer, so the test has to free it with the function that
    // matches its allocation.
    Bitmap::freePixels(pixels);
}

void drawPattern(Bitmap& bitmap) {
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // The top byte is set on purpose: the file has no room for it.
            bitmap.pixels[y * bitmap.width + x] = 0xAB000000u | truecolour(x, y);
        }
    }
}

class BmpRoundTrip : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BmpRoundTrip, WritesTheLayoutAndReadsBack) {
    const auto [w, h] = GetParam();
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.create(w, h));
    drawPattern(bitmap);
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "out.bmp").string();
    ASSERT_TRUE(writeBmp(path.c_str(), &bitmap));

    const std::vector<uint8_t> file = codectest::fileBytes(path);
    // 3 * w needs w % 4 more bytes to reach a multiple of 4, since 3 * w + w is 4 * w: width 5
    // gives 15 + 1 = 16, width 7 gives 21 + 3 = 24 and width 4 needs none.
    const std::size_t rowBytes = 3 * w + w % 4;
    // Fatal, because the checks below index the file at fixed positions.
    ASSERT_EQ(file.size(), 54 + rowBytes * h);
    auto u32 = [&](std::size_t at) {
        return static_cast<uint32_t>(file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) |
                                     (file[at + 3] << 24));
    };
    auto u16 = [&](std::size_t at) { return static_cast<uint32_t>(file[at] | (file[at + 1] << 8)); };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(2), file.size());
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), static_cast<uint32_t>(w));
    // A positive height, so the written file is bottom-up.
    EXPECT_EQ(u32(22), static_cast<uint32_t>(h));
    EXPECT_EQ(u16(26), 1u);
    EXPECT_EQ(u16(28), 24u);
    EXPECT_EQ(u32(30), 0u);
    // The size of the pixel data with fill bytes but without the 54 header bytes.
    EXPECT_EQ(u32(34), rowBytes * h);
    EXPECT_EQ(u32(38), 1u);
    EXPECT_EQ(u32(42), 1u);
    EXPECT_EQ(u32(46), 0u);
    EXPECT_EQ(u32(50), 0u);
    // Bottom-up: the first stored row is the last image row, blue first; zero fill bytes.
    EXPECT_EQ(file[54], truecolour(0, h - 1) & 0xFF);
    // Looks at the first stored row only, and doesn't run when the width is a multiple of 4.
    for (std::size_t i = 3 * w; i < rowBytes; ++i) {
        EXPECT_EQ(file[54 + i], 0) << i;
    }

    // Reading the file back covers what the header checks can't: row order, channel order and each
    // pixel. The top byte 0xAB set by drawPattern has to be gone.
    auto d = decode(file);
    ASSERT_EQ(d->result, S_OK);
    ASSERT_EQ(d->width, w);
    ASSERT_EQ(d->height, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(d->at(x, y), truecolour(x, y)) << x << "," << y;
        }
    }
}

// 5 x 1 is the 70-byte file: 54 + 15 pixel bytes + 1 fill byte.
INSTANTIATE_TEST_SUITE_P(Sizes, BmpRoundTrip,
                         testing::Values(std::pair{5, 1}, std::pair{1, 1}, std::pair{3, 2}, std::pair{4, 3},
                                         std::pair{7, 5}, std::pair{64, 48}));

TEST(BmpWrite, PixelsOutsideTheClipAreBlack) {
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.create(6, 4));
    drawPattern(bitmap);
    // Leaves columns 1 to 4 of rows 1 and 2. The file still has the full 6 x 4 size; the clip
    // changes the colours, not the dimensions.
    bitmap.setClip(1, 1, 5, 3);
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "clip.bmp").string();
    ASSERT_TRUE(writeBmp(path.c_str(), &bitmap));
    auto d = decode(codectest::fileBytes(path));
    ASSERT_EQ(d->result, S_OK);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 3;
            // Black outside the clip matches getPixel, which returns 0 there.
            EXPECT_EQ(d->at(x, y), inside ? truecolour(x, y) : 0u) << x << "," << y;
        }
    }
}

TEST(BmpWrite, FailuresAreReported) {
    testsupport::TempDir dir;
    Bitmap bitmap;
    const std::string path = (dir.path() / "x.bmp").string();
    EXPECT_FALSE(writeBmp(path.c_str(), nullptr));
    EXPECT_FALSE(writeBmp(path.c_str(), &bitmap)) << "empty Bitmap";
    // Neither refusal may leave a file behind, so the bitmap has to be checked before the path is
    // opened.
    EXPECT_FALSE(std::filesystem::exists(path));

    // From here on the bitmap is valid, so each failure below comes from the path or the device.
    ASSERT_TRUE(bitmap.create(8, 8));
    EXPECT_FALSE(writeBmp(nullptr, &bitmap));
    EXPECT_FALSE(writeBmp(dir.path().string().c_str(), &bitmap)) << "a folder";
    EXPECT_FALSE(writeBmp((dir.path() / "missing" / "x.bmp").string().c_str(), &bitmap)) << "no such folder";
    // On Linux this device can be opened but refuses data for lack of space, so the error shows
    // only while writing or closing. Elsewhere the check is skipped.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(writeBmp("/dev/full", &bitmap)) << "disk full";
    }
}

} // namespace
