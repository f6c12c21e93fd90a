// The network layer against a real HTTP server on 127.0.0.1: downloads into the cache
// folder, failures as negative results, cooperative abort, URL sanitising, the delete that
// stays inside the cache folder, the on-line query's hooks and the debugger output.
#include "platform/Net.h"

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace platform;

namespace {

class NetTest : public ::testing::Test {
protected:
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv{"HOME", home.path().string()};
    testsupport::ScopedEnv cacheEnv{"XDG_CACHE_HOME", (home.path() / "cache").string()};
    httptest::LocalHttpServer server;
    char fileName[4096] = "untouched";

    std::filesystem::path cacheFolder() const { return home.path() / "cache" / "Corvane512 Graphics"; }
    size_t cacheFileCount() const {
        std::error_code error;
        size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(cacheFolder(), error);
             !error && it != std::filesystem::directory_iterator(); ++it) {
            ++count;
        }
        return count;
    }
};

TEST_F(NetTest, ADownloadLandsInAFileOfTheCacheFolder) {
    server.route("/external/install.txt", {200, "http://example.test/report\r\n", false});
    ASSERT_EQ(URLDownloadToCacheFileA(nullptr, server.url("/external/install.txt").c_str(), fileName,
                                      sizeof fileName, 0),
              S_OK);
    std::filesystem::path file(fileName);
    EXPECT_EQ(file.parent_path(), cacheFolder());
    EXPECT_EQ(testsupport::readFileBytes(file), "http://example.test/report\r\n");
    EXPECT_EQ(downloadCacheFolder(), cacheFolder().string());
    EXPECT_TRUE(deleteDownloadCacheFile(fileName));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(NetTest, EveryFailureIsNegativeAndLeavesNoFile) {
    server.route("/broken", {500, "oops", false});
    server.route("/gone", {404, "", false});
    // A port that was free a moment ago refuses the connection.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
    ::close(probe);

    struct Case {
        std::string url;
        HRESULT expected;
    };
    const Case cases[] = {
        {server.url("/gone"), INET_E_RESOURCE_NOT_FOUND},
        {server.url("/missing-route"), INET_E_RESOURCE_NOT_FOUND},
        {server.url("/broken"), INET_E_DOWNLOAD_FAILURE},
        {refused, INET_E_CANNOT_CONNECT},
        {"file:///etc/passwd", INET_E_INVALID_URL},
        {"ftp://127.0.0.1/x", INET_E_INVALID_URL},
    };
    for (const Case& c : cases) {
        std::strcpy(fileName, "untouched");
        HRESULT result = URLDownloadToCacheFileA(nullptr, c.url.c_str(), fileName, sizeof fileName, 0);
        EXPECT_TRUE(FAILED(result)) << c.url;
        EXPECT_EQ(result, c.expected) << c.url;
        EXPECT_STREQ(fileName, "") << c.url;
    }
    EXPECT_EQ(cacheFileCount(), 0u);
}

TEST_F(NetTest, ANameBufferTooSmallForThePathFailsWithoutAFile) {
    server.route("/a", {200, "x", false});
    char small[8];
    EXPECT_TRUE(FAILED(URLDownloadToCacheFileA(nullptr, server.url("/a").c_str(), small, sizeof small, 0)));
    EXPECT_EQ(cacheFileCount(), 0u);
    EXPECT_EQ(URLDownloadToCacheFileA(nullptr, nullptr, fileName, sizeof fileName, 0), E_INVALIDARG);
}

TEST_F(NetTest, TheAbortFlagEndsAHangingRequestSoon) {
    server.route("/hang", {200, "", true});
    std::atomic<bool> abort{false};
    std::thread stopper([&] {
        server.waitForRequests(1, std::chrono::seconds(5));
        abort = true;
    });
    auto start = std::chrono::steady_clock::now();
    HRESULT result =
        URLDownloadToCacheFileA(nullptr, server.url("/hang").c_str(), fileName, sizeof fileName, 0, &abort);
    auto took = std::chrono::steady_clock::now() - start;
    stopper.join();
    EXPECT_EQ(result, E_ABORT);
    EXPECT_LT(took, std::chrono::seconds(4));
    EXPECT_EQ(cacheFileCount(), 0u);
}

TEST_F(NetTest, TheUrlIsSanitisedBeforeItIsSent) {
    server.route("/a%20b", {200, "ok", false});
    ASSERT_EQ(URLDownloadToCacheFileA(nullptr, server.url("/a b?x=\"1\"&y=\xE9\r\n").c_str(), fileName,
                                      sizeof fileName, 0),
              S_OK);
    EXPECT_TRUE(deleteDownloadCacheFile(fileName));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "/a%20b?x=%221%22&y=%E9%0D%0A");
}

TEST(UrlSanitiserTest, OnlyBytesAUrlCannotCarryAreEncoded) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a b", "a%20b"},
        {"x\r\n", "x%0D%0A"},
        {"%41", "%41"},
        {"http://h:80/p?a=1&b=2#f", "http://h:80/p?a=1&b=2#f"},
        {"\xE9", "%E9"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"\x7F\x01\t", "%7F%01%09"},
        {"-._~!$'()*+,;@[]", "-._~!$'()*+,;@[]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sanitizeUrl(c.in), c.out) << c.in;
    }
}

TEST_F(NetTest, OnlyFilesDirectlyInsideTheCacheFolderAreDeleted) {
    std::filesystem::create_directories(cacheFolder() / "sub");
    auto outside = home.write("outside.txt", "keep");
    auto inSub = home.write("cache/Corvane512 Graphics/sub/file", "keep");
    auto inside = home.write("cache/Corvane512 Graphics/dl-test", "go");
    std::filesystem::create_symlink(outside, cacheFolder() / "link");
    std::string dotted = (cacheFolder() / ".." / ".." / "outside.txt").string();

    EXPECT_FALSE(deleteDownloadCacheFile(outside.c_str()));
    EXPECT_FALSE(deleteDownloadCacheFile(dotted.c_str()));
    EXPECT_FALSE(deleteDownloadCacheFile(inSub.c_str()));
    EXPECT_FALSE(deleteDownloadCacheFile((cacheFolder() / "sub").c_str()));
    EXPECT_FALSE(deleteDownloadCacheFile(nullptr));
    EXPECT_FALSE(deleteDownloadCacheFile(""));
    EXPECT_FALSE(deleteDownloadCacheFile((cacheFolder() / "link").c_str()));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(inSub));
    EXPECT_TRUE(deleteDownloadCacheFile(inside.c_str()));
    EXPECT_FALSE(std::filesystem::exists(inside));
}

TEST(ConnectedStateTest, TheHooksForceTheAnswer) {
    DWORD flags = 99;
    setOnlineOverride(true);
    EXPECT_TRUE(InternetGetConnectedState(&flags, 0));
    EXPECT_EQ(flags, INTERNET_CONNECTION_LAN);
    setOnlineOverride(false);
    EXPECT_FALSE(InternetGetConnectedState(&flags, 0));
    EXPECT_EQ(flags, 0u);
    setOnlineOverride(std::nullopt);
    {
        testsupport::ScopedEnv forced("QUIB_ONLINE", "0");
        EXPECT_FALSE(InternetGetConnectedState(nullptr, 0));
    }
    {
        testsupport::ScopedEnv forced("QUIB_ONLINE", "1");
        EXPECT_TRUE(InternetGetConnectedState(nullptr, 0));
        setOnlineOverride(false); // the in-process hook wins
        EXPECT_FALSE(InternetGetConnectedState(nullptr, 0));
        setOnlineOverride(std::nullopt);
    }
}

TEST(DebugOutputTest, WrittenToStandardErrorOnlyWhenAskedFor) {
    {
        testsupport::ScopedEnv off("QUIB_DEBUG_OUTPUT", "0");
        ::testing::internal::CaptureStderr();
        OutputDebugStringA("hidden\n");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    testsupport::ScopedEnv on("QUIB_DEBUG_OUTPUT", "1");
    ::testing::internal::CaptureStderr();
    OutputDebugStringA("shown\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shown\n");
}

} // namespace
