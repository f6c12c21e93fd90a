// Statistics submission against a real HTTP server on 127.0.0.1 that records every request:
// the game and level requests and their values (decoded by the test's own decoder), the skip
// rules, failures, the cooperative stop with its bounded wait, and the collection into the
// level records and the saved game.
#include "web/StatsSubmission.h"

#include "framework/Crc32.h"
#include "framework/CrtRandom.h"
#include "framework/SerialStream.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LevelRecord.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "platform/Net.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using Response = httptest::LocalHttpServer::Response;

namespace {

// What the two threads share is atomic.
static_assert(std::is_same_v<decltype(statsSentCount), std::atomic<int32_t>>);
static_assert(std::is_same_v<decltype(statsFailedCount), std::atomic<int32_t>>);
static_assert(std::is_same_v<decltype(statsTotalCount), std::atomic<int32_t>>);
static_assert(std::is_same_v<decltype(statsThread), std::atomic<StatsRun*>>);
// The worker stores a request's outcome here while the main thread may be looking at it from
// collectStatsResults.
static_assert(std::is_same_v<decltype(StatsRequest::result), std::atomic<int32_t>>);

// Above 2^31, so a value sent as a signed number would not match.
constexpr uint32_t PACKAGE_CHECKSUM = 0xCAFEBABEu;
constexpr uint16_t TIMES_COMPLETED = 3;
const char* const GUID = "{01234567-89AB-CDEF-0123-456789ABCDEF}";

// One request as the server saw it: the path and the decoded parameters in order.
struct Query {
    std::string path;
    std::vector<std::pair<std::string, std::string>> params;

    // Returns the first parameter of that name. A missing one is recorded as a failure but does
    // not stop the test; a caller that turns the empty result into a number then gets an exception
    // from std::stoul or std::stoi.
    std::string get(const std::string& name) const {
        for (const auto& [key, value] : params) {
            if (key == name) {
                return value;
            }
        }
        ADD_FAILURE() << "no parameter " << name;
        return std::string();
    }
    // Keeps the order of the request, so comparing the list checks the order of the parameters as
    // well as their presence.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& param : params) {
            out.push_back(param.first);
        }
        return out;
    }
};

std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the percent sign; one cut short at the end is
        // copied as it stands. A plus sign is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

Query parseTarget(const std::string& target) {
    Query query;
    const size_t question = target.find('?');
    // Without a question mark, find gives npos and substr takes the whole target as the path.
    query.path = target.substr(0, question);
    if (question == std::string::npos) {
        return query;
    }
    std::string rest = target.substr(question + 1);
    size_t start = 0;
    // The query is split before it is decoded, so an escaped ampersand or equals sign inside a
    // value cannot split it. The <= lets a trailing ampersand show up as a pair with an empty
    // name. After the last piece, start is one past the size and the loop ends.
    while (start <= rest.size()) {
        size_t end = rest.find('&', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        const std::string pair = rest.substr(start, end - start);
        const size_t equals = pair.find('=');
        // A piece without an equals sign becomes a name with an empty value.
        query.params.emplace_back(percentDecode(pair.substr(0, equals)),
                                  equals == std::string::npos ? std::string()
                                                              : percentDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return query;
}

// The service's decoder, written out independently of the game's code: key of value i is
// request key + 37 i; the character at p was shifted by 1 + (key + 7 p) % 94 within ' '..'~'.
std::string unscramble(const std::string& text, uint32_t key) {
    std::string out = text;
    for (size_t p = 0; p < out.size(); ++p) {
        const int shift = 1 + static_cast<int>((key + 7u * static_cast<uint32_t>(p)) % 94u);
        // Example: request key 1000 and value 1 give key 1037, and 1037 % 94 = 3 makes the first
        // shift 4. A received '9' is 25 above the space; (25 + 95 - 4) % 95 = 21, which is '5'.
        out[p] = static_cast<char>(' ' + ((static_cast<unsigned char>(out[p]) - ' ') + 95 - shift) % 95);
    }
    return out;
}

std::vector<uint32_t> decodeLevelValues(const Query& query) {
    // The request carries its own key in the clear as sp3, and without it none of the values can
    // be read.
    const uint32_t requestKey = static_cast<uint32_t>(std::stoul(query.get("sp3")));
    std::vector<uint32_t> values;
    // The index enters the key, so two values exchanged in the request would decode to the wrong
    // text even if their names were right.
    for (uint32_t i = 0; i < 68; ++i) {
        values.push_back(static_cast<uint32_t>(
            std::stoul(unscramble(query.get("a" + std::to_string(i)), requestKey + 37u * i))));
    }
    return values;
}

// The 68 values by the record's byte offsets.
std::vector<uint32_t> expectedLevelValues(const LevelRecord& record, int levelIndex) {
    // Reads raw bytes instead of named fields, so a field that moved within the record shows up as
    // a wrong value. memcpy is used because the offsets are reached through a byte pointer.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    auto u32 = [&](int offset) {
        uint32_t value;
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    auto u16 = [&](int offset) {
        uint16_t value;
        std::memcpy(&value, bytes + offset, 2);
        return static_cast<uint32_t>(value);
    };
    // These are a0 to a3. The last of them, at offset 12, is the level file's CRC.
    std::vector<uint32_t> values = {u32(0), u32(4), u32(8), u32(12)};
    // Six 16-bit values, a4 to a9.
    for (int offset = 18; offset <= 28; offset += 2) {
        values.push_back(u16(offset));
    }
    // Eleven single bytes, a10 to a20.
    for (int offset = 134; offset <= 144; ++offset) {
        values.push_back(bytes[offset]);
    }
    // a21 to a25 are partly not from the record: the level number counted from 1, two values of
    // the package, a constant 0, and then the byte at offset 133.
    values.push_back(static_cast<uint32_t>(levelIndex + 1));
    values.push_back(PACKAGE_CHECKSUM);
    values.push_back(TIMES_COMPLETED);
    values.push_back(0);
    values.push_back(bytes[133]);
    // Sixteen 16-bit values, a26 to a41.
    for (int offset = 94; offset <= 124; offset += 2) {
        values.push_back(u16(offset));
    }
    // Twenty-six 16-bit values from offsets 30 to 80, a42 to a67, which completes the 68. They
    // come after the higher offsets above, so the order of the request is not that of the record.
    for (int k = 0; k < 26; ++k) {
        values.push_back(u16(30 + 2 * k));
    }
    return values;
}

// A record whose every byte differs from its neighbours, so that a value taken from the
// wrong place shows; the u32 values lie above 2^31 where the pattern allows.
LevelRecord makeRecord(int seed, uint16_t batBounces = 9, uint8_t sent = 0) {
    LevelRecord record;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (int i = 0; i < LEVEL_RECORD_SIZE; ++i) {
        // Steps of 7 modulo 256 do not repeat within 256 bytes, so the filled bytes are all
        // different. The seed moves the whole pattern by 13, which keeps the records of one player
        // apart.
        bytes[i] = static_cast<uint8_t>(0x81 + i * 7 + seed * 13);
    }
    // Set after the fill, which would overwrite them. The defaults make a record that is due for
    // sending: it has bat bounces and is not sent yet. With crcKnown at 1 the CRC from the pattern
    // is used, and no level file is needed.
    record.recordSize = LEVEL_RECORD_SIZE;
    record.batBounces = batBounces;
    record.sent = sent;
    record.crcKnown = 1;
    return record;
}

// The condition is tested before the clock, so one that already holds succeeds at once. It runs on
// the calling thread about every 5 ms and may have effects of its own: some tests collect results
// in it, as the play step would.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Runs each test against its own server and its own home folder. The queue, the counters and
// gameSession are global, so what one test leaves there has to be cleared before the next.
class StatsSubmissionTest : public ::testing::Test {
protected:
    // The order of the members matters. The folder exists before the variables that point into it,
    // and the server before the variable that names its host. They are taken down in reverse, so
    // the variables are restored first.
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv{"HOME", home.path().string()};
    testsupport::ScopedEnv cacheEnv{"XDG_CACHE_HOME", (home.path() / "cache").string()};
    testsupport::ScopedEnv dataEnv{"XDG_DATA_HOME", (home.path() / "data").string()};
    httptest::LocalHttpServer server;
    testsupport::ScopedEnv hostEnv{"QUIB_STATS_HOST", server.host()};

    void SetUp() override {
        // Lets the tests run on a machine without a network connection; the server is local.
        platform::setOnlineOverride(true);
        resetOptions();
        crtSrand(77);
        // The usual answer to each request. With true as the third value the server leaves the
        // request hanging, which is how tests keep a run in flight.
        server.route("/stats.asp", {200, "OK", false});
    }

    void TearDown() override {
        // The worker goes first, since the queue deleted next is the one it works on.
        stopStatsWorker();
        deleteStatsQueue();
        // Puts back the wait for tests that set it to zero.
        setStatsStopWait(2000ms);
        // A detached worker may still be talking to the server, so it has to be gone before the
        // fixture's members are destroyed.
        EXPECT_TRUE(waitFor([] { return statsDetachedWorkers() == 0; }, 10s));
        platform::setOnlineOverride(std::nullopt);
        gameSession.profile.deletePackages();
        // No package is left for the index to name.
        gameSession.profile.currentPackage = -1;
        gameSession.currentPlayerName.clear();
    }

    // The named player with one package "Main" holding the records; nextLevel = records
    // unless given.
    PackageRecord& setUpPlayer(const char* name, const std::vector<LevelRecord>& records,
                               int nextLevel = -1) {
        gameSession.currentPlayerName = String(name);
        PlayerProfile& profile = gameSession.profile;
        // Some tests call this more than once, and the packages of the previous player must not
        // stay behind.
        profile.deletePackages();
        profile.gameGuid = String(GUID);
        profile.levelsStarted = 12;
        // The third field is the day of the week and the fourth the day of the month. They differ
        // in both dates, so taking one for the other would show in sp1 or sp2.
        profile.created = SYSTEMTIME{2005, 3, 2, 1, 14, 5, 9, 500};
        profile.lastPlayed = SYSTEMTIME{2006, 11, 4, 30, 23, 59, 1, 0};
        auto* package = new PackageRecord(String("Main"));
        package->packageChecksum = PACKAGE_CHECKSUM;
        package->levelCount = 20;
        package->timesCompleted = TIMES_COMPLETED;
        package->nextLevel = static_cast<uint16_t>(nextLevel < 0 ? records.size() : nextLevel);
        // The records go in by list position, and that index is what levels are counted by, from 0
        // here and from 1 in a21.
        for (const LevelRecord& record : records) {
            package->levelRecords.append(record);
        }
        // The returned reference refers to this package in the profile, so it must not be used
        // after deletePackages.
        profile.packages.append(package);
        profile.currentPackage = 0;
        return *package;
    }

    std::vector<uint8_t> sentFlags() const {
        std::vector<uint8_t> flags;
        const PackageRecord* package = currentPackageRecord();
        // Without a current package the result is an empty list, not a failure.
        for (int i = 0; package && i < package->levelRecords.count; ++i) {
            flags.push_back(package->levelRecords.at(i)->sent);
        }
        return flags;
    }

    std::vector<uint8_t> savedSentFlags(const char* player) const {
        // Loads into a profile of its own, so looking at the file does not disturb the one being
        // played.
        PlayerProfile loaded;
        std::vector<uint8_t> flags;
        // loadObject reports success with a positive result. A missing file or one without
        // packages is recorded as a failure and gives an empty list.
        if (loadObject(loaded, savedGamePath(String(player)).cStr()) <= 0 || loaded.packages.count == 0) {
            ADD_FAILURE() << "no saved game for " << player;
            return flags;
        }
        const PackageRecord& package = **loaded.packages.at(0);
        for (int i = 0; i < package.levelRecords.count; ++i) {
            flags.push_back(package.levelRecords.at(i)->sent);
        }
        return flags;
    }

    std::vector<Query> queries() const {
        std::vector<Query> out;
        // In the order of arrival, so the game request of a run comes before its level requests.
        for (const std::string& target : server.requests()) {
            out.push_back(parseTarget(target));
        }
        return out;
    }

    // Waits for the worker to end on its own (it clears statsThread last).
    static void waitForWorker() {
        // A failed ASSERT ends this helper and not the test that called it, so after a timeout the
        // checks that follow still run.
        ASSERT_TRUE(waitFor([] { return statsThread.load() == nullptr; }, 20s));
    }

    size_t cacheFileCount() const {
        // The error code replaces the exception, so a cache folder that was never made counts as
        // holding no files.
        std::error_code error;
        size_t count = 0;
        for (auto it =
                 std::filesystem::directory_iterator(home.path() / "cache" / "Corvane512 Graphics", error);
             !error && it != std::filesystem::directory_iterator(); ++it) {
            ++count;
        }
        return count;
    }
};

TEST_F(StatsSubmissionTest, APlayerWithNoUnsentLevelSendsOnlyTheGameRequest) {
    setUpPlayer("Tester", {makeRecord(1, 9, 1), makeRecord(2, 9, 1)});
    // Looks ahead at the next random number and then seeds again, so the run draws the same one.
    // It comes back as sp7, reduced modulo 100.
    crtSrand(77);
    const int r = crtRand();
    crtSrand(77);
    submitStats();
    waitForWorker();
    // The game request counts towards the total, so a run with no level to send still has one.
    EXPECT_EQ(statsTotalCount.load(), 1);
    EXPECT_EQ(statsSentCount.load(), 1);
    EXPECT_EQ(statsFailedCount.load(), 0);

    const std::vector<Query> seen = queries();
    ASSERT_EQ(seen.size(), 1u);
    const Query& game = seen[0];
    EXPECT_EQ(game.path, "/stats.asp");
    const std::vector<std::string> names = {"Action", "Game", "StatsVersion", "sp1", "sp2", "sp3",
                                            "sp4",    "sp5",  "sp6",          "sp7", "sp8"};
    EXPECT_EQ(game.names(), names);
    EXPECT_EQ(game.get("Action"), "SubmitGame");
    EXPECT_EQ(game.get("Game"), "ZK");
    EXPECT_EQ(game.get("StatsVersion"), "2");
    // Month first, four-digit year: the first of March 2005 (a Wednesday, day of week 2 in
    // the record) at 14:05:09; milliseconds are not sent.
    EXPECT_EQ(game.get("sp1"), "03/01/2005 14:05:09");
    EXPECT_EQ(game.get("sp2"), "11/30/2006 23:59:01");
    EXPECT_EQ(game.get("sp3"), GUID);
    EXPECT_EQ(game.get("sp4"), "12");
    EXPECT_EQ(game.get("sp5"), "0");
    EXPECT_EQ(game.get("sp6"), "Tester");
    EXPECT_EQ(game.get("sp7"), std::to_string(r % 100));
    EXPECT_EQ(game.get("sp8"), "pc");
    // The raw request escapes every byte that is not a letter or digit.
    EXPECT_NE(server.requests()[0].find("sp1=03%2F01%2F2005%2014%3A05%3A09&"), std::string::npos);

    // Nothing else in this test saves the player, so the file read below exists because collecting
    // writes it, even when no flag changed.
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(savedSentFlags("Tester"), (std::vector<uint8_t>{1, 1}));
    // The answers' cache files are deleted.
    EXPECT_EQ(cacheFileCount(), 0u);
    EXPECT_EQ(statsQueue.count, 0);
    EXPECT_EQ(statsQueue.growBy, 16);
}

TEST_F(StatsSubmissionTest, EveryValueOfALevelRequestDecodesToItsRecord) {
    // The first record is already sent and must not travel. The bat bounces of the others, 500 and
    // 65535, need both bytes and an unsigned type to arrive intact.
    const std::vector<LevelRecord> records = {makeRecord(1, 9, 1), makeRecord(2, 500), makeRecord(3, 65535)};
    setUpPlayer("Tester", records);
    submitStats();
    waitForWorker();
    const std::vector<Query> seen = queries();
    ASSERT_EQ(seen.size(), 3u);
    // The index serves for both lists: request 0 is the game request and record 0 is skipped, so
    // request 1 belongs to record 1 and request 2 to record 2.
    for (int level = 1; level <= 2; ++level) {
        const Query& query = seen[static_cast<size_t>(level)];
        std::vector<std::string> names = {"Action", "Game", "StatsVersion"};
        for (int i = 0; i < 68; ++i) {
            names.push_back("a" + std::to_string(i));
        }
        for (const char* name : {"sp4", "sp1", "sp2", "sp3", "sp5"}) {
            names.push_back(name);
        }
        EXPECT_EQ(query.names(), names);
        EXPECT_EQ(query.get("Action"), "SubmitStats");
        const std::vector<uint32_t> values = decodeLevelValues(query);
        const std::vector<uint32_t> expected =
            expectedLevelValues(records[static_cast<size_t>(level)], level);
        ASSERT_EQ(expected.size(), 68u);
        EXPECT_EQ(values, expected) << "level " << level;
        // a21 is the 1-based level number.
        EXPECT_EQ(values[21], static_cast<uint32_t>(level + 1));
        // Folded from 0 over the plain values in sending order, wrapping at 32 bits, so the sum
        // depends on the order as well.
        uint32_t checksum = 0;
        for (uint32_t value : values) {
            checksum = checksum * 31u + value;
        }
        EXPECT_EQ(query.get("sp1"), std::to_string(checksum));
        // The number of the last value, a67, one less than the count of 68.
        EXPECT_EQ(query.get("sp2"), "67");
        const int key = std::stoi(query.get("sp3"));
        EXPECT_GE(key, 1000);
        EXPECT_LE(key, 9999);
        EXPECT_EQ(query.get("sp4"), GUID);
        EXPECT_EQ(query.get("sp5"), "2.1");
        // Scrambled: no value travels as its own text.
        EXPECT_NE(query.get("a0"), std::to_string(values[0]));
    }
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 1, 1}));
}

TEST_F(StatsSubmissionTest, SentRecordsRecordsWithoutBatBouncesAndLevelsAheadAreSkipped) {
    // Index 3 lies at nextLevel: not reported.
    setUpPlayer("Tester",
                {makeRecord(1, 9, 1), makeRecord(2, 0, 0), makeRecord(3, 4, 0), makeRecord(4, 4, 0)}, 3);
    submitStats();
    waitForWorker();
    const std::vector<Query> seen = queries();
    // The game request and one level. Index 0 is already sent, index 1 has no bat bounces and
    // index 3 is not below nextLevel, which leaves index 2, reported as level 3.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].get("Action"), "SubmitStats");
    EXPECT_EQ(decodeLevelValues(seen[1])[21], 3u);
    EXPECT_EQ(statsTotalCount.load(), 2);
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 0, 1, 0}));
}

TEST_F(StatsSubmissionTest, AnErrorOnTheFirstRequestEndsTheRunWithNothingSent) {
    for (int status : {500, 404}) {
        SCOPED_TRACE(status);
        server.route("/stats.asp", {status, "error", false});
        // The server keeps its list across both rounds, so the second is measured from here.
        const size_t before = server.requests().size();
        setUpPlayer("Tester", {makeRecord(1), makeRecord(2)});
        submitStats();
        waitForWorker();
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(statsSentCount.load(), 0);
        // One request was tried and two were never sent, yet all three count as failed, so sent
        // and failed add up to the total.
        EXPECT_EQ(statsFailedCount.load(), 3);
        EXPECT_EQ(statsTotalCount.load(), 3);
        collectStatsResults();
        EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{0, 0}));
        EXPECT_EQ(savedSentFlags("Tester"), (std::vector<uint8_t>{0, 0}));
    }
}

// An answer without end is cut off: the request fails like any other, and nothing of it is
// left in the cache folder.
TEST_F(StatsSubmissionTest, AnAnswerWithoutEndFailsTheRunAndLeavesNothingInTheCache) {
    // The fourth value makes the answer go on without end.
    server.route("/stats.asp", {200, "", false, true});
    setUpPlayer("Tester", {makeRecord(1)});
    submitStats();
    waitForWorker();
    EXPECT_EQ(statsSentCount.load(), 0);
    // The game request that was cut off and the level request given up after it.
    EXPECT_EQ(statsFailedCount.load(), 2);
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{0}));
    std::error_code error;
    // A folder that does not exist sets the error and passes too.
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / "cache" / "Corvane512 Graphics", error) || error);
    // 64 << 20 is 64 MiB. The bound shows that the client stopped reading, rather than the test
    // simply ending.
    EXPECT_LT(server.endlessBytesSent(), uint64_t{64} << 20);
}

TEST_F(StatsSubmissionTest, AFailedLevelRequestGivesUpTheRestButKeepsWhatWasDelivered) {
    // The answers are used in turn: game request, first level, then a failure for the second
    // level. The third level is never asked for but counts as failed, which makes two.
    server.routeSequence("/stats.asp", {{200, "OK", false}, {200, "OK", false}, {500, "", false}});
    setUpPlayer("Tester", {makeRecord(1), makeRecord(2), makeRecord(3)});
    submitStats();
    waitForWorker();
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(statsSentCount.load(), 2);
    EXPECT_EQ(statsFailedCount.load(), 2);
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 0, 0}));
}

TEST_F(StatsSubmissionTest, ARefusingServerLeavesEveryRecordUnsentAndPlayGoesOn) {
    // Covers the fixture's setting until the end of this test, so submitStats meets a host that
    // refuses the connection.
    testsupport::ScopedEnv refusing("QUIB_STATS_HOST", httptest::refusingHost());

    PackageRecord& package = setUpPlayer("Tester", {makeRecord(1), makeRecord(2)});
    package.totalScore = 4321;
    submitStats();
    // The play step keeps collecting once a second; nothing it owns changes but the save.
    ASSERT_TRUE(waitFor(
        [] {
            collectStatsResults();
            // The collection comes before this check. If the worker ends in between, the queue
            // still holds its results and another round collects them.
            return statsThread.load() == nullptr && statsQueue.count == 0;
        },
        20s));
    EXPECT_EQ(statsSentCount.load(), 0);
    EXPECT_EQ(statsFailedCount.load(), 3);
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(savedSentFlags("Tester"), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(currentPackageRecord()->totalScore, 4321u);
    EXPECT_EQ(currentPackageRecord()->nextLevel, 2);
    EXPECT_EQ(gameSession.profile.levelsStarted, 12);
    // The fixture's server saw nothing, so the run really went to the refusing host.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(StatsSubmissionTest, NothingStartsForAConsoleLevelOffLineOrWhileARunIsUnderWay) {
    setUpPlayer("Tester", {makeRecord(1)});
    gameSession.consoleLevelLoaded = 1;
    submitStats();
    // A run is visible in statsThread as soon as submitStats returns, so null here means that none
    // began.
    EXPECT_EQ(statsThread.load(), nullptr);
    gameSession.consoleLevelLoaded = 0;
    platform::setOnlineOverride(false);
    submitStats();
    EXPECT_EQ(statsThread.load(), nullptr);
    EXPECT_EQ(statsQueue.count, 0);
    EXPECT_TRUE(server.requests().empty());

    platform::setOnlineOverride(true);
    // The unanswered request keeps the first run going, so the second call finds it under way.
    server.route("/stats.asp", {200, "", true});
    submitStats();
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    submitStats();
    // Gives a request from a second run time to arrive before the count is checked.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(StatsSubmissionTest, EnteringTheTitleScreenMarksOnlyTheFinishedRequests) {
    server.routeSequence("/stats.asp", {{200, "OK", false}, {200, "OK", false}, {200, "", true}});
    setUpPlayer("Tester", {makeRecord(1), makeRecord(2), makeRecord(3)});
    submitStats();
    // The main thread goes on while the requests travel.
    EXPECT_NE(statsThread.load(), nullptr);
    // Requests go out one after another, so the arrival of the third means that the first two have
    // their answers.
    ASSERT_TRUE(server.waitForRequests(3, 10s));
    // While the worker runs, collecting leaves the flags alone, even for the level already
    // delivered.
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{0, 0, 0}));

    // Stops the worker and collects by itself: the flags and the saved game below change without a
    // further call.
    abortStatsSubmission();
    EXPECT_EQ(statsThread.load(), nullptr);
    // The request in flight was abandoned and the worker ended within the wait.
    EXPECT_EQ(statsDetachedWorkers(), 0);
    EXPECT_EQ(statsSentCount.load(), 2);
    // An abandoned request counts neither as sent nor as failed.
    EXPECT_EQ(statsFailedCount.load(), 0);
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(savedSentFlags("Tester"), (std::vector<uint8_t>{1, 0, 0}));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.requests().size(), 3u);

    // The unfinished levels go again with the next run.
    server.routeSequence("/stats.asp", {{200, "OK", false}});
    submitStats();
    waitForWorker();
    collectStatsResults();
    EXPECT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 1, 1}));
}

TEST_F(StatsSubmissionTest, AWorkerThatDoesNotEndInTimeKeepsItsQueueAndFreesItItself) {
    // With no time to wait, the stop below cannot see the worker end and has to detach it while
    // its request is still in flight.
    setStatsStopWait(0ms);
    server.routeSequence("/stats.asp", {{200, "OK", false}, {200, "OK", false}, {200, "", true}});
    setUpPlayer("Tester", {makeRecord(1), makeRecord(2), makeRecord(3)});
    submitStats();
    ASSERT_TRUE(server.waitForRequests(3, 10s));
    abortStatsSubmission();
    EXPECT_EQ(statsThread.load(), nullptr);
    EXPECT_EQ(statsDetachedWorkers(), 1);
    // The queue went with the detached worker, so the main thread is left with an empty one that a
    // new run can fill.
    EXPECT_EQ(statsQueue.count, 0);
    // The finished level is marked all the same, although the worker has not ended yet.
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 0, 0}));

    // A new run while the old worker still runs: its counters and queue are its own.
    setStatsStopWait(2000ms);
    server.routeSequence("/stats.asp", {{200, "OK", false}});
    submitStats();
    waitForWorker();
    EXPECT_TRUE(waitFor([] { return statsDetachedWorkers() == 0; }, 10s));
    // The game request and the two levels still unsent. Had the old worker gone on counting here,
    // the numbers would be higher.
    EXPECT_EQ(statsTotalCount.load(), 3);
    EXPECT_EQ(statsSentCount.load(), 3);
    EXPECT_EQ(statsFailedCount.load(), 0);
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 1, 1}));
}

TEST_F(StatsSubmissionTest, TheCleanUpOnTheWayOutStopsTheWorkerAndDeletesTheQueue) {
    server.route("/stats.asp", {200, "", true});
    setUpPlayer("Tester", {makeRecord(1), makeRecord(2)});
    submitStats();
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    // Unlike abortStatsSubmission, this does not collect: the queue keeps its three requests until
    // it is deleted.
    stopStatsWorker();
    EXPECT_EQ(statsThread.load(), nullptr);
    EXPECT_EQ(statsDetachedWorkers(), 0);
    EXPECT_EQ(statsQueue.count, 2 + 1);
    deleteStatsQueue();
    EXPECT_EQ(statsQueue.count, 0);
    // The storage is released too, not just emptied for reuse.
    EXPECT_EQ(statsQueue.capacity, 0);
    EXPECT_EQ(statsQueue.items, nullptr);
    // Nothing collected, nothing saved.
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{0, 0}));
    EXPECT_FALSE(std::filesystem::exists(savedGamePath(String("Tester")).cStr()));
}

TEST_F(StatsSubmissionTest, SwitchingPlayersBeforeTheCollectionMarksNothing) {
    // Bob's saved game holds the same package and levels.
    setUpPlayer("Bob", {makeRecord(1), makeRecord(2)});
    // Writes Bob's file now, since the switch below loads it from disk.
    ASSERT_TRUE(savePlayer());
    setUpPlayer("Alice", {makeRecord(1), makeRecord(2)});
    ASSERT_TRUE(savePlayer());
    submitStats();
    waitForWorker();
    EXPECT_EQ(statsSentCount.load(), 3);

    // The switch: Bob's file becomes the current profile.
    gameSession.currentPlayerName = String("Bob");
    gameSession.profile.deletePackages();
    ASSERT_GT(loadObject(gameSession.profile, savedGamePath(String("Bob")).cStr()), 0);
    // The queue still holds the results of Alice's run. Bob's package and records match hers, so
    // the player has to be compared as well.
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(savedSentFlags("Bob"), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(savedSentFlags("Alice"), (std::vector<uint8_t>{0, 0}));

    // Back to Alice: her levels go again.
    gameSession.currentPlayerName = String("Alice");
    gameSession.profile.deletePackages();
    ASSERT_GT(loadObject(gameSession.profile, savedGamePath(String("Alice")).cStr()), 0);
    submitStats();
    waitForWorker();
    collectStatsResults();
    // Three requests from the first run and three from the repeat, because her levels were never
    // marked.
    EXPECT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(savedSentFlags("Alice"), (std::vector<uint8_t>{1, 1}));
}

TEST_F(StatsSubmissionTest, ARecordReplacedWhileItsRequestTravelledKeepsItsOwnSentFlag) {
    PackageRecord& package = setUpPlayer("Tester", {makeRecord(1), makeRecord(2)});
    submitStats();
    waitForWorker();
    // A replay kept before the collection: same level file, new result, not sent yet.
    LevelRecord replay = makeRecord(7);
    // With the CRC kept equal, the rest of the record is what tells the replay from the one that
    // was sent.
    replay.levelFileCrc = package.levelRecords.at(0)->levelFileCrc;
    *package.levelRecords.at(0) = replay;
    collectStatsResults();
    // The new result at index 0 stays unsent and can go with the next run, while its neighbour is
    // marked as usual.
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{0, 1}));
}

TEST_F(StatsSubmissionTest, TheRecordsPaddingByteIsNoPartOfTheRecord) {
    // The byte after the 147 stored ones is padding that copies need not carry: a record that
    // differs only there is still the record whose request travelled.
    static_assert(sizeof(LevelRecord) == LEVEL_RECORD_SIZE + 1);
    PackageRecord& package = setUpPlayer("Tester", {makeRecord(1), makeRecord(2)});
    submitStats();
    waitForWorker();
    // Exclusive or with a value other than 0 changes the byte whatever it held before. Offset 147
    // is the first one past the stored record.
    reinterpret_cast<uint8_t*>(package.levelRecords.at(0))[LEVEL_RECORD_SIZE] ^= 0xA5;
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 1}));
}

TEST_F(StatsSubmissionTest, AChangedLevelFileOrPackageDropsTheOutcome) {
    PackageRecord& package = setUpPlayer("Tester", {makeRecord(1), makeRecord(2)});
    submitStats();
    waitForWorker();
    package.levelRecords.at(1)->levelFileCrc ^= 1;
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 0}));

    // This run sends level 2 again with the changed CRC. After it the package checksum changes
    // instead, and that alone is enough to drop the outcome.
    submitStats();
    waitForWorker();
    package.packageChecksum ^= 1;
    collectStatsResults();
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1, 0}));
}

// Restores the current folder at the end of a test that reads loose package files.
class CurrentFolder {
public:
    // The old folder is stored in the initializer, before the body changes the current one.
    explicit CurrentFolder(const std::filesystem::path& folder) : old(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(old); }
    // A copy would switch the folder back a second time, at the end of its own life.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path old;
};

// What the level end of a cleared level does, up to its call: the live record stored at
// nextLevel, the player saved, and with automatic submission on, submitStats; then the play
// step's collection once a second. The level file's CRC, unknown until now, is resolved
// before the request is built and sent as a3.
TEST_F(StatsSubmissionTest, ALevelStoredByTheLevelEndReachesTheServerAndComesBackSent) {
    testsupport::TempDir game;
    const std::string levelBytes = "a level file's bytes";
    // The package file lists the level, and the level lies in a folder named after the package.
    // The package is renamed to match below.
    game.write("levels/Mine.package", "Levels:\r\nfirst.lvl\r\n");
    game.write("levels/Mine/first.lvl", levelBytes);
    // Declared after the temporary folder and so destroyed before it: the process has left the
    // folder by the time it is removed.
    CurrentFolder folder(game.path());

    PackageRecord& package = setUpPlayer("Tester", {});
    package.name = String("Mine");
    gameSession.autoSubmitStats = 1;
    LevelRecord& live = gameSession.liveLevelRecord;
    live = makeRecord(5);
    // The CRC is cleared and marked as unknown, so a correct a3 can come from nowhere but the
    // level file.
    live.crcKnown = 0;
    live.levelFileCrc = 0;
    // Stored at index 0. Moving nextLevel to 1 afterwards puts the level among those that are
    // reported.
    ASSERT_TRUE(package.levelRecords.append(live));
    package.nextLevel = 1;
    // Saved before the submission, so the file still says unsent until a collection writes the
    // flag.
    ASSERT_TRUE(savePlayer());
    if (gameSession.autoSubmitStats) {
        submitStats();
    }
    ASSERT_TRUE(waitFor(
        [] {
            collectStatsResults();
            return statsThread.load() == nullptr && statsQueue.count == 0;
        },
        20s));

    const std::vector<Query> seen = queries();
    ASSERT_EQ(seen.size(), 2u);
    const uint32_t crc = crc32(levelBytes.data(), levelBytes.size());
    EXPECT_EQ(decodeLevelValues(seen[1])[3], crc);
    // The CRC found for the request is also kept in the player's record, where the collection can
    // compare it.
    EXPECT_EQ(package.levelRecords.at(0)->levelFileCrc, crc);
    EXPECT_EQ(sentFlags(), (std::vector<uint8_t>{1}));
    EXPECT_EQ(savedSentFlags("Tester"), (std::vector<uint8_t>{1}));
}

TEST(StatsHostTest, TheEnvironmentOverridesTheBuildSetting) {
    {
        // The inner block ends this setting before the next one begins. This test does without the
        // fixture, so no server host is set here.
        testsupport::ScopedEnv host("QUIB_STATS_HOST", "127.0.0.1:8081");
        EXPECT_STREQ(statsHost(), "127.0.0.1:8081");
    }
    testsupport::ScopedEnv empty("QUIB_STATS_HOST", "");
    EXPECT_STRNE(statsHost(), "");
}

} // namespace
