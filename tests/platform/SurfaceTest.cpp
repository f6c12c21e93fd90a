// DIB sections and blits to a window, read back from the image the window presented.
#include "platform/Surface.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Answers 0 to each message, WM_CREATE included, so creation goes ahead and the procedure draws
// nothing; the pixels read back come from the tests' own blits and fills.
LRESULT quietProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// Gives an otherwise valid header for the requested depth. A depth other than 16 gets the 32-bit
// masks, so the 24 and 8 bit cases differ from the accepted 32-bit one in biBitCount alone.
BITMAPINFO dibInfo(int width, int height, int bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height means top-down rows: for height 4 the field holds -4 and the first pixel
    // in memory is the top left one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_BITFIELDS;
    if (bits == 16) {
        info.bmiColors[0] = 0xF800;
        info.bmiColors[1] = 0x07E0;
        info.bmiColors[2] = 0x001F;
    } else {
        info.bmiColors[0] = 0x00FF0000;
        info.bmiColors[1] = 0x0000FF00;
        info.bmiColors[2] = 0x000000FF;
    }
    return info;
}

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA cls{0, &quietProc, nullptr, 0, "Surface WndCls"};
        ASSERT_NE(RegisterClassA(&cls), 0);
        // The 8 by 4 size makes 32 pixels, the count the blit test writes and compares.
        window = CreateWindowExA(0, "Surface WndCls", "Surface", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 8, 4,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        windowDc = GetDC(window);
        ASSERT_NE(windowDc, nullptr);
        memoryDc = CreateCompatibleDC(windowDc);
        // Capture is switched on before a test draws, because lastPresentedImage is what the tests
        // read their results from.
        capturePresentedImages(window, true);
    }
    void TearDown() override {
        // Released in reverse order of creation: both device contexts go before the window they
        // came from.
        DeleteDC(memoryDc);
        ReleaseDC(window, windowDc);
        DestroyWindow(window);
    }

    HWND window = nullptr;
    HDC windowDc = nullptr;
    HDC memoryDc = nullptr;
};

TEST_F(SurfaceTest, OnlyTopDownBitfieldImagesOf32And16BitsAreMade) {
    struct Case {
        const char* name;
        BITMAPINFO info;
        bool made;
    };
    BITMAPINFO bottomUp = dibInfo(8, 4, 32);
    bottomUp.bmiHeader.biHeight = 4;
    BITMAPINFO wrongMasks = dibInfo(8, 4, 32);
    // Swaps the red and blue masks and leaves green in place, so the channel order is the one
    // thing wrong.
    wrongMasks.bmiColors[0] = 0xFF;
    wrongMasks.bmiColors[2] = 0xFF0000;
    // 2^20 by 2^20 pixels of 4 bytes are 2^42 bytes. A size worked out in 32 bits would wrap to 0,
    // so the refusal must not rest on such a product.
    BITMAPINFO huge = dibInfo(1 << 20, 1 << 20, 32);
    const Case cases[] = {
        {"32 bits", dibInfo(8, 4, 32), true},     {"16 bits", dibInfo(8, 4, 16), true},
        {"24 bits", dibInfo(8, 4, 24), false},    {"8 bits", dibInfo(8, 4, 8), false},
        {"bottom-up", bottomUp, false},           {"blue-first masks", wrongMasks, false},
        {"zero width", dibInfo(0, 4, 32), false}, {"beyond any display", huge, false},
    };
    for (const Case& c : cases) {
        // Starts as a non-null value, so the check below shows that a refused call sets the
        // pointer to null rather than leaving it alone.
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP bitmap = CreateDIBSection(memoryDc, &c.info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(bitmap != nullptr, c.made) << c.name;
        EXPECT_EQ(bits != nullptr, c.made) << c.name;
        DeleteObject(bitmap);
    }
}

TEST_F(SurfaceTest, BlitCopiesOneToOne) {
    BITMAPINFO info = dibInfo(8, 4, 32);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int i = 0; i < 32; ++i) {
        // Gives each pixel its own value with no carry between channels: i = 1 gives 0x00410203
        // and i = 31 gives 0x005F3E5D. The top byte stays 0, which lets the comparison below mask
        // only the presented image.
        pixels[i] = 0x00010203u * static_cast<uint32_t>(i) + 0x00400000u;
    }
    EXPECT_EQ(SelectObject(memoryDc, bitmap), nullptr);
    ASSERT_TRUE(BitBlt(windowDc, 0, 0, 8, 4, memoryDc, 0, 0, SRCCOPY));
    PresentedImage image;
    ASSERT_TRUE(lastPresentedImage(window, image));
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(image.pixels[i] & 0xFFFFFF, pixels[i]) << i;
    }
    EXPECT_FALSE(BitBlt(windowDc, 0, 0, 8, 4, memoryDc, 0, 0, 0x00EE0086)) << "only SRCCOPY";
    // Deselected first, since GDI does not delete a bitmap that is still selected into a device
    // context.
    SelectObject(memoryDc, nullptr);
    DeleteObject(bitmap);
}

TEST_F(SurfaceTest, SixteenBitPixelsAreFiveSixFive) {
    BITMAPINFO info = dibInfo(3, 1, 16);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    auto* pixels = static_cast<uint16_t*>(bits);
    pixels[0] = 0xF800;
    pixels[1] = 0x07E0;
    pixels[2] = 0x001F;
    SelectObject(memoryDc, bitmap);
    // Three source pixels spread over eight columns, so column 0 lies wholly in the red one and
    // column 7 wholly in the blue one; the single row fills all four.
    ASSERT_TRUE(StretchBlt(windowDc, 0, 0, 8, 4, memoryDc, 0, 0, 3, 1, SRCCOPY));
    PresentedImage image;
    ASSERT_TRUE(lastPresentedImage(window, image));
    // Full five-bit red, 0x1F, must widen to 0xFF; a plain shift by three would give 0xF8.
    EXPECT_EQ(image.pixels[0] & 0xFFFFFF, 0xFF0000u);
    // Index 7 + 8 * 3 = 31 is the bottom right pixel.
    EXPECT_EQ(image.pixels[7 + 8 * 3] & 0xFFFFFF, 0x0000FFu);
    SelectObject(memoryDc, nullptr);
    DeleteObject(bitmap);
}

TEST_F(SurfaceTest, FillWithTheWindowColour) {
    // Right and bottom are exclusive, so this covers the whole client area.
    RECT all{0, 0, 8, 4};
    ASSERT_EQ(FillRect(windowDc, &all, GetSysColorBrush(COLOR_WINDOW)), 1);
    PresentedImage image;
    ASSERT_TRUE(lastPresentedImage(window, image));
    EXPECT_EQ(image.pixels[0] & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
