// JPEG decoding and writing: files made by another encoder (baseline, progressive, 4:2:0,
// 4:4:4, greyscale), round trips through writeJpeg, data cut short, hostile files and
// failed writes.
#include "graphics/JpegCodec.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include "CodecTestSupport.h"
#include "framework/Allocation.h"
#include "support/TempDir.h"

namespace {

using codectest::channelDistance;
using codectest::Decoded;
using codectest::ExactBytes;
using codectest::fixtureBytes;

// Decodes only the first count bytes, which lets a test cut a file short without changing the
// vector. The copy has exactly that size and lives until the call returns, so a read beyond count
// leaves the block instead of landing in the rest of the file.
std::unique_ptr<Decoded> decode(const std::vector<uint8_t>& bytes, std::size_t count) {
    ExactBytes exact(bytes, count);
    return codectest::decodeWith(decodeJpeg, exact.data(), exact.count());
}
std::unique_ptr<Decoded> decode(const std::vector<uint8_t>& bytes) {
    return decode(bytes, bytes.size());
}

// Offset of the first marker FF code at or after from; npos when absent.
std::size_t findMarker(const std::vector<uint8_t>& bytes, uint8_t code, std::size_t from = 2) {
    // The default start of 2 skips the FF D8 that opens a file. Testing i + 1 against the size
    // keeps the second byte in range and makes empty input end the loop at once. This is a plain
    // byte search that does not step over segments by their length.
    for (std::size_t i = from; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == code) {
            return i;
        }
    }
    return std::string::npos;
}

// The quadrants make_codec_fixtures.py draws: top-left, top-right, bottom-left, bottom-right.
constexpr uint32_t QUADRANTS[4] = {0xC82828, 0x28C828, 0x2828C8, 0xE6E6E6};
// Red, green and blue are equal in each entry, which is what a grey file has to decode to.
constexpr uint32_t GREYS[4] = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};

struct FixtureCase {
    const char* file;
    int width;
    int height;
    const uint32_t* quadrants;
};

class JpegFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(JpegFixture, DecodesTheQuadrants) {
    const FixtureCase& c = GetParam();
    auto d = decode(fixtureBytes(c.file));
    ASSERT_EQ(d->result, S_OK);
    ASSERT_EQ(d->width, c.width);
    ASSERT_EQ(d->height, c.height);
    // The array's address, not its contents, marks a grey case, so a new grey fixture has to point
    // at GREYS itself for the channel checks to run.
    const bool grey = c.quadrants == GREYS;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const uint32_t p = d->at(x, y);
            // Decoded pixels are 0x00RRGGBB, so the top byte has to be zero everywhere.
            ASSERT_EQ(p >> 24, 0u) << x << "," << y;
            if (grey) {
                ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF) << x << "," << y;
                ASSERT_EQ(p & 0xFF, (p >> 16) & 0xFF) << x << "," << y;
            }
        }
    }
    // Quadrant centres, away from the edges where compression blurs the colours.
    for (int q = 0; q < 4; ++q) {
        // q % 2 picks the column and q / 2 the row. For the 40 x 24 file, q = 3 gives x = 20 + 10
        // = 30 and y = 12 + 6 = 18, the middle of the bottom-right quadrant.
        const int x = (q % 2) * c.width / 2 + c.width / 4;
        const int y = (q / 2) * c.height / 2 + c.height / 4;
        EXPECT_LE(channelDistance(d->at(x, y), c.quadrants[q]), 8)
            << "quadrant " << q << ": " << std::hex << d->at(x, y);
    }
}

INSTANTIATE_TEST_SUITE_P(OtherEncoder, JpegFixture,
                         testing::Values(FixtureCase{"baseline_420.jpg", 32, 32, QUADRANTS},
                                         FixtureCase{"baseline_444.jpg", 32, 32, QUADRANTS},
                                         FixtureCase{"progressive.jpg", 40, 24, QUADRANTS},
                                         FixtureCase{"grey.jpg", 32, 16, GREYS}));

uint32_t gradient(int x, int y, int w, int h) {
    // The max keeps the divisor at 1 or more when the image is one pixel wide or high; a 1 x 1
    // image is then plain black. In a 17 x 9 image, pixel (8, 4) gets 127 in each channel, or
    // 0x7F7F7F.
    const uint32_t r = static_cast<uint32_t>(x * 255 / std::max(1, w - 1));
    const uint32_t g = static_cast<uint32_t>(y * 255 / std::max(1, h - 1));
    const uint32_t b = static_cast<uint32_t>((x + y) * 255 / std::max(1, w + h - 2));
    return (r << 16) | (g << 8) | b;
}

// The library's own three-byte (or grey) output packed as 0x00RRGGBB: the pixels a decode
// must give, whatever route it takes to them.
std::vector<uint32_t> libraryPixels(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    // The error manager has to be in place before the decompressor is created, as creation can
    // already report errors. The standard one ends the program on a fatal error, so this helper is
    // only for files that decode.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    // The library reads straight from this memory without copying it, so bytes has to stay
    // unchanged until the decompressor is finished.
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header sets the default output colour space, so the choice has to come after it
    // and before decompression starts. Grey stays at one component; the rest is forced to
    // three-byte RGB.
    if (cinfo.out_color_space != JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_RGB;
    }
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    std::vector<JSAMPLE> row(std::size_t{cinfo.output_width} * components);
    std::vector<uint32_t> pixels;
    // jpeg_read_scanlines advances output_scanline itself, which is what ends this loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            const JSAMPLE* p = row.data() + std::size_t{x} * components;
            // Multiplying by 0x010101 repeats a grey value in all three channels: 0x55 becomes
            // 0x555555.
            pixels.push_back(components == 1 ? p[0] * 0x010101u
                                             : (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

// Odd widths and heights, 4:2:0 and 4:4:4, progressive and grey files decode to exactly the
// library's RGB output: the route straight into 32-bit rows changes no pixel.
TEST(JpegDecode, PixelsAreTheLibrarysRgbOutput) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const char* name :
         {"baseline_420.jpg", "baseline_444.jpg", "progressive.jpg", "grey.jpg", "cut_source.jpg"})
        files.emplace_back(name, fixtureBytes(name));
    testsupport::TempDir dir;
    for (const auto [w, h] : {std::pair{1, 1}, std::pair{17, 9}, std::pair{37, 29}, std::pair{643, 35}}) {
        // The gradient is disturbed in the low six bits of blue, so neighbouring pixels differ and
        // a shifted or badly scaled pixel is less likely to pass unnoticed.
        std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y) * w + x] =
                    gradient(x, y, w, h) ^ ((x * 7 + y * 13) & 0x3F);
        // Each size overwrites the same file, so its bytes are read into the list before the next
        // turn.
        const std::string path = (dir.path() / "odd.jpg").string();
        ASSERT_EQ(writeJpeg(path.c_str(), pixels.data(), w, h, 90), S_OK);
        files.emplace_back(std::to_string(w) + "x" + std::to_string(h),
                           codectest::fileBytes(dir.path() / "odd.jpg"));
    }
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        auto d = decode(bytes);
        ASSERT_EQ(d->result, S_OK);
        const std::vector<uint32_t> expected = libraryPixels(bytes);
        // The sizes are compared first because the loop below indexes the decoder's buffer by the
        // length of the expected one.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(d->width) * d->height);
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(d->pixels[i], expected[i]) << "pixel " << i;
    }
}

class JpegRoundTrip : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(JpegRoundTrip, WritesBaselineAndReadsBack) {
    const auto [w, h] = GetParam();
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The top byte is set on purpose. It has no place in the file, so the writer has to
            // drop it and the decoded pixels have zero there.
            pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | gradient(x, y, w, h);
        }
    }
    testsupport::TempDir dir;
    // A Windows-form name, as the game builds them.
    const std::string path = dir.path().string() + "\\shot0000.jpg";
    ASSERT_EQ(writeJpeg(path.c_str(), pixels.data(), w, h, 95), S_OK);

    // The file is looked for by its plain name inside the folder, which shows that the backslash
    // was taken as a separator and not as part of the name.
    const std::vector<uint8_t> file = codectest::fileBytes(dir.path() / "shot0000.jpg");
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    // FF C0 opens a baseline frame and FF C2 a progressive one. Compressed data cannot imitate
    // them, as an FF byte there is followed by a stuffed 00 or a restart marker.
    EXPECT_NE(findMarker(file, 0xC0), std::string::npos) << "baseline frame";
    EXPECT_EQ(findMarker(file, 0xC2), std::string::npos) << "no progressive frame";

    auto d = decode(file);
    ASSERT_EQ(d->result, S_OK);
    ASSERT_EQ(d->width, w);
    ASSERT_EQ(d->height, h);
    // Keeps the largest channel error over the whole image, so a failure reports the worst value
    // instead of stopping at the first pixel over the limit.
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(d->at(x, y) >> 24, 0u);
            worst = std::max(worst, channelDistance(d->at(x, y), gradient(x, y, w, h)));
        }
    }
    EXPECT_LE(worst, 12);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegRoundTrip,
                         testing::Values(std::pair{1, 1}, std::pair{17, 9}, std::pair{64, 48},
                                         std::pair{640, 480}));

TEST(JpegDecode, DataCutInHalfDecodesWithFillIn) {
    const std::vector<uint8_t> bytes = fixtureBytes("cut_source.jpg");
    auto full = decode(bytes);
    ASSERT_EQ(full->result, S_OK);
    auto cut = decode(bytes, bytes.size() / 2);
    // Missing data is not an error once the header is complete: the size is known, the call
    // succeeds and the whole picture is handed out.
    ASSERT_EQ(cut->result, S_OK);
    ASSERT_EQ(cut->width, 64);
    ASSERT_EQ(cut->height, 48);
    // The first row of blocks was complete in the data: it decodes exactly as before.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(cut->at(x, y), full->at(x, y)) << x << "," << y;
        }
    }
    // The bottom rows came from the fill-in: something other than the picture.
    bool differs = false;
    for (int x = 0; x < 64; ++x) {
        // One differing pixel in the last row, 47 of 0 to 47, is enough; parts of the fill-in may
        // happen to match the picture.
        differs = differs || cut->at(x, 47) != full->at(x, 47);
    }
    EXPECT_TRUE(differs);
}

TEST(JpegDecode, ErrorAfterTheBufferExistsStillHandsItOut) {
    // A second frame header after the image data: the library fails at the end of the
    // decode, when every row is in the buffer. The caller gets the buffer and its size.
    std::vector<uint8_t> bytes = fixtureBytes("baseline_444.jpg");
    const std::size_t sof = findMarker(bytes, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    // The two length bytes are big-endian and count themselves but not the FF C0 before them,
    // hence the extra 2. A stored length of 17 makes 19 bytes to copy.
    const std::size_t sofLength = 2 + (bytes[sof + 2] << 8 | bytes[sof + 3]);
    // The segment is copied out first, since inserting a range of a vector into that same vector
    // is not allowed.
    const std::vector<uint8_t> frame(bytes.begin() + static_cast<std::ptrdiff_t>(sof),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(sof + sofLength));
    // The insertion point below is two bytes from the end, which is right only if the file closes
    // with the end marker FF D9 and has nothing after it.
    ASSERT_EQ(bytes[bytes.size() - 2], 0xFF);
    ASSERT_EQ(bytes.back(), 0xD9);
    bytes.insert(bytes.end() - 2, frame.begin(), frame.end());

    auto d = decode(bytes);
    EXPECT_EQ(d->result, E_FAIL);
    // A failing result does not mean there is no buffer here, so a caller has to look at the
    // pointer, and not just the result, to know whether it has pixels to free.
    ASSERT_NE(d->pixels, nullptr);
    ASSERT_EQ(d->width, 32);
    ASSERT_EQ(d->height, 32);
    EXPECT_LE(channelDistance(d->at(8, 8), QUADRANTS[0]), 8);
    EXPECT_LE(channelDistance(d->at(24, 24), QUADRANTS[3]), 8);
}

TEST(JpegDecode, OutOfMemoryHandsOutNoBuffer) {
    const std::vector<uint8_t> bytes = fixtureBytes("baseline_420.jpg");
    // Armed only after the fixture is loaded, so that the failure hits the decode. It is set back
    // to 0 straight after, before a check can leave the test with the countdown still running.
    setAllocationFailureCountdown(1);
    auto d = decode(bytes);
    setAllocationFailureCountdown(0);
    EXPECT_EQ(d->result, E_OUTOFMEMORY);
    EXPECT_EQ(d->pixels, nullptr);
}

// JPEG stores its 16-bit fields high byte first: 4097 becomes 0x10, 0x01. Both at and at + 1 have
// to lie inside the vector.
void putU16BigEndian(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

// make is a function so that fixtures are read when the test runs, not while the cases are being
// registered. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits and underscores.
struct HostileCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
};

class JpegHostile : public testing::TestWithParam<HostileCase> {};

// Refused with E_FAIL, no buffer, never read past the end (exact-size heap block).
TEST_P(JpegHostile, IsRefused) {
    const std::vector<uint8_t> bytes = GetParam().make();
    auto d = decode(bytes);
    EXPECT_EQ(d->result, E_FAIL);
    EXPECT_EQ(d->pixels, nullptr);
}

std::vector<uint8_t> cut(const char* file, std::size_t size) {
    std::vector<uint8_t> b = fixtureBytes(file);
    // The min stops resize from growing the data, which would pad a short file with zeros instead
    // of cutting it.
    b.resize(std::min(size, b.size()));
    return b;
}

// Changes only the size in the frame header and leaves the image data as it was, so the header
// claims a size the data does not back. sofCode has to match the file's frame type, C0 for
// baseline or C2 for progressive, or the header is not found.
std::vector<uint8_t> withFrameSize(uint16_t width, uint16_t height, const char* file = "baseline_420.jpg",
                                   uint8_t sofCode = 0xC0) {
    std::vector<uint8_t> b = fixtureBytes(file);
    const std::size_t sof = findMarker(b, sofCode);
    // After the marker come two length bytes and one precision byte, so the height starts at
    // offset 5 and the width at 7. The file puts height first, the reverse of this function's
    // parameters.
    putU16BigEndian(b, sof + 5, height);
    putU16BigEndian(b, sof + 7, width);
    return b;
}

// The large sizes fit the 16-bit fields, so it is the decoder that has to turn them down. 4096 x
// 4097 is 16781312 pixels, one row more than 4096 x 4096. Some sizes are also tried on a
// progressive file, for which the library has to hold coefficients for the whole image.
INSTANTIATE_TEST_SUITE_P(
    Files, JpegHostile,
    testing::Values(HostileCase{"empty", [] { return std::vector<uint8_t>{}; }},
                    HostileCase{"one_byte", [] { return std::vector<uint8_t>{0xFF}; }},
                    HostileCase{"start_marker_only",
                                [] {
                                    return std::vector<uint8_t>{0xFF, 0xD8};
                                }},
                    HostileCase{"start_and_end_only",
                                [] {
                                    return std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9};
                                }},
                    HostileCase{"wrong_magic", [] { return fixtureBytes("rgb24_bottomup.bmp"); }},
                    HostileCase{"truncated_tables", [] { return cut("baseline_420.jpg", 100); }},
                    HostileCase{"truncated_before_scan",
                                [] {
                                    std::vector<uint8_t> b = fixtureBytes("baseline_420.jpg");
                                    // FF DA starts the first scan, so what remains is the headers
                                    // and tables before it, with no image data.
                                    b.resize(findMarker(b, 0xDA));
                                    return b;
                                }},
                    HostileCase{"width_0", [] { return withFrameSize(0, 32); }},
                    HostileCase{"height_0", [] { return withFrameSize(32, 0); }},
                    HostileCase{"huge", [] { return withFrameSize(65000, 65000); }},
                    HostileCase{"huge_progressive",
                                [] { return withFrameSize(65000, 65000, "progressive.jpg", 0xC2); }},
                    HostileCase{"just_over_limit", [] { return withFrameSize(4096, 4097); }},
                    HostileCase{"square_8192", [] { return withFrameSize(8192, 8192); }},
                    HostileCase{"square_8192_progressive",
                                [] { return withFrameSize(8192, 8192, "progressive.jpg", 0xC2); }}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(JpegDecode, NullDataFails) {
    uint32_t* pixels = nullptr;
    int w = 0;
    int h = 0;
    // The count claims 100 bytes, so the null pointer itself has to be noticed before anything is
    // read.
    EXPECT_EQ(decodeJpeg(nullptr, 100, &pixels, &w, &h), E_FAIL);
    EXPECT_EQ(pixels, nullptr);
}

TEST(JpegWrite, FailuresAreReported) {
    testsupport::TempDir dir;
    const std::vector<uint32_t> pixels(16 * 16, 0x123456);
    EXPECT_EQ(writeJpeg(dir.path().string().c_str(), pixels.data(), 16, 16, 95), E_FAIL) << "a folder";
    EXPECT_EQ(writeJpeg((dir.path() / "missing" / "x.jpg").string().c_str(), pixels.data(), 16, 16, 95),
              E_FAIL)
        << "no such folder";
    // On Linux this device opens normally and refuses the data, so the error appears only when the
    // output is written or flushed. The check skips systems that do not have it.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(writeJpeg("/dev/full", pixels.data(), 16, 16, 95), E_FAIL) << "disk full";
    }
    const std::string path = (dir.path() / "x.jpg").string();
    EXPECT_EQ(writeJpeg(path.c_str(), nullptr, 16, 16, 95), E_FAIL);
    EXPECT_EQ(writeJpeg(path.c_str(), pixels.data(), 0, 16, 95), E_FAIL);
    EXPECT_EQ(writeJpeg(path.c_str(), pixels.data(), 16, -1, 95), E_FAIL);
    EXPECT_EQ(writeJpeg(nullptr, pixels.data(), 16, 16, 95), E_FAIL);
    // Larger than the format allows: a library error, not an end of the program.
    const std::vector<uint32_t> row(70000, 0);
    // A width of 70000 does not fit the format's 16-bit size field. The library treats this as
    // fatal, and its standard handler would exit, so writeJpeg has to turn the error into a
    // result.
    EXPECT_EQ(writeJpeg(path.c_str(), row.data(), 70000, 1, 95), E_FAIL);

    setAllocationFailureCountdown(1);
    EXPECT_EQ(writeJpeg(path.c_str(), pixels.data(), 16, 16, 95), E_OUTOFMEMORY);
    setAllocationFailureCountdown(0);
    // The same call succeeds once the countdown is off, so the failure before it came from the
    // allocation and not from the arguments, and the earlier failures do not block the path.
    EXPECT_EQ(writeJpeg(path.c_str(), pixels.data(), 16, 16, 95), S_OK);
}

} // namespace
