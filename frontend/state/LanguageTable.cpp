// LanguageTable: reading a language file into the numbered texts, keeping its printf formats
// safe, and choosing the language to load.
#include "frontend/state/LanguageTable.h"

#include "framework/Allocation.h"
#include "framework/LogFile.h"
#include "framework/MessageBoxStyles.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTableFormats.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/SystemLocale.h"

#include <cstdio>
#include <cstring>

// Loads the game's numbered texts from a tagged language file and serves them by number.
// loadLanguage tries candidate files in turn; each goes through load, where parseFile reads the
// file and cuts it into entries with one cursor that only moves forward, and repairFormats then
// replaces entries whose printf conversions differ from the rules in languageFormats. The check
// must follow parsing and precede any formatting with the texts. A candidate that fails before its
// language name is found leaves the previous table in place.
LanguageTable languageTable;

// The position is the value of the language setting and the string is also the base name of the
// file, so reordering or renaming an entry changes which file is loaded.
const char* const LANGUAGE_NAMES[8] = {"System",  "English", "German", "Dutch",
                                       "Spanish", "Italian", "French", "Portuguese"};

namespace {

constexpr const char* ENGLISH_PATH = "languages\\English.txt";
constexpr int DEFAULT_GROWTH = 64;

// The growth step the file suggests: the number behind the last "/" after the name (normally
// that of the last closing tag) plus 10, clamped; a file without "/" gets the default.
int growthStep(const char* rest) {
    // A last tag of "</480>" gives 480 + 10 = 490. A slash with no digit behind it gives 10, which
    // is raised to 16.
    const char* slash = std::strrchr(rest, '/');
    if (slash == nullptr) {
        return DEFAULT_GROWTH;
    }
    long long n = 0;
    // The bound on n stops the loop soon after the maximum is passed, so a long run of digits
    // cannot overflow: "99999" stops at 9999 and is clamped to 4096.
    for (const char* p = slash + 1; *p >= '0' && *p <= '9' && n <= LANGUAGE_GROWTH_MAX; ++p) {
        n = n * 10 + (*p - '0');
    }
    n += 10;
    return static_cast<int>(n < LANGUAGE_GROWTH_MIN   ? LANGUAGE_GROWTH_MIN
                            : n > LANGUAGE_GROWTH_MAX ? LANGUAGE_GROWTH_MAX
                                                      : n);
}

String languagePath(const char* name) {
    return String("languages\\") + name + ".txt";
}

} // namespace

LanguageTable::LanguageTable() : defaultText("Todo") {
    entries.growBy = 1;
}

const String& LanguageTable::text(int n) const {
    // The result refers into the table itself, so it must not be kept across another load, which
    // clears the entries.
    return n >= 0 && n < entries.count ? *entries.at(n) : defaultText;
}

HRESULT LanguageTable::load(const char* path) {
    const HRESULT hr = parseFile(path);
    if (hr == S_OK) {
        repairFormats();
    }
    return hr;
}

HRESULT LanguageTable::parseFile(const char* path) {
    char* buffer = nullptr;
    if (path == nullptr || readWholeFile(path, &buffer) < 0) {
        return E_FAIL;
    }
    const char* cursor = buffer;
    String name;
    // The name is required before any member is touched; this is what keeps the old table intact
    // on failure.
    if (!extractTaggedText(cursor, "<LANGUAGE>", "</LANGUAGE>", name)) {
        freeBytes(buffer);
        return E_FAIL;
    }
    languageName = name;
    entries.clear();
    // The cursor now stands behind the name's closing tag, so only the numbered part of the file
    // is searched for the last slash.
    entries.growBy = growthStep(cursor);
    char openTag[24];
    char closeTag[24];
    // Numbers must rise from 0 without a gap, since the array position is the string number. If 5
    // is missing, the table ends after entry 4 even when 6 follows.
    for (int n = 0;; ++n) {
        std::snprintf(openTag, sizeof openTag, "<%d>", n);
        std::snprintf(closeTag, sizeof closeTag, "</%d>", n);
        String entry;
        if (!extractTaggedText(cursor, openTag, closeTag, entry) || !entries.append(entry)) {
            break;
        }
    }
    freeBytes(buffer);
    return S_OK;
}

void LanguageTable::repairFormats() {
    // Filled through parseFile, not load, because load would come back here and could recurse if
    // the English file had a bad format too.
    LanguageTable english;
    bool englishRead = false;
    for (const LanguageFormat& rule : languageFormats()) {
        // The rules are sorted by number, so once one lies beyond the table all later ones do too.
        if (rule.number >= entries.count) {
            break;
        }
        String& entry = *entries.at(rule.number);
        if (formatMatches(entry.cStr(), rule.conversions)) {
            continue;
        }
        // The English file is read at most once, and only after a first mismatch, even if that
        // read fails.
        if (!englishRead) {
            english.parseFile(ENGLISH_PATH);
            englishRead = true;
        }
        const String& fallback = english.text(rule.number);
        if (rule.number < english.entries.count && formatMatches(fallback.cStr(), rule.conversions)) {
            entry = fallback;
            writeLog("Language string %d of %s has the wrong format conversions; the English text is used.\n",
                     rule.number, languageName.cStr());
        } else {
            entry = String(rule.builtInText);
            writeLog(
                "Language string %d of %s has the wrong format conversions; the built-in text is used.\n",
                rule.number, languageName.cStr());
        }
    }
}

int readWholeFile(const char* path, char** buffer) {
    if (buffer == nullptr) {
        return -1;
    }
    *buffer = nullptr;
    if (path == nullptr) {
        return -1;
    }
    platform::File file = platform::File::openRead(path);
    if (!file.isOpen()) {
        return -1;
    }
    const int64_t size = file.size();
    // The size must fit the int result and leave room for the terminator.
    if (size < 0 || size >= INT32_MAX) {
        return -1;
    }
    char* data = static_cast<char*>(allocBytes(static_cast<size_t>(size) + 1));
    if (data == nullptr) {
        return -1;
    }
    size_t got = 0;
    if (!file.read(data, static_cast<size_t>(size), got)) {
        freeBytes(data);
        return -1;
    }
    // Terminated at the count really read, since the parser relies on C string searches. An empty
    // file gives an empty string and the result 0.
    data[got] = '\0';
    *buffer = data;
    return static_cast<int>(got);
}

bool extractTaggedText(const char*& cursor, const char* openTag, const char* closeTag, String& out) {
    if (cursor == nullptr || openTag == nullptr || closeTag == nullptr) {
        return false;
    }
    const char* open = std::strstr(cursor, openTag);
    if (open == nullptr) {
        return false;
    }
    // The closing tag is sought only behind the opening one, so an earlier stray closing tag is
    // ignored. "<3>Hi</3>" yields "Hi".
    const char* start = open + std::strlen(openTag);
    const char* close = std::strstr(start, closeTag);
    if (close == nullptr) {
        return false;
    }
    out = String(start, static_cast<int>(close - start));
    cursor = close + std::strlen(closeTag);
    return true;
}

int loadLanguage(const char* commandLine) {
    HRESULT hr = E_FAIL;
    // The rest of the command line after the switch is the name, further switches included.
    const char* switchAt = commandLine != nullptr ? std::strstr(commandLine, "-language ") : nullptr;
    if (switchAt != nullptr) {
        const String name(switchAt + std::strlen("-language "));
        if (isPlainFileName(name)) { // only a file inside "languages\"
            hr = languageTable.load(languagePath(name.cStr()).cStr());
            if (hr == S_OK) {
                return 0;
            }
        }
    }
    // 0 stands for the system language and skips to the next step; 3 loads the Dutch file. A
    // failed load also falls through.
    if (gameSession.languageIndex != 0) {
        hr = languageTable.load(
            languagePath(LANGUAGE_NAMES[languageChoice(gameSession.languageIndex)]).cStr());
        if (hr == S_OK) {
            return 0;
        }
    }
    const String systemPath = languagePath(systemLanguageName());
    hr = languageTable.load(systemPath.cStr());
    if (hr == S_OK) {
        return 0;
    }
    hr = languageTable.load(ENGLISH_PATH);
    if (hr == S_OK) {
        return 0;
    }
    writeLog("The language file %s was not found or is corrupt, please reinstall.\n", systemPath.cStr());
    MessageBoxA(nullptr, "The language file was not found or is corrupt, please reinstall.", "Error",
                MB_STYLE_ERROR);
    return hr;
}
