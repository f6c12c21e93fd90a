// String: every operation is built on resize, the one place that allocates or frees, so a
// failed allocation always leaves the text as it was.
#include "framework/String.h"

#include "framework/Allocation.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// One below the largest int, so that length + 1, the block with its terminator, still fits.
constexpr int64_t MAX_LENGTH = INT32_MAX - 1;

// NUL is never part of a character set, as with the C library's span functions.
bool inSet(const char* set, char c) {
    // strchr also finds the set's own terminator, so without the first test a NUL would count as a
    // member.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// The end is included because a pointer to the terminator also lies in the buffer that a resize
// frees.
bool pointsInto(const String& s, const char* p) {
    return s.data != nullptr && p >= s.data && p <= s.data + s.length;
}

// Appends k bytes; p may lie in the String's own buffer, which the resize would free.
int appendBytes(String& s, const char* p, int64_t k) {
    // Comparing with the room left, and not adding first, keeps the check free of overflow. A
    // return of 0 means that nothing was appended.
    if (k <= 0 || k > MAX_LENGTH - s.length) {
        return 0;
    }
    // The copy has its own buffer, so the inner call takes the direct path and the recursion is
    // one level deep.
    if (pointsInto(s, p)) {
        String copy(p, static_cast<int>(k));
        if (copy.length != k) {
            return 0;
        }
        return appendBytes(s, copy.data, k);
    }
    const int old = s.length;
    s.resize(old + static_cast<int>(k));
    // resize reports failure only by leaving the length as it was, so its callers compare the
    // length with the one they asked for.
    if (s.length != old + k) {
        return 0;
    }
    std::memcpy(s.data + old, p, static_cast<size_t>(k));
    s.data[s.length] = '\0';
    return static_cast<int>(k);
}

// Keeps the characters [from, to) of the String; unchanged when memory runs out.
void keepRange(String& s, int from, int to) {
    // An empty range clears the String. A prefix can be cut by resize alone; any other range is
    // copied out first and then moved in.
    if (from >= to) {
        s.clear();
    } else if (from == 0) {
        s.resize(to);
    } else {
        String kept(s.data + from, to - from);
        if (kept.length == to - from) {
            s = std::move(kept);
        }
    }
}

[[gnu::format(printf, 2, 3)]] void assignFormatted(String& s, const char* format, ...) {
    // Wide enough for "%f" of the largest double (309 digits, sign, point, six decimals).
    char buffer[400];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, so it is limited to what the
    // buffer holds, 399 characters.
    if (n > 0) {
        s.assign(buffer, std::min(n, static_cast<int>(sizeof buffer) - 1));
    }
}

} // namespace

String::String(const String& other) {
    if (other.length > 0) {
        // The block comes zeroed with one spare byte, so the terminator is already in place after
        // the copy.
        resize(other.length);
        if (length == other.length) {
            std::memcpy(data, other.data, static_cast<size_t>(length));
        }
    }
}

String::String(String&& other) noexcept {
    take(other);
}

String::String(const char* text) {
    if (text != nullptr) {
        const size_t n = std::strlen(text);
        if (n <= static_cast<size_t>(MAX_LENGTH)) {
            appendBytes(*this, text, static_cast<int64_t>(n));
        }
    }
}

// Takes all n bytes, NULs included, where assign stops copying at the first NUL. A null buffer or
// an n of 0 or less adds nothing.
String::String(const void* buffer, int n) {
    if (buffer != nullptr) {
        appendBytes(*this, static_cast<const char*>(buffer), n);
    }
}

String::String(char c) {
    appendBytes(*this, &c, 1);
}
String::String(unsigned char c) : String(static_cast<char>(c)) {}
String::String(int32_t value) {
    assignFormatted(*this, "%d", value);
}
String::String(int16_t value) {
    assignFormatted(*this, "%d", static_cast<int>(value));
}
String::String(uint32_t value) {
    assignFormatted(*this, "%u", value);
}
String::String(uint16_t value) {
    assignFormatted(*this, "%u", static_cast<unsigned>(value));
}
// "%f" writes six decimals, so 0.5 becomes "0.500000".
String::String(float value) {
    assignFormatted(*this, "%f", static_cast<double>(value));
}
String::String(double value) {
    assignFormatted(*this, "%f", value);
}

String::~String() {
    clear();
}

String& String::operator=(const String& other) {
    if (&other == this) {
        return *this;
    }
    if (other.length == 0) {
        clear();
        return *this;
    }
    // When the lengths match, resize does nothing and the present buffer is reused. When memory
    // runs out, the old text stays.
    resize(other.length);
    if (length == other.length) {
        std::memmove(data, other.data, static_cast<size_t>(length));
        data[length] = '\0';
    }
    return *this;
}

String& String::operator=(String&& other) noexcept {
    // Without this test, take would free the buffer it is about to adopt.
    if (&other != this) {
        take(other);
    }
    return *this;
}

// Ownership of the buffer passes over, and the source is left empty so that its destructor does
// not free the same block.
void String::take(String& other) noexcept {
    freeBytes(data);
    data = other.data;
    length = other.length;
    other.data = nullptr;
    other.length = 0;
}

// A changed length gets a new block, even when shrinking, so pointers into data do not survive.
// Growing fills with zeros: "abc" resized to 5 has length 5 with two NULs at its end. A negative n
// is ignored.
void String::resize(int n) {
    if (n == length || n < 0) {
        return;
    }
    if (n == 0) {
        freeBytes(data);
        data = nullptr;
        length = 0;
        return;
    }
    // The extra byte is the terminator, and zeroing sets it for every new length.
    char* block = static_cast<char*>(allocZeroedBytes(static_cast<size_t>(n) + 1));
    if (block == nullptr) {
        return;
    }
    const int kept = std::min(length, n);
    if (kept > 0) {
        std::memcpy(block, data, static_cast<size_t>(kept));
    }
    freeBytes(data);
    data = block;
    length = n;
}

void String::clear() {
    resize(0);
}

// The length becomes n even when the source ends sooner: n = 5 with the source "ab" gives two
// characters and three NULs. A null source gives n NULs.
void String::assign(const void* buffer, int n) {
    if (n < 0) {
        return;
    }
    const char* source = static_cast<const char*>(buffer);
    const int copied =
        (source != nullptr && n > 0) ? static_cast<int>(strnlen(source, static_cast<size_t>(n))) : 0;
    String own;
    if (copied > 0 && pointsInto(*this, source)) {
        // The resize below may free the text the characters come from.
        own = String(source, copied);
        if (own.length != copied) {
            return;
        }
        source = own.data;
    }
    resize(n);
    if (n == 0 || length != n) {
        return;
    }
    if (copied > 0) {
        std::memmove(data, source, static_cast<size_t>(copied));
    }
    // resize leaves the old characters in place when n equals the present length, so the rest must
    // be cleared here.
    std::memset(data + copied, 0, static_cast<size_t>(n - copied));
}

int String::append(const String& other) {
    if (other.length == 0) {
        return 0;
    }
    return appendBytes(*this, other.data, other.length);
}

// Returns the number of characters added; 0 stands both for nothing to add and for a failure.
int String::append(const char* text) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    const size_t n = std::strlen(text);
    return n <= static_cast<size_t>(MAX_LENGTH) ? appendBytes(*this, text, static_cast<int64_t>(n)) : 0;
}

int String::append(char c) {
    return appendBytes(*this, &c, 1);
}

// The lengths must match, but strcmp stops at the first NUL, so bytes after an embedded NUL do not
// take part.
bool String::operator==(const String& other) const {
    if (length == 0 || other.length == 0) {
        return length == other.length;
    }
    return length == other.length && std::strcmp(data, other.data) == 0;
}

// An empty String equals a null pointer, but not the text "".
bool String::operator==(const char* text) const {
    if (length == 0) {
        return text == nullptr;
    }
    return text != nullptr && std::strcmp(data, text) == 0;
}

bool String::operator!=(const String& other) const {
    if (length == 0 || other.length == 0) {
        return length != other.length;
    }
    return std::strcmp(data, other.data) != 0;
}

// The four orderings compare bytes as unsigned values up to the first NUL, with case significant,
// so "Z" sorts before "a".
bool String::operator<(const String& other) const {
    return std::strcmp(cStr(), other.cStr()) < 0;
}
bool String::operator<=(const String& other) const {
    return std::strcmp(cStr(), other.cStr()) <= 0;
}
bool String::operator>(const String& other) const {
    return std::strcmp(cStr(), other.cStr()) > 0;
}
bool String::operator>=(const String& other) const {
    return std::strcmp(cStr(), other.cStr()) >= 0;
}

void String::erase(int pos, int count) {
    if (pos < 0 || pos >= length || count <= 0) {
        return;
    }
    // Limits the count to what follows pos. For erase(1, 2) on "abcdef" 4 characters remain: "a"
    // is copied, then the 3 from index 3, giving "adef".
    count = std::min(count, length - pos);
    const int remaining = length - count;
    if (remaining == 0) {
        clear();
        return;
    }
    // Built in a new buffer so that a failed allocation leaves the text as it was.
    String result;
    result.resize(remaining);
    if (result.length != remaining) {
        return;
    }
    std::memcpy(result.data, data, static_cast<size_t>(pos));
    std::memcpy(result.data + pos, data + pos + count, static_cast<size_t>(length - pos - count));
    *this = std::move(result);
}

// The result counts from the start of the String, not from `from`. Starting exactly at the end is
// allowed, and there only an empty key can match.
int String::find(const char* key, int from) const {
    if (data == nullptr || key == nullptr) {
        return -1;
    }
    from = std::max(from, 0);
    if (from > length) {
        return -1;
    }
    const char* found = std::strstr(data + from, key);
    return found != nullptr ? static_cast<int>(found - data) : -1;
}

// An empty String key without a buffer is never found, whereas the literal "" is found at once.
int String::find(const String& key, int from) const {
    return find(key.data, from);
}

// The match must end at or before `before`. In "a.b.c" the key "." is found at 1 for before = 3
// and at 3 for before = 4.
int String::findLast(const String& key, int before) const {
    if (data == nullptr || key.data == nullptr) {
        return -1;
    }
    for (int i = std::min(length, before) - key.length; i >= 0; --i) {
        if (std::memcmp(data + i, key.data, static_cast<size_t>(key.length)) == 0) {
            return i;
        }
    }
    return -1;
}

// Returns a count of characters and not a position; 0 means the first one is outside the set, and
// -1 that there was nothing to search.
int String::spanIn(const char* set, int from) const {
    if (data == nullptr || set == nullptr) {
        return -1;
    }
    from = std::max(from, 0);
    return from > length ? -1 : static_cast<int>(std::strspn(data + from, set));
}

int String::spanNotIn(const char* set, int from) const {
    if (data == nullptr || set == nullptr) {
        return -1;
    }
    from = std::max(from, 0);
    return from > length ? -1 : static_cast<int>(std::strcspn(data + from, set));
}

// Counts backwards, starting with the character at `from`. For "path///" and the set "/", starting
// at 6, the loop stops at index 3 and the result is 3.
int String::reverseSpanIn(const char* set, int from) const {
    if (data == nullptr || set == nullptr || from < 0) {
        return -1;
    }
    from = std::min(from, length - 1);
    int i = from;
    while (i >= 0 && inSet(set, data[i])) {
        --i;
    }
    return from - i;
}

int String::reverseSpanNotIn(const char* set, int from) const {
    if (data == nullptr || set == nullptr || from < 0) {
        return -1;
    }
    from = std::min(from, length - 1);
    int i = from;
    // A NUL ends the run too, which inSet alone would not do, since it reports NUL as outside the
    // set.
    while (i >= 0 && data[i] != '\0' && !inSet(set, data[i])) {
        --i;
    }
    return from - i;
}

// Counts pieces from 0 at the left; negative numbers count from the right, -1 being the last.
// Neighbouring delimiters enclose an empty piece, so piece 2 of "a,b,,c" is empty, which looks the
// same as a piece that does not exist.
String String::token(int n, char delimiter) const {
    if (n < 0) {
        // Adding 1 before negating keeps the smallest int from overflowing.
        return tokenFromEnd(-(n + 1), delimiter);
    }
    int start = 0;
    int piece = 0;
    for (int i = 0; i <= length; ++i) {
        // The end of the text acts as a last delimiter, and is tested first so that data is not
        // read there.
        if (i == length || data[i] == delimiter) {
            if (piece == n) {
                return String(data + start, i - start);
            }
            ++piece;
            start = i + 1;
        }
    }
    return String();
}

String String::tokenFromEnd(int n, char delimiter) const {
    if (n < 0) {
        return token(-(n + 1), delimiter);
    }
    int end = length;
    int piece = 0;
    // Runs down to -1, which acts as a delimiter before the text. In "a,b,c" with n = 1 the comma
    // at 3 ends piece 0, and the one at 1 then gives "b".
    for (int i = length - 1; i >= -1; --i) {
        if (i < 0 || data[i] == delimiter) {
            if (piece == n) {
                return String(data + i + 1, end - i - 1);
            }
            ++piece;
            end = i;
        }
    }
    return String();
}

String String::substring(int start, int count) const {
    // The part before the text is taken off the count: substring(-2, 5) of "abcdef" becomes 3
    // characters from 0, "abc".
    if (start < 0) {
        count += start;
        start = 0;
    }
    start = std::min(start, length);
    count = std::min(count, length - start);
    String result;
    if (count <= 0) {
        return result;
    }
    result.resize(count);
    if (result.length == count) {
        // Copying stops at a NUL, but the result keeps the full count, with zeros behind.
        std::memcpy(result.data, data + start, strnlen(data + start, static_cast<size_t>(count)));
    }
    return result;
}

// Changes this String in place and returns a copy of it.
String String::reverse() {
    if (data != nullptr) {
        std::reverse(data, data + length);
    }
    return *this;
}

void String::repeat(int n) {
    if (n < 0 || n == 1) {
        return;
    }
    if (n == 0 || length == 0) {
        clear();
        return;
    }
    // Multiplied in 64 bits so that the limit is checked on the true product.
    const int64_t total = static_cast<int64_t>(length) * n;
    if (total > MAX_LENGTH) {
        return;
    }
    String result;
    result.resize(static_cast<int>(total));
    if (result.length != total) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        std::memcpy(result.data + static_cast<size_t>(i) * length, data, static_cast<size_t>(length));
    }
    *this = std::move(result);
}

String String::repeated(int n) const {
    String result(*this);
    result.repeat(n);
    return result;
}

// Adds n spaces and does not pad to a width of n: "ab" with 3 becomes three spaces and "ab".
void String::padLeft(int n) {
    if (n <= 0 || n > MAX_LENGTH - length) {
        return;
    }
    String result;
    result.resize(length + n);
    if (result.length != length + n) {
        return;
    }
    std::memset(result.data, ' ', static_cast<size_t>(n));
    if (length > 0) {
        std::memcpy(result.data + n, data, static_cast<size_t>(length));
    }
    *this = std::move(result);
}

String String::paddedLeft(int n) const {
    String result(*this);
    result.padLeft(n);
    return result;
}

void String::dropLeft(int n) {
    if (n > 0) {
        // Dropping as many characters as there are, or more, gives an empty range and so clears
        // the String.
        keepRange(*this, std::min(n, length), length);
    }
}

String String::droppedLeft(int n) const {
    String result(*this);
    result.dropLeft(n);
    return result;
}

void String::fill(char c) {
    if (data != nullptr) {
        std::memset(data, c, static_cast<size_t>(length));
    }
}

void String::trimLeft(const char* set) {
    if (set == nullptr || *set == '\0') {
        return;
    }
    int from = 0;
    while (from < length && inSet(set, data[from])) {
        ++from;
    }
    keepRange(*this, from, length);
}

void String::trimRight(const char* set) {
    if (set == nullptr || *set == '\0') {
        return;
    }
    int to = length;
    while (to > 0 && inSet(set, data[to - 1])) {
        --to;
    }
    keepRange(*this, 0, to);
}

// Finds both ends before cutting, so the text is copied at most once. The second loop stops at
// `from`; a text made up wholly of set characters ends with an empty range and is cleared.
void String::trim(const char* set) {
    if (set == nullptr || *set == '\0') {
        return;
    }
    int from = 0;
    while (from < length && inSet(set, data[from])) {
        ++from;
    }
    int to = length;
    while (to > from && inSet(set, data[to - 1])) {
        --to;
    }
    keepRange(*this, from, to);
}

void String::makeLower() {
    for (int i = 0; i < length; ++i) {
        data[i] = toLowerAscii(data[i]);
    }
}

void String::makeUpper() {
    for (int i = 0; i < length; ++i) {
        data[i] = toUpperAscii(data[i]);
    }
}

int String::replaceChar(char from, char to) {
    int replaced = 0;
    for (int i = 0; i < length; ++i) {
        if (data[i] == from) {
            data[i] = to;
            ++replaced;
        }
    }
    return replaced;
}

// Counts the matches first to size the result once, then copies in a second pass. Returns the
// number replaced, or 0 with the text unchanged.
int String::replaceAll(const String& from, const String& to) {
    if (data == nullptr || from.data == nullptr) {
        return 0;
    }
    // The key is searched as a C string, so it ends at its first NUL.
    const int keyLength = static_cast<int>(std::strlen(from.data));
    if (keyLength == 0) {
        return 0;
    }
    int replaced = 0;
    // Continues behind each match, so matches do not overlap: "aaa" holds "aa" once.
    for (int pos = find(from); pos >= 0; pos = find(from, pos + keyLength)) {
        ++replaced;
    }
    if (replaced == 0) {
        return 0;
    }
    // Replacing "." by "::" in "a.b.c" gives 5 + 2 * (2 - 1) = 7.
    const int64_t total = length + static_cast<int64_t>(replaced) * (to.length - keyLength);
    if (total > MAX_LENGTH) {
        return 0;
    }
    // Built in a new buffer: unchanged on failure, and `from` or `to` may be this String.
    String result;
    // The total is 0 when the matches were the whole text and `to` is empty; the empty result then
    // needs no buffer.
    if (total > 0) {
        result.resize(static_cast<int>(total));
        if (result.length != total) {
            return 0;
        }
        int source = 0;
        char* out = result.data;
        // Must step exactly as the counting loop did, or the copies would not fill the size
        // computed from it.
        for (int pos = find(from); pos >= 0; pos = find(from, source)) {
            std::memcpy(out, data + source, static_cast<size_t>(pos - source));
            out += pos - source;
            if (to.length > 0) {
                std::memcpy(out, to.data, static_cast<size_t>(to.length));
            }
            out += to.length;
            source = pos + keyLength;
        }
        std::memcpy(out, data + source, static_cast<size_t>(length - source));
    }
    *this = std::move(result);
    return replaced;
}

String operator+(const String& left, const String& right) {
    String result(left);
    result.append(right);
    return result;
}

String operator+(const String& left, const char* right) {
    String result(left);
    result.append(right);
    return result;
}

String operator+(const char* left, const String& right) {
    String result(left);
    result.append(right);
    return result;
}

// Works without the C locale, so bytes outside a to z, accented letters included, come back
// unchanged.
char toUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char toLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
