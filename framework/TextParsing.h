// Scanning of line-oriented, NUL-terminated texts such as the level package lists.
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
