// The report's pieces: the request URL (escaping, the command line, the length cut) and the
// address of its base-address file.
#include "installer/InstallReport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace installer;

namespace {

// Checks the report's text building without dialog or network. buildReportUrl takes the base
// address, name, email, opt-in and command line and returns two forms of one address, url for the
// request and logged with the personal values masked. The cases pin which parts are added, how
// they are escaped and where long input is cut; the last test covers the address the base file is
// fetched from.
TEST(BuildReportUrlTest, NameAndEmailOnlyWithOptInAndBothGiven) {
    struct Case {
        const char* name;
        const char* email;
        bool optIn;
        const char* url;
    };
    // The name and email travel as a pair: if either is empty or null, or the opt-in is off, both
    // are left out together with a=s.
    const Case cases[] = {
        {"Jane Doe", "jane@example.com", true,
         "http://h/r?install=true&a=s&name=Jane%20Doe&email=jane%40example%2Ecom"},
        {"Jane Doe", "jane@example.com", false, "http://h/r?install=true"},
        {"", "jane@example.com", true, "http://h/r?install=true"},
        {"Jane", "", true, "http://h/r?install=true"},
        {nullptr, nullptr, true, "http://h/r?install=true"},
    };
    for (const Case& c : cases) {
        ReportUrl report = buildReportUrl("http://h/r", c.name, c.email, c.optIn, nullptr);
        EXPECT_EQ(report.url, c.url);
    }
}

TEST(BuildReportUrlTest, TheLoggedUrlHidesNameAndEmail) {
    ReportUrl report = buildReportUrl("http://h/r", "Jane", "jane@example.com", true, "&k=v");
    EXPECT_EQ(report.logged, "http://h/r?install=true&a=s&name=***&email=***&k=v");
    // Guards against the name turning up elsewhere in the logged text, whatever its exact layout.
    EXPECT_EQ(report.logged.find("Jane"), std::string::npos);
}

TEST(BuildReportUrlTest, TheCommandLineIsAppendedCarriableButOtherwiseUnchanged) {
    struct Case {
        const char* commandLine;
        const char* tail;
    };
    // Two characters are the shortest text that is kept. A percent sign passes unchanged, so %25
    // doesn't become %2525, while control characters and bytes above ASCII are escaped one by one:
    // \xF6 gives %F6.
    const Case cases[] = {
        {"", ""},
        {"x", ""},
        {"&k", "&k"},
        {"&src=cd&lang=en", "&src=cd&lang=en"},
        {"&path=C:\\Program Files\\Quib", "&path=C:%5CProgram%20Files%5CQuib"},
        {"&a=\"<{|}>\"^`", "&a=%22%3C%7B%7C%7D%3E%22%5E%60"},
        {"&n=J\xF6rg\r\n", "&n=J%F6rg%0D%0A"},
        {"&done=100%25", "&done=100%25"},
    };
    for (const Case& c : cases) {
        ReportUrl report = buildReportUrl("http://h/r", nullptr, nullptr, false, c.commandLine);
        EXPECT_EQ(report.url, std::string("http://h/r?install=true") + c.tail) << c.commandLine;
    }
}

TEST(BuildReportUrlTest, LongTextsAreCutWithoutLeavingHalfAnEscape) {
    // Name and e-mail are cut to 255 characters before escaping.
    std::string name(300, 'n');
    // 250 + 5 + 40 makes 295 characters, so the cut at 255 falls right after "@x.yz" and drops
    // every q.
    std::string email = std::string(250, 'e') + "@x.yz" + std::string(40, 'q');
    ReportUrl report = buildReportUrl("http://h/r", name.c_str(), email.c_str(), true, nullptr);
    // The "&email=" that follows pins the length: a 256th n would break the match.
    EXPECT_NE(report.url.find("&name=" + std::string(255, 'n') + "&email="), std::string::npos);
    EXPECT_NE(report.url.find("&email=" + std::string(250, 'e') + "%40x%2E"), std::string::npos);

    // A URL of more than 1023 characters ends at 1023 or just before a cut escape.
    for (size_t baseLength = 700; baseLength < 706; ++baseLength) {
        std::string base = "http://h/" + std::string(baseLength, 'p');
        std::string spaces(255, ' ');
        ReportUrl cut = buildReportUrl(base, nullptr, nullptr, false, spaces.c_str());
        EXPECT_LE(cut.url.size(), 1023u);
        EXPECT_GE(cut.url.size(), 1021u);
        // From the last percent sign to the end there must be one whole escape, not "%" or "%2".
        std::string tail = cut.url.substr(cut.url.rfind('%'));
        EXPECT_EQ(tail, "%20") << baseLength;
    }
}

TEST(ReportBaseFileUrlTest, TheEnvironmentOverridesTheBuiltInHost) {
    {
        testsupport::ScopedEnv host("QUIB_WEB_HOST", "127.0.0.1:8080");
        EXPECT_EQ(reportBaseFileUrl(), "http://127.0.0.1:8080/external/install.txt");
    }
    testsupport::ScopedEnv empty("QUIB_WEB_HOST", "");
    std::string builtIn = reportBaseFileUrl();
    EXPECT_EQ(builtIn.rfind("http://", 0), 0u);
    EXPECT_NE(builtIn.find("/external/install.txt"), std::string::npos);
    EXPECT_EQ(builtIn.find("127.0.0.1:8080"), std::string::npos);
}

} // namespace
