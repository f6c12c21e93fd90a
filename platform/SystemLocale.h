// The user's system language, taken from the locale environment (LC_ALL, LC_MESSAGES, LANG)
// and named in English through a table of ISO 639 language codes ("de_DE.UTF-8" is "German").
#pragma once

#include <string_view>

// The English name of the language a locale name ("nl_BE.UTF-8", "sr_RS@latin", "fil_PH")
// starts with; "English" for "C", "POSIX", an empty name or a code the table does not know.
// The result is a static text.
const char* languageNameForLocale(std::string_view locale);

// The English name of the language of the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty; "English" when none is.
const char* systemLanguageName();
