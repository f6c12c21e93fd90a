// The Windows numbers the game relies on keep their values and their signs.
#include "platform/Win32Types.h"

#include <gtest/gtest.h>

// The casts compare bit patterns and the checks against 0 compare signs. Both matter where long
// has 64 bits: 0x80004005 held in such a type would be positive, and tests for negative results
// would miss it.
TEST(Win32Types, ResultCodesAreNegativeThirtyTwoBitValues) {
    EXPECT_EQ(static_cast<uint32_t>(E_FAIL), 0x80004005u);
    EXPECT_EQ(static_cast<uint32_t>(E_OUTOFMEMORY), 0x8007000Eu);
    EXPECT_EQ(static_cast<uint32_t>(E_INVALIDARG), 0x80070057u);
    EXPECT_LT(E_FAIL, 0);
    EXPECT_LT(E_OUTOFMEMORY, 0);
    EXPECT_LT(E_INVALIDARG, 0);
    EXPECT_EQ(sizeof(HRESULT), 4u);
}

TEST(Win32Types, MouseCoordinatesAreSignedSixteenBit) {
    LPARAM lp = MAKELPARAM(-5, 300);
    EXPECT_EQ(GET_X_LPARAM(lp), -5);
    EXPECT_EQ(GET_Y_LPARAM(lp), 300);
    lp = MAKELPARAM(0x7FFF, -32768);
    EXPECT_EQ(GET_X_LPARAM(lp), 32767);
    EXPECT_EQ(GET_Y_LPARAM(lp), -32768);
}
