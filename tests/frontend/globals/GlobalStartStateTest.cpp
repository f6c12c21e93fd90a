// The program's long-lived globals, in a test program of their own so that nothing has run
// before the first test looks at them: each starts in its start state before anything runs,
// and each frees at program exit what it came to hold.
//
// The clean-up is shown by a count of the heap blocks allocated while the globals were filled:
// an object constructed before every other global (and so destroyed after all of them) checks
// at exit that each of those blocks was freed, and ends the program with status 1 otherwise.
// The leak check cannot show this by itself, since memory a global still points to is not a
// leak to it.
#include "framework/FrameProfiler.h"
#include "framework/MessageBoxStyles.h"
#include "frontend/GameApp.h"
#include "frontend/TitleBolts.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/BallQueue.h"
#include "game/ball/Bat.h"
#include "game/ball/NewBall.h"
#include "game/hud/BackgroundLayers.h"
#include "game/hud/BonusMessage.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/GasParticleSystem.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ParticleSystem.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/StarField.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));

namespace {

// The blocks allocated while tracking is on and not freed since: an open-addressing set that
// never allocates itself, since it runs inside the allocator's hooks.
class BlockTracker {
public:
    static constexpr size_t SLOTS = 1 << 16;

    void start() { tracking = true; }
    void stop() { tracking = false; }
    bool overflowed() const { return full; }
    size_t live() const { return count; }

    void allocated(const volatile void* p) {
        if (!tracking || p == nullptr)
            return;
        if (count * 2 >= SLOTS) {
            full = true;
            return;
        }
        size_t i = slotOf(p);
        while (slots[i] != nullptr && slots[i] != TOMBSTONE)
            i = (i + 1) % SLOTS;
        slots[i] = p;
        ++count;
    }
    void freed(const volatile void* p) {
        if (p == nullptr || count == 0)
            return;
        for (size_t i = slotOf(p), probes = 0; slots[i] != nullptr && probes < SLOTS;
             i = (i + 1) % SLOTS, ++probes) {
            if (slots[i] == p) {
                slots[i] = TOMBSTONE;
                --count;
                return;
            }
        }
    }

private:
    // The mark of a freed slot: the address of a constant, never a heap block.
    static inline const char tombstoneMark = 0;
    static constexpr const volatile void* TOMBSTONE = &tombstoneMark;
    static size_t slotOf(const volatile void* p) {
        return (reinterpret_cast<uintptr_t>(p) >> 4) * 2654435761u % SLOTS;
    }

    const volatile void* slots[SLOTS] = {};
    size_t count = 0;
    bool tracking = false;
    bool full = false;
};

BlockTracker tracker;
bool checkAtExit = false;

void onMalloc(const volatile void* p, size_t) {
    tracker.allocated(p);
}
void onFree(const volatile void* p) {
    tracker.freed(p);
}

// Constructed before the program's own globals and so destroyed after them.
struct ExitCheck {
    ~ExitCheck() {
        if (!checkAtExit)
            return;
        if (tracker.live() != 0) {
            std::fprintf(stderr, "%zu blocks the globals held were not freed at exit\n", tracker.live());
            std::fflush(stderr);
            _exit(1);
        }
        std::fprintf(stderr, "every block the globals held was freed at exit\n");
    }
};
__attribute__((init_priority(101))) ExitCheck exitCheck;

std::filesystem::path builtContent() {
    return std::filesystem::path(QUIB_BIN_DIR).parent_path() / "content";
}

} // namespace

TEST(GlobalStartState, EveryGlobalStartsInItsStartState) {
    // The language table: no strings, and "Todo" for every number.
    EXPECT_EQ(languageTable.entries.count, 0);
    EXPECT_EQ(languageTable.entries.growBy, 1);
    EXPECT_EQ(languageTable.languageName.length, 0);
    for (int n : {-1, 0, 1, 600})
        EXPECT_EQ(languageTable.text(n), "Todo") << n;

    // The particle systems, the star field, the gas and the morph particles: empty.
    for (const ParticleSystem* system :
         {&debrisParticles, &effectParticles, &liquidParticles, static_cast<ParticleSystem*>(&starField)})
        EXPECT_EQ(system->particles.count, 0);
    EXPECT_EQ(gasParticles.particles.count, 0);
    EXPECT_EQ(morphParticles.particles.count, 0);
    // No cloud images yet (the list grows one at a time); the background scrolls at speed 1.
    EXPECT_EQ(gasParticles.images.count, 0);
    EXPECT_EQ(gasParticles.images.growBy, 1);
    EXPECT_EQ(gasParticles.tallestHeight, 0);
    EXPECT_EQ(backgroundIndex, 0);
    EXPECT_EQ(scrollSpeed, 1.0f);
    EXPECT_EQ(scrollTarget, 1.0f);

    EXPECT_EQ(bonusQueue.count, 0);
    EXPECT_EQ(bonusQueue.growBy, 1);
    EXPECT_EQ(ballDrawList.count, 0);
    EXPECT_EQ(ballDrawList.growBy, 1);
    for (const Bitmap* b : {&bonusTextBitmap, &screenBitmap, &cacheSurface}) {
        EXPECT_EQ(b->pixels, nullptr);
        EXPECT_EQ(b->width, 0);
    }

    EXPECT_EQ(actionTimer, 3.0f);
    for (const MascotWalker& walker : mascotWalkers) {
        EXPECT_EQ(walker.time, 0.0f);
        EXPECT_EQ(walker.inTime, 0.0f);
        EXPECT_EQ(walker.stayTime, 0.0f);
        EXPECT_EQ(walker.outTime, 0.0f);
        EXPECT_EQ(walker.revealMode, 0);
        EXPECT_EQ(walker.done, 1);
    }

    // The profiler: empty tables growing by one, its clock queried and running.
    EXPECT_EQ(sectionNames.count, 0);
    for (const DynArray<float>* table :
         {&frameTotals, &ringSamples, &ringAverages, &accumulated, &callAverages}) {
        EXPECT_EQ(table->count, 0);
        EXPECT_EQ(table->growBy, 1);
    }
    EXPECT_EQ(callCounts.count, 0);
    EXPECT_EQ(callCounts.growBy, 1);
    EXPECT_GT(profilerClock.frequency, 0);
    EXPECT_GE(profilerClock.elapsed(), 0.0);

    // The title's bolt sets are idle; the application's constructor set what it sets.
    for (const LogoBoltSet* set : {&titleBoltsGreen, &titleBoltsCyan})
        EXPECT_EQ(set->mask, nullptr);
    EXPECT_EQ(humPlaying, 0);
    EXPECT_EQ(gameSession.presentMode, 0);
    EXPECT_EQ(frameCounter, 0u);
    EXPECT_EQ(MB_STYLE_DEFAULT, 0x50000u);
}

TEST(GlobalStartState, TheLanguageTableAnswersTodoPastTheLoadedFile) {
    const std::filesystem::path english = builtContent() / "languages" / "English.txt";
    ASSERT_EQ(languageTable.load(english.string().c_str()), S_OK);
    ASSERT_GT(languageTable.entries.count, 0);
    EXPECT_NE(languageTable.text(0), "Todo");
    EXPECT_EQ(languageTable.text(languageTable.entries.count), "Todo");
    EXPECT_EQ(languageTable.text(-1), "Todo");
}

TEST(GlobalStartState, WhatTheGlobalsHoldIsFreedAtExit) {
    if (__sanitizer_install_malloc_and_free_hooks == nullptr ||
        __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) == 0)
        GTEST_SKIP() << "the allocator offers no hooks in this build";
    const std::filesystem::path english = builtContent() / "languages" / "English.txt";
    const std::string englishPath = english.string();

    tracker.start();
    const bool loaded = languageTable.load(englishPath.c_str()) == S_OK;
    for (ParticleSystem* system :
         {&debrisParticles, &effectParticles, &liquidParticles, static_cast<ParticleSystem*>(&starField)})
        system->particles.append(Particle());
    gasParticles.particles.append(FloatParticle());
    morphParticles.particles.append(FloatParticle());
    bonusQueue.append(BonusMessage(100, "Bonus", 1.0f, "bonus.wav"));
    ballDrawList.append(BallListEntry());
    const bool bolted = titleBoltsGreen.bolts.setSize(2, false) && titleBoltsCyan.bolts.setSize(3, false);
    const bool made =
        bonusTextBitmap.create(514, 20) && screenBitmap.create(64, 48) && cacheSurface.create(64, 48);
    Stopwatch section;
    profileSection("globals", section);
    tracker.stop();

    ASSERT_TRUE(loaded);
    ASSERT_TRUE(made);
    ASSERT_TRUE(bolted);
    ASSERT_FALSE(tracker.overflowed());
    EXPECT_GT(tracker.live(), 10u);
    EXPECT_EQ(sectionNames.count, 1);
    checkAtExit = true;
}
