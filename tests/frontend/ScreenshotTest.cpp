// Screenshots: the first free number of each extension, and the back buffer written as JPEG
// or BMP into the data folder.
#include "GameAppTestSupport.h"

#include "frontend/Screenshot.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/ScreenBitmaps.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Screenshots go into the per-test user folder, while the back buffer is the global screenBitmap,
// which outlives a single test and so has to be reset between them.
class ScreenshotTest : public gameapptest::GameAppRun {
protected:
    // The folder must exist before touch() can create files in it. Its path is joined to file
    // names by plain concatenation, as in folder + c.expected.
    void SetUp() override {
        fs::create_directories(userFolder());
        folder = dataFolder();
    }
    // Without this release, a later test would inherit the back buffer, and the check for a
    // missing screen would depend on test order.
    void TearDown() override { screenBitmap.release(); }

    void touch(const std::string& name) const { std::ofstream(userFolder() / name) << "taken"; }

    String folder;
};

} // namespace

TEST_F(ScreenshotTest, TheFirstFreeNumberOfItsOwnExtension) {
    struct Case {
        const char* what;
        std::vector<std::string> present;
        const char* extension;
        int digits;
        const char* expected; // null: every number taken
    } cases[] = {
        {"a gap", {"shot0000.jpg", "shot0002.jpg"}, ".jpg", 4, "shot0001.jpg"},
        {"numbered apart by extension", {"shot0000.jpg", "shot0001.jpg"}, ".bmp", 4, "shot0000.bmp"},
        {"nothing yet", {}, ".jpg", 4, "shot0000.jpg"},
        {"a folder counts as taken", {}, ".jpg", 4, "shot0001.jpg"},
        {"one digit, all ten taken", {}, ".png", 1, nullptr},
        {"no digits", {}, ".jpg", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left by the previous row would occupy numbers, so each row starts from an empty
        // folder.
        fs::remove_all(userFolder());
        fs::create_directories(userFolder());
        for (const std::string& name : c.present)
            touch(name);
        if (std::string(c.what) == "a folder counts as taken")
            fs::create_directory(userFolder() / "shot0000.jpg");
        // One digit allows only 0 to 9, so these ten files exhaust the range and the search has to
        // fail.
        if (c.digits == 1) {
            for (int n = 0; n < 10; ++n)
                touch("shot" + std::to_string(n) + ".png");
        }
        // The sentinel shows that a failed search leaves the output argument untouched.
        String out("unchanged");
        const bool found = nextFreeFileName(folder.cStr(), "shot", c.extension, c.digits, out);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found);
            EXPECT_EQ(out, "unchanged");
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(out, folder + c.expected);
        }
    }
}

TEST_F(ScreenshotTest, TheBackBufferIsSavedAsJpegAndAsBmp) {
    ASSERT_TRUE(screenBitmap.create(64, 48));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            screenBitmap.pixels[y * 64 + x] = x < 32 ? 0x2040C0u : 0xE0A020u;
    // With number 0 taken, the single JPEG must land in shot0001.jpg, while the two BMP saves
    // count separately and get 0000 and 0001.
    touch("shot0000.jpg");
    GameApp app;
    app.saveScreenshot(0);
    app.saveScreenshot(1);
    app.saveScreenshot(1);

    const std::string jpeg = testsupport::readFileBytes(userFolder() / "shot0001.jpg");
    uint32_t* pixels = nullptr;
    int w = 0, h = 0;
    ASSERT_EQ(decodeJpeg(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), &pixels, &w, &h), 0);
    Bitmap decoded;
    decoded.attach(pixels, w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // JPEG is lossy, so one pixel is sampled in each half, 24 columns from the colour edge at x =
    // 32, and each channel may differ by 6. Shifts 0, 8 and 16 leave the top byte uncompared.
    for (const auto& [x, expected] : {std::pair{8, 0x2040C0u}, std::pair{56, 0xE0A020u}}) {
        const uint32_t p = decoded.getPixel(x, 24);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((p >> shift) & 0xFF), int((expected >> shift) & 0xFF), 6) << x;
    }

    for (const char* name : {"shot0000.bmp", "shot0001.bmp"}) {
        SCOPED_TRACE(name);
        const std::string bmp = testsupport::readFileBytes(userFolder() / name);
        ASSERT_EQ(decodeBmp(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), &pixels, &w, &h), 0);
        Bitmap exact;
        exact.attach(pixels, w, h);
        // The size must match first, because the comparison below reads w * h pixels from both
        // bitmaps.
        ASSERT_EQ(w * h, 64 * 48);
        // BMP has to round-trip exactly, so whole 32-bit pixels are compared, top byte included.
        EXPECT_EQ(std::vector<uint32_t>(exact.pixels, exact.pixels + w * h),
                  std::vector<uint32_t>(screenBitmap.pixels, screenBitmap.pixels + w * h));
    }
    EXPECT_FALSE(fs::exists(userFolder() / "shot0002.jpg"));
}

TEST_F(ScreenshotTest, NothingHappensWithoutAScreenOrAFreeName) {
    GameApp app;
    app.saveScreenshot(0); // no back buffer yet
    // A valid back buffer now exists, so only the unknown format can stop the second save.
    ASSERT_TRUE(screenBitmap.create(8, 8));
    app.saveScreenshot(7); // no such format
    EXPECT_TRUE(fs::is_empty(userFolder()));
}
