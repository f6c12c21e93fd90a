// The choice of the full-screen mode, over mode lists no real driver produces.
#include "framework/DibBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row of the table gives chooseDisplayMode a mode list, an optional desktop mode and a
// refresh limit, and asks for 640x480 at 32 bits. The returned DEVMODEA is compared field by field
// with the list entry the row names. When no entry qualifies, the expected answer is a bare
// request for size and depth, with the refresh field left unmarked and its rate 0.
constexpr DWORD ALL_FIELDS = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
constexpr DWORD SIZE_AND_DEPTH = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;

// The braces fill DEVMODEA by position, so the values must stay in the order of the structure's
// members: fields, bits, width, height, rate.
DEVMODEA mode(DWORD bits, DWORD width, DWORD height, DWORD rate, DWORD fields = ALL_FIELDS) {
    return DEVMODEA{fields, bits, width, height, rate};
}

struct ChoiceCase {
    const char* name;
    std::vector<DEVMODEA> modes;
    bool desktopKnown;
    DWORD desktopRate;
    DWORD maxRefresh;
    size_t chosen; // index into modes, or SIZE_MAX for the size-and-depth request
};

TEST(AppFrameworkDisplayMode, ChoiceTable) {
    const std::vector<DEVMODEA> at60and75 = {mode(32, 640, 480, 60), mode(32, 640, 480, 75)};
    const ChoiceCase cases[] = {
        {"desktop 60 Hz, limit 85: the first 60 Hz mode at once",
         {mode(32, 800, 600, 60), mode(32, 640, 480, 60, ALL_FIELDS | 1), mode(32, 640, 480, 60),
          mode(32, 640, 480, 75)},
         true,
         60,
         85,
         1},
        {"desktop 100 Hz, modes 60/75/85: 85",
         {mode(32, 640, 480, 60), mode(32, 640, 480, 75), mode(32, 640, 480, 85)},
         true,
         100,
         85,
         2},
        {"desktop 100 Hz, limit 85, a 100 Hz mode is above the limit",
         {mode(32, 640, 480, 100), mode(32, 640, 480, 72)},
         true,
         100,
         85,
         1},
        {"no mode of that size and depth",
         {mode(16, 640, 480, 60), mode(32, 800, 600, 60), mode(32, 640, 400, 60)},
         true,
         60,
         85,
         SIZE_MAX},
        {"an empty list", {}, true, 60, 85, SIZE_MAX},
        {"rate 0 is never chosen", {mode(32, 640, 480, 0)}, true, 60, 85, SIZE_MAX},
        {"maxRefresh 0: the desktop's rate", at60and75, true, 75, 0, 1},
        {"maxRefresh 0 and no desktop: nothing qualifies", at60and75, false, 0, 0, SIZE_MAX},
        {"desktop unknown: the limit is maxRefresh", at60and75, false, 0, 85, 1},
        {"desktop rate unknown (0) is lower than the limit", at60and75, true, 0, 85, SIZE_MAX},
    };
    for (const ChoiceCase& c : cases) {
        // Only the rate differs between rows. The desktop's size is kept unlike the requested
        // 640x480, so a choice that took the desktop's size would fail.
        DEVMODEA desktop = mode(32, 1920, 1080, c.desktopRate);
        DEVMODEA got =
            chooseDisplayMode(c.modes, c.desktopKnown ? &desktop : nullptr, 640, 480, 32, c.maxRefresh);
        // SIZE_MAX is tested before it could be used as an index.
        DEVMODEA want = c.chosen == SIZE_MAX ? mode(32, 640, 480, 0, SIZE_AND_DEPTH) : c.modes[c.chosen];
        // The first row depends on this field: its entries 1 and 2 are both 640x480 at 60 Hz, and
        // only the extra bit in dmFields shows that entry 1 was taken.
        EXPECT_EQ(got.dmFields, want.dmFields) << c.name;
        EXPECT_EQ(got.dmBitsPerPel, want.dmBitsPerPel) << c.name;
        EXPECT_EQ(got.dmPelsWidth, want.dmPelsWidth) << c.name;
        EXPECT_EQ(got.dmPelsHeight, want.dmPelsHeight) << c.name;
        EXPECT_EQ(got.dmDisplayFrequency, want.dmDisplayFrequency) << c.name;
    }
}

} // namespace
