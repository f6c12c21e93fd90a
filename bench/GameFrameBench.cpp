// Whole frames of the game, run inside the real program: the GameApp starts from the built
// content on SDL's dummy drivers and, at its first title frame, runs these benchmarks and quits.
//   title.frame/budget_1ms   the title screen drawn (its art, texts, option page, logo lightning)
//   play.intro/budget_1ms    a frame of the level intro: 200 bricks popping in, HUD, backgrounds
//   play.frame/budget_1ms    the busiest play frame: 200 bricks, 8 balls, 1,000 particles, 4 arcs,
//                            shots in flight, status and bonus texts, the HUD and backgrounds
//   level.load/budget_200us  a level of 500 placements built into the world list
// Each play frame is updated and drawn into the back buffer, not presented, with the fixed step
// of 0.01 s the play step takes after a timing reset. The frame benchmarks time every frame on
// its own (manual time, so the scene's rebuilds between runs of frames are not counted); the
// time reported is the mean frame, and the counters give the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include "BuiltPackScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/CrtRandom.h"
#include "framework/Stopwatch.h"
#include "framework/VirtualResolution.h"
#include "frontend/GameApp.h"
#include "frontend/state/GameSession.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/ball/LightningArcs.h"
#include "game/ball/NewBall.h"
#include "game/ball/Steering.h"
#include "game/bricks/LevelContainer.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItemType.h"
#include "game/play/GameMode.h"
#include "game/play/LevelStart.h"
#include "game/play/PlayStep.h"
#include "game/world/GameObject.h"
#include "game/world/Playfield.h"
#include "game/world/WorldList.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ParticleSystem.h"
#include "platform/CommandLine.h"

namespace fs = std::filesystem;

namespace {

// Frames run over one scene before it is built anew, so that the balls cannot clear the level.
constexpr int FRAMES_PER_SCENE = 100;
constexpr int BRICKS = 200;
constexpr int BALLS = 8;
constexpr float LIFE = 1e6f;

GameApp* app = nullptr;

// The frame times of one benchmark run, for the median and the 99th percentile.
struct FrameTimes {
    std::vector<double> seconds;
    double at(double q) {
        if (seconds.empty())
            return 0;
        std::sort(seconds.begin(), seconds.end());
        return seconds[std::min(seconds.size() - 1, static_cast<std::size_t>(q * seconds.size()))] * 1e6;
    }
};

// The counters of every benchmark here (the CSV report wants the same ones in each run): the
// frame times' median and 99th percentile, and what the world held at the end.
void report(benchmark::State& state, FrameTimes& times) {
    state.counters["median_us"] = times.at(0.5);
    state.counters["p99_us"] = times.at(0.99);
    int bricks = 0, balls = 0, shots = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        bricks += o->kind == OBJ_BRICK ? 1 : 0;
        balls += o->kind == OBJ_BALL ? 1 : 0;
        shots += o->kind == OBJ_SHOT ? 1 : 0;
    }
    state.counters["bricks"] = bricks;
    state.counters["balls"] = balls;
    state.counters["shots"] = shots;
    state.counters["arcs"] = arcList.count;
    state.counters["particles"] = effectParticles.particles.count + liquidParticles.particles.count;
}

// Times one call of frame as the iteration's time.
template <typename Frame> void timeFrame(benchmark::State& state, FrameTimes& times, Frame&& frame) {
    Stopwatch watch;
    frame();
    const double elapsed = watch.elapsed();
    state.SetIterationTime(elapsed);
    times.seconds.push_back(elapsed);
}

// The codes of the level the track start loaded, for bricks of the kinds the game has.
std::vector<uint16_t> levelCodes() {
    std::vector<uint16_t> codes;
    if (levelContainer != nullptr) {
        for (int i = 0; i < levelContainer->placements.count; ++i)
            codes.push_back(levelContainer->placements.at(i)->code);
    }
    if (codes.empty())
        codes.push_back(1);
    return codes;
}

// count placements on a grid over the upper playfield (design positions), codes in turn.
void placeBricks(int count, const std::vector<uint16_t>& codes) {
    levelContainer->placements.clear();
    constexpr int COLUMNS = 20;
    for (int i = 0; i < count; ++i) {
        BrickPlacement p{};
        p.x = static_cast<uint16_t>(80 + (i % COLUMNS) * 24);
        p.y = static_cast<uint16_t>(100 + (i / COLUMNS) * 12 % 240);
        p.code = codes[static_cast<std::size_t>(i) % codes.size()];
        levelContainer->placements.append(p);
    }
}

void removeBricks() {
    for (GameObject* o = worldHead; o != nullptr;) {
        GameObject* next = o->next;
        if (o->kind == OBJ_BRICK)
            deleteObject(o);
        o = next;
    }
}

// The track and the first level started as the loading screen does, the level's bricks
// replaced by 200 of its kinds: the first frame of the level intro follows.
void startIntroScene() {
    crtSrand(1);
    if (!startTrack() || !startLevel())
        fail("the first level of the package cannot be started");
    static const std::vector<uint16_t> codes = levelCodes();
    removeBricks();
    placeBricks(BRICKS, codes);
    buildLevelBricks();
    gameMode = MODE_PLAY;
    timingResetRequested = 1;
}

Ball* addBall(float x, float y, float vx, float vy) {
    Ball* ball = new Ball();
    ball->paid = 1;
    ball->loadSprites();
    ball->x = ball->prevX = x;
    ball->y = ball->prevY = y;
    ball->vx = vx;
    ball->vy = vy;
    insertObject(ball);
    return ball;
}

void fillParticles(ParticleSystem& system, int count, uint32_t colour) {
    for (int i = 0; i < count; ++i)
        system.add(static_cast<float>(scaleX(80 + crtRand() % 480)),
                   static_cast<float>(scaleY(100 + crtRand() % 300)), crtRandUniform(-40, 40),
                   crtRandUniform(-40, 40), colour, LIFE, 0);
}

// The intro scene run to play, then everything the busiest frame has put into it.
void startPlayScene() {
    startIntroScene();
    startPlay();
    for (int b = 0; b < BALLS; ++b) {
        const float angle = 0.4f + 0.3f * static_cast<float>(b);
        addBall(static_cast<float>(scaleX(120 + 50 * b)), static_cast<float>(scaleY(330)),
                gameSession.ballSpeed * std::cos(angle), -gameSession.ballSpeed * std::sin(angle));
    }
    fillParticles(effectParticles, 500, 0xFFC040);
    fillParticles(liquidParticles, 500, 0x2080FF);
    const Vec2 none;
    for (int a = 0; a < 4; ++a) {
        const Vec2 from(static_cast<float>(scaleX(100 + 120 * a)), static_cast<float>(scaleY(120)));
        const Vec2 to(static_cast<float>(scaleX(140 + 120 * a)), static_cast<float>(scaleY(360)));
        createArc("gui\\bolt cyan small.bmp", from, to, nullptr, nullptr, none, none, 3, 4.0f, 5);
    }
    if (worldBat != nullptr) {
        for (int s = 0; s < 6; ++s)
            worldBat->spawnShot("effects\\cannon shot00.bmp", 200.0f, static_cast<float>(s * 12 - 30),
                                ITEM_CANNON, 2, 3.0f);
    }
    setStatusMessage("Multiball!", 1e6f);
    awardPoints("Bonus", 500, 1e6f, nullptr, 0, 0);
    timingResetRequested = 1;
}

void playFrame() {
    timingResetRequested = 1; // the fixed step of 0.01 s
    runGameFrame();
}

template <void (*Start)()> void framesOf(benchmark::State& state) {
    FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % FRAMES_PER_SCENE == 0)
            Start();
        timeFrame(state, times, playFrame);
    }
    report(state, times);
    deleteAllObjects();
    gameMode = MODE_MENU;
}

void titleFrame(benchmark::State& state) {
    FrameTimes times;
    app->drawTitleScreen(false); // the first frame loads the title's images
    for (auto _ : state)
        timeFrame(state, times, [] { app->drawTitleScreen(false); });
    report(state, times);
}

// A level of 500 placements built into the world list (the level's own load has read them).
void levelLoad(benchmark::State& state) {
    startIntroScene();
    removeBricks();
    placeBricks(500, levelCodes());
    for (auto _ : state) {
        buildLevelBricks();
        state.PauseTiming();
        removeBricks();
        state.ResumeTiming();
    }
    FrameTimes none;
    report(state, none);
    deleteAllObjects();
    gameMode = MODE_MENU;
}

BENCHMARK(titleFrame)->Name("title.frame/budget_1ms")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(framesOf<startIntroScene>)
    ->Name("play.intro/budget_1ms")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(framesOf<startPlayScene>)
    ->Name("play.frame/budget_1ms")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(levelLoad)->Name("level.load/budget_200us")->Unit(benchmark::kMicrosecond);

// The game, which runs the benchmarks at its first title frame and then quits.
class BenchApp : public GameApp {
public:
    int frame() override {
        const int result = GameApp::frame();
        if (!ran && screen == SCREEN_TITLE) {
            ran = true;
            gameSession.autoPause = 0;
            gameSession.maxFps = 0;
            benchmark::RunSpecifiedBenchmarks();
            requestQuit();
        }
        return result;
    }
    bool ran = false;
};

// A folder of its own for the game: the built content linked in, the per-user folders inside.
void prepareFolders() {
    const fs::path root = fs::temp_directory_path() / ("quib-gameframebench-" + std::to_string(getpid()));
    const fs::path content = root / "content";
    fs::create_directories(content);
    for (const char* entry : {"languages", "levels", "zorp.pak", "help.html"}) {
        const fs::path from = fs::path(QUIB_CONTENT_DIR) / entry;
        if (fs::exists(from))
            fs::create_symlink(from, content / entry);
    }
    if (!fs::exists(content / "zorp.pak"))
        fail("no data pack: build the content first");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("HOME", root.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fs::current_path(content);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(fs::temp_directory_path() / ("quib-gameframebench-" + std::to_string(getpid())),
                       ignored);
    });
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    prepareFolders();
    platform::setCommandLineText("\"quib\"");
    BenchApp game;
    app = &game;
    game.run(gameStartupRecord(nullptr));
    if (!game.ran)
        fail("the title screen was never reached");
    benchmark::Shutdown();
    return 0;
}
