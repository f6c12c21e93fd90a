// A test application in a real window: it runs its frames and presents them, and the image
// the window presented is read back. Runs on SDL's dummy driver and, once, under Xvfb.
#include "AppFrameworkTestApp.h"

#include "platform/Surface.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// A pattern that changes with the frame, so each present is told apart.
uint32_t patternPixel(int x, int y, int frame) {
    return (static_cast<uint32_t>(x * 3) << 16) | (static_cast<uint32_t>(y * 5) << 8) |
           static_cast<uint32_t>(frame * 40);
}

// Blocks of 32x32, sampled at their centres after stretching.
uint32_t blockPixel(int x, int y) {
    return (static_cast<uint32_t>((x / 32) * 12) << 16) | (static_cast<uint32_t>((y / 32) * 16) << 8) | 0x55;
}

TEST(AppFrameworkWindow, RunsFramesAndPresentsThemOneToOne) {
    BoxRecorder recorder;
    TestApp app;
    app.startHook = [](TestApp& a) {
        capturePresentedImages(a.window, true);
        return S_OK;
    };
    int checkedFrames = 0;
    app.frameHook = [&](TestApp& a) {
        auto* pixels = static_cast<uint32_t*>(a.backBuffer.pixels);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                pixels[y * 64 + x] = patternPixel(x, y, a.frames);
            }
        }
        EXPECT_EQ(a.present(), 0);
        PresentedImage image;
        EXPECT_TRUE(lastPresentedImage(a.window, image));
        if (image.width == 64 && image.height == 48) {
            int wrong = 0;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    wrong += (image.pixels[y * 64 + x] & 0xFFFFFF) != patternPixel(x, y, a.frames);
                }
            }
            EXPECT_EQ(wrong, 0) << "frame " << a.frames;
            ++checkedFrames;
        } else {
            ADD_FAILURE() << "presented " << image.width << "x" << image.height;
        }
        return a.frames == 5 ? a.requestQuit() : 0;
    };
    EXPECT_EQ(app.run(testRecord("Framework Window Test")), 0);
    EXPECT_EQ(checkedFrames, 5);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST(AppFrameworkWindow, StretchesToALargerClientArea) {
    BoxRecorder recorder;
    TestApp app;
    StartupRecord record = testRecord("Framework Stretch Test");
    record.width = 640;
    record.height = 480;
    app.startHook = [](TestApp& a) {
        capturePresentedImages(a.window, true);
        SetWindowPos(a.window, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
        return S_OK;
    };
    bool checked = false;
    int lastWrong = -1;
    app.frameHook = [&](TestApp& a) {
        auto* pixels = static_cast<uint32_t*>(a.backBuffer.pixels);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                pixels[y * 640 + x] = blockPixel(x, y);
            }
        }
        EXPECT_EQ(a.present(), 0);
        PresentedImage image;
        // A real X server takes a few frames to apply the new size: wait until the window
        // presents at 800x600 with the image in place, or give up.
        int wrong = -1;
        if (lastPresentedImage(a.window, image) && image.width == 800 && image.height == 600) {
            wrong = 0;
            for (int by = 0; by < 15; ++by) {
                for (int bx = 0; bx < 20; ++bx) {
                    int x = bx * 40 + 20; // block centres: 32 source pixels become 40
                    int y = by * 40 + 20;
                    wrong += (image.pixels[y * 800 + x] & 0xFFFFFF) != blockPixel(bx * 32 + 16, by * 32 + 16);
                }
            }
        }
        if (wrong == 0) {
            checked = true;
            return a.requestQuit();
        }
        lastWrong = wrong;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return a.frames == 400 ? a.requestQuit() : 0;
    };
    EXPECT_EQ(app.run(record), 0);
    EXPECT_TRUE(checked) << "block centres wrong: " << lastWrong << " (-1: never presented at 800x600)";
}

TEST(AppFrameworkWindow, SixteenBitBufferPresentsFiveSixFive) {
    BoxRecorder recorder;
    TestApp app;
    StartupRecord record = testRecord("Framework 16-bit Test");
    record.bitsPerPixel = 16;
    app.startHook = [](TestApp& a) {
        capturePresentedImages(a.window, true);
        return S_OK;
    };
    PresentedImage image;
    app.frameHook = [&](TestApp& a) {
        auto* pixels = static_cast<uint16_t*>(a.backBuffer.pixels);
        for (int i = 0; i < 64 * 48; ++i) {
            pixels[i] = i < 64 * 16 ? 0xF800 : i < 64 * 32 ? 0x07E0 : 0x001F;
        }
        EXPECT_EQ(a.present(), 0);
        lastPresentedImage(a.window, image);
        return a.requestQuit();
    };
    EXPECT_EQ(app.run(record), 0);
    ASSERT_EQ(image.width, 64);
    // The 5:6:5 bits arrive; how the low bits of each channel are filled is the renderer's.
    constexpr uint32_t HIGH_BITS = 0xF8FCF8;
    EXPECT_EQ(image.pixels[5 * 64 + 3] & HIGH_BITS, 0xF80000u);
    EXPECT_EQ(image.pixels[20 * 64 + 3] & HIGH_BITS, 0x00FC00u);
    EXPECT_EQ(image.pixels[40 * 64 + 3] & HIGH_BITS, 0x0000F8u);
}

} // namespace
