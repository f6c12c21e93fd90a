// The system queries: kernel release numbers and the meminfo figures from their texts.
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KernelRelease, Numbers) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t major, minor, build;
    };
    const Case cases[] = {
        {"6.1.0-18-amd64", true, 6, 1, 0}, {"5.15.133.1-microsoft-standard-WSL2", true, 5, 15, 133},
        {"4.19", true, 4, 19, 0},          {"6", true, 6, 0, 0},
        {"6.8-rc1", true, 6, 8, 0},        {"", false, 0, 0, 0},
        {"x6.1", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a part the parser forgot to write shows up as a mismatch instead
        // of passing for 0.
        uint32_t major = 99, minor = 99, build = 99;
        EXPECT_EQ(platform::parseKernelRelease(c.text, major, minor, build), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(major, c.major) << c.text;
            EXPECT_EQ(minor, c.minor) << c.text;
            EXPECT_EQ(build, c.build) << c.text;
        }
    }
}

TEST(MemInfo, FiguresFromText) {
    platform::MemoryStatus status;
    ASSERT_TRUE(platform::parseMemInfo("MemTotal:       16000000 kB\n"
                                       "MemFree:         1000000 kB\n"
                                       "MemAvailable:    4000000 kB\n"
                                       "CommitLimit:    20000000 kB\n"
                                       "Committed_AS:   15000000 kB\n",
                                       status));
    // The kB of meminfo are 1024 bytes. The ull suffix matters: 16000000 * 1024 is 16384000000,
    // too large for 32 bits.
    EXPECT_EQ(status.totalPhys, 16000000ull * 1024);
    // Comes from MemAvailable, not from the smaller MemFree that is also in the text.
    EXPECT_EQ(status.availPhys, 4000000ull * 1024);
    // The load is the share of memory not available: (16000000 - 4000000) / 16000000 is 75
    // percent.
    EXPECT_EQ(status.memoryLoad, 75u);
    EXPECT_EQ(status.totalVirtual, 20000000ull * 1024);
    // What can still be committed is the limit less the amount committed: 20000000 - 15000000 kB.
    EXPECT_EQ(status.availVirtual, 5000000ull * 1024);
}

TEST(MemInfo, OldKernelsAndBadTexts) {
    platform::MemoryStatus status;
    // Without MemAvailable the free memory stands in; an over-committed system has none left.
    ASSERT_TRUE(platform::parseMemInfo(
        "MemTotal: 1000 kB\nMemFree: 250 kB\nCommitLimit: 10 kB\nCommitted_AS: 20 kB\n", status));
    EXPECT_EQ(status.availPhys, 250u * 1024);
    EXPECT_EQ(status.memoryLoad, 75u);
    // 10 - 20 would wrap to a huge unsigned number, so the result has to stop at 0.
    EXPECT_EQ(status.availVirtual, 0u);
    EXPECT_FALSE(platform::parseMemInfo("", status));
    // A total of 0 leaves no base for the load percentage and counts as a failure.
    EXPECT_FALSE(platform::parseMemInfo("MemTotal: 0 kB\n", status));
    // Keys must match as a whole: MemTotalX is not MemTotal, which leaves this text without a
    // total.
    EXPECT_FALSE(platform::parseMemInfo("MemTotalX: 10 kB\nMemFree: 1 kB\n", status));
}

TEST(ProcessorKind, FromTheMachineName) {
    struct Case {
        const char* machine;
        uint16_t architecture;
        uint32_t type;
    };
    // The i686 reports the same type as the i586. Processors outside the x86 family have type 0,
    // and a name that is not recognised, the empty one included, gives architecture 0xFFFF.
    const Case cases[] = {
        {"i386", 0, 386},   {"i486", 0, 486},  {"i586", 0, 586}, {"i686", 0, 586},       {"x86_64", 9, 8664},
        {"aarch64", 12, 0}, {"ppc64le", 3, 0}, {"mips", 1, 0},   {"riscv64", 0xFFFF, 0}, {"", 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        const platform::ProcessorKind kind = platform::processorKindOf(c.machine);
        EXPECT_EQ(kind.architecture, c.architecture) << c.machine;
        EXPECT_EQ(kind.processorType, c.type) << c.machine;
    }
}

TEST(CpuInfo, TheFirstProcessorsEntries) {
    platform::ProcessorDescription d;
    ASSERT_TRUE(platform::parseCpuInfo("processor\t: 0\n"
                                       "vendor_id\t: GenuineIntel\n"
                                       "cpu family\t: 6\n"
                                       "model\t\t: 158\n"
                                       "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz  \n"
                                       "stepping\t: 10\n"
                                       "cpu MHz\t\t: 3192.613\n"
                                       "\n"
                                       "processor\t: 1\n"
                                       "vendor_id\t: OtherVendor\n",
                                       d));
    // The second processor's OtherVendor must not replace this, so its block after the blank line
    // is left out.
    EXPECT_STREQ(d.vendor, "GenuineIntel");
    // The two spaces that end the line in the text are trimmed.
    EXPECT_STREQ(d.name, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    // Put together from three entries: cpu family, model and stepping. The "model" key must not be
    // confused with "model name", which begins the same way.
    EXPECT_STREQ(d.identifier, "x86 Family 6 Model 158 Stepping 10");
    EXPECT_TRUE(d.mhzKnown);
    // The fraction is cut, not rounded: 3192.613 becomes 3192.
    EXPECT_EQ(d.mhz, 3192u);

    // What is missing stays empty: an ARM system has none of the x86 entries.
    ASSERT_TRUE(platform::parseCpuInfo("processor\t: 0\nBogoMIPS\t: 50.00\nmodel name\t: ARMv8\n", d));
    EXPECT_STREQ(d.name, "ARMv8");
    // The same object still held GenuineIntel from the first text, so an empty vendor shows that
    // each parse clears the earlier values.
    EXPECT_STREQ(d.vendor, "");
    EXPECT_STREQ(d.identifier, "");
    EXPECT_FALSE(d.mhzKnown);
    EXPECT_FALSE(platform::parseCpuInfo("", d));
    // A value longer than its field is cut.
    ASSERT_TRUE(platform::parseCpuInfo("vendor_id : " + std::string(400, 'v') + "\n", d));
    // Of the 400 characters the first 255 remain, followed by the terminator that reading the
    // field as a C string needs.
    EXPECT_EQ(std::string(d.vendor), std::string(255, 'v'));
}

// Runs against the machine the test is on, so it checks only bounds that hold on any such system
// with a correctly set clock.
TEST(SystemInfo, LiveQueries) {
    platform::OsVersionInfo version;
    ASSERT_TRUE(platform::getOsVersion(version));
    EXPECT_GT(version.majorVersion, 0u);
    EXPECT_EQ(version.platformId, platform::PLATFORM_ID_LINUX);
    platform::MemoryStatus memory;
    ASSERT_TRUE(platform::getMemoryStatus(memory));
    EXPECT_LE(memory.availPhys, memory.totalPhys);
    EXPECT_LE(memory.memoryLoad, 100u);
    SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_LT(now.wMilliseconds, 1000);
}

} // namespace
