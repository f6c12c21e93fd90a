// Stored UTC times as the user sees them: local time by the TZ rule, the locale's date form,
// the time without seconds, and records that are not real dates.
#include "platform/LocalDateTime.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

using testsupport::ScopedEnv;

// A time zone for the test's lifetime; the library reads TZ again on entry and on exit.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) : env(std::make_unique<ScopedEnv>("TZ", zone)) { tzset(); }
    ~ZoneScope() {
        env.reset();
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::unique_ptr<ScopedEnv> env;
};

struct Formatted {
    bool dateOk;
    std::string date;
    bool timeOk;
    std::string time;
};

Formatted format(const SYSTEMTIME& utc) {
    Formatted f;
    f.dateOk = platform::formatLocalDate(utc, f.date);
    f.timeOk = platform::formatLocalTimeWithoutSeconds(utc, f.time);
    return f;
}

class LocalDateTimeTest : public ::testing::Test {
protected:
    ScopedEnv all{"LC_ALL", "C"};
};

} // namespace

TEST(TimeFormatWithoutSeconds, TheSecondsGoWithTheirSeparatorOrTheirUnit) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%H:%M:%S", "%H:%M"},
        {"%T", "%H:%M"},
        {"%r", "%I:%M %p"},
        {"%H.%M.%S Uhr", "%H.%M Uhr"},
        {"%Hh%Mm%Ss", "%Hh%Mm"},
        {"%OH:%OM:%OS", "%OH:%OM"},
        {"%p %I:%M:%S", "%p %I:%M"},
        {"%S", ""},
        {"%H:%M", "%H:%M"},
        {"%H %%S", "%H %%S"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::timeFormatWithoutSeconds(c.format, "%I:%M:%S %p"), c.expected) << c.format;
    }
    // "%r" follows the locale's own 12-hour form.
    EXPECT_EQ(platform::timeFormatWithoutSeconds("%r", "%p %I.%M.%S"), "%p %I.%M");
}

TEST_F(LocalDateTimeTest, UnderTheCLocaleTheDateIsMonthFirstAndTheTimeHasNoSeconds) {
    ZoneScope zone("UTC0");
    const Formatted f = format(SYSTEMTIME{2005, 3, 2, 1, 14, 5, 9, 500});
    EXPECT_TRUE(f.dateOk);
    EXPECT_EQ(f.date, "03/01/05");
    EXPECT_TRUE(f.timeOk);
    EXPECT_EQ(f.time, "14:05");
}

TEST_F(LocalDateTimeTest, TheStoredUtcTimeBecomesLocalAcrossTheDate) {
    // Five hours west of UTC: two in the morning of the 1st is nine in the evening before,
    // in the leap year's 29 February.
    ZoneScope zone("EST5");
    const Formatted f = format(SYSTEMTIME{2004, 3, 1, 1, 2, 0, 59, 0});
    EXPECT_EQ(f.date, "02/29/04");
    EXPECT_EQ(f.time, "21:00");
    std::tm local{};
    ASSERT_TRUE(platform::utcToLocalTime(SYSTEMTIME{2006, 11, 4, 30, 23, 59, 1, 0}, local));
    EXPECT_EQ(local.tm_hour, 18);
    EXPECT_EQ(local.tm_mday, 30);
}

TEST_F(LocalDateTimeTest, ARecordThatIsNoRealDateFormatsNothing) {
    ZoneScope zone("UTC0");
    const SYSTEMTIME bad[] = {
        {},                           // never set
        {2005, 13, 0, 1, 0, 0, 0, 0}, // month 13
        {2005, 2, 0, 29, 0, 0, 0, 0}, // 29 February of a common year
        {1900, 2, 0, 29, 0, 0, 0, 0}, // nor in a century year
        {2005, 4, 0, 31, 0, 0, 0, 0}, // 31 April
        {2005, 1, 0, 1, 24, 0, 0, 0}, // hour 24
        {2005, 1, 0, 1, 0, 60, 0, 0}, // minute 60
        {1600, 1, 0, 1, 0, 0, 0, 0},  // before 1601
        {30828, 1, 0, 1, 0, 0, 0, 0}, // after 30827
    };
    for (const SYSTEMTIME& t : bad) {
        std::string out = "left over";
        EXPECT_FALSE(platform::formatLocalDate(t, out)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
        EXPECT_EQ(out, "");
        out = "left over";
        EXPECT_FALSE(platform::formatLocalTimeWithoutSeconds(t, out));
        EXPECT_EQ(out, "");
    }
    // 2000 was a leap year.
    EXPECT_TRUE(format(SYSTEMTIME{2000, 2, 2, 29, 12, 0, 0, 0}).dateOk);
}

TEST(LocalDateTimeLocale, OnlyTheDateAndTimeCategoryIsReadAndAnUnknownLocaleFallsBackToC) {
    ZoneScope zone("UTC0");
    ScopedEnv all("LC_ALL", "");
    const SYSTEMTIME t{2005, 3, 2, 1, 14, 5, 9, 0};
    for (const char* name : {"C.UTF-8", "xx_XX.UTF-8"}) {
        ScopedEnv time("LC_TIME", name);
        const Formatted f = format(t);
        EXPECT_EQ(f.date, "03/01/05") << name;
        EXPECT_EQ(f.time, "14:05") << name;
    }
}
