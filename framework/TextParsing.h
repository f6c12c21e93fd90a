// Scanning of line-oriented, NUL-terminated texts such as the level package lists, and small
// key-value and block lookups in such texts.
#pragma once

// Copies the characters of the line at src (up to its NUL, CR or LF) into dst and
// terminates it; returns the number copied. A line longer than maxLen characters returns -1
// with its first maxLen characters copied: dst must hold maxLen + 1 bytes and nothing is
// ever written past them.
int copyLine(const char* src, char* dst, int maxLen);

// The position just behind the first occurrence of key in text; null when absent.
const char* findAfter(const char* text, const char* key);

// Moves the cursor over any run of CR and LF.
void skipLineBreaks(const char*& cursor);

// Moves the cursor to the next CR, LF or NUL, then over the run of CR and LF; on the last
// line without a line break it stops on the terminating NUL.
void nextLine(const char*& cursor);

// Further text routines the game does not call: blanks, key-value lookups and braced blocks.

// A space or a tab.
bool isBlank(char c);
// Moves the cursor over spaces and tabs; returns the first other character.
char skipBlanks(const char*& cursor);
// Cuts trailing spaces and tabs off the text in place.
void trimRightBlanks(char* text);
// Replaces every occurrence of from with to; the count replaced (0 for a null text).
int replaceCharInText(char* text, char from, char to);

// The value of the first occurrence of key that a space or tab follows: the blanks skipped,
// the text up to the first CR after it (when the text has none, up to the first LF, else to
// the end), trailing blanks cut, copied into out. Returns the value's length; -1 when no such
// key; -2 when the value needs outSize characters or more (out is left as it was).
int findKeyValue(const char* text, const char* key, char* out, int outSize);
// findKeyValue into 256 characters, then read as "%d" or "%f": 1, findKeyValue's negative
// result, or -3 when the value does not read as a number.
int findKeyInt(const char* text, const char* key, int& value);
int findKeyFloat(const char* text, const char* key, float& value);
// The text read as "%d" or "%f"; false (value unchanged) when it does not start with one.
bool parseInt(const char* text, int& value);
bool parseFloat(const char* text, float& value);

// The block after key: the text between the next "{" and the "}" after it. The "}" is
// overwritten with a NUL so the block reads as a text of its own; start points behind the
// "{", end at the former "}" (writeBlockEnd puts it back). 0; -1 when key or "{" is missing;
// -2 when "}" is missing.
int findBlock(char* text, const char* key, char*& start, char*& end);
void writeBlockEnd(char* position);
