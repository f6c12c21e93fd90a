// Trophy grading, the rank title and the trophy summary.
#include "game/hud/Trophy.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/LevelRecord.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/items/PowerItemType.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char* text(int n) {
    return languageTable.text(n).cStr();
}

// The 16 bonus counters from wallStreakBonuses up to the reserved one after quickMascotHits.
int bonusCount(const LevelRecord& record) {
    // The sum reads 16 adjacent uint16_t values straight from the record's memory, so it rests on
    // the layout of LevelRecord: a field put between these counters, or one of another size, would
    // change the result without a compile error.
    constexpr size_t FIRST = offsetof(LevelRecord, wallStreakBonuses);
    uint16_t counters[16];
    std::memcpy(counters, reinterpret_cast<const unsigned char*>(&record) + FIRST, sizeof counters);
    int sum = 0;
    for (uint16_t c : counters) {
        sum += c;
    }
    return sum;
}

// A tier's four ranks: the first whose bonus minimum is met, else the last.
int rankInTier(int bonuses, int firstString, int high, int middle, int low) {
    // The minimums must come in falling order, since the first one met wins. With 380, 80, 65, 50
    // a sum of 70 misses 80, meets 65 and gives string 381; a sum of 10 meets none and gives 383.
    if (bonuses >= high) {
        return firstString;
    }
    if (bonuses >= middle) {
        return firstString + 1;
    }
    return bonuses >= low ? firstString + 2 : firstString + 3;
}

// The tiers are tried from the hardest down and the first that fits wins; a tier takes four
// consecutive string numbers. 30 gold, 5 silver and 10 bronze make 45 levels but just 35 above
// bronze, so they miss the 40 tier and land in the one at 388. With zorpUses at 0 the two top
// tiers are closed, and even 100 gold levels end in the tier at 380.
int titleString(int gold, int silver, int bronze, int bonuses, int zorpUses) {
    const int levels = gold + silver + bronze;
    if (levels >= 100 && gold >= 90 && zorpUses >= 1) {
        return rankInTier(bonuses, 372, 200, 180, 160);
    }
    if (levels >= 80 && gold >= 70 && zorpUses >= 1) {
        return rankInTier(bonuses, 376, 140, 120, 100);
    }
    if (levels >= 60 && gold + silver >= 60) {
        return rankInTier(bonuses, 380, 80, 65, 50);
    }
    if (levels >= 40 && gold + silver >= 40) {
        return rankInTier(bonuses, 384, 40, 30, 25);
    }
    if (levels >= 20) {
        return rankInTier(bonuses, 388, 20, 16, 12);
    }
    return rankInTier(bonuses, 392, 8, 5, 2);
}

struct TrophyImages {
    Bitmap* gold = nullptr;
    Bitmap* silver = nullptr;
    Bitmap* bronze = nullptr;

    // All three, or none: the rows are sized by the gold image.
    bool load() {
        // The && stops at the first image that fails and leaves the later pointers null, so
        // forGrade may be used only after a true result.
        return getImage("gui\\trophy small gold.bmp", &gold) &&
               getImage("gui\\trophy small silver.bmp", &silver) &&
               getImage("gui\\trophy small bronze.bmp", &bronze);
    }
    const Bitmap* forGrade(int grade) const {
        return grade == TROPHY_GOLD ? gold : grade == TROPHY_SILVER ? silver : bronze;
    }
};

// One icon per level played, in rows centred on the icons still to draw.
void drawTrophyIcons(const PackageRecord& pkg, const TrophyImages* images, int gw, int gh, int margin) {
    const int width = renderWidth;
    const int levels = std::min<int>(pkg.nextLevel, pkg.levelRecords.count);
    // A row starts half its width left of the middle, and is taken as no wider than the space
    // between the margins. With width 640, margin 72 and gw 16, ten icons start at 320 - 160 / 2 =
    // 240 and a hundred at 320 - 496 / 2 = 72.
    const auto rowStart = [&](int left) { return width / 2 - std::min(left * gw, width - 2 * margin) / 2; };
    int counts[3] = {};
    int x = rowStart(levels);
    int y = scaleY(280);
    for (int k = 0; k < levels; ++k) {
        const int grade = trophyGrade(*pkg.levelRecords.at(k));
        if (images != nullptr) {
            screenBitmap.blitKeyed(*images->forGrade(grade), x, y, 0);
        }
        // Grades run from 1 to 3, hence the - 1. The tally is kept without images too, because the
        // text line below needs it.
        counts[grade - 1] += 1;
        x += gw;
        // With the numbers above, a full row wraps after 31 icons, when x reaches 568. The new
        // start counts just the icons left, which centres a short last row.
        if (x >= width - margin) {
            y += gh;
            x = rowStart(levels - k - 1);
        }
    }
    char line[256];
    std::snprintf(line, sizeof line, text(401), counts[0], counts[1], counts[2]);
    drawScreenText(1, line, scaleX(320), scaleY(35), TEXT_CENTRE);
}

} // namespace

int trophyGrade(bool fast, bool caught) {
    if (fast && caught) {
        return TROPHY_GOLD;
    }
    return fast || caught ? TROPHY_SILVER : TROPHY_BRONZE;
}

int trophyGrade(const LevelRecord& record) {
    // Whole seconds decide: 1799 tenths give 179 and count as fast, 1800 give 180 and do not.
    const unsigned seconds = record.levelTimeTenths / 10;
    return trophyGrade(seconds<180, record.itemCounts[ITEM_POINTS_500]> 0);
}

const char* rankTitle(const PackageRecord& pkg, int* gold, int* silver, int* bronze, int* bonuses) {
    int counts[3] = {};
    int bonusSum = 0;
    int zorpUses = 0;
    // Both limits are needed: nextLevel keeps out levels not yet played, the record count keeps
    // at(k) in range. With no level played all sums stay 0 and the title is string 395.
    for (int k = 0; k < pkg.nextLevel && k < pkg.levelRecords.count; ++k) {
        const LevelRecord& record = *pkg.levelRecords.at(k);
        counts[trophyGrade(record) - 1] += 1;
        bonusSum += bonusCount(record);
        zorpUses += record.zorpModeUsed;
    }
    for (auto [out, value] : {std::pair{gold, counts[0]}, std::pair{silver, counts[1]},
                              std::pair{bronze, counts[2]}, std::pair{bonuses, bonusSum}}) {
        if (out != nullptr) {
            *out = value;
        }
    }
    return text(titleString(counts[0], counts[1], counts[2], bonusSum, zorpUses));
}

void drawTrophyRow(const Bitmap* image, int left, int top, int width, int count, const char* label) {
    if (image != nullptr) {
        const int w = image->width;
        // The row is centred by its drawn width, 3 pixels per icon plus one icon. With width 496,
        // an icon 32 wide and count 40, x starts 172 past left. A count of 200 would start before
        // left, so it is clamped there and the loop below stops after 155 icons; the caption still
        // tells the full count.
        int x = left + (width - 3 * count - w) / 2;
        if (x < left) {
            x = left;
        }
        for (int i = 0; i < count && x < left + width - w; ++i, x += 3) {
            screenBitmap.blitKeyed(*image, x, top, 0);
        }
    }
    char caption[256];
    std::snprintf(caption, sizeof caption, "%d %s", count, label);
    drawScreenText(1, caption, scaleX(320), scaleY(renderHeight - top - 30), TEXT_CENTRE);
}

void drawTrophySummary() {
    const PackageRecord* pkg = currentPackageRecord();
    if (pkg == nullptr) {
        return;
    }
    int gold = 0, silver = 0, bronze = 0;
    char title[256];
    // This call also fills gold, silver and bronze, which the rows below read, so it has to come
    // before them.
    std::snprintf(title, sizeof title, text(396), rankTitle(*pkg, &gold, &silver, &bronze, nullptr));
    drawScreenText(1, text(397), scaleX(320), scaleY(205), TEXT_CENTRE);
    drawScreenText(1, title, renderWidth / 2, renderHeight / 2, TEXT_CENTRE);

    // A missing icon image is never read: the texts are drawn without the icons.
    TrophyImages images;
    const bool loaded = images.load();
    const int gw = loaded ? images.gold->width : 0;
    const int gh = loaded ? images.gold->height : 0;
    const int margin = scaleX(72);
    // Beyond 90 levels the trophies are drawn as three rows of overlapping icons, one per grade,
    // instead of one full icon per level.
    if (pkg->nextLevel > 90) {
        const int width = renderWidth - 2 * margin;
        const int top = scaleY(280);
        drawTrophyRow(loaded ? images.gold : nullptr, margin, top, width, gold, text(398));
        drawTrophyRow(loaded ? images.silver : nullptr, margin, top + gh, width, silver, text(399));
        drawTrophyRow(loaded ? images.bronze : nullptr, margin, top + 2 * gh, width, bronze, text(400));
        return;
    }
    drawTrophyIcons(*pkg, loaded ? &images : nullptr, gw, gh, margin);
}
