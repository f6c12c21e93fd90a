// The language strings the game formats with printf-style arguments: for each, the
// conversions its callers pass and a built-in English text, so that a language file can
// never make a format read arguments that are not there.
#pragma once

#include <span>
#include <string>

struct LanguageFormat {
    int number;
    // One letter per conversion, in order: 'd' an int, 'f' a double, 's' a text.
    const char* conversions;
    const char* builtInText;
};

// Every formatted language string, by rising number.
std::span<const LanguageFormat> languageFormats();
// The rule of one language string, null when it is not formatted.
const LanguageFormat* findLanguageFormat(int number);

// The kinds of the conversions of a printf format in order ("%d" and "%u" 'd', "%f" and its
// relatives 'f', "%s" 's'; "%%" is none). False for anything a caller cannot supply safely:
// "%n", "*", positional "$", length modifiers, other kinds, a width or precision of more than
// two digits, a lone "%" at the end.
bool formatConversions(const char* format, std::string& kinds);
// True when the text's conversions are exactly the expected ones.
bool formatMatches(const char* text, const char* expected);
