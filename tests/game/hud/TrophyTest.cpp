// Trophies: the grading rule at its time and item limits, the rank title's tiers and bonus
// ranks, the trophy rows and the level-done summary read from the back buffer.
#include "LevelFlowTestWorld.h"

#include "frontend/state/PackageRecord.h"
#include "game/hud/Trophy.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <tuple>

namespace {

LevelRecord record(uint32_t tenths, bool caught) {
    LevelRecord r;
    r.reset();
    r.levelTimeTenths = tenths;
    r.itemCounts[ITEM_POINTS_500] = caught ? 1 : 0;
    return r;
}

LevelRecord gradedRecord(int grade) {
    return record(grade == TROPHY_BRONZE   ? 1800
                  : grade == TROPHY_SILVER ? 1800
                                           : 100,
                  grade != TROPHY_BRONZE);
}

// Puts the given numbers of gold, silver and bronze results into the package, spreads the
// bonuses over the 16 counters of the first record, and marks ZorpMode used in the last.
void fillPackage(PackageRecord& pkg, int gold, int silver, int bronze, int bonuses, int zorp) {
    pkg.levelRecords.clear();
    for (int grade : {TROPHY_GOLD, TROPHY_SILVER, TROPHY_BRONZE}) {
        const int n = grade == TROPHY_GOLD ? gold : grade == TROPHY_SILVER ? silver : bronze;
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(pkg.levelRecords.append(gradedRecord(grade)));
    }
    if (pkg.levelRecords.count == 0)
        ASSERT_TRUE(pkg.levelRecords.append(record(1800, false)));
    LevelRecord& first = *pkg.levelRecords.at(0);
    uint16_t counters[16] = {};
    for (int i = 0; i < bonuses; ++i)
        counters[i % 16] += 1;
    std::memcpy(reinterpret_cast<unsigned char*>(&first) + offsetof(LevelRecord, wallStreakBonuses), counters,
                sizeof counters);
    pkg.levelRecords.at(pkg.levelRecords.count - 1)->zorpModeUsed = static_cast<uint8_t>(zorp);
    pkg.nextLevel = static_cast<uint16_t>(gold + silver + bronze);
}

void useNumberedTexts() {
    languageTable.entries.clear();
    for (int n = 0; n < 500; ++n)
        languageTable.entries.append(String("text ") + String(static_cast<int32_t>(n)));
}

TEST(TrophyGradeTest, TimeAndItemLimits) {
    struct Case {
        uint32_t tenths;
        bool caught;
        int grade;
    } cases[] = {
        {1799, true, TROPHY_GOLD},    {1800, true, TROPHY_SILVER}, {1799, false, TROPHY_SILVER},
        {1800, false, TROPHY_BRONZE}, {0, true, TROPHY_GOLD},      {0xFFFFFFFF, false, TROPHY_BRONZE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trophyGrade(record(c.tenths, c.caught)), c.grade) << c.tenths << " " << c.caught;
}

TEST(RankTitleTest, TiersAndBonusRanks) {
    useNumberedTexts();
    struct Case {
        int gold, silver, bronze, bonuses, zorp, title;
    } cases[] = {
        {100, 0, 0, 200, 1, 372}, {100, 0, 0, 199, 1, 373}, {90, 10, 0, 160, 1, 374},
        {90, 10, 0, 159, 1, 375}, {100, 0, 0, 200, 0, 380}, // no ZorpMode: down to the third tier
        {70, 10, 0, 140, 1, 376}, {70, 10, 0, 120, 1, 377}, {70, 10, 0, 100, 1, 378},
        {70, 10, 0, 99, 1, 379},  {89, 11, 0, 200, 1, 376}, // 89 gold is short of the first tier
        {0, 60, 0, 80, 0, 380},   {30, 30, 0, 65, 0, 381},  {30, 30, 0, 50, 0, 382},
        {30, 30, 0, 49, 0, 383},  {30, 29, 1, 80, 0, 384}, // gold and silver one short of 60
        {20, 20, 0, 40, 0, 384},  {20, 20, 0, 30, 0, 385},  {20, 20, 0, 25, 0, 386},
        {20, 20, 0, 24, 0, 387},  {0, 0, 20, 20, 0, 388},   {0, 0, 20, 16, 0, 389},
        {0, 0, 20, 12, 0, 390},   {0, 0, 20, 11, 0, 391},   {0, 0, 19, 8, 0, 392},
        {0, 0, 19, 5, 0, 393},    {0, 0, 19, 2, 0, 394},    {0, 0, 19, 1, 0, 395},
    };
    for (const Case& c : cases) {
        PackageRecord pkg;
        fillPackage(pkg, c.gold, c.silver, c.bronze, c.bonuses, c.zorp);
        int g = -1, s = -1, b = -1, x = -1;
        EXPECT_EQ(std::string(rankTitle(pkg, &g, &s, &b, &x)), "text " + std::to_string(c.title))
            << c.gold << "/" << c.silver << "/" << c.bronze << " X " << c.bonuses << " Z " << c.zorp;
        EXPECT_EQ(g, c.gold);
        EXPECT_EQ(s, c.silver);
        EXPECT_EQ(b, c.bronze);
        EXPECT_EQ(x, c.bonuses);
    }
    languageTable.entries.clear();
}

TEST(RankTitleTest, CountsOnlyLevelsPlayedAndStored) {
    useNumberedTexts();
    PackageRecord empty;
    empty.nextLevel = 5;
    int g = -1, s = -1, b = -1, x = -1;
    EXPECT_STREQ(rankTitle(empty, &g, &s, &b, &x), "text 395");
    EXPECT_EQ(g + s + b + x, 0);
    EXPECT_STREQ(rankTitle(empty, nullptr, nullptr, nullptr, nullptr), "text 395");

    // Records past nextLevel are not counted; each out pointer may be missing.
    PackageRecord pkg;
    fillPackage(pkg, 3, 0, 0, 0, 0);
    pkg.nextLevel = 2;
    EXPECT_STREQ(rankTitle(pkg, &g, nullptr, nullptr, nullptr), "text 395");
    EXPECT_EQ(g, 2);
    languageTable.entries.clear();
    // Outside the table the title is the table's default text.
    EXPECT_EQ(std::string(rankTitle(pkg, nullptr, nullptr, nullptr, nullptr)), "Todo");
}

using flowtest::LevelFlowTest;

constexpr uint32_t GOLD = 0x00FFD700;
constexpr uint32_t SILVER = 0x00C0C0C0;
constexpr uint32_t BRONZE = 0x00CD7F32;
constexpr int ICON_W = 6;
constexpr int ICON_H = 10;

class TrophySummaryTest : public LevelFlowTest {
protected:
    void writeIcons(bool withBronze = true) {
        world.writeImage("gui\\trophy small gold.bmp", ICON_W, ICON_H, GOLD);
        world.writeImage("gui\\trophy small silver.bmp", ICON_W, ICON_H, SILVER);
        if (withBronze)
            world.writeImage("gui\\trophy small bronze.bmp", ICON_W, ICON_H, BRONZE);
    }
    // Pixels of the colour in the back buffer.
    static int countColour(uint32_t colour) {
        int n = 0;
        for (int i = 0; i < screenBitmap.width * screenBitmap.height; ++i)
            n += (screenBitmap.pixels[i] & 0xFFFFFF) == colour ? 1 : 0;
        return n;
    }
    // The icons' top rows of the colour: one per icon drawn (a row where none overlap).
    static int iconsAt(uint32_t colour, int y) {
        int n = 0;
        for (int x = 0; x < screenBitmap.width; ++x)
            n += (screenBitmap.pixels[y * screenBitmap.width + x] & 0xFFFFFF) == colour ? 1 : 0;
        return n / ICON_W;
    }
};

TEST_F(TrophySummaryTest, ManyLevelsDrawThreeRowsWithCaptions) {
    writeIcons();
    fillPackage(pkg(), 50, 30, 15, 0, 0);
    drawTrophySummary();
    // The rows overlap their icons: each row is a solid run of its colour, one icon high.
    for (auto [colour, top, count] :
         {std::tuple{GOLD, 280, 50}, std::tuple{SILVER, 290, 30}, std::tuple{BRONZE, 300, 15}}) {
        const uint32_t* row = screenBitmap.pixels + top * screenBitmap.width;
        int run = 0;
        for (int x = 0; x < screenBitmap.width; ++x)
            run += (row[x] & 0xFFFFFF) == colour ? 1 : 0;
        EXPECT_EQ(run, 3 * (count - 1) + ICON_W) << count;
        const int left = 72 + (640 - 144 - 3 * count - ICON_W) / 2;
        EXPECT_EQ(row[left] & 0xFFFFFF, colour);
        EXPECT_NE(row[left - 1] & 0xFFFFFF, colour);
    }
    EXPECT_EQ(countColour(GOLD), (3 * 49 + ICON_W) * ICON_H);
    const auto* gold = frontEnd.findText("50 text 398");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->bottom, 480 - 280 - 30);
    ASSERT_NE(frontEnd.findText("15 text 400"), nullptr);
    EXPECT_EQ(frontEnd.findText("15 text 400")->bottom, 480 - 300 - 30);
    EXPECT_TRUE(frontEnd.drew("30 text 399"));
    EXPECT_TRUE(frontEnd.drew("text 397"));
    EXPECT_TRUE(frontEnd.drew("text 396")) << "the numbered text holds no conversion";
    EXPECT_FALSE(frontEnd.drew("text 401"));
}

TEST_F(TrophySummaryTest, NinetyLevelsDrawOneIconEach) {
    writeIcons();
    *languageTable.entries.at(401) = String("G %d S %d B %d");
    *languageTable.entries.at(396) = String("Title: %s");
    fillPackage(pkg(), 40, 30, 20, 0, 0);
    drawTrophySummary();
    EXPECT_EQ(countColour(GOLD), 40 * ICON_W * ICON_H);
    EXPECT_EQ(countColour(SILVER), 30 * ICON_W * ICON_H);
    EXPECT_EQ(countColour(BRONZE), 20 * ICON_W * ICON_H);
    // The first row is 496 pixels wide from x 72 and ends when x reaches 568, after 83 icons;
    // the last 7 are centred one icon height lower.
    int first = 0;
    for (uint32_t c : {GOLD, SILVER, BRONZE})
        first += iconsAt(c, 280);
    EXPECT_EQ(first, 83);
    EXPECT_EQ(iconsAt(BRONZE, 290), 7);
    EXPECT_EQ(screenBitmap.pixels[290 * 640 + 320 - 7 * ICON_W / 2] & 0xFFFFFF, BRONZE);
    EXPECT_NE(screenBitmap.pixels[290 * 640 + 320 - 7 * ICON_W / 2 - 1] & 0xFFFFFF, BRONZE);
    EXPECT_TRUE(frontEnd.drew("G 40 S 30 B 20"));
    EXPECT_TRUE(frontEnd.drew("Title: text 383"));
}

TEST_F(TrophySummaryTest, NeverPastTheStoredRecords) {
    writeIcons();
    fillPackage(pkg(), 2, 0, 0, 0, 0);
    pkg().nextLevel = 9;
    *languageTable.entries.at(401) = String("%d %d %d");
    drawTrophySummary();
    EXPECT_EQ(countColour(GOLD), 2 * ICON_W * ICON_H);
    EXPECT_TRUE(frontEnd.drew("2 0 0"));
}

TEST_F(TrophySummaryTest, AMissingIconImageDrawsTheTextsAlone) {
    writeIcons(false);
    *languageTable.entries.at(401) = String("%d %d %d");
    fillPackage(pkg(), 1, 1, 1, 0, 0);
    drawTrophySummary();
    EXPECT_EQ(countColour(GOLD) + countColour(SILVER), 0);
    EXPECT_TRUE(frontEnd.drew("1 1 1"));
    EXPECT_TRUE(frontEnd.drew("text 397"));

    frontEnd.clear();
    fillPackage(pkg(), 91, 0, 0, 0, 0);
    drawTrophySummary();
    EXPECT_EQ(countColour(GOLD), 0);
    EXPECT_TRUE(frontEnd.drew("91 text 398"));
    EXPECT_TRUE(frontEnd.drew("0 text 400"));
}

TEST_F(TrophySummaryTest, ARowOfNoTrophiesDrawsItsCaption) {
    writeIcons();
    Bitmap* gold = nullptr;
    ASSERT_TRUE(getImage("gui\\trophy small gold.bmp", &gold));
    drawTrophyRow(gold, 72, 100, 496, 0, "gold");
    EXPECT_EQ(countColour(GOLD), 0);
    EXPECT_EQ(frontEnd.drawnTexts(), std::vector<std::string>{"0 gold"});

    // A row too long for its width stops before the icons would pass its right edge.
    drawTrophyRow(gold, 10, 100, 30, 100, "gold");
    const uint32_t* row = screenBitmap.pixels + 100 * 640;
    EXPECT_EQ(row[10] & 0xFFFFFF, GOLD);
    EXPECT_EQ(row[10 + 30 - ICON_W + 2] & 0xFFFFFF, GOLD);
    EXPECT_NE(row[10 + 30] & 0xFFFFFF, GOLD);
    EXPECT_NE(row[9] & 0xFFFFFF, GOLD);
}

} // namespace
