// The table of formatted language strings and the check of a text's printf conversions.
#include "frontend/state/LanguageTableFormats.h"

#include <algorithm>
#include <cstring>

namespace {

// Number, the conversions its callers pass, the built-in English text.
constexpr LanguageFormat LANGUAGE_FORMATS[] = {
    {3, "ff", "Only %.1f MB of memory is free, and %.1f MB is recommended.\r\n"},
    {158, "s", "Press the key for %s"},
    {197, "", "Players"},
    {200, "s", "Name: %s"},
    {203, "s", "Skill: %s"},
    {204, "s", "Package: %s"},
    {206, "d", "Next level: %d"},
    {207, "d", "Total score: %d"},
    {208, "s", "Rank: %s"},
    {209, "dd", "Energy: red %d, blue %d"},
    {210, "ddd", "Ammunition: zapper %d, gluon %d, laser %d"},
    {212, "ddd", "Trophies: %d gold, %d silver, %d bronze"},
    {213, "d", "Bonuses: %d"},
    {217, "d", "Level %d"},
    {218, "s", "Status: %s"},
    {219, "d", "Score: %d"},
    {220, "f", "Time: %.1f s"},
    {221, "s", "Submitted: %s"},
    {241, "fdf", "Time %.1f  Score %d  Multi %.1f"},
    {242, "ddd", "T %d  S %d  M %d"},
    {325, "s", "%s full: Zorp Mode!"},
    {334, "d", "Level %d"},
    {335, "d", "Score %d"},
    {336, "d", "Bricks %d"},
    {360, "d", "%d points"},
    {362, "f", "A new ball can be made again in %.1f s."},
    {396, "s", "Your title: %s"},
    {401, "ddd", "Gold %d   Silver %d   Bronze %d"},
    {440, "d", "A new ball costs %d energy from each tank."},
    {460, "ddf", "Bricks %d, required %d (%.0f%%)"},
    {461, "df", "Items %d (%.0f%% of required)"},
    {462, "df", "Energy items %d (%.0f%%)"},
    {463, "df", "Point items %d (%.0f%%)"},
    {464, "df", "Guns %d (%.0f%%)"},
    {465, "df", "Gems %d (%.0f%%)"},
    {466, "", "Modified"},
};

// Limits width and precision to 99 each, so a language file cannot ask for huge padding.
constexpr int MAX_FIELD_DIGITS = 2;

// Skips up to MAX_FIELD_DIGITS digits; false when there are more.
bool skipDigits(const char*& p) {
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        // Counted before the pointer moves: in "100" the third digit raises the count to 3 and
        // fails.
        if (++digits > MAX_FIELD_DIGITS) {
            return false;
        }
        ++p;
    }
    return true;
}

} // namespace

std::span<const LanguageFormat> languageFormats() {
    return LANGUAGE_FORMATS;
}

const LanguageFormat* findLanguageFormat(int number) {
    // The binary search relies on the table staying sorted by number, so a new rule must go in its
    // place. 211 lands on the rule for 212 and the equality test below turns that into null.
    const auto it = std::lower_bound(std::begin(LANGUAGE_FORMATS), std::end(LANGUAGE_FORMATS), number,
                                     [](const LanguageFormat& rule, int n) { return rule.number < n; });
    return it != std::end(LANGUAGE_FORMATS) && it->number == number ? it : nullptr;
}

bool formatConversions(const char* format, std::string& kinds) {
    // Cleared first, but a failed scan may leave the kinds found so far, so the result must be
    // checked before they are used.
    kinds.clear();
    if (format == nullptr) {
        return true;
    }
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        // The test for the end is needed because strchr also finds the terminating NUL of its
        // string; without it a text ending in "%" would be read past its end.
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) {
            ++p;
        }
        // For "%5.1f" this takes the 5, the branch below takes ".1", and the switch then sees the
        // f.
        if (!skipDigits(p)) {
            return false;
        }
        if (*p == '.') {
            ++p;
            if (!skipDigits(p)) {
                return false;
            }
        }
        // The pointer stays on the conversion letter, and the loop's own step moves past it.
        // Letters that take the same argument type share one kind, so a translation may use "%u"
        // for "%d" or "%g" for "%f".
        switch (*p) {
        case 'd':
        case 'i':
        case 'u':
            kinds.push_back('d');
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            kinds.push_back('f');
            break;
        case 's':
            kinds.push_back('s');
            break;
        default:
            // "%n", "*", "$", length modifiers, other kinds, or the end of the text.
            return false;
        }
    }
    return true;
}

bool formatMatches(const char* text, const char* expected) {
    std::string kinds;
    // Order counts as well as number: "%d of %s" gives "ds" and does not match "sd". A null text
    // has no conversions and matches only an empty list.
    return formatConversions(text, kinds) && kinds == expected;
}
