// The level start: the track's world and pools, the skill tables, the carried state of the
// package and the live record, the failures that leave play, and the intro on dt.
#include "LevelFlowTestWorld.h"

#include "framework/VirtualResolution.h"
#include "game/world/AnimatedSprite.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/hud/FlyingSaucer.h"
#include "game/hud/HudImages.h"
#include "game/bricks/LevelContainer.h"
#include "game/ball/NewBall.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/ParticleEffects.h"
#include "graphics/StarField.h"

#include <algorithm>
#include <string>

namespace {

using flowtest::LevelFlowTest;

// Exact comparison of all four edges, so an inset that is one pixel off fails.
bool bounds(const ParticleSystem& p, int l, int t, int r, int b) {
    return p.left == l && p.top == t && p.right == r && p.bottom == b;
}

// Leaves traces of an earlier screen, starts the track and checks every part of the world it
// should have built. It then starts a second time over the living world to check replacement.
TEST_F(LevelFlowTest, StartTrackBuildsThePlayScreen) {
    // One particle and a gravity of 50 are planted first. Without them the checks for an empty
    // pool and zero gravity further down would pass even if startTrack() touched neither.
    debrisParticles.add(5, 5, 0, 0, 1, 10, 0);
    debrisParticles.gravity = 50; // as the ending screen leaves it
    ASSERT_TRUE(startTrack());
    EXPECT_EQ(gameMode, MODE_PLAY);
    EXPECT_EQ(timingResetRequested, 1);
    EXPECT_EQ(actionTimer, 3.0f);
    EXPECT_FALSE(cursorVisible);

    ASSERT_NE(worldBat, nullptr);
    EXPECT_TRUE(isObjectAlive(worldBat));
    EXPECT_EQ(worldBat->width, flowtest::PAD_WIDTH);
    EXPECT_EQ(worldBat->layer, 50);
    EXPECT_EQ(worldBat->x, 320);
    EXPECT_EQ(worldBat->y, 50);
    // The timer is held to a range with both ends allowed, not to one value.
    EXPECT_GE(worldBat->mascotTimer, 60.0f);
    EXPECT_LE(worldBat->mascotTimer, 420.0f);
    for (EnergyTank* tank : {redTank, blueTank}) {
        ASSERT_NE(tank, nullptr);
        EXPECT_TRUE(isObjectAlive(tank));
        EXPECT_EQ(tank->level, 100);
        EXPECT_EQ(tank->shownLevel, 100);
        EXPECT_EQ(tank->layer, 5);
        EXPECT_EQ(tank->height, 100);
    }
    EXPECT_EQ(redTank->x, 9);
    EXPECT_EQ(blueTank->x, 611);
    ASSERT_NE(worldScore, nullptr);
    EXPECT_TRUE(isObjectAlive(worldScore));
    EXPECT_EQ(worldScore->totalScore, 0);
    ASSERT_NE(worldSaucer, nullptr);
    EXPECT_EQ(worldSaucer->kind, OBJ_SAUCER);
    EXPECT_EQ(worldSaucer->flying, 0);
    ASSERT_NE(levelContainer, nullptr);
    EXPECT_TRUE(isObjectAlive(levelContainer));
    // A template carries its own index as its code, so reading entry 79 shows that the table was
    // filled at least up to there.
    EXPECT_EQ(levelContainer->templates[79].code, 79);
    ASSERT_NE(liquidLeft, nullptr);
    ASSERT_NE(liquidRight, nullptr);
    EXPECT_EQ(liquidLeft->layer, 2);
    EXPECT_EQ(liquidRight->startPause, 0.2f);

    // The pools: dropped and bounded (the whole surface without partial presents).
    EXPECT_EQ(debrisParticles.particles.count, 0);
    // The four pools have different limits. The effects stay two pixels inside the debris on each
    // side: 0 + 2, 1 + 2, 639 - 2 and 479 - 2 give 2, 3, 637, 477. The star field has the
    // playfield's edges even when the whole surface is presented.
    EXPECT_TRUE(bounds(debrisParticles, 0, 1, 639, 479));
    EXPECT_TRUE(bounds(effectParticles, 2, 3, 637, 477));
    EXPECT_TRUE(bounds(liquidParticles, 1, 1, 639, 479));
    EXPECT_TRUE(bounds(starField, 63, 82, 577, 448));
    EXPECT_GE(debrisParticles.particles.capacity, 12000);
    EXPECT_EQ(debrisParticles.gravity, 0) << "play's debris moves by its velocity alone";

    const std::string log = logText();
    for (const char* line : {"Init particle systems in ", "Loaded misc items in ", "Loaded power items in ",
                             "Loaded spacegases in ", "Preloaded sounds in "}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(log.find("New track loaded"), std::string::npos);

    // A second track start replaces everything (the sanitizers see any leak).
    GameObject* oldBat = worldBat;
    // The old world is not cleared by the test, so one bat afterwards means that the start removed
    // the first one itself.
    ASSERT_TRUE(startTrack());
    EXPECT_NE(worldBat, nullptr);
    EXPECT_EQ(countKind(OBJ_BAT), 1);
    // The new bat may get the address of the old one, and then the old pointer looks alive. Only
    // an old bat that lives beside a different new one is a failure. The pointer may dangle, so it
    // is compared here and not dereferenced.
    EXPECT_FALSE(isObjectAlive(oldBat) && oldBat != worldBat);
}

TEST_F(LevelFlowTest, AMissingEyeOrLiquidFrameEndsThatCycle) {
    // Two eye frames, three of the left liquid, none of the right: each animation cycles
    // through the frames it has and never shows the stub that stands in for the missing one.
    imageCache.failedNames.clear();
    // The frame files must exist before startTrack(), because the frame counts are expected to be
    // settled as soon as it returns.
    for (int f = 0; f < 2; ++f)
        world.writeKeyedImage(leveltest::frameName("gui\\eye00.bmp", f), 8, 8, 0x00102030, 0);
    for (int f = 0; f < 3; ++f)
        world.writeKeyedImage(leveltest::frameName("effects\\liqr0000.bmp", f), 8, 8, 0x00405060, 0);
    ASSERT_TRUE(startTrack());
    EXPECT_EQ(watchingEye.frameCount, 2);
    ASSERT_NE(liquidLeft, nullptr);
    ASSERT_NE(liquidRight, nullptr);
    EXPECT_EQ(liquidLeft->frameCount, 3);
    // Without a single frame the right liquid is still created, as an animation with a count of
    // zero.
    EXPECT_EQ(liquidRight->frameCount, 0);
    int widestEye = 0;
    int widestLiquid = 0;
    // The steps add up to 10 seconds for the eye and 2 seconds for the liquid, enough to run past
    // the last frame. The highest index must equal the count less one: a lower one means a frame
    // was never shown, a higher one that the cycle ran into the stub.
    for (int i = 0; i < 200; ++i) {
        watchingEye.update(0.05f);
        liquidLeft->update(0.01f);
        widestEye = std::max(widestEye, watchingEye.currentFrame);
        widestLiquid = std::max(widestLiquid, liquidLeft->currentFrame);
    }
    EXPECT_EQ(widestEye, 1);
    EXPECT_EQ(widestLiquid, 2);
}

TEST_F(LevelFlowTest, PartialPresentBoundsTheParticlesToThePlayfield) {
    // Set before the start, since the pools get their bounds there. The effects again lie two
    // pixels inside the debris: 63 + 2, 82 + 2, 577 - 2, 448 - 2.
    gameSession.partialPresent = 1;
    startTrack();
    EXPECT_TRUE(bounds(debrisParticles, 63, 82, 577, 448));
    EXPECT_TRUE(bounds(effectParticles, 65, 84, 575, 446));
}

// Runs without the fixture, so it sets the render size itself; the lengths in the table depend on
// it.
TEST(SkillTables, ValuesBySkillClamped) {
    struct Case {
        int skill;
        int cost;
        float speed;
        int refill, fall, saucer;
    };
    // The rows for -3 and 9 repeat those for 0 and 3, which is how clamping shows at both ends.
    const Case cases[] = {
        {-3, 10, 230, 10, -100, -80}, {0, 10, 230, 10, -100, -80}, {1, 20, 260, 5, -110, -100},
        {2, 20, 320, 5, -130, -120},  {3, 25, 400, 5, -160, -140}, {9, 25, 400, 5, -160, -140},
    };
    renderWidth = 640;
    renderHeight = 480;
    for (const Case& c : cases) {
        // The return value is the skill after clamping, so -3 comes back as 0 and 9 as 3.
        EXPECT_EQ(applySkill(c.skill), c.skill < 0 ? 0 : (c.skill > 3 ? 3 : c.skill));
        EXPECT_EQ(gameSession.newBallCost, c.cost) << c.skill;
        EXPECT_EQ(gameSession.ballSpeed, c.speed) << c.skill;
        EXPECT_EQ(gameSession.tankRefill, c.refill) << c.skill;
        EXPECT_EQ(gameSession.itemFallSpeed, c.fall) << c.skill;
        EXPECT_EQ(gameSession.saucerSpeed, c.saucer) << c.skill;
    }
    // At 800x600 the lengths scale by 1.25 and the integer speeds truncate.
    renderWidth = 800;
    renderHeight = 600;
    applySkill(1);
    // 260 * 1.25 is exactly 325. The fall speed gives -110 * 1.25 = -137.5 and is cut towards zero
    // to -137; rounding down would give -138.
    EXPECT_EQ(gameSession.ballSpeed, 325.0f);
    EXPECT_EQ(gameSession.itemFallSpeed, -137);
    // Render size and skill values are globals that outlive the test, so they go back to 640x480
    // and skill 1.
    renderWidth = 640;
    renderHeight = 480;
    applySkill(1);
}

TEST_F(LevelFlowTest, StartLevelBuildsTheLevelWithTheCarriedState) {
    // Each carried field gets a value of its own, so a value copied into the wrong slot shows up
    // in the checks.
    PackageRecord& p = pkg();
    p.totalScore = 1234;
    p.redTank = 50;
    p.blueTank = 5; // below the ball cost of 20
    p.ammo[0] = 7;
    p.ammo[1] = 8;
    p.ammo[2] = 9;
    p.streakCounters[1] = 4;
    p.meterState[2] = 3;
    p.meterState[5] = 2;
    // Skill 1 makes a ball cost 20. The blue tank's 5 is raised to that on loading, while the red
    // tank's 50 stays as it is.
    gameSession.profile.skill = 1;

    ASSERT_TRUE(loadLevelNow());
    // The number of bricks tells which level was loaded: the first level of the package has two,
    // the second has one.
    EXPECT_EQ(countKind(OBJ_BRICK), 2);
    EXPECT_EQ(gameSession.levelFileName, "a");
    EXPECT_EQ(worldScore->totalScore, 1234);
    EXPECT_EQ(worldScore->levelScore, 0);
    EXPECT_EQ(redTank->level, 50);
    EXPECT_EQ(blueTank->level, 20);
    EXPECT_EQ(blueTank->shownLevel, 20);
    EXPECT_EQ(gameSession.ammoPools[2], 9);
    // The carried counters land in different places: streakCounters[1] becomes hitsSinceBat,
    // meterState[2] stays a power meter under the same index, and meterState[5] becomes ZorpMode.
    EXPECT_EQ(gameSession.hitsSinceBat, 4);
    EXPECT_EQ(gameSession.powerMeters[2], 3);
    EXPECT_EQ(gameSession.ZorpMode, 2);
    EXPECT_EQ(gameSession.levelEndState, LEVEL_RUNNING);
    EXPECT_EQ(brickPopSoundIndex, 0);

    const LevelRecord& live = gameSession.liveLevelRecord;
    EXPECT_EQ(live.recordSize, 147);
    EXPECT_EQ(live.skill, 1);
    EXPECT_EQ(live.redTankAtStart, 50);
    EXPECT_EQ(live.blueTankAtStart, 5); // the live record keeps the lower value
    EXPECT_EQ(live.ammoAtStart[0], 7);
    // The live record begins at zero although the package brings 1234 points; those appear on the
    // score display only.
    EXPECT_EQ(live.totalScore, 0u);
    // Starting level 0 makes the package's list long enough to hold a record for it.
    ASSERT_EQ(p.levelRecords.count, 1);
    EXPECT_EQ(p.levelRecords.at(0)->recordSize, 147);

    EXPECT_EQ(gameSession.profile.levelsStarted, 1);
    // The level start also writes the profile to disk, without a separate save call.
    EXPECT_TRUE(std::filesystem::exists(platform::toNativePath(savedGamePath(String("Tester")).cStr())));
}

TEST_F(LevelFlowTest, AttemptsAreKeptFromTheStoredRecord) {
    PackageRecord& p = pkg();
    p.nextLevel = 1;
    // Both records are reset after the list has grown, and only index 1 gets attempts. Reading the
    // wrong record would therefore give a different number than 6.
    ASSERT_TRUE(p.levelRecords.setSize(2, false));
    p.levelRecords.at(0)->reset();
    p.levelRecords.at(1)->reset();
    p.levelRecords.at(1)->attempts = 6;
    ASSERT_TRUE(loadLevelNow());
    EXPECT_EQ(countKind(OBJ_BRICK), 1);
    // The pop sound follows the level index: 0 for the first level, 1 for the second.
    EXPECT_EQ(brickPopSoundIndex, 1);
    EXPECT_EQ(gameSession.liveLevelRecord.attempts, 6);
}

TEST_F(LevelFlowTest, ReplayStartsFromTheStoredLevelValues) {
    PackageRecord& p = pkg();
    // The package's own progress is made to differ from the stored record throughout, so each
    // check tells which of the two was used: red tank 90 against 30, for example.
    p.nextLevel = 2;
    p.totalScore = 999;
    p.meterState[0] = 4;
    p.redTank = 90;
    ASSERT_TRUE(p.levelRecords.setSize(2, false));
    for (int i = 0; i < 2; ++i)
        p.levelRecords.at(i)->reset();
    LevelRecord& stored = *p.levelRecords.at(0);
    stored.redTankAtStart = 30;
    stored.blueTankAtStart = 40;
    stored.ammoAtStart[1] = 11;
    stored.attempts = 2;
    // Index 2 is already past the end of this package. A start that ignored the replay index would
    // fail instead of loading the wrong level.
    gameSession.replayLevelIndex = 0;

    ASSERT_TRUE(loadLevelNow());
    EXPECT_EQ(countKind(OBJ_BRICK), 2); // the replayed level, not the package's next one
    // A replay carries neither points nor meters over, so 999 and 4 both become 0.
    EXPECT_EQ(worldScore->totalScore, 0);
    EXPECT_EQ(gameSession.powerMeters[0], 0);
    EXPECT_EQ(redTank->level, 30);
    EXPECT_EQ(blueTank->level, 40);
    EXPECT_EQ(gameSession.ammoPools[1], 11);
    EXPECT_EQ(gameSession.liveLevelRecord.redTankAtStart, 30);
    EXPECT_EQ(gameSession.liveLevelRecord.attempts, 2);
}

TEST_F(LevelFlowTest, GotoLevelIndexIsTakenOnce) {
    gotoLevelIndex = 1;
    ASSERT_TRUE(loadLevelNow());
    // The requested index is written into the package's progress and then set back to -1, so that
    // the next level start follows the package again.
    EXPECT_EQ(pkg().nextLevel, 1);
    EXPECT_EQ(gotoLevelIndex, -1);
    EXPECT_EQ(countKind(OBJ_BRICK), 1);
}

// Leaving play after a failed start: the title, an empty world, no world pointer.
void expectPlayLeft() {
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(worldHead, nullptr);
    EXPECT_EQ(worldBat, nullptr);
    EXPECT_EQ(redTank, nullptr);
    EXPECT_EQ(blueTank, nullptr);
    EXPECT_EQ(worldScore, nullptr);
    EXPECT_EQ(worldSaucer, nullptr);
    EXPECT_EQ(levelContainer, nullptr);
    EXPECT_EQ(liquidLeft, nullptr);
    EXPECT_EQ(hudImages.ledOn, nullptr);
    // A pending replay is dropped as well; otherwise the next start would go for the same level
    // again.
    EXPECT_EQ(gameSession.replayLevelIndex, -1);
    EXPECT_TRUE(cursorVisible);
}

TEST_F(LevelFlowTest, LevelIndexOutsideThePackageListLeavesPlay) {
    // Saved and typed indexes are checked against the list before a name is taken from it.
    for (int index : {2, 40}) {
        // Index 2 is the first one past the two levels, 40 lies far beyond. The second pass starts
        // from the menu state that the first one left.
        pkg().nextLevel = static_cast<uint16_t>(index);
        EXPECT_FALSE(loadLevelNow()) << index;
        expectPlayLeft();
        EXPECT_NE(logText().find("No level " + std::to_string(index) + " in the package\n"),
                  std::string::npos);
        // A refused index must not lengthen the record list.
        EXPECT_EQ(pkg().levelRecords.count, 0);
    }
    // nextLevel is valid here, so the failure can only come from the replay index, which takes
    // precedence.
    gameSession.replayLevelIndex = 5;
    pkg().nextLevel = 0;
    EXPECT_FALSE(loadLevelNow());
    expectPlayLeft();
}

TEST_F(LevelFlowTest, UnreadableLevelFileLeavesPlayWithItsName) {
    // The name is still in the package's list, so the index check passes and the failure comes
    // from reading the file.
    writeFile("levels/Flow/b.lvl", "not a level");
    pkg().nextLevel = 1;
    EXPECT_FALSE(loadLevelNow());
    expectPlayLeft();
    EXPECT_NE(logText().find("Failed to load level b.lvl\n"), std::string::npos);
}

TEST_F(LevelFlowTest, FailedProfileSaveIsLogged) {
    // A player name that cannot be a file name: the save fails and says so in the log.
    gameSession.currentPlayerName = String("a/b");
    ASSERT_TRUE(loadLevelNow());
    // The failed save does not stop the level: the start above still has to return true.
    EXPECT_NE(logText().find("Failed to save player a/b\n"), std::string::npos);
}

// Frames of the play step with a stepped clock of dt seconds each.
void runFrames(platform::SteppedClock& clock, int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame runs, so that the frame finds dt seconds elapsed.
        clock.advance(dt);
        runGameFrame();
    }
}

TEST_F(LevelFlowTest, IntroRunsOnDtUntilPlayStartsThenAsks) {
    // Without the star field play does not wait for the bat to assemble.
    gameSession.starField = 0;
    platform::SteppedClock clock;
    ASSERT_TRUE(loadLevelNow());
    EXPECT_EQ(bricksReady, 0);
    EXPECT_EQ(playStarted, 0);
    // The bricks pop in over about four seconds.
    runFrames(clock, 10, 0.1);
    EXPECT_EQ(bricksReady, 0);
    int frames = 0;
    // The limit of 100 frames, 10 seconds, turns an intro that never ends into a failed check
    // instead of an endless loop.
    while (!playStarted && frames < 100) {
        runFrames(clock, 1, 0.1);
        ++frames;
    }
    EXPECT_EQ(bricksReady, 1);
    EXPECT_EQ(playStarted, 1);
    EXPECT_GE(frames, 15); // not at once: the pop-in takes seconds
    // Each brick popped in with the first level's sound; the level announced itself once.
    EXPECT_EQ(frontEnd.playCount("brick popup\\Mousetick1.wav"), 2);
    EXPECT_EQ(frontEnd.playCount("LevelOn.wav"), 1);
    // The questions wait after play starts: nothing after 9 frames (0.9 seconds), both present
    // after 12 more (2.1 seconds in all).
    runFrames(clock, 9, 0.1);
    EXPECT_EQ(introHintsShown, 0);
    EXPECT_EQ(messageBoxQueue.count(), 0);
    runFrames(clock, 12, 0.1);
    EXPECT_EQ(introHintsShown, 1);
    ASSERT_EQ(messageBoxQueue.count(), 2);
    // The ids and the order matter to whoever handles the answers, so both are pinned along with
    // the texts.
    EXPECT_EQ((*messageBoxQueue.boxes.at(0))->id, 2);
    EXPECT_EQ((*messageBoxQueue.boxes.at(0))->text, "text 416");
    EXPECT_EQ((*messageBoxQueue.boxes.at(0))->flags, MB_BUTTONS_YESNO);
    EXPECT_EQ((*messageBoxQueue.boxes.at(1))->id, 3);
    EXPECT_EQ((*messageBoxQueue.boxes.at(1))->text, "text 417");
    // Asked once per level.
    runFrames(clock, 12, 0.1);
    EXPECT_EQ(messageBoxQueue.count(), 2);
}

TEST_F(LevelFlowTest, EmptyLevelIsReadyOnTheFirstIntroFrame) {
    writeLevel("a.lvl", {});
    ASSERT_TRUE(loadLevelNow());
    gameSession.starField = 0;
    // Called directly with a hundredth of a second: with no brick to pop in, there is nothing to
    // wait for.
    updateLevelIntro(0.01f);
    EXPECT_EQ(bricksReady, 1);
}

TEST_F(LevelFlowTest, IntroWithStarFieldWaitsForTheBatToAssemble) {
    gameSession.starField = 1;
    // Two hints are marked as seen up front, which keeps both questions away at the end.
    gameSession.profile.hintsSeen[8] = 1;
    gameSession.profile.hintsSeen[10] = 1;
    writeLevel("a.lvl", {{320, 300, 0}});
    platform::SteppedClock clock;
    ASSERT_TRUE(loadLevelNow());
    int frames = 0;
    while (!bricksReady && frames < 100) {
        runFrames(clock, 1, 0.1);
        ++frames;
    }
    ASSERT_EQ(bricksReady, 1);
    EXPECT_FLOAT_EQ(worldBat->startDelay, 3.1f);
    EXPECT_EQ(playStarted, 0);
    // The delay of 3.1 seconds is bracketed: 30 frames make 3.0 seconds and play has not started,
    // three more make 3.3 and it has.
    runFrames(clock, 30, 0.1);
    EXPECT_EQ(playStarted, 0);
    runFrames(clock, 3, 0.1);
    EXPECT_EQ(playStarted, 1);
    runFrames(clock, 12, 0.1);
    // The flag is set even when no question was left to ask, so it means that the moment has
    // passed, not that a box was opened.
    EXPECT_EQ(introHintsShown, 1);
    EXPECT_EQ(messageBoxQueue.count(), 0); // both questions answered before
}

} // namespace
