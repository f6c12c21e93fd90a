// The players and packages screen: the player, the skill, the level package and the level to
// play, with their buttons; the result of the selected level or the progress of a statistics
// submission; the statistics page and the tell-a-friend dialog.
#include "frontend/PlayersScreen.h"

#include "framework/InputHelpers.h"
#include "framework/MessageBoxStyles.h"
#include "framework/VirtualResolution.h"
#include "frontend/AssetPreload.h"
#include "frontend/GameApp.h"
#include "frontend/ShellOpen.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/LevelPackages.h"
#include "frontend/state/PlayerList.h"
#include "frontend/state/PlayerProfile.h"
#include "game/hud/Trophy.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "platform/LocalDateTime.h"
#include "platform/MessageBox.h"
#include "web/StatsSubmission.h"
#include "web/TellAFriend.h"
#include "web/UrlQuery.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

// The sprite families this screen preloads while it waits, in its own order.
constexpr ImageFamily PRELOADED_FAMILIES[] = {
    {"objects\\saucer00", 16},  {"powerups\\ppu00", 30},      {"powerups\\ppd00", 30},
    {"powerups\\pbup00", 30},   {"powerups\\pbdown00", 30},   {"powerups\\pred00", 30},
    {"powerups\\pblue00", 30},  {"powerups\\ppbigger00", 30}, {"powerups\\ppsmaller00", 30},
    {"powerups\\pmball00", 30}, {"powerups\\pgona00", 30},    {"powerups\\pgonb00", 30},
    {"powerups\\pgonc00", 30},  {"powerups\\pauto00", 30},    {"powerups\\prb00", 30},
    {"balls\\ball00", 30},      {"effects\\elec", 6},         {"effects\\aspark5", 7},
    {"effects\\aspark", 7},     {"effects\\abrspark", 5},
};
// How long each frame may spend preloading, counted from the frame's start, in seconds.
constexpr double PRELOAD_BUDGET = 0.05;

PreloadPosition preloadPosition;
// The divider's scroll, in back-buffer pixels, and the name cursor's blink clock.
float dividerOffset = 0;
float blinkTime = 0;

// The text column and the arrow gap, in design units.
constexpr int X0 = 60;
constexpr int GAP = 0;
constexpr int SMALL_BUTTON = 0;
constexpr int MEDIUM_BUTTON = 1;
constexpr int LARGE_BUTTON = 2;
constexpr int TELL_A_FRIEND_PRODUCT = 17;
constexpr float DIVIDER_SPEED = 200.0f; // design pixels per second
// The large trophies are drawn keyed on black, as the small ones are.
constexpr uint32_t TROPHY_KEY = 0;

const char* text(int n) {
    return languageTable.text(n).cStr();
}

// The line height of font 1 in design units.
int lineHeight(const GameApp& app) {
    return unscaleY(app.fonts[1].lineHeight());
}

const char* skillName(int skill) {
    return skill >= 0 && skill <= 3 ? text(193 + skill) : "";
}

// The stored result of a level below the package's next level; null when it has none.
const LevelRecord* storedResult(const PackageRecord* record, int level) {
    if (record == nullptr || level < 0 || level >= record->nextLevel || level >= record->levelRecords.count) {
        return nullptr;
    }
    return record->levelRecords.at(level);
}

// One line of at most capacity - 1 characters. The language strings used here are checked
// formats (their conversions are the ones passed), and names only ever arrive as arguments.
template <size_t capacity = 256> std::string formatted(const char* format, ...) {
    char line[capacity];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return length < 0 ? std::string() : std::string(line);
}

// The level's file name without folder and extension, at most 31 characters.
std::string levelBaseName(const String& levelName) {
    std::string name(levelName.view());
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    if (name.size() > 31) {
        name.resize(31);
    }
    return name;
}

// "<label>: <date> <time>" of a stored UTC time; false when either part cannot be formatted.
bool dateLine(int label, const SYSTEMTIME& time, std::string& line) {
    std::string date;
    std::string clock;
    if (!platform::formatLocalDate(time, date) || !platform::formatLocalTimeWithoutSeconds(time, clock)) {
        return false;
    }
    line = formatted("%s: %s %s", text(label), date.c_str(), clock.c_str());
    return true;
}

// The buttons in the order they are hit-tested.
void buildButtons(GameApp& app) {
    const int L = lineHeight(app);
    const int w0 =
        unscaleX(app.hotSpots.images.count > 0 ? (*app.hotSpots.images.at(SMALL_BUTTON))->width : 0);
    const int ax = X0 - 2 * w0 - 2;
    const int rightArrow = ax + w0 + GAP;
    const String left("<");
    const String right(">");
    app.hotSpots.page = PLAYERS_BUTTON_PAGE;
    app.hotSpots.clearButtons(16);
    app.addButton(PLAYERS_PREVIOUS_PLAYER, ax, 60 + L, SMALL_BUTTON, left);
    app.addButton(PLAYERS_NEXT_PLAYER, rightArrow, 60 + L, SMALL_BUTTON, right);
    app.addButton(PLAYERS_EDIT_NAME, 440, 60 + L, MEDIUM_BUTTON, languageTable.text(172));
    app.addButton(PLAYERS_NEW_PLAYER, 490, 60 + L, MEDIUM_BUTTON, languageTable.text(173));
    app.addButton(PLAYERS_DELETE_PLAYER, 540, 60 + L, MEDIUM_BUTTON, languageTable.text(174));
    app.addButton(PLAYERS_SKILL_DOWN, ax, 60 + 4 * L, SMALL_BUTTON, left);
    app.addButton(PLAYERS_SKILL_UP, rightArrow, 60 + 4 * L, SMALL_BUTTON, right);
    app.addButton(PLAYERS_PREVIOUS_PACKAGE, ax, 60 + 6 * L, SMALL_BUTTON, left);
    app.addButton(PLAYERS_NEXT_PACKAGE, rightArrow, 60 + 6 * L, SMALL_BUTTON, right);
    app.addButton(PLAYERS_RESET_PACKAGE, 440, 60 + 6 * L, MEDIUM_BUTTON, languageTable.text(175));
    app.addButton(PLAYERS_REMOVE_PACKAGE, 490, 60 + 6 * L, MEDIUM_BUTTON, languageTable.text(174));
    app.addButton(PLAYERS_PREVIOUS_LEVEL, ax, 60 + 15 * L, SMALL_BUTTON, left);
    app.addButton(PLAYERS_NEXT_LEVEL, rightArrow, 60 + 15 * L, SMALL_BUTTON, right);
    app.addButton(PLAYERS_LEVEL_BACK_TEN, ax, 60 + 16 * L + GAP, SMALL_BUTTON, String("<<"));
    app.addButton(PLAYERS_LEVEL_ON_TEN, rightArrow, 60 + 16 * L + GAP, SMALL_BUTTON, String(">>"));
    app.addButton(PLAYERS_PLAY, 440, 310, LARGE_BUTTON, languageTable.text(177));
    app.addButton(PLAYERS_STATISTICS, 440, 360, LARGE_BUTTON, languageTable.text(178));
    app.addButton(PLAYERS_TELL_A_FRIEND, 440, 410, LARGE_BUTTON, languageTable.text(179));
    app.addButton(PLAYERS_CLOSE, 600, 26, SMALL_BUTTON, String("x"));
}

// The enabled states and the play button's caption for the current player and package.
void updateButtons(GameApp& app) {
    HotSpotList& buttons = app.hotSpots;
    const PlayerProfile& profile = gameSession.profile;
    const PackageRecord* record = currentPackageRecord();
    const int next = currentLevelsReached();
    const bool severalPlayers = gameSession.playerNames.count > 1;
    for (int id : {PLAYERS_PREVIOUS_PLAYER, PLAYERS_NEXT_PLAYER, PLAYERS_DELETE_PLAYER}) {
        buttons.setEnabled(id, severalPlayers);
    }
    buttons.setEnabled(PLAYERS_PREVIOUS_PACKAGE, profile.packages.count != 1);
    buttons.setEnabled(PLAYERS_NEXT_PACKAGE, profile.packages.count != 1);
    buttons.setEnabled(PLAYERS_PREVIOUS_LEVEL, next != 0);
    buttons.setEnabled(PLAYERS_NEXT_LEVEL, next != 0);
    buttons.setEnabled(PLAYERS_LEVEL_BACK_TEN, next > 10);
    buttons.setEnabled(PLAYERS_LEVEL_ON_TEN, next > 10);
    buttons.setEnabled(PLAYERS_REMOVE_PACKAGE, record == nullptr || !isBuiltInPackage(record->name));
    int caption = 224;
    if (record != nullptr && record->valid) {
        caption = app.selectedLevel == next ? 177 : 225;
    }
    buttons.setCaption(PLAYERS_PLAY, languageTable.text(caption));
}

// The level choice moved by step, wrapping from either end to the other: below 0 it becomes
// the levels reached, above them 0.
void stepLevel(GameApp& app, int step) {
    const int next = currentLevelsReached();
    const int level = app.selectedLevel + step;
    app.selectedLevel = level < 0 ? next : level > next ? 0 : level;
}

bool askYesNo(int question, int caption) {
    return MessageBoxA(gameWindow, text(question), text(caption),
                       MB_STYLE_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The statistics: unsent results are offered for sending first; otherwise the game makes way
// for the statistics page in the browser.
void viewStatistics(GameApp& app) {
    const PackageRecord* record = currentPackageRecord();
    bool anySent = false;
    bool anyUnsent = false;
    for (int level = 0; record != nullptr && level < record->nextLevel && level < record->levelRecords.count;
         ++level) {
        if (record->levelRecords.at(level)->sent) {
            anySent = true;
        } else {
            anyUnsent = true;
        }
    }
    if (anyUnsent) {
        if (MessageBoxA(gameWindow, text(186), text(187), MB_STYLE_YESNO | MB_ICONQUESTION) == IDYES) {
            submitStats();
            return;
        }
    } else if (MessageBoxA(gameWindow, text(190), text(191), MB_STYLE_OKCANCEL | MB_ICONINFORMATION) !=
               IDOK) {
        // Cancel, or a box that could not be shown.
        return;
    }
    app.requestMinimize();
    String address = String("http://") + statsHost() + "/stats.asp";
    if (anySent) {
        appendQueryParam(address, "Action", "LoginSubmit");
        appendQueryParam(address, "GameGUID", gameSession.profile.gameGuid.cStr());
    }
    appendQueryParam(address, "pid", "qv");
    // A page that cannot be opened shows nothing.
    shellOpen(gameWindow, address.cStr(), SW_SHOWNORMAL, true);
}

bool click(GameApp& app) {
    if (app.hotSpots.page != PLAYERS_BUTTON_PAGE) {
        return false;
    }
    updateButtons(app);
    const int id = app.hotSpots.hitTest(app.mouse.x, app.mouse.y);
    if (id < 0) {
        return false;
    }
    PlayerProfile& profile = gameSession.profile;
    // Play with a playable package and "x" leave the screen without the click.
    const PackageRecord* record = currentPackageRecord();
    const bool leaves = id == PLAYERS_CLOSE || (id == PLAYERS_PLAY && record != nullptr && record->valid);
    if (!leaves) {
        app.playClickSound(id == PLAYERS_TELL_A_FRIEND || id == PLAYERS_STATISTICS ? 0 : 1);
    }
    switch (id) {
    case PLAYERS_PREVIOUS_PLAYER:
    case PLAYERS_NEXT_PLAYER:
        app.setNameEditing(false);
        if (id == PLAYERS_PREVIOUS_PLAYER) {
            selectPreviousPlayer();
        } else {
            selectNextPlayer();
        }
        app.selectedLevel = currentLevelsReached();
        break;
    case PLAYERS_EDIT_NAME:
        app.setNameEditing(!app.editingName);
        break;
    case PLAYERS_NEW_PLAYER:
        app.setNameEditing(false);
        createPlayer(true);
        app.selectedLevel = currentLevelsReached();
        break;
    case PLAYERS_DELETE_PLAYER:
        if (askYesNo(180, 181)) {
            app.setNameEditing(false);
            deletePlayer();
            app.selectedLevel = currentLevelsReached();
        }
        break;
    case PLAYERS_SKILL_DOWN:
        profile.skill = profile.skill <= 0 ? 3 : profile.skill - 1;
        break;
    case PLAYERS_SKILL_UP:
        profile.skill = profile.skill >= 3 ? 0 : profile.skill + 1;
        break;
    case PLAYERS_PREVIOUS_PACKAGE:
    case PLAYERS_NEXT_PACKAGE:
        selectPackage(id == PLAYERS_PREVIOUS_PACKAGE ? -1 : 1);
        app.selectedLevel = currentLevelsReached();
        break;
    case PLAYERS_RESET_PACKAGE:
        if (askYesNo(182, 183)) {
            resetPackageProgress();
            app.selectedLevel = 0;
        }
        break;
    case PLAYERS_REMOVE_PACKAGE:
        if (askYesNo(184, 185)) {
            removePackageRecord();
            app.selectedLevel = currentLevelsReached();
        }
        break;
    case PLAYERS_PREVIOUS_LEVEL:
        stepLevel(app, -1);
        break;
    case PLAYERS_NEXT_LEVEL:
        stepLevel(app, 1);
        break;
    case PLAYERS_LEVEL_BACK_TEN:
        stepLevel(app, -10);
        break;
    case PLAYERS_LEVEL_ON_TEN:
        stepLevel(app, 10);
        break;
    case PLAYERS_PLAY:
        if (leaves) {
            app.setNameEditing(false);
            app.setScreen(SCREEN_LOADING);
        } else {
            MessageBoxA(gameWindow, text(243), text(244), MB_STYLE_ERROR);
        }
        break;
    case PLAYERS_TELL_A_FRIEND:
        showTellAFriendDialog(gameWindow, TELL_A_FRIEND_PRODUCT, "", "");
        break;
    case PLAYERS_STATISTICS:
        viewStatistics(app);
        break;
    case PLAYERS_CLOSE:
        app.setNameEditing(false);
        app.selectedLevel = currentLevelsReached();
        app.setScreen(SCREEN_TITLE);
        break;
    default:
        break;
    }
    return true;
}

// The divider across the screen width in two pieces, scrolled left by the offset.
void drawDivider(const Bitmap& divider, int offset, int y) {
    screenBitmap.blitRect(divider, offset, 0, divider.width - offset, divider.height, 0, y);
    if (offset > 0) {
        screenBitmap.blitRect(divider, 0, 0, offset, divider.height, divider.width - offset, y);
    }
}

void drawTrophy(int grade) {
    static constexpr const char* IMAGES[] = {"gui\\trophy gold.bmp", "gui\\trophy silver.bmp",
                                             "gui\\trophy bronze.bmp"};
    if (grade < TROPHY_GOLD || grade > TROPHY_BRONZE) {
        return;
    }
    Bitmap* image = nullptr;
    if (getImage(IMAGES[grade - TROPHY_GOLD], &image)) {
        screenBitmap.blitKeyed(*image, scaleX(X0) - renderWidth / 160 - image->width, scaleY(370),
                               TROPHY_KEY);
    }
}

} // namespace

PlayersScreenLayout playersScreenLayout(const GameApp& app, bool cursorShown) {
    PlayersScreenLayout out;
    const int L = lineHeight(app);
    const auto add = [&](int font, int y, std::string line) {
        out.texts.push_back({font, scaleX(X0), scaleY(y), std::move(line)});
    };
    const auto divider = [&](int y) { out.dividerRows.push_back(scaleY(y)); };
    const PlayerProfile& profile = gameSession.profile;
    const PackageRecord* record = currentPackageRecord();
    const int next = currentLevelsReached();

    add(0, 30, text(197));
    divider(60 + L / 2);
    int y = 60 + L;
    std::string name =
        formatted(text(200), (app.editingName ? app.nameEdit : gameSession.currentPlayerName).cStr());
    if (app.editingName && cursorShown) {
        name += "_";
    }
    add(1, y, name);
    // A date that cannot be formatted leaves out its line; the lines after it move up.
    std::string line;
    if (dateLine(563, profile.created, line)) {
        add(1, y += L, line);
    }
    if (dateLine(564, profile.lastPlayed, line)) {
        add(1, y += L, line);
    }
    add(1, y += L, formatted(text(203), skillName(profile.skill)));

    const int P = y + 2 * L;
    divider(P - L / 2);
    add(1, P, formatted<128>(text(204), record != nullptr ? record->name.cStr() : ""));
    if (record != nullptr) {
        int gold = 0;
        int silver = 0;
        int bronze = 0;
        int bonuses = 0;
        const char* rank = rankTitle(*record, &gold, &silver, &bronze, &bonuses);
        add(1, P + L, formatted(text(206), record->nextLevel + 1));
        add(1, P + 2 * L, formatted(text(207), static_cast<int>(record->totalScore)));
        add(1, P + 3 * L, formatted(text(208), rank != nullptr ? rank : ""));
        add(1, P + 4 * L, formatted(text(209), record->redTank, record->blueTank));
        add(1, P + 5 * L, formatted(text(210), record->ammo[0], record->ammo[1], record->ammo[2]));
        add(1, P + 6 * L, formatted(text(212), gold, silver, bronze));
        add(1, P + 7 * L, formatted(text(213), bonuses));
    }
    divider(P + 8 * L + L / 2);

    const int level = app.selectedLevel;
    const std::string levelName = level >= 0 && level < gameSession.levelNames.count
                                      ? levelBaseName(*gameSession.levelNames.at(level))
                                      : "";
    const char* status = text(level == next ? 215 : level < next ? 216 : 214);
    const LevelRecord* result = storedResult(record, level);
    out.trophy = result != nullptr ? trophyGrade(*result) : 0;

    const int R = P + 9 * L;
    if (statsThread.load(std::memory_order_acquire) != nullptr) {
        // Fixed texts, not language strings.
        add(1, R, "*** PLEASE WAIT ***");
        add(1, R + L,
            formatted("Submitting %d of %d (%d failed)", statsSentCount.load(), statsTotalCount.load(),
                      statsFailedCount.load()));
        add(1, R + 3 * L, "Exit GAMES screen to cancel submit.");
        add(1, R + 4 * L, "If trouble submitting try opening");
        add(1, R + 5 * L, "a webpage in Internet Explorer first.");
        return out;
    }
    add(1, R, formatted(text(217), level + 1));
    add(1, R + L, formatted(text(200), levelName.c_str()));
    add(1, R + 2 * L, formatted(text(218), status));
    if (result != nullptr) {
        add(1, R + 3 * L, formatted(text(219), static_cast<int>(result->levelScore)));
        add(1, R + 4 * L, formatted(text(220), result->levelTimeTenths * 0.1));
        if (result->skill < 4) {
            add(1, R + 5 * L, formatted(text(203), skillName(result->skill)));
        }
        add(1, R + 6 * L, formatted(text(221), result->sent ? text(222) : "No"));
    }
    out.texts.push_back({3, 2, app.screenHeight - app.fonts[3].lineHeight() - 2,
                         formatted("GameID: %s", profile.gameGuid.cStr())});
    return out;
}

bool GameApp::playersScreen(bool clicked) {
    if (clicked) {
        return click(*this);
    }
    // Preloading from the frame's start, images first, then one effect at a time.
    preloadImageFamilies(PRELOADED_FAMILIES, preloadPosition, frameWatch, PRELOAD_BUDGET);
    while (frameWatch.elapsed() < PRELOAD_BUDGET && preloadSounds(false)) {
    }

    drawBackground();
    if (hotSpots.page != PLAYERS_BUTTON_PAGE) {
        buildButtons(*this);
    }
    updateButtons(*this);
    hotSpots.draw(&screenBitmap, fonts[3], mouse.x, mouse.y);

    Bitmap* divider = nullptr;
    const bool hasDivider = getImage("gui\\div_metal_short.bmp", &divider) && divider->width > 0;
    if (hasDivider) {
        dividerOffset += DIVIDER_SPEED * frameTime * static_cast<float>(renderWidth) / 640.0f;
        if (dividerOffset >= static_cast<float>(divider->width) || dividerOffset < 0) {
            dividerOffset = 0;
        }
    }
    blinkTime += frameTime;
    if (blinkTime > 1.0f) {
        blinkTime = 0;
    }

    const PlayersScreenLayout layout = playersScreenLayout(*this, blinkTime > 0.5f);
    if (hasDivider) {
        for (const int row : layout.dividerRows) {
            drawDivider(*divider, static_cast<int>(dividerOffset), row);
        }
    }
    for (const PlayersScreenText& line : layout.texts) {
        fonts[line.font].drawTextTo(&screenBitmap, line.x, line.y, 0, line.text.c_str());
    }
    drawTrophy(layout.trophy);
    // Outcomes of a submission that has ended go into the level records (nothing while the
    // worker runs).
    collectStatsResults();
    return false;
}

void GameApp::setNameEditing(bool on) {
    if ((editingName != 0) == on)
        return;
    editingName = on ? 1 : 0;
    if (on) {
        nameEdit = gameSession.currentPlayerName;
        return;
    }
    String kept;
    for (int i = 0; i < nameEdit.length; ++i) {
        if (isNameChar(nameEdit.cStr()[i])) {
            kept.append(nameEdit.cStr()[i]);
        }
    }
    if (kept.length < 4 || kept.length > MAX_PLAYER_NAME) {
        MessageBoxA(gameWindow, text(170), text(171), MB_STYLE_ERROR);
        return;
    }
    // A name another player has is refused without a word.
    renamePlayer(kept);
}
