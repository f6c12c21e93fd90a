// The maker's web server: the e-mail rule, the base address read out of a downloaded text,
// the text download into a real cache folder from a real HTTP server, and the request.
#include "web/WebService.h"

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Checks the web helpers from pure text rules up to real transfers. isValidEmail and
// readBaseAddress run on tables of texts, while downloadTextFile fetches from a local HTTP server
// into a cache folder moved under a temporary home. A transfer test registers a route, downloads
// it into a buffer, then checks the result code, the buffer and that the cache folder holds
// nothing.
TEST(IsValidEmailTest, LengthAtAndDotAfterIt) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The rule needs an @ and a dot somewhere after it, but the parts around them may be empty, as
    // in "@b.cd" or "ab@c.". "a@." meets both conditions and still fails, because it is too short.
    const Case cases[] = {
        {"a@b.c", true},  {"jane@example.com", true}, {"a.b@c", false},  {"ab@.c", true}, {"ab@c.", true},
        {"@b.cd", true},  {"ab.cd", false},           {"a@bc", false},   {"a@.", false},  {"", false},
        {nullptr, false}, {"x.y@z.w", true},          {"a@b@c.d", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidEmail(c.text), c.valid) << (c.text ? c.text : "(null)");
    }
}

TEST(ReadBaseAddressTest, FirstLineTrimmedAndOnlyAPlainHttpUrl) {
    struct Case {
        std::string text;
        const char* address; // null: no report
    };
    // Just the first line counts, so a leading newline gives an empty address even with a good URL
    // below it. Blanks around the address are trimmed, but blanks or control characters inside it
    // refuse it. In the 12-byte case the text ends at its embedded NUL.
    const Case cases[] = {
        {"http://h/r", "http://h/r"},
        {"  http://h/r \t\r\nsecond line", "http://h/r"},
        {"https://h:8443/r?x=1\n", "https://h:8443/r?x=1"},
        {"HTTP://h/r", "HTTP://h/r"},
        {"http://h/caf\xC3\xA9", "http://h/caf\xC3\xA9"},
        {"", nullptr},
        {"\nhttp://h/r", nullptr},
        {"   \t", nullptr},
        {"ftp://h/r", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
        {"http:///etc", nullptr},
        {"http://h/a b", nullptr},
        {"http://h/a\tb", nullptr},
        {"http://h/a\x7F", nullptr},
        {std::string("http://h/a\0b", 12), "http://h/a"},
        {"hxxp://h/r", nullptr},
    };
    for (const Case& c : cases) {
        // Starts with old content so that a refusal is seen to clear the address.
        std::string address = "stale";
        EXPECT_EQ(readBaseAddress(c.text, address), c.address != nullptr) << c.text;
        EXPECT_EQ(address, c.address ? c.address : "") << c.text;
    }
}

class DownloadTextFileTest : public ::testing::Test {
protected:
    testsupport::TempDir home;
    // Must stay below home: members are built in declaration order, and this one uses home's path.
    // They are destroyed in reverse, so the variable is restored before the folder goes.
    testsupport::ScopedEnv cacheEnv{"XDG_CACHE_HOME", (home.path() / "cache").string()};
    httptest::LocalHttpServer server;

    bool cacheIsEmpty() const {
        std::error_code error;
        // A folder that was never created counts as empty: is_empty then returns false and sets
        // error, which is read after the call.
        return std::filesystem::is_empty(home.path() / "cache" / "Corvane512 Graphics", error) || error;
    }
};

TEST_F(DownloadTextFileTest, TheTextArrivesAndTheCacheFileGoes) {
    server.route("/external/install.txt", {200, "http://h/r\n", false});
    char text[BASE_ADDRESS_CAPACITY] = {};
    EXPECT_EQ(downloadTextFile(server.url("/external/install.txt").c_str(), text, BASE_ADDRESS_CAPACITY),
              S_OK);
    EXPECT_STREQ(text, "http://h/r\n");
    EXPECT_TRUE(cacheIsEmpty());
}

TEST_F(DownloadTextFileTest, FailuresComeBackAndLeaveNothingInTheCache) {
    server.route("/big", {200, std::string(2000, 'x'), false});
    char text[BASE_ADDRESS_CAPACITY] = {};
    EXPECT_TRUE(FAILED(downloadTextFile(server.url("/missing").c_str(), text, BASE_ADDRESS_CAPACITY)));
    EXPECT_EQ(downloadTextFile(server.url("/big").c_str(), text, BASE_ADDRESS_CAPACITY), E_OUTOFMEMORY);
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
    // The first two bodies sit on either side of the limit: capacity - 1 characters leave one byte
    // for the NUL, capacity characters leave none. The last case claims 2^40 bytes.
    const Case cases[] = {
        {"exactly what fits", {200, std::string(BASE_ADDRESS_CAPACITY - 1, 'a'), false}, S_OK},
        {"one byte more", {200, std::string(BASE_ADDRESS_CAPACITY, 'a'), false}, E_OUTOFMEMORY},
        {"a body without end", {200, "", false, true}, E_OUTOFMEMORY},
        {"a body without end that claims a huge length",
         {200, "", false, true, uint64_t{1} << 40},
         E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        server.route("/t", c.response);
        // The extra element is left out of the memset and starts as zero, so the array stays
        // terminated behind the dashes.
        char text[BASE_ADDRESS_CAPACITY + 1] = {};
        std::memset(text, '-', BASE_ADDRESS_CAPACITY);
        EXPECT_EQ(downloadTextFile(server.url("/t").c_str(), text, BASE_ADDRESS_CAPACITY), c.expected) << c.what;
        if (c.expected == S_OK) {
            EXPECT_EQ(std::string(text), c.response.body) << c.what;
        } else {
            EXPECT_EQ(text[0], '-') << c.what << ": nothing of the answer reaches the buffer";
        }
        EXPECT_TRUE(cacheIsEmpty()) << c.what;
    }
    // The bound is 64 MiB, which leaves room for data already sent into network buffers when the
    // client stops reading.
    EXPECT_LT(server.endlessBytesSent(), uint64_t{64} << 20) << "the endless answers were cut off early";
}

} // namespace
