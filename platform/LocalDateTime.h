// Stored UTC times shown to the user: turned into local time and formatted as the user's
// locale writes a date (its default date form) and a time of day without seconds, in
// Windows-1252. Only the date and time category of the locale environment is read (LC_ALL,
// then LC_TIME, then LANG); the process's own locale stays "C", so numbers keep their point.
#pragma once

#include "platform/Win32Types.h"

#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// The UTC record as local time; false when it is not a real date and time (month 0, 30
// February, hour 24, a year outside 1601..30827).
bool utcToLocalTime(const SYSTEMTIME& utc, std::tm& local);

// The local date, or the local time of day without seconds, of the UTC record in the
// locale's form; false (out empty) when the record is not valid or the text cannot be made.
bool formatLocalDate(const SYSTEMTIME& utc, std::string& out);
bool formatLocalTimeWithoutSeconds(const SYSTEMTIME& utc, std::string& out);

// A strftime time format with its seconds taken out. "%T" and "%r" are spelt out first ("%r"
// as the given 12-hour form); then "%S" goes with the separator before it when that is only
// punctuation ("%I:%M:%S %p" gives "%I:%M %p"), else with the text after it up to the next
// conversion ("%Hh%Mm%Ss" gives "%Hh%Mm"). White space left at either end is trimmed.
std::string timeFormatWithoutSeconds(std::string_view format, std::string_view twelveHourForm);

} // namespace platform
