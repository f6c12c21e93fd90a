// The installation report: what is downloaded, what is sent, and what the debugger output
// shows of it.
#include "installer/InstallReport.h"
#include "platform/FileSystem.h"

#include "installer/ContactDialog.h"
#include "platform/Dialog.h"
#include "platform/Net.h"
#include "web/UrlQuery.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef QUIB_WEB_HOST_DEFAULT
#define QUIB_WEB_HOST_DEFAULT "www.corvane512.com"
#endif

namespace installer {

namespace {

// Room for any cache path (the cache folder lies under the user's home).
constexpr DWORD CACHE_PATH_CAPACITY = PATH_MAX;

std::string cutText(const char* text) {
    if (!text) {
        return std::string();
    }
    return std::string(text, strnlen(text, REPORT_TEXT_LIMIT));
}

std::string escaped(const std::string& text) {
    std::string out(3 * text.size() + 2, '\0');
    urlEscape(text.c_str(), out.data(), static_cast<int>(out.size()), 0);
    out.resize(std::strlen(out.c_str()));
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Cuts the URL to what its buffer holds, dropping a "%" or "%X" the cut would leave behind.
void cutUrl(std::string& url) {
    constexpr size_t limit = REPORT_BUFFER_SIZE - 1;
    if (url.size() <= limit) {
        return;
    }
    url.resize(limit);
    if (url.back() == '%') {
        url.pop_back();
    } else if (url[url.size() - 2] == '%') {
        url.resize(url.size() - 2);
    }
}

} // namespace

bool isValidEmail(const char* text) {
    if (!text || std::strlen(text) < 5) {
        return false;
    }
    const char* at = std::strchr(text, '@');
    return at && std::strchr(at, '.');
}

HRESULT downloadTextFile(const char* url, char* buffer, int capacity) {
    if (capacity <= 1) {
        return E_OUTOFMEMORY; // no room for a byte beside the terminating NUL
    }
    auto cacheFile = std::make_unique<char[]>(CACHE_PATH_CAPACITY);
    // No more is taken than the buffer holds with its NUL: a server that sends without end
    // fills neither the disk nor the buffer.
    HRESULT result = platform::URLDownloadToCacheFileA(nullptr, url, cacheFile.get(), CACHE_PATH_CAPACITY, 0,
                                                       &reportAbort, static_cast<uint64_t>(capacity) - 1);
    if (FAILED(result)) {
        return result;
    }
    result = readFileToBuffer(cacheFile.get(), buffer, capacity);
    // Deleted also when it could not be read: nothing else empties our cache folder.
    platform::deleteDownloadCacheFile(cacheFile.get());
    return result;
}

std::string reportBaseFileUrl() {
    const char* host = std::getenv("QUIB_WEB_HOST");
    if (!host || !*host) {
        host = QUIB_WEB_HOST_DEFAULT;
    }
    return std::string("http://") + host + "/external/install.txt";
}

bool readBaseAddress(std::string_view text, std::string& address) {
    address.clear();
    std::string_view line = text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
    constexpr std::string_view blanks = " \t\v\f";
    size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return false;
    }
    line = line.substr(first, line.find_last_not_of(blanks) - first + 1);
    size_t schemeLength = startsWithNoCase(line, "http://") ? 7 : startsWithNoCase(line, "https://") ? 8 : 0;
    if (schemeLength == 0 || line.size() == schemeLength || line[schemeLength] == '/') {
        return false;
    }
    for (char ch : line) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    address.assign(line);
    return true;
}

ReportUrl buildReportUrl(std::string_view baseAddress, const char* name, const char* email, bool optIn,
                         const char* commandLine) {
    ReportUrl report;
    report.url.assign(baseAddress);
    report.url += "?install=true";
    report.logged = report.url;
    std::string nameText = cutText(name);
    std::string emailText = cutText(email);
    if (optIn && !nameText.empty() && !emailText.empty()) {
        report.url += "&a=s&name=" + escaped(nameText) + "&email=" + escaped(emailText);
        report.logged += "&a=s&name=***&email=***";
    }
    std::string command = cutText(commandLine);
    if (command.size() > 1) {
        // Appended as the peer expects it ("&" and "=" stay), only made carriable.
        std::string carried = platform::sanitizeUrl(command);
        report.url += carried;
        report.logged += carried;
    }
    cutUrl(report.url);
    cutUrl(report.logged);
    return report;
}

void sendInstallReport(const char* name, const char* email, bool optIn) {
    std::string nameText = cutText(name);
    std::string emailText = cutText(email);
    if (!isValidEmail(emailText.c_str())) {
        emailText.clear();
    }
    // One byte beyond what the download may fill keeps the text terminated.
    char text[REPORT_BUFFER_SIZE + 1] = {};
    if (FAILED(downloadTextFile(reportBaseFileUrl().c_str(), text, REPORT_BUFFER_SIZE))) {
        return;
    }
    std::string baseAddress;
    if (!readBaseAddress(std::string_view(text, std::strlen(text)), baseAddress)) {
        return;
    }
    ReportUrl report = buildReportUrl(baseAddress, nameText.c_str(), emailText.c_str(), optIn, extraQuery);
    platform::OutputDebugStringA(("C512 ContactInfo URL: " + report.logged + "\n").c_str());
    auto cacheFile = std::make_unique<char[]>(CACHE_PATH_CAPACITY);
    // The answer is not read; it is bounded like the base address all the same.
    if (SUCCEEDED(platform::URLDownloadToCacheFileA(nullptr, report.url.c_str(), cacheFile.get(),
                                                    CACHE_PATH_CAPACITY, 0, &reportAbort,
                                                    REPORT_BUFFER_SIZE))) {
        platform::deleteDownloadCacheFile(cacheFile.get());
    }
    platform::OutputDebugStringA("DONE\n");
    platform::postDialogMessage(dialogWindow, WM_REPORT_DONE, 0, 0);
}

} // namespace installer
