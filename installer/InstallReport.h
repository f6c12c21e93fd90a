// The installation report: the base address downloaded from the maker's web site, the
// request URL built from it, and the request itself, sent from the report worker.
#pragma once

#include "platform/Win32Types.h"

#include <string>
#include <string_view>

namespace installer {

// Texts taken into the report are cut to this many characters.
constexpr int REPORT_TEXT_LIMIT = 255;
// The base-address text and the request URL each live in a buffer of this size.
constexpr int REPORT_BUFFER_SIZE = 1024;

// The address of the report's base-address file on the maker's web server.
std::string reportBaseFileUrl();

struct ReportUrl {
    std::string url;    // what is requested
    std::string logged; // the same with the name and e-mail values replaced by "***"
};

// The request URL: the base address, "?install=true", with opt-in and both texts given
// "&a=s&name=...&email=..." (escaped), then a command line of more than 1 character with
// the bytes a URL cannot carry percent-encoded. At most REPORT_BUFFER_SIZE - 1 characters;
// a cut never leaves half an escape.
ReportUrl buildReportUrl(std::string_view baseAddress, const char* name, const char* email, bool optIn,
                         const char* commandLine);

// Downloads the base address and requests the report URL; then asks the dialog to end.
// On a failure before the request it stops and the dialog's 10-second timer ends it.
void sendInstallReport(const char* name, const char* email, bool optIn);

} // namespace installer
