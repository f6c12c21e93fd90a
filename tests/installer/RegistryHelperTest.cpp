// RegistryHelper over the registry store in a temporary folder: the key it holds, its
// status codes, and the type and size check of readDword.
#include "COMMON/RegistryHelper.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Exercises RegistryHelper against a registry store kept in a temporary folder. A helper holds one
// key at a time: create opens or makes it, readDword and writeDword work on it, and close gives it
// up. The tests follow the returned status codes and check that failed calls leave the held key
// and the caller's output as they were.
constexpr const char* KEY = "Software\\Corvane512 Graphics";

class RegistryHelperTest : public ::testing::Test {
protected:
    // Fills in the arguments that don't vary between tests and hands back the status unchecked, so
    // the caller decides whether a failure is fatal.
    LSTATUS create(RegistryHelper& helper, const char* subKey, DWORD* disposition = nullptr) {
        return helper.create(platform::HKEY_CURRENT_USER, subKey, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, disposition);
    }

    // Must stand before configEnv, which takes its path. Each test gets a new fixture and so
    // starts with no keys, which the "created new" check relies on.
    testsupport::TempDir home;
    testsupport::ScopedEnv configEnv{"XDG_CONFIG_HOME", home.path().string()};
};

TEST_F(RegistryHelperTest, WritesAndReadsADwordAndTellsTheDisposition) {
    RegistryHelper helper;
    DWORD disposition = 0;
    ASSERT_EQ(create(helper, KEY, &disposition), 0);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The top bit is set, so a value passed through a signed type or shortened on the way would
    // show.
    EXPECT_EQ(helper.writeDword(0xDEADBEEF, "ci asked"), 0);
    DWORD value = 0;
    EXPECT_EQ(helper.readDword(&value, "ci asked"), 0);
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(create(helper, KEY, &disposition), 0); // replaces the key it holds
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(helper.close(), 0);
    // close also clears the member, so the helper doesn't keep a stale handle.
    EXPECT_EQ(helper.key, nullptr);
}

TEST_F(RegistryHelperTest, CloseWithoutAKeyIsZero) {
    RegistryHelper helper;
    EXPECT_EQ(helper.close(), 0);
}

// A null parent makes create fail. The old handle must be not only unchanged but still open, which
// the write at the end proves.
TEST_F(RegistryHelperTest, AFailedCreateKeepsTheKeyHeldBefore) {
    RegistryHelper helper;
    ASSERT_EQ(create(helper, KEY), 0);
    HKEY before = helper.key;
    EXPECT_EQ(helper.create(nullptr, "x", nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
              static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(helper.key, before);
    EXPECT_EQ(helper.writeDword(1, "still works"), 0);
}

TEST_F(RegistryHelperTest, AMissingValueOrAValueOfAnotherShapeLeavesTheOutputUnchanged) {
    RegistryHelper helper;
    ASSERT_EQ(create(helper, KEY), 0);
    const BYTE two[] = {1, 2};
    const BYTE eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const BYTE four[] = {1, 2, 3, 4};
    // Written past the helper, because writeDword can't produce these shapes: "short" has the
    // right type but two bytes, "binary" the right size but another type, and "long" is too big
    // for a four-byte buffer.
    ASSERT_EQ(platform::RegSetValueExA(helper.key, "short", 0, REG_DWORD, two, 2), 0);
    ASSERT_EQ(platform::RegSetValueExA(helper.key, "long", 0, REG_BINARY, eight, 8), 0);
    ASSERT_EQ(platform::RegSetValueExA(helper.key, "binary", 0, REG_BINARY, four, 4), 0);
    struct Case {
        const char* name;
        LSTATUS status;
    };
    // The oversized value gives ERROR_MORE_DATA and not ERROR_INVALID_DATA, so callers can see two
    // different codes for a value of the wrong shape.
    const Case cases[] = {
        {"ci asked", static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND)},
        {"short", static_cast<LSTATUS>(ERROR_INVALID_DATA)},
        {"binary", static_cast<LSTATUS>(ERROR_INVALID_DATA)},
        {"long", static_cast<LSTATUS>(ERROR_MORE_DATA)},
    };
    for (const Case& c : cases) {
        // A recognisable start value, set anew for each case, shows even a partial write to the
        // output.
        DWORD value = 0x12345678;
        EXPECT_EQ(helper.readDword(&value, c.name), c.status) << c.name;
        EXPECT_EQ(value, 0x12345678u) << c.name;
    }
}

// A helper on which create was never called answers with a status code, and the 9 in value
// survives the failed read.
TEST_F(RegistryHelperTest, WithoutAKeyWritesAndReadsFailSafely) {
    RegistryHelper helper;
    DWORD value = 9;
    EXPECT_EQ(helper.writeDword(1, "x"), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(helper.readDword(&value, "x"), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(value, 9u);
}

} // namespace
