// The report's pieces: the request URL (escaping, the command line, the length cut), the
// address of its base-address file, and the bounded text download it is read with.
#include "installer/InstallReport.h"
#include "web/WebService.h"

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

using namespace installer;

namespace {

TEST(BuildReportUrlTest, NameAndEmailOnlyWithOptInAndBothGiven) {
    struct Case {
        const char* name;
        const char* email;
        bool optIn;
        const char* url;
    };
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
    EXPECT_EQ(report.logged.find("Jane"), std::string::npos);
}

TEST(BuildReportUrlTest, TheCommandLineIsAppendedCarriableButOtherwiseUnchanged) {
    struct Case {
        const char* commandLine;
        const char* tail;
    };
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
    std::string email = std::string(250, 'e') + "@x.yz" + std::string(40, 'q');
    ReportUrl report = buildReportUrl("http://h/r", name.c_str(), email.c_str(), true, nullptr);
    EXPECT_NE(report.url.find("&name=" + std::string(255, 'n') + "&email="), std::string::npos);
    EXPECT_NE(report.url.find("&email=" + std::string(250, 'e') + "%40x%2E"), std::string::npos);

    // A URL of more than 1023 characters ends at 1023 or just before a cut escape.
    for (size_t baseLength = 700; baseLength < 706; ++baseLength) {
        std::string base = "http://h/" + std::string(baseLength, 'p');
        std::string spaces(255, ' ');
        ReportUrl cut = buildReportUrl(base, nullptr, nullptr, false, spaces.c_str());
        EXPECT_LE(cut.url.size(), 1023u);
        EXPECT_GE(cut.url.size(), 1021u);
        std::string tail = cut.url.substr(cut.url.rfind('%'));
        EXPECT_EQ(tail, "%20") << baseLength;
    }
}

class DownloadTextFileTest : public ::testing::Test {
protected:
    testsupport::TempDir home;
    testsupport::ScopedEnv cacheEnv{"XDG_CACHE_HOME", (home.path() / "cache").string()};
    httptest::LocalHttpServer server;

    bool cacheIsEmpty() const {
        std::error_code error;
        return std::filesystem::is_empty(home.path() / "cache" / "Corvane512 Graphics", error) || error;
    }
};

TEST_F(DownloadTextFileTest, TheTextArrivesAndTheCacheFileGoes) {
    server.route("/external/install.txt", {200, "http://h/r\n", false});
    char text[REPORT_BUFFER_SIZE + 1] = {};
    EXPECT_EQ(downloadTextFile(server.url("/external/install.txt").c_str(), text, REPORT_BUFFER_SIZE), S_OK);
    EXPECT_STREQ(text, "http://h/r\n");
    EXPECT_TRUE(cacheIsEmpty());
}

TEST_F(DownloadTextFileTest, FailuresComeBackAndLeaveNothingInTheCache) {
    server.route("/big", {200, std::string(2000, 'x'), false});
    char text[REPORT_BUFFER_SIZE + 1] = {};
    EXPECT_TRUE(FAILED(downloadTextFile(server.url("/missing").c_str(), text, REPORT_BUFFER_SIZE)));
    EXPECT_EQ(downloadTextFile(server.url("/big").c_str(), text, REPORT_BUFFER_SIZE), E_OUTOFMEMORY);
    EXPECT_TRUE(cacheIsEmpty());
}

// An answer is taken only while it fits the buffer with its NUL: past that the download
// stops (a server that sends without end is cut off within a few buffers' worth) with the
// result of a file too large, and no partial text; the cache folder is left empty.
TEST_F(DownloadTextFileTest, AnswersPastTheBufferAreCutOffAndLeaveNothing) {
    using Response = httptest::LocalHttpServer::Response;
    struct Case {
        const char* what;
        Response response;
        HRESULT expected;
    };
    const Case cases[] = {
        {"exactly what fits", {200, std::string(REPORT_BUFFER_SIZE - 1, 'a'), false}, S_OK},
        {"one byte more", {200, std::string(REPORT_BUFFER_SIZE, 'a'), false}, E_OUTOFMEMORY},
        {"a body without end", {200, "", false, true}, E_OUTOFMEMORY},
        {"a body without end that claims a huge length",
         {200, "", false, true, uint64_t{1} << 40},
         E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        server.route("/t", c.response);
        char text[REPORT_BUFFER_SIZE + 1] = {};
        std::memset(text, '-', REPORT_BUFFER_SIZE);
        EXPECT_EQ(downloadTextFile(server.url("/t").c_str(), text, REPORT_BUFFER_SIZE), c.expected) << c.what;
        if (c.expected == S_OK) {
            EXPECT_EQ(std::string(text), c.response.body) << c.what;
        } else {
            EXPECT_EQ(text[0], '-') << c.what << ": nothing of the answer reaches the buffer";
        }
        EXPECT_TRUE(cacheIsEmpty()) << c.what;
    }
    EXPECT_LT(server.endlessBytesSent(), uint64_t{64} << 20) << "the endless answers were cut off early";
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
