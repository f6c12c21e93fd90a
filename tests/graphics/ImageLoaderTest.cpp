// The image loader and the global image cache over real BMP and JPEG files, loose and in a
// data pack written by the pack writer.
#include "graphics/ImageLoader.h"

#include "framework/FileSourceTestSupport.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"

#include <vector>

namespace {

using filesourcetest::FileLayerTest;

// Makes one BMP and one JPEG with the real writers and keeps their bytes, so that each test can
// store the same image under whatever name, folder or pack it needs.
class ImageLoaderTest : public FileLayerTest {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, which runs only because it is called here.
        FileLayerTest::SetUp();
        Bitmap image;
        ASSERT_TRUE(image.create(3, 2));
        image.fill(0x00FF0000);
        ASSERT_TRUE(writeBmp((dir.path() / "red.bmp").string().c_str(), &image));
        // The sizes differ, 3 x 2 against 4 x 4, so the width alone tells which image a load
        // returned.
        std::vector<uint32_t> green(4 * 4, 0x0000FF00);
        ASSERT_EQ(writeJpeg((dir.path() / "green.jpg").string().c_str(), green.data(), 4, 4, 95), 0);
        bmpBytes = dir.read("red.bmp");
        jpegBytes = dir.read("green.jpg");
    }

    std::string bmpBytes;
    std::string jpegBytes;
};

TEST_F(ImageLoaderTest, DecodesByTheJpgInTheName) {
    setLooseFileSource(true);
    dir.write("gui/red.bmp", bmpBytes);
    dir.write("gui/green.jpg", jpegBytes);
    dir.write("gui/GREEN.JPG", jpegBytes);
    Bitmap* bitmap = nullptr;
    // The name uses a backslash while the file was written with a forward slash, so the loader has
    // to accept the game's form of path.
    ASSERT_EQ(imageLoader.load(String("gui\\red.bmp"), bitmap, "zorp.pak"), 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 3);
    EXPECT_EQ(bitmap->height, 2);
    EXPECT_EQ(bitmap->getPixel(2, 1), 0x00FF0000u);
    imageLoader.release(String(), bitmap);

    ASSERT_EQ(imageLoader.load(String("gui\\green.jpg"), bitmap, "zorp.pak"), 0);
    EXPECT_EQ(bitmap->width, 4);
    // JPEG is lossy, so the test asks only for a green above 0xF0 and not for exactly 0xFF.
    EXPECT_GT(bitmap->getPixel(1, 1) & 0x0000FF00u, 0x0000F000u);
    imageLoader.release(String(), bitmap);

    // ".jpg" is looked for in exact case: this JPEG goes to the BMP decoder and fails.
    EXPECT_LT(imageLoader.load(String("gui\\GREEN.JPG"), bitmap, "zorp.pak"), 0);
    // The variable still held the pointer released above. A failed load has to clear it, or the
    // caller could use or release the old bitmap again.
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(imageLoader.release(String(), nullptr), 0);
}

TEST_F(ImageLoaderTest, FailuresLeaveNothingBehind) {
    setLooseFileSource(true);
    dir.write("broken.bmp", "BM not an image");
    // A non-null value that points at nothing shows that load overwrites the output even when it
    // rejects the name at once.
    Bitmap* bitmap = reinterpret_cast<Bitmap*>(1);
    // The sanitizer's leak check covers the Bitmap each of these made and must free.
    EXPECT_EQ(imageLoader.load(String(), bitmap, "zorp.pak"), E_INVALIDARG);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(imageLoader.load(String("missing.bmp"), bitmap, "zorp.pak"), E_FAIL);
    // The data starts with the BMP letters, so the failure comes from decoding; it gives the same
    // E_FAIL as a missing file.
    EXPECT_EQ(imageLoader.load(String("broken.bmp"), bitmap, "zorp.pak"), E_FAIL);
    EXPECT_EQ(bitmap, nullptr);
}

TEST_F(ImageLoaderTest, ImageCacheOverTheDataPack) {
    writeTestPack("zorp.pak", {{"gui\\cache red.bmp", bmpBytes}, {"spacegas\\cache.jpg", jpegBytes}});
    setPackSource(true);
    // The cache is global and may already hold entries, so the counts below are relative to this
    // one.
    int before = imageCache.count();
    Bitmap* red = nullptr;
    ASSERT_TRUE(getImage("GUI\\Cache Red.bmp", &red)) << "the pack ignores case";
    Bitmap* again = nullptr;
    EXPECT_TRUE(getImage(String("GUI\\Cache Red.bmp"), &again));
    EXPECT_EQ(again, red);
    EXPECT_TRUE(getImage("gui\\cache red.bmp")) << "another spelling is another entry";
    EXPECT_EQ(imageCache.count(), before + 2);
    EXPECT_TRUE(getImage("spacegas\\cache.jpg"));

    // A miss is remembered but not counted: the count below is before + 3, for the two spellings
    // of the red image and the JPEG.
    EXPECT_FALSE(getImage("gui\\cache missing.bmp"));
    // Remembered: a later pack holding it does not help.
    writeTestPack("zorp.pak", {{"gui\\cache missing.bmp", bmpBytes}});
    // Closes the pack opened earlier, so the next lookup cannot fail merely because the old
    // contents are still in use.
    packReader.close();
    EXPECT_FALSE(getImage("gui\\cache missing.bmp"));
    EXPECT_FALSE(getImage(static_cast<const char*>(nullptr)));

    // Unloading a name that is not cached changes nothing.
    unloadImage("gui\\not cached.bmp");
    EXPECT_EQ(imageCache.count(), before + 3);
    // Each spelling is its own entry and needs its own unload. Together the three calls bring the
    // global cache back to its starting count.
    unloadImage("GUI\\Cache Red.bmp");
    unloadImage("gui\\cache red.bmp");
    unloadImage("spacegas\\cache.jpg");
    EXPECT_EQ(imageCache.count(), before);
}

} // namespace
