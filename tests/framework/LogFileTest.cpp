// The log: entries appended in order, the off state, the length limits, time stamps, and the
// system information block's lines.
#include "framework/LogFile.h"
#include "framework/SystemInfo.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Every run of digits becomes "N", so that line shapes compare as texts.
std::string digitsAsN(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast is needed because isdigit is undefined for negative char values. Only the first
        // digit of a run adds an "N", so "12.50" becomes "N.N".
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            if (i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1])))
                out += 'N';
        } else {
            out += text[i];
        }
    }
    return out;
}

// "hh:mm:ss:mmm MM.DD.YYYY  ": each digit position is a digit.
bool isTimestamp(const std::string& text) {
    const std::string shape = "99:99:99:999 99.99.9999  ";
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        // A '9' in the shape asks for any digit, and every other character must match exactly.
        if (shape[i] == '9' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

class LogFileTest : public ::testing::Test {
protected:
    std::string logPath() const { return (dir.path() / "log.txt").string(); }
    std::string contents() const { return testsupport::readFileBytes(dir.path() / "log.txt"); }

    testsupport::TempDir dir;
    LogFile log;
};

TEST_F(LogFileTest, EmptyPathWritesNothingAndCreatesNoFile) {
    // A new LogFile has no path, which is its off state: writes are dropped without an error.
    log.write("text\n");
    log.printf("%d\n", 5);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "log.txt"));
}

TEST_F(LogFileTest, EntriesAppendInOrderAndRunOnWithoutLineBreak) {
    log.setPath(logPath().c_str());
    log.write("first ");
    // Another reader between the entries sees the first one complete.
    EXPECT_EQ(contents(), "first ");
    log.printf("second %d\n", 2);
    // A null text or format adds nothing and does not end the log.
    log.write(nullptr);
    log.printf(nullptr);
    EXPECT_EQ(contents(), "first second 2\n");
}

TEST_F(LogFileTest, NullPathChangesNothing) {
    log.setPath(logPath().c_str());
    // Null keeps the current path. Turning the log off takes an empty string, as the main-log test
    // does.
    log.setPath(nullptr);
    log.write("x");
    EXPECT_EQ(contents(), "x");
}

TEST_F(LogFileTest, FormattedTextIsCutAt2047Characters) {
    log.setPath(logPath().c_str());
    const std::string longText(3000, 'a');
    log.printf("%s", longText.c_str());
    // 2047 characters and the terminator make 2048. The excess is cut off, and the entry itself is
    // still written.
    EXPECT_EQ(contents(), std::string(2047, 'a'));
}

TEST_F(LogFileTest, PathTooLongForTheBufferTurnsLoggingOff) {
    log.setPath(logPath().c_str());
    // 259 characters fit; 260 would be cut and name another file.
    const std::string base = (dir.path() / "").string();
    // base ends in a separator, because an empty name was appended to the folder, so padding with
    // 259 - base.size() letters makes the whole path exactly 259 characters long.
    const std::string fits = base + std::string(259 - base.size(), 'f');
    log.setPath(fits.c_str());
    EXPECT_STREQ(log.path, fits.c_str());
    const std::string tooLong = base + std::string(260 - base.size(), 'g');
    log.setPath(tooLong.c_str());
    // The rejected path also replaces the earlier good one, so the next entry does not go to the
    // old file.
    EXPECT_STREQ(log.path, "");
    log.write("lost\n");
    // The folder must be completely empty: no file under the cut name, none under the earlier
    // path, and none made by setPath alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ADD_FAILURE() << "written: " << entry.path();
    }
}

TEST_F(LogFileTest, TimestampPrefixesEveryEntry) {
    log.setPath(logPath().c_str());
    log.timestamps = 1;
    log.write("a\n");
    log.printf("%s\n", "b");
    const std::string text = contents();
    // Each entry is a 25-character stamp and 2 characters of text, 27 together, so the second
    // stamp starts at 27 and its text at 52.
    ASSERT_EQ(text.size(), 2 * (25 + 2)) << text;
    EXPECT_TRUE(isTimestamp(text.substr(0, 25))) << text;
    EXPECT_EQ(text.substr(25, 2), "a\n");
    EXPECT_TRUE(isTimestamp(text.substr(27, 25))) << text;
    EXPECT_EQ(text.substr(52, 2), "b\n");
    char stamp[64];
    formatLogTimestamp(stamp);
    EXPECT_TRUE(isTimestamp(stamp)) << stamp;
}

TEST_F(LogFileTest, WriteLogGoesToTheMainLog) {
    mainLog.setPath(logPath().c_str());
    writeLog("Failed to load level %s\n", "x.lvl");
    // mainLog is global and would otherwise keep pointing into this test's temporary folder after
    // the folder is gone.
    mainLog.setPath("");
    writeLog("dropped\n");
    EXPECT_EQ(contents(), "Failed to load level x.lvl\n");
}

TEST_F(LogFileTest, WindowsFormPathIsResolved) {
    // Differs from the existing log.txt in separator and case. The entry must be appended to that
    // file and not start a second one.
    const std::string windowsForm = dir.path().string() + "\\Log.TXT";
    dir.write("log.txt", "old\n");
    log.setPath(windowsForm.c_str());
    log.write("new\n");
    EXPECT_EQ(contents(), "old\nnew\n");
}

TEST_F(LogFileTest, SystemInfoBlockHasTheLinesInOrder) {
    log.setPath(logPath().c_str());
    // Written through this object, while the block goes through the path alone, so the text also
    // shows that the block is appended to what is there.
    log.write("before\n");
    logSystemInfo(logPath().c_str());
    std::string text = contents();
    // The distribution's name may hold anything; take its line out before comparing shapes.
    const size_t info = text.find("Info: ");
    if (info != std::string::npos) {
        const size_t end = text.find('\n', info);
        ASSERT_NE(end, std::string::npos);
        // "Info: " has 6 characters, so the line must hold at least one more.
        EXPECT_GT(end, info + 6);
        // The + 1 takes the line break along. Without it an empty line would stay behind and spoil
        // the comparison.
        text.erase(info, end + 1 - info);
    }
    EXPECT_EQ(digitsAsN(text), "before\n"
                               "Version: N.N\nBuild N\n"
                               "Platform: N\n"
                               "Mem load: N\n"
                               "Mem phys total: N.N MB\n"
                               "Mem phys avail: N.N MB\n"
                               "Mem virt total: N.N MB\n"
                               "Mem virt avail: N.N MB\n"
                               "\n");
    // Checked on the raw text, because the shape comparison turns every number into "N".
    EXPECT_NE(text.find("Platform: 2\n"), std::string::npos);
}

TEST_F(LogFileTest, TimerInfoLines) {
    logTimerInfo(logPath().c_str());
    EXPECT_EQ(digitsAsN(contents()), "QPF: N N\nQPC: N N\nQPC: N\nGTC: N\n\n");
}

TEST(SystemQueries, ProcessorNamesByArchitectureAndType) {
    // A value outside the table gives the text "Unknown" and never a null pointer, so callers can
    // print the result as it is.
    const std::pair<unsigned, const char*> architectures[] = {
        {0, "Intel"}, {1, "Mips"}, {2, "Alpha"}, {3, "PPC"}, {9, "Unknown"}, {0xFFFF, "Unknown"}};
    for (const auto& [value, name] : architectures)
        EXPECT_STREQ(processorArchitectureName(value), name) << value;
    const std::pair<unsigned, const char*> types[] = {
        {386, "Intel 386"},     {486, "Intel 486"},     {586, "Intel Pentium"}, {4000, "Mips R4000"},
        {10003, "Hitachi SH3"}, {10005, "Hitachi SH4"}, {8664, "Unknown"},      {0, "Unknown"}};
    for (const auto& [value, name] : types)
        EXPECT_STREQ(processorTypeName(value), name) << value;
    // Both start as null, so the checks below show that the call has set them.
    const char* architecture = nullptr;
    const char* processor = nullptr;
    getProcessorNames(architecture, processor);
    ASSERT_NE(architecture, nullptr);
    ASSERT_NE(processor, nullptr);
}

TEST(SystemQueries, WindowsVersionNamesWithTheirEditions) {
    using namespace platform;
    struct Case {
        uint32_t platformId, major, minor;
        uint8_t product;
        uint16_t suites;
        const char* name;
    };
    // Version 4.0 stands for Windows 95 on platform 1 and for NT 4.0 on platform 2, so the id is
    // needed as well as the numbers. For 5.1 the suite bits pick Home or Professional. Several
    // suites add their words one after another, as in "Advanced Terminal". A version beyond the
    // table is "Unknown".
    const Case cases[] = {
        {1, 4, 0, 0, 0, "Windows 95"},
        {1, 4, 10, 0, 0, "Windows 98"},
        {1, 4, 90, 0, 0, "Windows Me"},
        {2, 4, 0, PRODUCT_WORKSTATION, 0, "Windows NT 4.0 Workstation"},
        {2, 5, 0, PRODUCT_WORKSTATION, 0, "Windows 2000 Professional"},
        {2, 5, 1, PRODUCT_WORKSTATION, SUITE_PERSONAL, "Windows XP Home Edition"},
        {2, 5, 1, PRODUCT_WORKSTATION, 0, "Windows XP Professional Edition"},
        {2, 5, 0, PRODUCT_SERVER, 0, "Windows 2000 Server"},
        {2, 5, 0, PRODUCT_SERVER, SUITE_ENTERPRISE | SUITE_TERMINAL, "Windows 2000 Advanced Terminal"},
        {2, 5, 0, PRODUCT_DOMAIN_CONTROLLER, SUITE_DATACENTER | SUITE_BACKOFFICE,
         "Windows 2000 DataCenter BackOffice Domain Controller"},
        {2, 6, 1, PRODUCT_WORKSTATION, 0, "Unknown"},
        {1, 3, 0, 0, 0, "Unknown"},
    };
    for (const Case& c : cases) {
        OsVersionInfo v;
        v.platformId = c.platformId;
        v.majorVersion = c.major;
        v.minorVersion = c.minor;
        // The sum is 77864, and its low 16 bits are 77864 - 65536 = 12328. For version 5.1 the
        // detail therefore reads "5.1 12328 Service Pack 2".
        v.buildNumber = 0x00012600 + 2600; // only the low 16 bits count
        v.productType = c.product;
        v.suiteMask = c.suites;
        std::snprintf(v.servicePack, sizeof v.servicePack, "%s", "Service Pack 2");
        char name[128];
        char detail[128];
        formatWindowsVersionName(v, name, sizeof name, detail, sizeof detail);
        EXPECT_STREQ(name, c.name);
        // The detail is complete even in the rows whose name is "Unknown".
        EXPECT_EQ(std::string(detail), std::to_string(c.major) + "." + std::to_string(c.minor) + " " +
                                           std::to_string((0x00012600 + 2600) & 0xFFFF) + " Service Pack 2");
    }
    // This system: the NT line, and a version the table does not name.
    EXPECT_TRUE(isWindowsNT());
    // The starting "x" has no dot, so the dot found in detail must come from the call.
    char name[128] = "x";
    char detail[128] = "x";
    ASSERT_TRUE(getWindowsVersionName(name, sizeof name, detail, sizeof detail));
    EXPECT_NE(std::string(detail).find('.'), std::string::npos);
}

TEST(SystemQueries, ProcessorRegistryValues) {
    ProcessorRegistryInfo info;
    // The speed may stay empty where the machine does not tell it, and the loop then checks
    // nothing.
    getProcessorRegistryInfo(info);
    // Whatever this machine tells: the speed, when known, is a plain number.
    for (const char* c = info.mhz; *c != '\0'; ++c)
        EXPECT_TRUE(*c >= '0' && *c <= '9') << info.mhz;
}

TEST(SystemQueries, ProcessorsAndMemory) {
    EXPECT_GE(getProcessorCount(), 1);
    // Both start at 0, so a call that filled in nothing would fail the check on total.
    uint32_t total = 0;
    uint32_t available = 0;
    getMemoryKB(total, available);
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, total);
}

} // namespace
