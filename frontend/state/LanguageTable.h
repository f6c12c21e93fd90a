// LanguageTable: the numbered texts of the current language, read from a language file
// "languages\<name>.txt" beside the program, and the choice of that file.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"
#include "platform/Win32Types.h"

#include <cstdint>

class LanguageTable {
public:
    LanguageTable();

    // Entry n, or defaultText for a number outside the table.
    const String& text(int n) const;
    // Reads and parses one language file (a Windows-form path), then puts right every
    // printf-formatted string whose conversions are not the ones its callers pass. 0; E_FAIL
    // when the file cannot be read or holds no "<LANGUAGE>" ... "</LANGUAGE>" pair (the table
    // is then left as it was).
    HRESULT load(const char* path);

    // Entry n is language string n.
    DynArray<String> entries;
    // The language's own name from the file.
    String languageName;
    // "Todo": the text of every number outside the table.
    String defaultText;

private:
    // load without the format check.
    HRESULT parseFile(const char* path);
    void repairFormats();
};

// The game's one language table.
extern LanguageTable languageTable;

// The growth step of the entries is clamped to this range, whatever the file says.
inline constexpr int LANGUAGE_GROWTH_MIN = 16;
inline constexpr int LANGUAGE_GROWTH_MAX = 4096;

// The names of the language setting's choices 0..7 ("System" = the system language).
extern const char* const LANGUAGE_NAMES[8];

// Reads a whole file into a new NUL-terminated buffer (freed by the caller with freeBytes);
// the size read, or -1 when the file cannot be opened or memory runs out (*buffer is then null).
int readWholeFile(const char* path, char** buffer);

// Finds the opening tag from the cursor and the closing tag after it, copies the text between
// into out and moves the cursor behind the closing tag; false, with the cursor unchanged, when
// either tag is missing.
bool extractTaggedText(const char*& cursor, const char* openTag, const char* closeTag, String& out);

// Chooses and loads the language into languageTable, first success wins: the name after
// "-language " on the command line (the rest of it), the language setting when it is not 0,
// the system language, then English. 0, or the error of the last attempt after logging it and
// telling the player in a message box. The game application's language loading calls this.
int loadLanguage(const char* commandLine);
