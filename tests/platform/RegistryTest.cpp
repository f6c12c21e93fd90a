// The per-user registry store: round trips through the text file, the status codes the
// callers check, and a damaged or unwritable store.
#include "platform/Registry.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

using namespace platform;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv{"HOME", home.path().string()};
    testsupport::ScopedEnv configEnv{"XDG_CONFIG_HOME", (home.path() / "config").string()};

    HKEY create(const char* subKey, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, disposition),
                  0);
        return key;
    }
    static LSTATUS setDword(HKEY key, const char* name, DWORD value) {
        return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    }
};

TEST_F(RegistryTest, CreateSetAndQueryRoundTripThroughTheFile) {
    DWORD disposition = 0;
    HKEY key = create("Software\\Corvane512 Graphics", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(setDword(key, "ci asked", 1700000000u), 0);
    EXPECT_EQ(RegCloseKey(key), 0);

    EXPECT_EQ(registryFilePath(), (home.path() / "config" / "Corvane512 Graphics" / "registry.txt").string());
    std::string text = testsupport::readFileBytes(registryFilePath());
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Corvane512 Graphics]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"ci asked\"=dword:6553f100"), std::string::npos) << text;

    // A new handle reads the file afresh (as another program would); names ignore ASCII case.
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\CORVANE512 GRAPHICS", 0, KEY_READ, &again), 0);
    DWORD type = 0, value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExA(again, "CI Asked", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), 0);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 1700000000u);
    RegCloseKey(again);

    RegCloseKey(create("Software\\Corvane512 Graphics", &disposition));
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
}

TEST_F(RegistryTest, OpenOfAMissingKeyFailsWhileCreateMakesItAndItsParents) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Corvane512 Graphics\\fmod", 0, KEY_READ, &key),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(std::filesystem::exists(registryFilePath()));
    HKEY fmod = create("Software\\Corvane512 Graphics\\fmod");
    RegCloseKey(fmod);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Corvane512 Graphics", 0, KEY_READ, &key), 0);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExA(key, "fmod", 0, KEY_READ, &child), 0);
    RegCloseKey(child);
    RegCloseKey(key);
}

TEST_F(RegistryTest, QueryOfAMissingValueLeavesTheOutputsAlone) {
    HKEY key = create("Software\\Corvane512 Graphics");
    DWORD type = 77, value = 12345, size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "ci asked", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(type, 77u);
    EXPECT_EQ(value, 12345u);
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, OtherTypesKeepTheirBytesAndASmallBufferAsksForMore) {
    HKEY key = create("Software\\Corvane512 Graphics");
    const BYTE bytes[] = {0x01, 0x02, 0xFF};
    ASSERT_EQ(RegSetValueExA(key, "odd \"name\"", 0, REG_BINARY, bytes, 3), 0);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "odd \"name\"", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 3u);
    BYTE small[2] = {};
    size = 2;
    EXPECT_EQ(RegQueryValueExA(key, "odd \"name\"", nullptr, &type, small, &size),
              static_cast<LSTATUS>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 3u);
    BYTE back[3] = {};
    EXPECT_EQ(RegQueryValueExA(key, "odd \"name\"", nullptr, &type, back, &size), 0);
    EXPECT_EQ(std::memcmp(back, bytes, 3), 0);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ADamagedFileLosesOnlyTheLinesThatCannotBeRead) {
    home.write("config/Corvane512 Graphics/registry.txt",
               "garbage\n[HKEY_CURRENT_USER\\Software\\Corvane512 Graphics]\r\n\"bad\"=dword:12\n"
               "\"also bad\"=hex(4):zz\nno quotes=dword:00000001\n\"ci asked\"=dword:0000002a\r\n"
               "[HKEY_LOCAL_MACHINE\\Other]\n\"x\"=dword:00000001\n[unterminated\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Corvane512 Graphics", 0, KEY_READ, &key), 0);
    DWORD value = 0, size = 4, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "ci asked", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), 0);
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(RegQueryValueExA(key, "bad", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(setDword(key, "ci asked", 43), 0);
    RegCloseKey(key);
    // Written whole through a temporary file that is gone afterwards.
    for (const auto& entry :
         std::filesystem::directory_iterator(home.path() / "config" / "Corvane512 Graphics")) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "registry.txt" || name == "registry.lock") << name;
    }
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenGivesAccessDenied) {
    // A plain file where the folder should be: no one, root included, can create the store.
    home.write("config/Corvane512 Graphics", "not a folder");
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Corvane512 Graphics", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(key, nullptr);
}

TEST_F(RegistryTest, HandlesThatAreNullOrClosedAreRefused) {
    DWORD value = 1;
    EXPECT_EQ(setDword(nullptr, "x", value), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
    HKEY key = create("Software\\Corvane512 Graphics");
    EXPECT_EQ(RegCloseKey(key), 0);
    EXPECT_EQ(RegCloseKey(key), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
    HKEY out = nullptr;
    EXPECT_EQ(RegCreateKeyExA(nullptr, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
              static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
}

TEST_F(RegistryTest, WithoutXdgConfigHomeTheStoreLiesUnderHome) {
    testsupport::ScopedEnv relative("XDG_CONFIG_HOME", "");
    EXPECT_EQ(registryFilePath(),
              (home.path() / ".config" / "Corvane512 Graphics" / "registry.txt").string());
}

} // namespace
