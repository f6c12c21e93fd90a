// Line scanning over NUL-terminated texts.
#include "framework/TextParsing.h"

#include <cstring>

namespace {
bool isLineEnd(char c) {
    return c == '\0' || c == '\r' || c == '\n';
}
} // namespace

int copyLine(const char* src, char* dst, int maxLen) {
    if (maxLen < 0)
        maxLen = 0;
    int count = 0;
    while (!isLineEnd(src[count])) {
        if (count >= maxLen) {
            // The line does not fit: keep what fits, terminated, and report it.
            dst[maxLen] = '\0';
            return -1;
        }
        dst[count] = src[count];
        ++count;
    }
    dst[count] = '\0';
    return count;
}

const char* findAfter(const char* text, const char* key) {
    const char* found = std::strstr(text, key);
    return found ? found + std::strlen(key) : nullptr;
}

void skipLineBreaks(const char*& cursor) {
    while (*cursor == '\r' || *cursor == '\n')
        ++cursor;
}

void nextLine(const char*& cursor) {
    while (!isLineEnd(*cursor))
        ++cursor;
    skipLineBreaks(cursor);
}
