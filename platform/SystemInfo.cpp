// System information over uname, /etc/os-release, /proc/meminfo, sysconf and the real-time
// clock.
#include "platform/SystemInfo.h"
#include "platform/FileSystem.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

namespace {

// PRETTY_NAME="Debian GNU/Linux 12 (bookworm)" gives the text between the quotes.
std::string osReleasePrettyName() {
    std::string text;
    if (!readFileBytes("/etc/os-release", text)) {
        return {};
    }
    std::istringstream lines(text);
    std::string line;
    const std::string key = "PRETTY_NAME=";
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return {};
}

// The value after "key<blanks>:<blanks>" on the first line of that key (meminfo writes
// "MemTotal:", cpuinfo "model name\t:"), up to the line's end; false when no line holds it.
bool keyedLineValue(std::string_view text, std::string_view key, std::string_view& value) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.substr(0, key.size()) != key) {
            continue;
        }
        size_t i = key.size();
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i >= line.size() || line[i] != ':') {
            continue;
        }
        ++i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        value = line.substr(i);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
            value.remove_suffix(1);
        }
        return true;
    }
    return false;
}

void copyText(char (&out)[256], std::string_view text) {
    const size_t n = text.size() < sizeof out - 1 ? text.size() : sizeof out - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The number after "Key:" on the line of that key, in kB; false when the key is absent.
bool meminfoValue(std::string_view text, std::string_view key, uint64_t& kb) {
    std::string_view value;
    if (!keyedLineValue(text, key, value)) {
        return false;
    }
    uint64_t number = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), number);
    if (result.ec != std::errc()) {
        return false;
    }
    kb = number;
    return true;
}

} // namespace

bool parseKernelRelease(std::string_view release, uint32_t& major, uint32_t& minor, uint32_t& build) {
    uint32_t parts[3] = {0, 0, 0};
    const char* p = release.data();
    const char* end = release.data() + release.size();
    if (p == end || *p < '0' || *p > '9') {
        return false;
    }
    for (int i = 0; i < 3 && p < end && *p >= '0' && *p <= '9'; ++i) {
        const auto result = std::from_chars(p, end, parts[i]);
        p = result.ptr;
        if (result.ec != std::errc() || p == end || *p != '.') {
            break;
        }
        ++p;
    }
    major = parts[0];
    minor = parts[1];
    build = parts[2];
    return true;
}

bool getOsVersion(OsVersionInfo& info) {
    utsname names{};
    if (::uname(&names) != 0) {
        return false;
    }
    info = OsVersionInfo{};
    parseKernelRelease(names.release, info.majorVersion, info.minorVersion, info.buildNumber);
    info.platformId = PLATFORM_ID_LINUX;
    std::string text = osReleasePrettyName();
    if (text.empty()) {
        text = names.version;
    }
    std::snprintf(info.servicePack, sizeof info.servicePack, "%s", text.c_str());
    info.productType = PRODUCT_WORKSTATION;
    return true;
}

uint32_t GetVersion() {
    OsVersionInfo info;
    if (!getOsVersion(info)) {
        return 0;
    }
    return ((info.buildNumber & 0x7FFFu) << 16) | ((info.minorVersion & 0xFFu) << 8) |
           (info.majorVersion & 0xFFu);
}

bool parseMemInfo(std::string_view text, MemoryStatus& status) {
    uint64_t totalKb = 0;
    if (!meminfoValue(text, "MemTotal", totalKb) || totalKb == 0) {
        return false;
    }
    uint64_t availKb = 0;
    if (!meminfoValue(text, "MemAvailable", availKb)) {
        meminfoValue(text, "MemFree", availKb);
    }
    if (availKb > totalKb) {
        availKb = totalKb;
    }
    uint64_t commitLimitKb = 0;
    uint64_t committedKb = 0;
    meminfoValue(text, "CommitLimit", commitLimitKb);
    meminfoValue(text, "Committed_AS", committedKb);
    status = MemoryStatus{};
    status.totalPhys = totalKb * 1024;
    status.availPhys = availKb * 1024;
    status.memoryLoad = static_cast<uint32_t>(100 - availKb * 100 / totalKb);
    status.totalVirtual = commitLimitKb * 1024;
    status.availVirtual = committedKb < commitLimitKb ? (commitLimitKb - committedKb) * 1024 : 0;
    return true;
}

bool getMemoryStatus(MemoryStatus& status) {
    std::string text;
    return readFileBytes("/proc/meminfo", text) && parseMemInfo(text, status);
}

int processorCount() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

ProcessorKind processorKindOf(std::string_view machine) {
    struct Entry {
        std::string_view machine;
        uint16_t architecture;
        uint32_t type;
    };
    static constexpr Entry TABLE[] = {
        {"i386", 0, 386},  {"i486", 0, 486},   {"i586", 0, 586}, {"i686", 0, 586}, {"x86_64", 9, 8664},
        {"mips", 1, 0},    {"mips64", 1, 0},   {"alpha", 2, 0},  {"ppc", 3, 0},    {"ppc64", 3, 0},
        {"ppc64le", 3, 0}, {"aarch64", 12, 0}, {"armv7l", 5, 0}, {"armv6l", 5, 0},
    };
    for (const Entry& e : TABLE) {
        if (e.machine == machine) {
            return ProcessorKind{e.architecture, e.type};
        }
    }
    return ProcessorKind{};
}

ProcessorKind getProcessorKind() {
    utsname names{};
    if (::uname(&names) != 0) {
        return ProcessorKind{};
    }
    return processorKindOf(names.machine);
}

bool parseCpuInfo(std::string_view text, ProcessorDescription& description) {
    description = ProcessorDescription{};
    // The first processor's block ends at the first empty line.
    const size_t blockEnd = text.find("\n\n");
    if (blockEnd != std::string_view::npos) {
        text = text.substr(0, blockEnd + 1);
    }
    std::string_view value;
    bool any = false;
    if (keyedLineValue(text, "vendor_id", value)) {
        copyText(description.vendor, value);
        any = true;
    }
    if (keyedLineValue(text, "model name", value)) {
        copyText(description.name, value);
        any = true;
    }
    std::string_view family, model, stepping;
    if (keyedLineValue(text, "cpu family", family) && keyedLineValue(text, "model", model) &&
        keyedLineValue(text, "stepping", stepping)) {
        const std::string identifier = "x86 Family " + std::string(family) + " Model " + std::string(model) +
                                       " Stepping " + std::string(stepping);
        copyText(description.identifier, identifier);
        any = true;
    }
    if (keyedLineValue(text, "cpu MHz", value)) {
        uint32_t mhz = 0;
        const auto result = std::from_chars(value.data(), value.data() + value.size(), mhz);
        if (result.ec == std::errc()) {
            description.mhz = mhz;
            description.mhzKnown = true;
            any = true;
        }
    }
    return any;
}

bool getProcessorDescription(ProcessorDescription& description) {
    std::string text;
    if (!readFileBytes("/proc/cpuinfo", text)) {
        description = ProcessorDescription{};
        return false;
    }
    return parseCpuInfo(text, description);
}

void GetLocalTime(SYSTEMTIME* time) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1'000'000);
}

} // namespace platform
