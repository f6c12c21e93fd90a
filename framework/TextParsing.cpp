// Line scanning over NUL-terminated texts.
#include "framework/TextParsing.h"

#include <cstdio>
#include <cstring>

namespace {
// Scans NUL-terminated texts in place through raw character pointers. Lines are walked by moving a
// cursor, values are copied out after a key, and a block is cut out by overwriting its closing
// brace. The number lookups run findKeyValue into a local buffer and hand that to parseInt or
// parseFloat. No state is kept between calls, and a failed lookup shows as a negative number, null
// or false.
bool isLineEnd(char c) {
    return c == '\0' || c == '\r' || c == '\n';
}
} // namespace

int copyLine(const char* src, char* dst, int maxLen) {
    if (maxLen < 0)
        maxLen = 0;
    int count = 0;
    while (!isLineEnd(src[count])) {
        // The room is tested only after a further character is seen, so a line of exactly maxLen
        // characters still succeeds: with maxLen 3, "abc" returns 3 while "abcd" returns -1 with
        // "abc" in dst.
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
    // Skipping the whole run also passes over empty lines, so a cursor on "a" in "a\n\nb" lands on
    // "b".
    skipLineBreaks(cursor);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char skipBlanks(const char*& cursor) {
    while (isBlank(*cursor))
        ++cursor;
    return *cursor;
}

void trimRightBlanks(char* text) {
    if (text == nullptr)
        return;
    size_t n = std::strlen(text);
    while (n > 0 && isBlank(text[n - 1]))
        --n;
    text[n] = '\0';
}

int replaceCharInText(char* text, char from, char to) {
    if (text == nullptr)
        return 0;
    int count = 0;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == from) {
            *p = to;
            ++count;
        }
    }
    return count;
}

int findKeyValue(const char* text, const char* key, char* out, int outSize) {
    if (text == nullptr || key == nullptr || *key == '\0')
        return -1;
    const size_t keyLength = std::strlen(key);
    const char* found = std::strstr(text, key);
    // A key that merely starts a longer word is passed over: looking for "id" in "idx 3 id 7"
    // rejects "idx" and settles on the second hit. At worst found[keyLength] is the terminating
    // NUL, which is not blank.
    while (found != nullptr && !isBlank(found[keyLength]))
        found = std::strstr(found + 1, key);
    if (found == nullptr)
        return -1;
    const char* value = found + keyLength;
    skipBlanks(value);
    // The first CR anywhere after the value wins over a nearer LF, as in the files this reads
    // (written with CR LF line ends).
    const char* end = std::strchr(value, '\r');
    if (end == nullptr)
        end = std::strchr(value, '\n');
    if (end == nullptr)
        end = value + std::strlen(value);
    while (end > value && isBlank(end[-1]))
        --end;
    const int length = static_cast<int>(end - value);
    // The terminating NUL needs a byte too: outSize 4 holds "abc", while "abcd" gives -2.
    if (out == nullptr || length >= outSize)
        return -2;
    std::memcpy(out, value, static_cast<size_t>(length));
    out[length] = '\0';
    return length;
}

namespace {

template <typename T>
int findKeyNumber(const char* text, const char* key, T& value, bool (*parse)(const char*, T&)) {
    char buffer[256];
    const int found = findKeyValue(text, key, buffer, sizeof buffer);
    if (found < 0)
        return found;
    return parse(buffer, value) ? 1 : -3;
}

} // namespace

int findKeyInt(const char* text, const char* key, int& value) {
    return findKeyNumber(text, key, value, parseInt);
}

int findKeyFloat(const char* text, const char* key, float& value) {
    return findKeyNumber(text, key, value, parseFloat);
}

bool parseInt(const char* text, int& value) {
    int read = 0;
    // Text behind the number is ignored, so "12abc" reads as 12.
    if (text == nullptr || std::sscanf(text, "%d", &read) != 1)
        return false;
    value = read;
    return true;
}

bool parseFloat(const char* text, float& value) {
    float read = 0;
    if (text == nullptr || std::sscanf(text, "%f", &read) != 1)
        return false;
    value = read;
    return true;
}

int findBlock(char* text, const char* key, char*& start, char*& end) {
    if (text == nullptr || key == nullptr)
        return -1;
    char* after = std::strstr(text, key);
    if (after == nullptr)
        return -1;
    char* open = std::strchr(after + std::strlen(key), '{');
    if (open == nullptr)
        return -1;
    // Blocks do not nest: the first "}" ends the block, even one that belongs to an inner "{".
    char* close = std::strchr(open + 1, '}');
    if (close == nullptr)
        return -2;
    *close = '\0';
    start = open + 1;
    end = close;
    return 0;
}

void writeBlockEnd(char* position) {
    if (position != nullptr)
        *position = '}';
}
