// A level cleared through the play step with automatic statistics submission on: the game and
// level requests reach a local HTTP server, and the once-a-second collection marks the level's
// record sent in memory and in the player's ".savedgame" on disk.
#include "LevelFlowTestWorld.h"

#include "framework/SerialStream.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/LevelRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "platform/Net.h"
#include "support/LocalHttpServer.h"
#include "web/StatsSubmission.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The level-flow world with the remaining per-user folders in a temporary folder, the
// connection forced on line and the statistics host pointed at the local server.
class StatsAfterLevel : public flowtest::LevelFlowTest {
protected:
    StatsAfterLevel() {
        platform::setOnlineOverride(true);
        server.route("/stats.asp", {200, "OK", false});
    }

    ~StatsAfterLevel() override {
        // The worker reads the environment and the player's state: it ends before either goes.
        stopStatsWorker();
        deleteStatsQueue();
        platform::setOnlineOverride(std::nullopt);
    }

    // The player's file as the next start of the program would read it.
    static bool loadSavedProfile(PlayerProfile& loaded) {
        return loadObject(loaded, savedGamePath(gameSession.currentPlayerName).cStr()) > 0 &&
               loaded.packages.count == 1 && (*loaded.packages.at(0))->levelRecords.count >= 1;
    }

    static uint8_t savedSentFlag() {
        PlayerProfile loaded;
        if (!loadSavedProfile(loaded)) {
            ADD_FAILURE() << "no readable .savedgame";
            return 0xFF;
        }
        return (*loaded.packages.at(0))->levelRecords.at(0)->sent;
    }

    static bool isStatsAction(const std::string& target, const std::string& action) {
        return target.rfind("/stats.asp?", 0) == 0 &&
               target.find("Action=" + action + "&") != std::string::npos;
    }

    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv{"HOME", home.path().string()};
    testsupport::ScopedEnv cacheEnv{"XDG_CACHE_HOME", (home.path() / "cache").string()};
    testsupport::ScopedEnv configEnv{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    httptest::LocalHttpServer server;
    testsupport::ScopedEnv hostEnv{"QUIB_STATS_HOST", server.host()};
};

TEST_F(StatsAfterLevel, ClearedLevelIsSubmittedAndSavedAsSent) {
    gameSession.starField = 0;
    gameSession.profile.hintsSeen[8] = 1;
    gameSession.profile.hintsSeen[10] = 1;
    gameSession.autoSubmitStats = 1;
    platform::SteppedClock clock;
    ASSERT_TRUE(loadLevelNow());

    const auto frame = [&clock] {
        clock.advance(0.01);
        runGameFrame();
    };
    for (int i = 0; i < 600 && !playStarted; ++i)
        frame();
    ASSERT_EQ(playStarted, 1);

    // Balls served one at a time onto the remaining bricks, the bat under the lowest ball,
    // until the frame that runs the level end.
    for (int i = 0; i < 60000 && gameSession.levelEndState != LEVEL_CLEARED; ++i) {
        serveAndFollow();
        frame();
    }
    ASSERT_EQ(gameSession.levelEndState, LEVEL_CLEARED);
    ASSERT_EQ(pkg().nextLevel, 1);
    ASSERT_GE(pkg().levelRecords.count, 1);
    // Only levels played with a bat bounce are reported.
    ASSERT_GT(pkg().levelRecords.at(0)->batBounces, 0u);

    // The level end saved the player and started the run; nothing is collected yet.
    EXPECT_EQ(pkg().levelRecords.at(0)->sent, 0);
    EXPECT_EQ(savedSentFlag(), 0);
    EXPECT_EQ(logText().find("Statistics submission not started"), std::string::npos) << logText();

    // The play screen stays up; the play step's once-a-second collection picks up the outcome
    // once the worker has finished. Bounded by real time, since the worker is a real thread.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (pkg().levelRecords.at(0)->sent == 0 && std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(pkg().levelRecords.at(0)->sent, 1);
    EXPECT_EQ(statsThread.load(), nullptr);
    EXPECT_EQ(statsQueue.count, 0);
    EXPECT_EQ(statsSentCount.load(), 2);
    EXPECT_EQ(statsFailedCount.load(), 0);

    const std::vector<std::string> targets = server.requests();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_TRUE(isStatsAction(targets[0], "SubmitGame")) << targets[0];
    EXPECT_TRUE(isStatsAction(targets[1], "SubmitStats")) << targets[1];

    // Marked sent on disk too, the rest of the result as stored at the level end.
    PlayerProfile loaded;
    ASSERT_TRUE(loadSavedProfile(loaded));
    const LevelRecord& saved = *(*loaded.packages.at(0))->levelRecords.at(0);
    EXPECT_EQ(saved.sent, 1);
    EXPECT_EQ(saved.batBounces, pkg().levelRecords.at(0)->batBounces);
    EXPECT_EQ(saved.levelScore, pkg().levelRecords.at(0)->levelScore);
    EXPECT_EQ((*loaded.packages.at(0))->nextLevel, 1);
}

} // namespace
