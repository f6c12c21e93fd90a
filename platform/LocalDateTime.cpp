// Local dates and times through a locale object of its own (newlocale, strftime_l), so the
// process's locale is never changed.
#include "platform/LocalDateTime.h"

#include "platform/TextCodePage.h"

#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string>

namespace platform {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : DAYS[month - 1];
}

// The locale name the date and time category follows, as setlocale(LC_TIME, "") would pick it.
const char* timeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "C";
}

// Owns a locale object with the user's date and time category and its character set.
class TimeLocale {
public:
    TimeLocale() {
        handle = newlocale(LC_CTYPE_MASK | LC_TIME_MASK, timeLocaleName(), static_cast<locale_t>(0));
        if (handle == static_cast<locale_t>(0)) {
            handle = newlocale(LC_CTYPE_MASK | LC_TIME_MASK, "C", static_cast<locale_t>(0));
        }
    }
    ~TimeLocale() {
        if (handle != static_cast<locale_t>(0)) {
            freelocale(handle);
        }
    }
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;

    bool valid() const { return handle != static_cast<locale_t>(0); }
    const char* info(nl_item item) const { return nl_langinfo_l(item, handle); }

    // strftime in this locale; false for an empty or overlong result.
    bool format(const std::string& pattern, const std::tm& time, std::string& out) const {
        char buffer[256];
        const size_t length = strftime_l(buffer, sizeof buffer, pattern.c_str(), &time, handle);
        if (length == 0) {
            return false;
        }
        out.assign(buffer, length);
        return true;
    }

private:
    locale_t handle;
};

// The locale object of the environment's current locale name, made once and again only when
// that name changes: the players screen formats its dates on every frame. Main thread only.
const TimeLocale& currentTimeLocale() {
    static std::string madeFor;
    static std::unique_ptr<TimeLocale> locale;
    const char* name = timeLocaleName();
    if (locale == nullptr || madeFor != name) {
        locale.reset();
        locale = std::make_unique<TimeLocale>();
        madeFor = name;
    }
    return *locale;
}

// The locale's text in Windows-1252; false when its character set cannot be read.
bool toCp1252(const std::string& text, const char* codeset, std::string& out) {
    if (std::strcmp(codeset, "UTF-8") == 0) {
        out = utf8ToCp1252(text);
        return true;
    }
    if (std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        out = text;
        return true;
    }
    iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    std::string utf8(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* to = utf8.data();
    size_t toLeft = utf8.size();
    const size_t result = iconv(converter, &in, &inLeft, &to, &toLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) {
        return false;
    }
    utf8.resize(utf8.size() - toLeft);
    out = utf8ToCp1252(utf8);
    return true;
}

bool formatLocal(const SYSTEMTIME& utc, bool date, std::string& out) {
    out.clear();
    std::tm local{};
    if (!utcToLocalTime(utc, local)) {
        return false;
    }
    const TimeLocale& locale = currentTimeLocale();
    if (!locale.valid()) {
        return false;
    }
    const std::string pattern = date ? std::string(locale.info(D_FMT))
                                     : timeFormatWithoutSeconds(locale.info(T_FMT), locale.info(T_FMT_AMPM));
    std::string text;
    if (pattern.empty() || !locale.format(pattern, local, text) ||
        !toCp1252(text, locale.info(CODESET), out) || out.empty()) {
        out.clear();
        return false;
    }
    return true;
}

bool isPunctuation(std::string_view text) {
    for (const char c : text) {
        if (!(c == ' ' || c == ':' || c == '.' || c == ',' || c == '-' || c == '/')) {
            return false;
        }
    }
    return true;
}

} // namespace

bool utcToLocalTime(const SYSTEMTIME& utc, std::tm& local) {
    if (utc.wYear < 1601 || utc.wYear > 30827 || utc.wMonth < 1 || utc.wMonth > 12 || utc.wDay < 1 ||
        utc.wDay > daysInMonth(utc.wYear, utc.wMonth) || utc.wHour > 23 || utc.wMinute > 59 ||
        utc.wSecond > 59) {
        return false;
    }
    std::tm broken{};
    broken.tm_year = utc.wYear - 1900;
    broken.tm_mon = utc.wMonth - 1;
    broken.tm_mday = utc.wDay;
    broken.tm_hour = utc.wHour;
    broken.tm_min = utc.wMinute;
    broken.tm_sec = utc.wSecond;
    const std::time_t seconds = timegm(&broken);
    return localtime_r(&seconds, &local) != nullptr;
}

bool formatLocalDate(const SYSTEMTIME& utc, std::string& out) {
    return formatLocal(utc, true, out);
}

bool formatLocalTimeWithoutSeconds(const SYSTEMTIME& utc, std::string& out) {
    return formatLocal(utc, false, out);
}

std::string timeFormatWithoutSeconds(std::string_view format, std::string_view twelveHourForm) {
    // Spelt out, so that the seconds show as "%S".
    std::string spelt;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char kind = format[i + 1];
            if (kind == 'T') {
                spelt += "%H:%M:%S";
            } else if (kind == 'r') {
                spelt += twelveHourForm.empty() ? std::string_view("%I:%M:%S %p") : twelveHourForm;
            } else {
                spelt += format.substr(i, 2);
            }
            ++i;
        } else {
            spelt += format[i];
        }
    }

    // The pieces: conversions ("%X", "%EX", "%OX") and the literal runs between them.
    std::string out;
    size_t literalStart = 0; // where the literal run before the current position began in out
    size_t i = 0;
    while (i < spelt.size()) {
        if (spelt[i] != '%' || i + 1 >= spelt.size()) {
            out += spelt[i++];
            continue;
        }
        size_t end = i + 2;
        if ((spelt[i + 1] == 'E' || spelt[i + 1] == 'O') && end < spelt.size()) {
            ++end;
        }
        if (spelt[end - 1] != 'S') {
            out.append(spelt, i, end - i);
            literalStart = out.size();
            i = end;
            continue;
        }
        const std::string_view before = std::string_view(out).substr(literalStart);
        if (!before.empty() && isPunctuation(before)) {
            out.resize(literalStart);
            i = end;
        } else {
            // The seconds' own unit goes with them.
            i = end;
            while (i < spelt.size() && spelt[i] != '%') {
                ++i;
            }
        }
    }
    const size_t first = out.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = out.find_last_not_of(" \t");
    return out.substr(first, last - first + 1);
}

} // namespace platform
