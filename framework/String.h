// String: the program's own counted text of 8-bit characters. Each String owns an exact-size
// heap buffer (no spare capacity, no sharing); nothing throws, and a failed allocation leaves
// the text as it was.
#pragma once

#include <cstdint>
#include <string_view>

class String {
public:
    // Number of characters, never negative.
    int length = 0;
    // length + 1 bytes, the last one NUL; null exactly when length is 0.
    char* data = nullptr;

    String() = default;
    String(const String& other);
    String(String&& other) noexcept;
    // Copy of the C string; null gives an empty String.
    String(const char* text);
    // n bytes of the buffer, NULs included; a null buffer (or n <= 0) gives an empty String.
    String(const void* buffer, int n);
    // One-character Strings (a NUL character included).
    explicit String(char c);
    explicit String(unsigned char c);
    // Numbers: "%d" for the signed types, "%u" for the unsigned ones, "%f" for float and double.
    explicit String(int32_t value);
    explicit String(int16_t value);
    explicit String(uint32_t value);
    explicit String(uint16_t value);
    explicit String(float value);
    explicit String(double value);
    // Values wider than 32 bits are not formatted here: cast them to a fixed-width type.
    explicit String(long) = delete;
    explicit String(unsigned long) = delete;
    explicit String(long long) = delete;
    explicit String(unsigned long long) = delete;
    ~String();

    // Self-assignment does nothing; an empty source clears; embedded NULs are copied.
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;

    // The only operation that allocates or frees: n == length does nothing, n == 0 frees the
    // buffer, otherwise a zeroed buffer of n + 1 bytes receives the first min(length, n)
    // characters. A failed allocation (or n < 0) changes nothing; callers check `length`.
    void resize(int n);
    void clear();

    // The text as a C string, "" for an empty String; the text as a view of all `length` bytes.
    const char* cStr() const { return data ? data : ""; }
    std::string_view view() const { return data ? std::string_view(data, length) : std::string_view(); }

    // resize(n), then copy at most n characters from the buffer, stopping at a NUL in it (the
    // rest stays zero). The buffer may lie inside this String's own text.
    void assign(const void* buffer, int n);

    // Appends the other text; returns the number of characters appended, 0 when memory runs
    // out (text unchanged) or the argument is empty/null. A String may append itself.
    int append(const String& other);
    int append(const char* text);
    // Appends one character, even a NUL; returns 1, or 0 when memory runs out.
    int append(char c);

    // Two empty Strings are equal; otherwise the lengths must match and the bytes up to the
    // first NUL. Kept as the game compares: lengths count here but not in operator!=.
    bool operator==(const String& other) const;
    // An empty String equals only a null pointer (not ""); a non-empty one never equals null;
    // otherwise the bytes must match up to and including the terminator.
    bool operator==(const char* text) const;
    // Two empty Strings: false; one empty: true; else true when the bytes differ before the
    // first NUL of both (lengths are not compared).
    bool operator!=(const String& other) const;
    // The negation of operator==(const char*).
    bool operator!=(const char* text) const { return !(*this == text); }
    // Unsigned byte-wise ordering up to the first NUL; an empty String orders as "".
    bool operator<(const String& other) const;
    bool operator<=(const String& other) const;
    bool operator>(const String& other) const;
    bool operator>=(const String& other) const;

    // pos at or past the end (or negative): nothing; count is cut to the end of the text.
    void erase(int pos, int count);
    // Index of the first occurrence of the key (C string search) at or after from; -1 when the
    // String is empty, the key null or empty String, from > length, or no match. from < 0 is 0.
    int find(const char* key, int from = 0) const;
    int find(const String& key, int from = 0) const;
    // Highest index i <= min(length, before) - key length at which the key occurs; -1 when none
    // or either String is empty.
    int findLast(const String& key, int before = INT32_MAX) const;

    // Length of the run of characters in (or not in) the set starting at from; from < 0 is 0;
    // -1 when the String is empty, the set null or from > length.
    int spanIn(const char* set, int from = 0) const;
    int spanNotIn(const char* set, int from = 0) const;
    // Length of the run of characters in (or not in) the set ending at index from and counted
    // backwards; from >= length counts from the last character; -1 when the String is empty,
    // the set null or from < 0.
    int reverseSpanIn(const char* set, int from = INT32_MAX) const;
    int reverseSpanNotIn(const char* set, int from = INT32_MAX) const;

    // The n-th piece (from 0) between single delimiter characters, counted from the start or
    // from the end; a negative n counts from the other end (-1 is the last piece from that
    // end). A piece that does not exist is empty.
    String token(int n, char delimiter) const;
    String tokenFromEnd(int n, char delimiter) const;
    // start < 0 shortens count by as much; count is cut to the characters left; the copy stops
    // at a NUL in the range (the rest stays zero).
    String substring(int start, int count) const;

    // Reverses the text in place and returns a copy of the result.
    String reverse();
    // The text n times; a negative n leaves it unchanged, 0 empties it.
    void repeat(int n);
    String repeated(int n) const;
    // n spaces in front; n <= 0 does nothing.
    void padLeft(int n);
    String paddedLeft(int n) const;
    // Without the first n characters; n <= 0 does nothing; n >= length empties.
    void dropLeft(int n);
    String droppedLeft(int n) const;
    // Every character set to c.
    void fill(char c);
    // Remove the leading, trailing or both runs of characters in the set; a null or empty set
    // does nothing.
    void trimLeft(const char* set);
    void trimRight(const char* set);
    void trim(const char* set);

    // ASCII letters only, in place.
    void makeLower();
    void makeUpper();
    // Replaces every occurrence; returns the count.
    int replaceChar(char from, char to);
    // Replaces every occurrence of from (searching on behind each inserted text); returns the
    // count, 0 when from is empty or memory runs out (text unchanged).
    int replaceAll(const String& from, const String& to);

private:
    // Takes over the other String's buffer, freeing this one's.
    void take(String& other) noexcept;
};

// The String's own text followed by the other.
String operator+(const String& left, const String& right);
String operator+(const String& left, const char* right);
String operator+(const char* left, const String& right);

// a..z / A..Z of one character; every other byte stays. No locale.
char toUpperAscii(char c);
char toLowerAscii(char c);
