// Fuzz target: reading the report's base address out of a downloaded text. Whatever the
// text, an accepted address is an http(s) URL without spaces or control characters.
#include "installer/InstallReport.h"
#include "web/WebService.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string address;
    if (!readBaseAddress(text, address)) {
        if (!address.empty()) {
            std::abort();
        }
        return 0;
    }
    bool https = address.size() > 8 && (address[4] == 's' || address[4] == 'S');
    if (address.size() <= (https ? 8u : 7u) || address.size() > size) {
        std::abort();
    }
    for (char ch : address) {
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F) {
            std::abort();
        }
    }
    installer::ReportUrl report = installer::buildReportUrl(address, "Jane Doe", "jane@example.com", true,
                                                            std::string(text.substr(0, 300)).c_str());
    if (report.url.size() >= installer::REPORT_BUFFER_SIZE || report.url.compare(0, 7, address, 0, 7) != 0) {
        std::abort();
    }
    return 0;
}
