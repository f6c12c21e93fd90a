// The installation report: what is downloaded, what is sent, and what the debugger output
// shows of it.
#include "installer/InstallReport.h"

#include "installer/ContactDialog.h"
#include "platform/Dialog.h"
#include "platform/Net.h"
#include "web/UrlQuery.h"
#include "web/WebService.h"

#include <cstring>

namespace installer {

namespace {

// Builds and sends one report request: texts are cut, an address that fails validation is emptied,
// the base address is downloaded and the query is appended to it. A second URL with name and
// e-mail masked grows in step and goes to the debugger output in place of the requested one. The
// download and the request share one abort flag, and the dialog is told to end once the request
// returns, whatever its result.
std::string cutText(const char* text) {
    if (!text) {
        return std::string();
    }
    return std::string(text, strnlen(text, REPORT_TEXT_LIMIT));
}

std::string escaped(const std::string& text) {
    // An escaped byte takes three characters, as %20 for a space, so a text of 3 bytes gets 11
    // here, with room for the terminator; the unused rest is trimmed below.
    std::string out(3 * text.size() + 2, '\0');
    urlEscape(text.c_str(), out.data(), static_cast<int>(out.size()), 0);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// Cuts the URL to what its buffer holds, dropping a "%" or "%X" the cut would leave behind.
void cutUrl(std::string& url) {
    constexpr size_t limit = REPORT_BUFFER_SIZE - 1;
    if (url.size() <= limit) {
        return;
    }
    // Of the 1023 characters kept, a trailing % leaves 1022 and a trailing %4 leaves 1021, while a
    // complete %41 at the end stays.
    url.resize(limit);
    if (url.back() == '%') {
        url.pop_back();
    } else if (url[url.size() - 2] == '%') {
        url.resize(url.size() - 2);
    }
}

} // namespace

std::string reportBaseFileUrl() {
    return webServerFileUrl("/external/install.txt");
}

ReportUrl buildReportUrl(std::string_view baseAddress, const char* name, const char* email, bool optIn,
                         const char* commandLine) {
    ReportUrl report;
    report.url.assign(baseAddress);
    report.url += "?install=true";
    report.logged = report.url;
    std::string nameText = cutText(name);
    std::string emailText = cutText(email);
    // One missing text drops both, so an address emptied as invalid also keeps the name out.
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
    std::string baseAddress;
    if (!downloadBaseAddress(reportBaseFileUrl().c_str(), baseAddress, &reportAbort)) {
        return;
    }
    ReportUrl report = buildReportUrl(baseAddress, nameText.c_str(), emailText.c_str(), optIn, extraQuery);
    platform::OutputDebugStringA(("C512 ContactInfo URL: " + report.logged + "\n").c_str());
    requestUrl(report.url.c_str(), &reportAbort);
    platform::OutputDebugStringA("DONE\n");
    platform::postDialogMessage(dialogWindow, WM_REPORT_DONE, 0, 0);
}

} // namespace installer
