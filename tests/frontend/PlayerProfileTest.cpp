// PlayerProfile, PackageRecord and LevelRecord: the 147-byte record, the ".savedgame" layout,
// the checksums and what a damaged or changed file does on load.
#include "frontend/state/PlayerProfile.h"
#include "FrontendTestSupport.h"
#include "framework/Crc32.h"
#include "framework/SerialStream.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/LevelRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using frontendtest::FrontendStateTest;
using frontendtest::u16At;
using frontendtest::u32At;
using frontendtest::u8At;

// Checks how a player's progress is turned into bytes and read back. fillProfile builds one known
// profile, the fixture's save writes it out and returns the file's bytes, and load puts possibly
// altered bytes into a file and reads them into a second profile. Several tests work out an
// offset, change or cut the bytes there and compare what the load leaves behind, so the offsets in
// the layout test are the key to the others. The later tests work on records in memory, and the
// last one fills the global gameSession, because the function it calls takes no arguments.
const char* const GUID_TEXT = "{0123ABCD-4567-89EF-0123-456789ABCDEF}";

// Views the record as raw memory, so the tests see its exact layout. The odd size matters: a
// struct with 4-byte members and ordinary alignment would be padded from 147 to 148 bytes, and
// records stored back to back would then drift by one byte each.
std::string recordBytes(const LevelRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), LEVEL_RECORD_SIZE);
}

TEST(LevelRecordTest, FieldsLieAtTheirOffsets) {
    LevelRecord r;
    r.reset();
    EXPECT_EQ(recordBytes(r), [] {
        // A reset record is zero except for its own size at offset 16. The field is two bytes with
        // the low one first, so 147 fits in byte 16 and byte 17 stays zero.
        std::string zero(147, '\0');
        zero[16] = static_cast<char>(147);
        return zero;
    }());

    // One row per field: where it must lie, how wide it is, and a setter that narrows a 32-bit
    // value to the field's type. The name is used to tell the rows apart in failure messages.
    struct Field {
        const char* name;
        size_t offset;
        size_t size;
        std::function<void(LevelRecord&, uint32_t)> set;
    };
    const Field fields[] = {
        {"totalScore", 0, 4, [](LevelRecord& x, uint32_t v) { x.totalScore = v; }},
        {"levelScore", 4, 4, [](LevelRecord& x, uint32_t v) { x.levelScore = v; }},
        {"levelTimeTenths", 8, 4, [](LevelRecord& x, uint32_t v) { x.levelTimeTenths = v; }},
        {"levelFileCrc", 12, 4, [](LevelRecord& x, uint32_t v) { x.levelFileCrc = v; }},
        {"recordSize", 16, 2, [](LevelRecord& x, uint32_t v) { x.recordSize = static_cast<uint16_t>(v); }},
        {"batBounces", 18, 2, [](LevelRecord& x, uint32_t v) { x.batBounces = static_cast<uint16_t>(v); }},
        {"wallBounces", 20, 2, [](LevelRecord& x, uint32_t v) { x.wallBounces = static_cast<uint16_t>(v); }},
        {"brickHits", 22, 2, [](LevelRecord& x, uint32_t v) { x.brickHits = static_cast<uint16_t>(v); }},
        {"shotHits", 24, 2, [](LevelRecord& x, uint32_t v) { x.shotHits = static_cast<uint16_t>(v); }},
        {"ballsServed", 26, 2, [](LevelRecord& x, uint32_t v) { x.ballsServed = static_cast<uint16_t>(v); }},
        {"attempts", 28, 2, [](LevelRecord& x, uint32_t v) { x.attempts = static_cast<uint16_t>(v); }},
        {"itemCounts[1]", 32, 2,
         [](LevelRecord& x, uint32_t v) { x.itemCounts[1] = static_cast<uint16_t>(v); }},
        {"itemCounts[25]", 80, 2,
         [](LevelRecord& x, uint32_t v) { x.itemCounts[25] = static_cast<uint16_t>(v); }},
        {"wallStreakBonuses", 94, 2,
         [](LevelRecord& x, uint32_t v) { x.wallStreakBonuses = static_cast<uint16_t>(v); }},
        {"saucersDestroyed", 96, 2,
         [](LevelRecord& x, uint32_t v) { x.saucersDestroyed = static_cast<uint16_t>(v); }},
        {"pointsStreakBonuses", 98, 2,
         [](LevelRecord& x, uint32_t v) { x.pointsStreakBonuses = static_cast<uint16_t>(v); }},
        {"powerStreakBonuses", 100, 2,
         [](LevelRecord& x, uint32_t v) { x.powerStreakBonuses = static_cast<uint16_t>(v); }},
        {"batStreakBonuses", 102, 2,
         [](LevelRecord& x, uint32_t v) { x.batStreakBonuses = static_cast<uint16_t>(v); }},
        {"chainBonuses", 104, 2,
         [](LevelRecord& x, uint32_t v) { x.chainBonuses = static_cast<uint16_t>(v); }},
        {"multiballBonuses", 106, 2,
         [](LevelRecord& x, uint32_t v) { x.multiballBonuses = static_cast<uint16_t>(v); }},
        {"redTankItems", 108, 2,
         [](LevelRecord& x, uint32_t v) { x.redTankItems = static_cast<uint16_t>(v); }},
        {"blueTankItems", 110, 2,
         [](LevelRecord& x, uint32_t v) { x.blueTankItems = static_cast<uint16_t>(v); }},
        {"mascotCatches", 112, 2,
         [](LevelRecord& x, uint32_t v) { x.mascotCatches = static_cast<uint16_t>(v); }},
        {"slotBonuses", 116, 2, [](LevelRecord& x, uint32_t v) { x.slotBonuses = static_cast<uint16_t>(v); }},
        {"fullTankBonuses", 118, 2,
         [](LevelRecord& x, uint32_t v) { x.fullTankBonuses = static_cast<uint16_t>(v); }},
        {"mascotBrickHits", 120, 2,
         [](LevelRecord& x, uint32_t v) { x.mascotBrickHits = static_cast<uint16_t>(v); }},
        {"quickMascotHits", 122, 2,
         [](LevelRecord& x, uint32_t v) { x.quickMascotHits = static_cast<uint16_t>(v); }},
        {"skill", 133, 1, [](LevelRecord& x, uint32_t v) { x.skill = static_cast<uint8_t>(v); }},
        {"maxBallsInPlay", 134, 1,
         [](LevelRecord& x, uint32_t v) { x.maxBallsInPlay = static_cast<uint8_t>(v); }},
        {"redTankDrains", 135, 1,
         [](LevelRecord& x, uint32_t v) { x.redTankDrains = static_cast<uint8_t>(v); }},
        {"blueTankDrains", 136, 1,
         [](LevelRecord& x, uint32_t v) { x.blueTankDrains = static_cast<uint8_t>(v); }},
        {"zorpModeUsed", 138, 1,
         [](LevelRecord& x, uint32_t v) { x.zorpModeUsed = static_cast<uint8_t>(v); }},
        {"redTankAtStart", 139, 1,
         [](LevelRecord& x, uint32_t v) { x.redTankAtStart = static_cast<uint8_t>(v); }},
        {"blueTankAtStart", 140, 1,
         [](LevelRecord& x, uint32_t v) { x.blueTankAtStart = static_cast<uint8_t>(v); }},
        {"ammoAtStart[2]", 143, 1,
         [](LevelRecord& x, uint32_t v) { x.ammoAtStart[2] = static_cast<uint8_t>(v); }},
        {"consoleUsed", 144, 1, [](LevelRecord& x, uint32_t v) { x.consoleUsed = static_cast<uint8_t>(v); }},
        {"sent", 145, 1, [](LevelRecord& x, uint32_t v) { x.sent = static_cast<uint8_t>(v); }},
        {"crcKnown", 146, 1, [](LevelRecord& x, uint32_t v) { x.crcKnown = static_cast<uint8_t>(v); }},
    };
    // Writes one field at a time into an empty record and looks at where the bytes landed. A field
    // that is moved, widened or swapped with its neighbour fails under its own name.
    for (const Field& f : fields) {
        LevelRecord x;
        // Plain zeroing is used here instead of reset, because reset stores 147 at offset 16 and
        // that byte would upset the searches for the first and last non-zero byte.
        std::memset(static_cast<void*>(&x), 0, sizeof(x));
        // The four bytes differ and none is zero, so both the byte order and the exact start and
        // end of the field show up in the record.
        f.set(x, 0xA1B2C3D4u);
        const std::string bytes = recordBytes(x);
        // Little-endian order with the high bytes cut off: a 4-byte field holds D4 C3 B2 A1, a
        // 2-byte field such as batBounces holds D4 C3, and a 1-byte field such as skill holds D4.
        const std::string expected = std::string("\xD4\xC3\xB2\xA1", 4).substr(0, f.size);
        EXPECT_EQ(bytes.substr(f.offset, f.size), expected) << f.name;
        // Nothing may spill past the field. For crcKnown the search starts at 146 + 1 = 147, the
        // end of the string, which gives npos as well.
        EXPECT_EQ(bytes.find_first_not_of('\0', f.offset + f.size), std::string::npos) << f.name;
        EXPECT_EQ(bytes.find_first_not_of('\0'), f.offset) << f.name;
    }
}

// A profile with one "Demo" record holding two level records.
void fillProfile(PlayerProfile& p) {
    // Starts from an empty list, so the record appended below is at index 0 and currentPackage = 0
    // points to it.
    p.deletePackages();
    p.currentPackage = 0;
    p.reservedCountA = 3;
    p.reservedCountB = 4;
    p.levelsStarted = 9;
    p.gameGuid = GUID_TEXT;
    p.skill = 2;
    // SYSTEMTIME takes year, month, day of week, day, hour, minute, second and milliseconds, so
    // this is 17 May 2024, 10:20:30.400.
    p.created = {2024, 5, 3, 17, 10, 20, 30, 400};
    p.lastPlayed = {2024, 6, 1, 2, 11, 21, 31, 500};
    p.hintsSeen[0] = 1;
    p.hintsSeen[255] = 1;
    // The list stores the pointer itself, so the record has to live on after this function returns
    // and cannot be a local.
    auto* record = new PackageRecord(String("Demo"));
    record->packageChecksum = 0xCAFEBABE;
    record->levelCount = 2;
    record->totalScore = 12345;
    record->nextLevel = 1;
    record->timesCompleted = 2;
    record->redTank = 80;
    record->blueTank = 70;
    record->ammo[0] = 10;
    record->ammo[1] = 20;
    record->ammo[2] = 30;
    // Index 5 is the last element of both this array and meterState, and the two bytes differ. The
    // layout test can then check the far end of each array and the byte order.
    record->streakCounters[5] = 0x0605;
    record->meterState[5] = 3;
    record->levelRecords.setSize(2, false);
    // Reset comes before the single fields are set, since it clears the whole record. It also
    // stores the record size that the layout test expects at offset 16 of the second record.
    record->levelRecords.at(0)->reset();
    record->levelRecords.at(0)->levelScore = 777;
    record->levelRecords.at(1)->reset();
    record->levelRecords.at(1)->batBounces = 5;
    p.packages.append(record);
}

// Passes profiles through real files in the test's folder. save returns the bytes for inspection
// or editing; load writes the given bytes to a file of its own, so edited input does not replace
// what save wrote, and returns loadObject's result, which is the number of bytes read on success.
class PlayerProfileTest : public FrontendStateTest {
protected:
    std::string path(const char* name) const { return (dir.path() / name).string(); }
    std::string save(PlayerProfile& p, const char* name = "p.savedgame") {
        EXPECT_GT(saveObject(p, path(name).c_str()), 0);
        return testsupport::readFileBytes(dir.path() / name);
    }
    int load(PlayerProfile& p, const std::string& bytes) {
        dir.write("in.savedgame", bytes);
        return loadObject(p, path("in.savedgame").c_str());
    }
};

TEST_F(PlayerProfileTest, SavedGameLayout) {
    PlayerProfile p;
    fillProfile(p);
    const std::string f = save(p);
    // Length of the GUID text without its closing zero byte: 36 characters and two braces.
    const size_t T = 38;
    // Start of the first package: five 4-byte values (20), the GUID with its zero (39), the
    // profile checksum (4) and the package count (4) make 67.
    const size_t block = 29 + T;
    // Bytes before the package's total score: 4 + 2 for two numbers, then the name's four letters
    // and its closing zero, 11 in all.
    const size_t H = 7 + 4;
    // With the numbers filled in: 67 + 11 + 43 + 294 + 32 + 256 + 4 = 707 bytes. The 43 bytes are
    // the package's fixed part and 294 is two level records of 147.
    ASSERT_EQ(f.size(), block + H + 43 + 2 * 147 + 16 + 16 + 256 + 4);
    EXPECT_EQ(u32At(f, 0), 4u);
    EXPECT_EQ(u32At(f, 4), 0u);
    EXPECT_EQ(u32At(f, 8), 3u);
    EXPECT_EQ(u32At(f, 12), 4u);
    EXPECT_EQ(u32At(f, 16), 9u);
    EXPECT_EQ(f.substr(20, T + 1), std::string(GUID_TEXT) + '\0');
    const uint32_t a = 3, b = 4;
    const int32_t started = 9;
    // The profile checksum is a wrapping 32-bit sum of four separate CRCs, taken over both
    // reserved counts, the GUID text without its zero, and levelsStarted. Skill, times, hints and
    // packages are not part of it.
    EXPECT_EQ(u32At(f, 21 + T), crc32(&a, 4) + crc32(&b, 4) + crc32(GUID_TEXT, T) + crc32(&started, 4));
    EXPECT_EQ(u32At(f, 25 + T), 1u);

    EXPECT_EQ(u32At(f, block), 1u);
    EXPECT_EQ(u16At(f, block + 4), 2);
    EXPECT_EQ(f.substr(block + 6, 5), std::string("Demo\0", 5));
    EXPECT_EQ(u32At(f, block + H), 12345u);
    EXPECT_EQ(u16At(f, block + H + 4), 1);
    EXPECT_EQ(u8At(f, block + H + 6), 80);
    EXPECT_EQ(u8At(f, block + H + 7), 70);
    EXPECT_EQ(f.substr(block + H + 8, 3), "\x0A\x14\x1E");
    EXPECT_EQ(u16At(f, block + H + 11), 2);
    EXPECT_EQ(u32At(f, block + H + 13), (*p.packages.at(0))->recordChecksum());
    EXPECT_EQ(u32At(f, block + H + 17), 0xCAFEBABEu);
    EXPECT_EQ(u16At(f, block + H + 21 + 10), 0x0605);
    EXPECT_EQ(u8At(f, block + H + 33 + 5), 3);
    EXPECT_EQ(u32At(f, block + H + 39), 2u);
    const size_t records = block + H + 43;
    EXPECT_EQ(u32At(f, records + 4), 777u);
    EXPECT_EQ(u16At(f, records + 147 + 16), 147);
    EXPECT_EQ(u16At(f, records + 147 + 18), 5);
    const size_t tail = records + 2 * 147;
    EXPECT_EQ(u16At(f, tail), 2024);
    EXPECT_EQ(u16At(f, tail + 14), 400);
    EXPECT_EQ(u16At(f, tail + 16 + 2 * 1), 6);
    EXPECT_EQ(u8At(f, tail + 32), 1);
    EXPECT_EQ(u8At(f, tail + 32 + 255), 1);
    EXPECT_EQ(u32At(f, tail + 32 + 256), 2u);

    PlayerProfile q;
    ASSERT_EQ(load(q, f), static_cast<int>(f.size()));
    EXPECT_EQ(q.version, 4u);
    EXPECT_EQ(q.levelsStarted, 9);
    EXPECT_EQ(q.skill, 2);
    EXPECT_EQ(q.gameGuid, GUID_TEXT);
    ASSERT_EQ(q.packages.count, 1);
    const PackageRecord& r = **q.packages.at(0);
    EXPECT_EQ(r.name, "Demo");
    EXPECT_EQ(r.totalScore, 12345u);
    ASSERT_EQ(r.levelRecords.count, 2);
    EXPECT_EQ(r.levelRecords.at(0)->levelScore, 777u);
    EXPECT_EQ(std::memcmp(&q.lastPlayed, &p.lastPlayed, sizeof(SYSTEMTIME)), 0);
}

TEST_F(PlayerProfileTest, GuardedValuesEditedInTheFileAreReset) {
    PlayerProfile p;
    fillProfile(p);
    std::string f = save(p);
    // Only the low byte changes, turning 9 into 99. The stored checksum still belongs to 9, so the
    // load sees a mismatch. The resets then reach past the summed values: skill and lastPlayed
    // fall back too, while packages and hints are kept.
    f[16] = 99; // levelsStarted
    PlayerProfile q;
    ASSERT_GT(load(q, f), 0);
    EXPECT_EQ(q.levelsStarted, 0);
    EXPECT_EQ(q.skill, 1);
    EXPECT_EQ(q.reservedCountB, q.reservedCountA);
    EXPECT_EQ(std::memcmp(&q.lastPlayed, &q.created, sizeof(SYSTEMTIME)), 0);
    ASSERT_EQ(q.packages.count, 1) << "the packages stay";
    EXPECT_EQ((*q.packages.at(0))->totalScore, 12345u);
    EXPECT_EQ(q.hintsSeen[255], 1);
}

TEST_F(PlayerProfileTest, AnEditedLevelRecordEmptiesItsPackage) {
    PlayerProfile p;
    fillProfile(p);
    std::string f = save(p);
    const size_t records = 29 + 38 + 11 + 43;
    // Offset 4 within the first level record is the low byte of levelScore, so 777 becomes 776.
    // The package's own checksum no longer fits, and the package loses its progress but keeps its
    // name and its place in the list.
    f[records + 4] ^= 1;
    PlayerProfile q;
    ASSERT_GT(load(q, f), 0);
    ASSERT_EQ(q.packages.count, 1);
    const PackageRecord& r = **q.packages.at(0);
    EXPECT_EQ(r.name, "Demo");
    EXPECT_EQ(r.levelRecords.count, 0);
    EXPECT_EQ(r.totalScore, 0u);
    EXPECT_EQ(r.nextLevel, 0);
    EXPECT_EQ(r.redTank, 0);
    EXPECT_EQ(q.levelsStarted, 9) << "the profile itself is intact";
}

TEST_F(PlayerProfileTest, OlderAndNewerVersions) {
    PlayerProfile p;
    fillProfile(p);
    const std::string f = save(p);
    // Counted back from the end: skill (4), hints (256) and the two times (32). For this file that
    // is 707 - 292 = 415, just behind the level records.
    const size_t tail = f.size() - 4 - 256 - 32;

    // Version 3 has no times: both become the load time.
    std::string v3 = f;
    v3[0] = 3;
    v3.erase(tail, 32);
    PlayerProfile q;
    ASSERT_GT(load(q, v3), 0);
    const SYSTEMTIME now = currentSystemTime();
    // Comparing the year is enough here, because the clock moves on between the load and this call
    // and the finer fields may differ.
    EXPECT_EQ(q.created.wYear, now.wYear);
    EXPECT_EQ(std::memcmp(&q.created, &q.lastPlayed, sizeof(SYSTEMTIME)), 0);
    // Skill is stored last, behind the removed times and the hints, so a correct value shows that
    // the reader skipped nothing else.
    EXPECT_EQ(q.skill, 2);

    // Version 5 reads as version 4 and is written back as 4.
    std::string v5 = f;
    v5[0] = 5;
    PlayerProfile r;
    ASSERT_EQ(load(r, v5), static_cast<int>(f.size()));
    EXPECT_EQ(r.version, 5u);
    EXPECT_EQ(r.skill, 2);
    EXPECT_EQ(r.lastPlayed.wMonth, 6);
    EXPECT_EQ(save(r, "back.savedgame"), f);
}

TEST_F(PlayerProfileTest, HostileFiles) {
    PlayerProfile p;
    fillProfile(p);
    const std::string f = save(p);
    const size_t T = 38;
    const size_t block = 29 + T;
    // Copies the good file and overwrites four bytes with the value in memory order, leaving the
    // length as it was.
    auto with = [&](size_t offset, uint32_t value) {
        std::string edited = f;
        edited.replace(offset, 4, std::string(reinterpret_cast<const char*>(&value), 4));
        return edited;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        int packages;
    };
    // Offset 63 holds the package count. After it 640 bytes remain, and a package needs at least
    // 50 (7 with an empty name plus 43), so 13 packages would take 650 and cannot fit. Cutting 200
    // bytes off the end stops 60 bytes into the hints, when the package has already been read,
    // hence the 1.
    const Case cases[] = {
        {"huge package count", with(25 + T, 0xFFFFFFFFu), false, 0},
        {"package count beyond the bytes left", with(25 + T, 13u), false, 0},
        {"huge level-record count", with(block + 11 + 39, 0x7FFFFFFFu), true, 0},
        {"truncated in a level record", f.substr(0, block + 11 + 43 + 100), false, 0},
        {"truncated in the hint flags", f.substr(0, f.size() - 200), false, 1},
        {"truncated inside the GUID", f.substr(0, 30), false, 0},
        {"only the version", f.substr(0, 4), false, 0},
        {"version 0", std::string(4, '\0'), true, 0},
    };
    for (const Case& c : cases) {
        PlayerProfile q;
        // The target already holds a package, so a successful load that reports none must have
        // removed the old one and not just added nothing.
        fillProfile(q);
        const int result = load(q, c.bytes);
        EXPECT_EQ(result > 0, c.loads) << c.what << " gave " << result;
        // After a failed load the package count is compared only where the table names at least
        // one.
        if (c.loads || c.packages > 0) {
            EXPECT_EQ(q.packages.count, c.packages) << c.what;
        }
    }
    // Every prefix of the file loads or fails without harm.
    for (size_t n = 0; n < f.size(); ++n) {
        PlayerProfile q;
        load(q, f.substr(0, n));
    }
}

TEST_F(PlayerProfileTest, CurrentPackageIsKeptInRange) {
    PlayerProfile p;
    fillProfile(p);
    // With one package the sole valid index is 0, so 1 is the first value past the end. The bad
    // values fall back to 0, and an empty list gives -1 with no current record.
    for (int32_t bad : {-1, -5, 1, 7}) {
        p.currentPackage = bad;
        p.validatePackages();
        EXPECT_EQ(p.currentPackage, 0) << bad;
        EXPECT_NE(p.currentRecord(), nullptr);
    }
    p.deletePackages();
    p.currentPackage = 3;
    p.validatePackages();
    EXPECT_EQ(p.currentPackage, -1);
    EXPECT_EQ(p.currentRecord(), nullptr);
}

TEST_F(PlayerProfileTest, PackageTotalSumsTheLevelScores) {
    PackageRecord record(String("Demo"));
    record.totalScore = 77;
    packageRecordTotal(record);
    EXPECT_EQ(record.totalScore, 0u);
    ASSERT_TRUE(record.levelRecords.setSize(3, false));
    // The sum, 4000001200, is still below 2^32 but far above the largest signed 32-bit value, so
    // it comes out right only in unsigned arithmetic.
    const uint32_t scores[3] = {1200, 0, 4000000000u};
    for (int i = 0; i < 3; ++i) {
        record.levelRecords.at(i)->reset();
        record.levelRecords.at(i)->levelScore = scores[i];
        record.levelRecords.at(i)->totalScore = 999; // the first field is not counted
    }
    packageRecordTotal(record);
    EXPECT_EQ(record.totalScore, 4000001200u);
    EXPECT_EQ(liveLevelRecord(), &gameSession.liveLevelRecord);
}

TEST_F(PlayerProfileTest, EmptyGuidChecksumsAsNoBytes) {
    PlayerProfile p;
    const uint32_t zero = 0;
    // Three zero values give the same CRC three times, and the text without bytes adds 0xFFFFFFFF.
    // In wrapping 32-bit arithmetic that last term is the same as subtracting one.
    EXPECT_EQ(p.profileChecksum(), 3 * crc32(&zero, 4) + 0xFFFFFFFFu);
}

TEST_F(PlayerProfileTest, AChangedLevelFileResetsItsStoredResult) {
    writeBuiltInPackages();
    PackageRecord record(String("Demo"));
    record.nextLevel = 2;
    record.levelRecords.setSize(2, false);
    for (int i = 0; i < 2; ++i) {
        LevelRecord& r = *record.levelRecords.at(i);
        r.reset();
        r.levelScore = 100 + i;
        // Marks the stored checksum as filled in, so validate has something to compare with the
        // level file. The first record matches its file and the second does not.
        r.crcKnown = 1;
    }
    record.levelRecords.at(0)->levelFileCrc = crc32("first demo level", 16);
    record.levelRecords.at(1)->levelFileCrc = crc32("the level as it was", 19);
    ASSERT_TRUE(record.validate());
    EXPECT_EQ(record.levelRecords.at(0)->levelScore, 100u) << "unchanged level keeps its result";
    EXPECT_EQ(record.levelRecords.at(1)->levelScore, 0u);
    // A cleared result is a reset record, with its size filled in, and not just zeroed memory.
    EXPECT_EQ(record.levelRecords.at(1)->recordSize, 147);
    EXPECT_EQ(record.nextLevel, 0) << "past the last level wraps to the first";

    PackageRecord broken(String("Nowhere"));
    EXPECT_FALSE(broken.validate());
}

TEST_F(PlayerProfileTest, ResolvesMissingLevelChecksums) {
    writeBuiltInPackages();
    PlayerProfile& p = gameSession.profile;
    auto* record = new PackageRecord(String("Demo"));
    record->levelRecords.setSize(3, false);
    // There is one record more than the package has levels. The first two get the checksum of
    // their level file, and the third stays marked as unknown.
    for (int i = 0; i < 3; ++i) {
        record->levelRecords.at(i)->reset();
    }
    p.packages.append(record);
    resolveLevelChecksums();
    EXPECT_EQ(record->levelRecords.at(0)->crcKnown, 1);
    EXPECT_EQ(record->levelRecords.at(0)->levelFileCrc, crc32("first demo level", 16));
    EXPECT_EQ(record->levelRecords.at(1)->levelFileCrc, crc32("second demo level", 17));
    EXPECT_EQ(record->levelRecords.at(2)->crcKnown, 0) << "no third level in the list";
}

} // namespace
