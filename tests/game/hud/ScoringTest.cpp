// The HUD message line set by text and time.
#include "game/hud/Scoring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StatusMessage, TextIsCutToTheLineAndTimed) {
    setStatusMessage("Laser ready", 2.5f);
    EXPECT_STREQ(statusMessage, "Laser ready");
    EXPECT_FLOAT_EQ(statusMessageTime, 2.5f);
    const std::string longText(100, 'x');
    setStatusMessage(longText.c_str(), 1.0f);
    EXPECT_EQ(std::string(statusMessage), std::string(63, 'x'));
    setStatusMessage(nullptr, 0);
    EXPECT_STREQ(statusMessage, "");
    EXPECT_FLOAT_EQ(statusMessageTime, 0);
}

} // namespace
