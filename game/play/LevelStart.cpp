// The level start: the track's world and furniture, the skill, the carried state of the
// package, the level file, the live result record, and the intro until the player takes over.
#include "game/play/LevelStart.h"

#include "framework/CrtRandom.h"
#include "framework/InputHelpers.h"
#include "framework/LogFile.h"
#include "framework/Stopwatch.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/world/AnimatedSprite.h"
#include "game/hud/BackgroundLayers.h"
#include "game/ball/BallQueue.h"
#include "game/ball/Bat.h"
#include "game/hud/BonusMessage.h"
#include "game/bricks/Brick.h"
#include "game/play/DeveloperConsole.h"
#include "game/hud/EnergyTank.h"
#include "game/play/FirstPlayHints.h"
#include "game/hud/FlyingSaucer.h"
#include "game/play/GameMode.h"
#include "game/hud/HudImages.h"
#include "game/play/KeyDownTable.h"
#include "game/bricks/LevelContainer.h"
#include "game/play/LevelEnd.h"
#include "game/bricks/LevelFile.h"
#include "game/ball/LightningArcs.h"
#include "game/ball/NewBall.h"
#include "game/play/PlayKeys.h"
#include "game/play/PlayStep.h"
#include "game/items/PowerItem.h"
#include "game/world/Playfield.h"
#include "game/world/Prototypes.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/ball/Steering.h"
#include "game/world/WorldList.h"
#include "graphics/BitmapFont.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/GasParticleSystem.h"
#include "graphics/ImageLoader.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ParticleSystem.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/StarField.h"
#include "platform/Clock.h"
#include "sound/GameSound.h"
#include "sound/SoundManager.h"

#include <cstdio>
#include <cstring>
#include <new>

// Builds the play world for a level, puts the player's state into it and holds play back until the
// intro is done. startTrack empties the world and inserts fresh objects, leaving pointers to the
// tanks and the score that startLevel then fills, so it has to run first. startLevel picks the
// level index, restores either the package's carried state or a replayed record, and ends play on
// any failure. After that updateLevelIntro runs once per frame and moves through three latches:
// bricksReady, playStarted and introHintsShown. Most state is shared through gameSession and the
// world pointers.
uint8_t bricksReady = 0;
float introTimer = 0;
uint8_t introHintsShown = 0;
int gotoLevelIndex = -1;
AnimatedSprite* liquidLeft = nullptr;
AnimatedSprite* liquidRight = nullptr;

namespace {

struct Bounds {
    int left, top, right, bottom;
};

// Drops the particles without their removal hooks (a star's would spawn a new one), reserves
// room for capacity of them and sets the bounds.
template <typename System> void rebuildPool(System& system, int capacity, const Bounds& b) {
    system.particles.clear();
    system.particles.setCapacity(capacity, false);
    system.left = b.left;
    system.top = b.top;
    system.right = b.right;
    system.bottom = b.bottom;
}

// The play bounds shrink to the playfield when only part of the screen is presented. Otherwise
// they cover the render area from row 1: at 640x480 that is 0, 1, 639, 479, and the effect pool,
// inset by 2 on each side, gets 2, 3, 637, 477.
void rebuildParticlePools() {
    const Bounds field{playfield::LEFT, playfield::TOP, playfield::RIGHT, playfield::BOTTOM};
    const Bounds play = gameSession.partialPresent ? field : Bounds{0, 1, renderWidth - 1, renderHeight - 1};
    rebuildPool(debrisParticles, 12000, play);
    // Play's debris moves by its velocity alone; the ending screen lets it fall for a while.
    debrisParticles.gravity = 0;
    rebuildPool(effectParticles, 500, Bounds{play.left + 2, play.top + 2, play.right - 2, play.bottom - 2});
    rebuildPool(liquidParticles, 1000, Bounds{1, 1, renderWidth - 1, renderHeight - 1});
    rebuildPool(starField, 1000, field);
    rebuildPool(morphParticles, 2000, field);
    // The gas pool keeps the size it already has: its capacity is read into the argument before
    // rebuildPool clears the array. It also has clip bounds of its own, which rebuildPool does not
    // know, so they are set separately below.
    rebuildPool(gasParticles, gasParticles.particles.capacity, field);
    gasParticles.clipLeft = field.left;
    gasParticles.clipTop = field.top;
    gasParticles.clipRight = field.right;
    gasParticles.clipBottom = field.bottom;
}

// The bonus texts are drawn into a bitmap as wide as the playfield and one big-text line high.
void createBonusTextBitmap() {
    bonusTextBitmap.release();
    // Without a font the height is 0 and the bitmap stays released, so code that draws bonus texts
    // cannot count on it having pixels.
    const int height = bigTextFont != nullptr ? bigTextFont->lineHeight() : 0;
    if (height > 0) {
        bonusTextBitmap.create(playfield::RIGHT - playfield::LEFT, height);
    }
}

// A new object of type T inserted into the world list; null when memory runs out.
template <typename T> T* insertNew() {
    T* object = new (std::nothrow) T();
    if (object != nullptr) {
        insertObject(object);
    }
    return object;
}

void createBat() {
    Bat* bat = new (std::nothrow) Bat();
    if (bat == nullptr) {
        return;
    }
    bat->normalSpeed = 400;
    bat->speed = 400;
    bat->padSize = 2;
    bat->shownPadSize = 2;
    bat->weapon = 0;
    bat->weaponTimer = 0;
    // The first delay is random between one and seven minutes: a random unit of 0.5 gives 60 + 180
    // = 240 seconds. This draws on the generator that startTrack seeds earlier.
    bat->mascotTimer = 60.0f + crtRandUnit() * 360.0f;
    bat->zorpMultiballTimer = 10;
    bat->loadSprites();
    bat->setPosition(static_cast<float>(renderWidth / 2), static_cast<float>(scaleY(50)));
    bat->layer = 50;
    insertObject(bat);
    worldBat = bat;
}

// The position is given in design units and scaled here. The two liquids get different frame rates
// and start pauses from startTrack, which keeps them from moving in step.
AnimatedSprite* createLiquid(const char* frames, float fps, float startPause, int x, int y) {
    auto* liquid = new (std::nothrow) AnimatedSprite();
    if (liquid == nullptr) {
        return nullptr;
    }
    liquid->layer = 2;
    // A missing frame ends the cycle at the frames that loaded.
    liquid->frameCount = static_cast<float>(liquid->loadFrames(frames, 20, fps, 0, startPause, true));
    liquid->width = liquid->frames[0].width;
    liquid->height = liquid->frames[0].height;
    liquid->setPosition(static_cast<float>(scaleX(x)), static_cast<float>(scaleY(y)));
    insertObject(liquid);
    return liquid;
}

EnergyTank* createTank(const char* image, int x, int y) {
    auto* tank = new (std::nothrow) EnergyTank();
    if (tank == nullptr) {
        return nullptr;
    }
    // The tank starts full only as a default; startLevel replaces the level through setStartTank
    // once the skill and the carried values are known.
    tank->level = 100;
    tank->shownLevel = 100;
    tank->falling = 0;
    tank->rising = 0;
    tank->layer = 5;
    // A missing picture leaves the tank without size: it then draws nothing.
    tank->tankImage.loadImage(image, true);
    tank->width = static_cast<float>(tank->tankImage.imageWidth);
    tank->height = static_cast<float>(tank->tankImage.imageHeight);
    tank->setPosition(static_cast<float>(scaleX(x)), static_cast<float>(scaleY(y)));
    insertObject(tank);
    return tank;
}

// From skill 2 up a walker stays half as long, 0.5 instead of 1 second. The two sides differ only
// in their reveal mode.
void setMascotWalkers(int skill) {
    for (int side = 0; side < 2; ++side) {
        MascotWalker& walker = mascotWalkers[side];
        walker.time = 0;
        walker.inTime = 0.7f;
        walker.stayTime = skill > 1 ? 0.5f : 1.0f;
        walker.outTime = 0.4f;
        walker.revealMode = side == 0 ? 1 : 0;
        walker.done = 1;
    }
}

void loadSparkPrototypes() {
    sparkPrototypes[0].loadFrames("effects\\aspark500.bmp", 7, 1.0f / 0.04f, 1, 0, true);
    sparkPrototypes[1].loadFrames("effects\\abrspark00.bmp", 5, 25, 1, 0, true);
    sparkPrototypes[2].loadFrames("effects\\aspark00.bmp", 7, 25, 1, 0, true);
}

// Fetches the images ahead of play and ignores the results, so a picture that fails to load does
// not stop the start. The numbered names run from ball0000 to ball0029 and from elec00 to elec05.
void preloadImages() {
    static const char* const names[] = {
        "gui\\quibbo left.bmp",
        "gui\\quibbo right.bmp",
        "balls\\madball.bmp",
        "balls\\ballfast.bmp",
        "balls\\ballslow.bmp",
        "gui\\bolt red.bmp",
        "gui\\bolt red small.bmp",
        "gui\\bolt blue.bmp",
        "gui\\bolt blue small.bmp",
        "gui\\bolt cyan small.bmp",
        "gui\\bolt green small.bmp",
        "gui\\pad1.bmp",
        "gui\\pad3.bmp",
        "gui\\trophy small gold.bmp",
        "gui\\trophy small silver.bmp",
        "gui\\trophy small bronze.bmp",
    };
    char name[64];
    getImage(names[0]);
    getImage(names[1]);
    for (int i = 0; i < 30; ++i) {
        std::snprintf(name, sizeof name, "balls\\ball%04d.bmp", i);
        getImage(name);
    }
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "effects\\elec%02d.bmp", i);
        getImage(name);
    }
    // Starts at 2 because the first two names were fetched above. The bound follows the array, so
    // a name added at the end is picked up without further changes.
    for (size_t i = 2; i < sizeof names / sizeof names[0]; ++i) {
        getImage(names[i]);
    }
}

// The stopwatch's time for a log line, then a fresh start for the next one.
double lap(Stopwatch& watch) {
    const double seconds = watch.elapsed();
    watch.start();
    return seconds;
}

// The object must be a brick, since the cast is not checked; allBricksReady tests the kind first.
// Both the start delay and the pop-in have to be over.
bool isBrickReady(const GameObject& brick) {
    return brick.startDelay <= 0 && static_cast<const Brick&>(brick).popInTimer <= 0;
}

// Walks the whole world list and stops at the first brick that is still waiting. A world without
// bricks counts as ready, so the intro cannot hang on an empty level.
bool allBricksReady() {
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BRICK && !isBrickReady(*o)) {
            return false;
        }
    }
    return true;
}

// The stored record of the replayed level; null when the index lies outside the records.
const LevelRecord* replayedRecord(PackageRecord& pkg) {
    const int index = gameSession.replayLevelIndex;
    if (index < 0 || index >= pkg.levelRecords.count) {
        return nullptr;
    }
    return pkg.levelRecords.at(index);
}

// Makes sure the package holds a record for level index i; new records are zeroed with their
// size set. False when the array cannot grow.
bool ensureLevelRecord(PackageRecord& pkg, int i) {
    // With 3 records and i = 5 the array grows to 6 and records 3, 4 and 5 are reset, while the
    // older ones keep their results. Growing can move the storage, so pointers to records taken
    // before this call must not be used after it. A negative i is not caught here; startLevel
    // rules it out.
    DynArray<LevelRecord>& records = pkg.levelRecords;
    if (i < records.count) {
        return true;
    }
    const int oldCount = records.count;
    if (!records.setSize(i + 1, true)) {
        return false;
    }
    for (int k = oldCount; k <= i; ++k) {
        records.at(k)->reset();
    }
    return true;
}

// A start tank value below the ball cost is raised to it; a value in 0..100 becomes the tank's
// level and shown level, any other leaves the tank as it was.
void setStartTank(EnergyTank* tank, int value) {
    if (tank == nullptr) {
        return;
    }
    // A level therefore starts with at least the price of one new ball in each tank: at skill 3
    // the cost is 25, so a carried value of 10 becomes 25. The cost must already be set, which is
    // why startLevel calls applySkill first.
    if (value < gameSession.newBallCost) {
        value = gameSession.newBallCost;
    }
    // Stopping both movements and setting the real and the shown level together leaves no gap for
    // the gauge to catch up with.
    tank->falling = 0;
    tank->rising = 0;
    if (value >= 0 && value <= 100) {
        tank->level = static_cast<float>(value);
        tank->shownLevel = static_cast<float>(value);
    }
}

// Called only after the level has loaded and its record exists, so a start that fails earlier is
// neither counted nor saved.
void saveStartedPlayer() {
    PlayerProfile& profile = gameSession.profile;
    profile.lastPlayed = currentSystemTime();
    profile.reservedCountB = 0;
    profile.levelsStarted += 1;
    savePlayerLogged();
}

} // namespace

// Puts updateLevelIntro back to waiting for the bricks. playStarted is not among these three and
// keeps its value here.
void resetLevelIntro() {
    bricksReady = 0;
    introTimer = 0;
    introHintsShown = 0;
}

int applySkill(int skill) {
    // The clamp keeps the index inside the four rows of the table. startLevel stores the returned
    // value in the live record, so an out-of-range profile skill never reaches it.
    const int s = skill < 0 ? 0 : (skill > 3 ? 3 : skill);
    const SkillValues& v = SKILL_TABLE[s];
    gameSession.newBallCost = v.newBallCost;
    gameSession.ballSpeed = scaleLength(v.ballSpeed);
    gameSession.tankRefill = v.tankRefill;
    gameSession.itemFallSpeed = static_cast<int>(scaleLength(static_cast<float>(v.itemFallSpeed)));
    gameSession.saucerSpeed = static_cast<int>(scaleLength(static_cast<float>(v.saucerSpeed)));
    return s;
}

// The positions are the storage format of the package record, so this order and the one in
// setStreakCounters must change together; otherwise carried counters would come back in the wrong
// fields.
void copyStreakCounters(uint16_t (&to)[6]) {
    const GameSession& s = gameSession;
    to[0] = s.hitsSinceWall;
    to[1] = s.hitsSinceBat;
    to[2] = s.sameCodeStreak;
    to[3] = s.lastBrickCode;
    to[4] = s.pointItemStreak;
    to[5] = s.powerItemStreak;
}

void setStreakCounters(const uint16_t (&from)[6]) {
    GameSession& s = gameSession;
    s.hitsSinceWall = from[0];
    s.hitsSinceBat = from[1];
    s.sameCodeStreak = from[2];
    s.lastBrickCode = from[3];
    s.pointItemStreak = from[4];
    s.powerItemStreak = from[5];
}

// Bytes 0 to 4 hold the meters and byte 5 holds ZorpMode. setMeterState reads the same layout, so
// the two must stay in step.
void copyMeterState(uint8_t (&to)[6]) {
    std::memcpy(to, gameSession.powerMeters, 5);
    to[5] = gameSession.ZorpMode;
}

void setMeterState(const uint8_t (&from)[6]) {
    std::memcpy(gameSession.powerMeters, from, 5);
    gameSession.ZorpMode = from[5];
}

bool startTrack() {
    consoleLine[0] = '\0';
    if (cursorVisible) {
        showMouseCursor(false);
    }
    centerCursor();

    Stopwatch watch;
    // Seeds the generator before anything is built, because createBat already draws a random
    // number for its first timer.
    crtSrand(platform::GetTickCount());

    actionTimer = 3.0f;
    // Only ever raises the capacity; a list that already has room for 32 or more is left alone.
    if (ballDrawList.capacity < 32) {
        ballDrawList.setCapacity(32, true);
    }
    gameMode = MODE_PLAY;

    soundManager.stopAllEffects();
    stopSound("FlyingSaucerSample.wav");
    stopSound("ARC_WELD.wav");

    newBallState = NEWBALL_IDLE;
    blasterTarget = nullptr;
    blasterUsesBlue = 0;
    blasterTimer = 0;
    setStatusMessage("", 0);
    noHitTimer = 0;

    createBonusTextBitmap();
    rebuildParticlePools();
    writeLog("Init particle systems in %f seconds.\n", lap(watch));

    removeArcs(-1, nullptr);
    bonusQueue.clear();
    bonusQueue.growBy = 16;
    // Has to come before any of the creation below, since objects inserted earlier would be
    // deleted with the old world.
    deleteAllObjects();

    createBackgrounds(0);

    brickScratchSprite.loadImage("gui\\brick star.bmp", true);

    // A missing frame ends the cycle at the frames that loaded.
    watchingEye.frameCount =
        static_cast<float>(watchingEye.loadFrames("gui\\eye00.bmp", 5, 1.0f, 0, 0, true));
    watchingEye.width = watchingEye.frames[0].width;
    watchingEye.height = watchingEye.frames[0].height;
    watchingEye.setPosition(static_cast<float>(scaleX(14)), static_cast<float>(scaleY(renderHeight - 311)));

    Bitmap* border = nullptr;
    // Blackens the playfield area of the border picture at full opacity, leaving only the frame
    // around it. Both the result and the pointer are tested, so a missing picture skips the fill.
    if (getImage("gui\\border.jpg", &border) && border != nullptr) {
        border->fillRect(playfield::LEFT, playfield::TOP, playfield::RIGHT, playfield::BOTTOM, 0x000000, 255);
    }
    getImage("gui\\border bottom.jpg");

    createBat();
    timingResetRequested = 1;

    liquidLeft = createLiquid("effects\\liqr0000.bmp", 15, 0, 30, 127);
    liquidRight = createLiquid("effects\\liqy0000.bmp", 17, 0.2f, 609, 127);

    setMascotWalkers(gameSession.profile.skill);

    // Forgets keys and mouse buttons still marked as held from before, so they do not act on the
    // new level.
    std::memset(keyDownTable, 0, sizeof keyDownTable);
    leftMouseHeld = 0;
    rightMouseHeld = 0;

    redTank = createTank("gui\\tankRed.bmp", 9, 229);
    blueTank = createTank("gui\\tankBlue.bmp", 611, 229);

    // Each of these objects is optional: when memory runs out the block is skipped and the start
    // goes on. That is why startLevel tests the score pointer and the tanks before it uses them.
    if (ScoreDisplay* score = new (std::nothrow) ScoreDisplay()) {
        score->setPosition(static_cast<float>(scaleX(320)), static_cast<float>(scaleY(440)));
        insertObject(score);
        worldScore = score;
    }

    if (FlyingSaucer* saucer = new (std::nothrow) FlyingSaucer()) {
        saucer->kind = OBJ_SAUCER;
        saucer->flying = 0;
        saucer->trailRemainder = 0;
        saucer->animation.loadFrames("objects\\saucer0000.bmp", 16, 30, 0, 0, true);
        saucer->width = saucer->animation.width;
        saucer->height = saucer->animation.height;
        insertObject(saucer);
        worldSaucer = saucer;
    }

    if (LevelContainer* container = new (std::nothrow) LevelContainer()) {
        container->clear();
        container->placements.growBy = 16;
        container->modified = 0;
        container->setTemplateCodes();
        insertObject(container);
        levelContainer = container;
    }

    loadSparkPrototypes();
    hudImages.load();
    preloadImages();
    writeLog("Loaded misc items in %f seconds.\n", lap(watch));

    for (int type = 0; type < POWER_ITEM_TYPE_COUNT; ++type) {
        loadItemAnimation(itemPrototypes[type], type, 4);
    }
    writeLog("Loaded power items in %f seconds.\n", lap(watch));

    // The gas is chosen by the package's next level, or by level 0 when there is no package. A
    // missing package is not an error at this point; startLevel is what ends play for it.
    const PackageRecord* pkg = currentPackageRecord();
    loadSpaceGas(pkg != nullptr ? pkg->nextLevel : 0);
    writeLog("Loaded spacegases in %f seconds.\n", lap(watch));

    preloadAllSounds();
    writeLog("Preloaded sounds in %f seconds.\n", lap(watch));

    if (soundManager.updatePlaylist(1) == 0) {
        writeLog("New track loaded in %f seconds.\n", lap(watch));
    }
    return true;
}

bool startLevel() {
    GameSession& session = gameSession;
    PackageRecord* pkg = currentPackageRecord();
    // The end-of-level state is cleared before the first possible failure, so it is reset even
    // when this start returns false.
    session.levelCleared = 0;
    session.levelOverTimer = 0;
    session.levelEndState = LEVEL_RUNNING;

    const int skill = applySkill(session.profile.skill);
    if (pkg == nullptr) {
        writeLog("No level package to play\n");
        leaveGame();
        return false;
    }

    // The request is used once and becomes the package's next level. A number such as -2 wraps to
    // 65534 in the cast and is then left to the range check below. During a replay it is still
    // stored, but the replay index decides what is played.
    if (gotoLevelIndex != -1) {
        pkg->nextLevel = static_cast<uint16_t>(gotoLevelIndex);
        gotoLevelIndex = -1;
    }
    // A replay plays the level it replays; otherwise the package's next level.
    const bool replay = session.replayLevelIndex != -1;
    const int i = replay ? session.replayLevelIndex : pkg->nextLevel;
    // The index comes from saved and typed numbers: outside the package's list there is no
    // level to load, and play ends as after a failed load.
    if (i < 0 || i >= session.levelNames.count) {
        writeLog("No level %d in the package\n", i);
        leaveGame();
        return false;
    }
    // A replay needs the ammunition and tank values of an earlier start, so a level without a
    // stored record cannot be replayed. The check comes before any session state is overwritten.
    const LevelRecord* stored = replay ? replayedRecord(*pkg) : nullptr;
    if (replay && stored == nullptr) {
        writeLog("No result stored for level %d\n", i);
        leaveGame();
        return false;
    }

    // Both branches gather the start values here so that the same numbers can be applied to the
    // session and later written to the live record.
    int startRed = 0;
    int startBlue = 0;
    uint8_t startAmmo[3] = {};
    if (replay) {
        // A replay starts with meters, streaks and scores at zero instead of the package's carried
        // ones. The package's own copies are not changed here, so the normal run can continue from
        // them later.
        std::memset(session.powerMeters, 0, sizeof session.powerMeters);
        session.ZorpMode = 0;
        setStreakCounters({0, 0, 0, 0, 0, 0});
        if (worldScore != nullptr) {
            worldScore->levelScore = 0;
            worldScore->totalScore = 0;
        }
        std::memcpy(startAmmo, stored->ammoAtStart, 3);
        startRed = stored->redTankAtStart;
        startBlue = stored->blueTankAtStart;
    } else {
        setMeterState(pkg->meterState);
        setStreakCounters(pkg->streakCounters);
        if (worldScore != nullptr) {
            worldScore->totalScore = static_cast<int>(pkg->totalScore);
            worldScore->levelScore = 0;
        }
        std::memcpy(startAmmo, pkg->ammo, 3);
        startRed = pkg->redTank;
        startBlue = pkg->blueTank;
    }
    std::memcpy(session.ammoPools, startAmmo, 3);
    setStartTank(redTank, startRed);
    setStartTank(blueTank, startBlue);

    const String name = *session.levelNames.at(i);
    if (!loadLevel(name.cStr(), nullptr, 0)) {
        writeLog("Failed to load level %s\n", name.cStr());
        leaveGame();
        return false;
    }
    // Cycles through five values by level index: level 7 gives 2.
    brickPopSoundIndex = i % 5;

    if (!ensureLevelRecord(*pkg, i)) {
        leaveGame();
        return false;
    }
    // The stored record again: growing the array may have moved it.
    const uint16_t attempts = pkg->levelRecords.at(replay ? session.replayLevelIndex : i)->attempts;

    saveStartedPlayer();

    LevelRecord& live = session.liveLevelRecord;
    live.reset();
    live.attempts = attempts;
    live.skill = static_cast<uint8_t>(skill);
    // The record keeps the values as they were carried, before setStartTank raised them to the
    // ball cost. A replay raises them again by the cost of the skill in force then.
    live.redTankAtStart = static_cast<uint8_t>(startRed);
    live.blueTankAtStart = static_cast<uint8_t>(startBlue);
    std::memcpy(live.ammoAtStart, startAmmo, 3);

    session.levelClock = 0;
    return true;
}

void updateLevelIntro(float dt) {
    // Runs its body until the bricks are ready, then never again for this level, so the sound and
    // the bat's assembly start once.
    if (!bricksReady) {
        if (allBricksReady()) {
            bricksReady = 1;
            if (gameSession.starField && worldBat != nullptr) {
                // The delay keeps playStarted off in the check below while the bat assembles.
                // Without the star field or a bat no delay is added here, and play can start in
                // this same call.
                worldBat->startDelay = 3.1f;
                assembleBat(3.2f);
            }
            playSoundAt("LevelOn.wav", -1, false);
        }
    }
    if (!playStarted) {
        if (bricksReady && (worldBat == nullptr || worldBat->startDelay <= 0)) {
            playStarted = 1;
        }
        // The intro timer therefore does not advance in the frame that starts play, only from the
        // next call on.
        return;
    }
    introTimer += dt;
    // The questions wait until more than a second of play has passed. The flag is set before
    // asking, so they are offered once per level even if the player has not answered yet.
    if (introTimer > 1.0f && !introHintsShown) {
        introHintsShown = 1;
        const uint8_t* hints = gameSession.profile.hintsSeen;
        if (hints[TOUR_DECLINED_FLAG] == 0) {
            messageBoxQueue.ask(&screenBitmap, languageTable.text(416).cStr(), TOUR_QUESTION_ID, -1, -1);
        }
        if (hints[BRICK_QUESTION_ANSWERED_FLAG] == 0) {
            messageBoxQueue.ask(&screenBitmap, languageTable.text(417).cStr(), BRICK_QUESTION_ID, -1, -1);
        } else {
            // Reached when the brick question was answered before: the hints are then offered
            // directly instead of asking again.
            offerBrickHints();
        }
    }
}
