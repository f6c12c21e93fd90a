// String: construction, formatting, concatenation, the comparison rules the game relies on,
// the editing operations and the rule that a failed allocation leaves the text unchanged.
#include "framework/String.h"

#include "framework/Allocation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// All `length` bytes, embedded NULs included.
std::string bytes(const String& s) {
    // The view carries the length, so the copy does not stop at the first NUL as one made from
    // cStr() would.
    return std::string(s.view());
}

// The invariant for a String after an operation, failed ones included: the length is never
// negative, an empty text has no buffer, and a buffer has a terminator just past its length, even
// when the text itself contains NULs.
void expectValid(const String& s) {
    EXPECT_GE(s.length, 0);
    EXPECT_EQ(s.length == 0, s.data == nullptr);
    if (s.data != nullptr) {
        EXPECT_EQ(s.data[s.length], '\0');
    }
}

// Goes through assign, which stops reading at the terminator and fills the rest with zeros.
// withNuls("abc", 5) therefore gives "abc" plus two NULs without reading past the literal.
String withNuls(const char* text, int n) {
    String s;
    s.assign(text, n);
    return s;
}

class StringTest : public ::testing::Test {
protected:
    // The countdown is shared between tests, so it is disarmed here in case a test ends while it
    // is still armed.
    void TearDown() override { setAllocationFailureCountdown(0); }
};

// Plain int literals pick the "%d" form; wider types are refused at compile time.
static_assert(std::is_constructible_v<String, int>);
static_assert(!std::is_constructible_v<String, long>);
static_assert(!std::is_constructible_v<String, unsigned long>);
// The constructor is explicit, so a number does not silently become text where a String is
// expected.
static_assert(!std::is_convertible_v<int, String>);

// Null, empty text, a null pointer with a count, a zero count and a negative count all end in the
// same state. data is null there, which is why callers needing a C string go through cStr(), which
// still gives "".
TEST_F(StringTest, EmptyFormsHoldNoBuffer) {
    const String forms[] = {String(),         String(static_cast<const char*>(nullptr)),
                            String(""),       String(static_cast<const void*>(nullptr), 4),
                            String("abc", 0), String("abc", -1)};
    for (const String& s : forms) {
        EXPECT_EQ(s.length, 0);
        EXPECT_EQ(s.data, nullptr);
        EXPECT_STREQ(s.cStr(), "");
        EXPECT_TRUE(s.view().empty());
    }
}

// The argument's type picks the format. 4000000000u needs the unsigned form, since as a signed
// 32-bit number it would print as -294967296. Both char types become one character rather than a
// number, and a NUL character gives a text of length 1, not an empty one. Floating values get six
// decimals.
TEST_F(StringTest, ConstructionAndNumberFormatting) {
    struct Case {
        String value;
        std::string expected;
    };
    const Case cases[] = {
        {String("hello"), "hello"},
        {String("a\0b", 3), std::string("a\0b", 3)},
        {String(0), "0"},
        {String(-5), "-5"},
        {String(INT32_MIN), "-2147483648"},
        {String(int16_t{-3}), "-3"},
        {String(uint16_t{65535}), "65535"},
        {String(4000000000u), "4000000000"},
        {String(uint32_t{0}), "0"},
        {String(1.5f), "1.500000"},
        {String(-2.25), "-2.250000"},
        {String(0.0), "0.000000"},
        {String('a'), "a"},
        {String('\0'), std::string(1, '\0')},
        {String(static_cast<unsigned char>(0xE9)), "\xE9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytes(c.value), c.expected);
        expectValid(c.value);
    }
}

TEST_F(StringTest, HugeDoubleIsFormattedCompletely) {
    const String s(1e300);
    // 1e300 has 301 digits before the point, followed by seven characters for the point and six
    // decimals. A buffer sized for ordinary numbers would cut this short.
    EXPECT_EQ(s.length, 301 + 7);
    EXPECT_EQ(bytes(s).substr(s.length - 7), ".000000");
    // The largest double in magnitude: a sign, 309 digits and the seven characters of the
    // fraction.
    EXPECT_EQ(bytes(String(-1.7976931348623157e308)).size(), 1u + 309 + 7);
}

TEST_F(StringTest, CopyAndAssignKeepEmbeddedNuls) {
    const String source("x\0y", 3);
    String copy(source);
    EXPECT_EQ(bytes(copy), std::string("x\0y", 3));
    // Each String owns its buffer, so an edit or the destruction of one cannot affect the other.
    EXPECT_NE(copy.data, source.data);

    String target("longer text");
    target = source;
    EXPECT_EQ(bytes(target), std::string("x\0y", 3));

    // Self-assignment must not give up the old buffer before its text has been copied.
    target = target;
    EXPECT_EQ(bytes(target), std::string("x\0y", 3));

    // Assigning an empty String drops the buffer instead of keeping one of length zero.
    target = String();
    EXPECT_EQ(target.data, nullptr);

    const String emptyCopy(target);
    EXPECT_EQ(emptyCopy.data, nullptr);

    String moved(std::move(copy));
    EXPECT_EQ(bytes(moved), std::string("x\0y", 3));
    // Only the invariant is checked for the moved-from String, so callers should not count on what
    // text it holds.
    expectValid(copy);
}

TEST_F(StringTest, AssignCopiesBoundedAndZeroFills) {
    struct Case {
        const char* initial;
        const char* buffer;
        int n;
        std::string expected;
    };
    // The new length is n whatever the source holds: the copy stops at the source's NUL and zeros
    // fill the remainder. A null source gives n zeros and n = 0 empties the text, but a negative n
    // leaves it untouched.
    const Case cases[] = {
        {"", "abc", 5, std::string("abc\0\0", 5)},
        {"hello", "ab", 5, std::string("ab\0\0\0", 5)}, // same length: old characters must not remain
        {"hello world", "abcdef", 3, "abc"},
        {"x", nullptr, 3, std::string(3, '\0')},
        {"text", "abc", 0, ""},
        {"text", "abc", -1, "text"},
    };
    for (const Case& c : cases) {
        String s(c.initial);
        s.assign(c.buffer, c.n);
        EXPECT_EQ(bytes(s), c.expected)
            << c.initial << " <- " << (c.buffer ? c.buffer : "null") << ", " << c.n;
        expectValid(s);
    }
}

TEST_F(StringTest, AssignFromOwnText) {
    String s("abcdef");
    // The source lies inside the buffer being replaced, so it has to be copied aside before that
    // buffer is resized or freed.
    s.assign(s.data + 2, 3);
    EXPECT_EQ(bytes(s), "cde");
    // Reading stops at the terminator after "cde", so the three added bytes are zeros and not
    // leftovers from the old text.
    s.assign(s.data, 6);
    EXPECT_EQ(bytes(s), std::string("cde\0\0\0", 6));
}

TEST_F(StringTest, AppendFormsAndResults) {
    struct Case {
        const char* initial;
        std::function<int(String&)> append;
        int result;
        std::string expected;
    };
    // append returns the number of characters added, so 0 can mean nothing to add. An appended NUL
    // character counts as one. In the last two rows the source is the String's own buffer, which
    // growing may move, so its text must be secured first.
    const Case cases[] = {
        {"ab", [](String& s) { return s.append(String("cd")); }, 2, "abcd"},
        {"ab", [](String& s) { return s.append(String()); }, 0, "ab"},
        {"", [](String& s) { return s.append(String("cd")); }, 2, "cd"},
        {"ab", [](String& s) { return s.append("xyz"); }, 3, "abxyz"},
        {"ab", [](String& s) { return s.append(""); }, 0, "ab"},
        {"ab", [](String& s) { return s.append(static_cast<const char*>(nullptr)); }, 0, "ab"},
        {"ab", [](String& s) { return s.append('c'); }, 1, "abc"},
        {"ab", [](String& s) { return s.append('\0'); }, 1, std::string("ab\0", 3)},
        {"ab", [](String& s) { return s.append(s); }, 2, "abab"},
        {"abc", [](String& s) { return s.append(s.data + 1); }, 2, "abcbc"},
    };
    for (const Case& c : cases) {
        String s(c.initial);
        EXPECT_EQ(c.append(s), c.result) << c.initial;
        EXPECT_EQ(bytes(s), c.expected);
        expectValid(s);
    }
}

TEST_F(StringTest, Concatenation) {
    const String a("ab");
    const String empty;
    EXPECT_EQ(bytes(a + String("cd")), "abcd");
    EXPECT_EQ(bytes(a + "cd"), "abcd");
    EXPECT_EQ(bytes("cd" + a), "cdab");
    EXPECT_EQ(bytes(empty + a), "ab");
    EXPECT_EQ(bytes(a + empty), "ab");
    // Two empty operands give an empty result without a buffer, not a buffer holding just a
    // terminator.
    EXPECT_EQ((empty + empty).data, nullptr);
    EXPECT_EQ(bytes(a + String(42) + "%"), "ab42%");
}

TEST_F(StringTest, EqualityRules) {
    struct Case {
        String left;
        String right;
        bool equal;
        bool notEqual;
    };
    // The last rows are the kept quirk: operator== compares lengths, operator!= does not.
    const Case cases[] = {
        {String(), String(), true, false},
        {String(), String("a"), false, true},
        {String("a"), String(), false, true},
        {String("abc"), String("abc"), true, false},
        {String("abc"), String("abd"), false, true},
        {String("abc"), String("ab"), false, true},
        {withNuls("abc", 5), String("abc"), false, false},
        {withNuls("abc", 5), withNuls("abc", 5), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.left.cStr() << " == " << c.right.cStr();
        EXPECT_EQ(c.left != c.right, c.notEqual) << c.left.cStr() << " != " << c.right.cStr();
    }
}

TEST_F(StringTest, EqualityWithCStrings) {
    struct Case {
        String left;
        const char* right;
        bool equal;
    };
    // A null pointer equals only the empty String, and an empty String does not equal "". With
    // text on the left, the comparison ends at the first NUL, so "abc" plus two NULs equals "abc".
    const Case cases[] = {
        {String(), nullptr, true},         {String(), "", false},          {String("a"), nullptr, false},
        {String("abc"), "abc", true},      {String("abc"), "abcd", false}, {String("abc"), "ab", false},
        {withNuls("abc", 5), "abc", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.left.cStr() << " == " << (c.right ? c.right : "null");
        // Against a C string, != is the exact opposite of ==, unlike between two Strings.
        EXPECT_EQ(c.left != c.right, !c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
    }
}

TEST_F(StringTest, OrderingIsUnsignedBytewise) {
    struct Case {
        String left;
        String right;
        int order; // -1, 0, 1
    };
    // 0xE9 is above 'z' (0x7A) only when bytes are compared as unsigned; as signed chars it would
    // be negative and sort first. A text that is a prefix of another sorts before it.
    const Case cases[] = {
        {String("a"), String("b"), -1},    {String("abc"), String("abd"), -1},
        {String("ab"), String("abc"), -1}, {String("\xE9"), String("z"), 1},
        {String(), String("a"), -1},       {String(), String(), 0},
        {String("abc"), String("abc"), 0},
    };
    for (const Case& c : cases) {
        // The four operators are checked against one order value, so they cannot contradict each
        // other.
        EXPECT_EQ(c.left < c.right, c.order < 0);
        EXPECT_EQ(c.left <= c.right, c.order <= 0);
        EXPECT_EQ(c.left > c.right, c.order > 0);
        EXPECT_EQ(c.left >= c.right, c.order >= 0);
    }
}

TEST_F(StringTest, Erase) {
    struct Case {
        int pos;
        int count;
        const char* expected;
    };
    // A count past the end is cut to what is there, so {2, 100} leaves "ab". A position that is
    // negative or at the end changes nothing; it is not moved into range. Erasing all six
    // characters must leave no buffer, which expectValid checks.
    const Case cases[] = {
        {2, 100, "ab"},  {6, 1, "abcdef"},  {0, 1, "bcdef"},  {1, 2, "adef"},
        {5, 1, "abcde"}, {-1, 2, "abcdef"}, {3, 0, "abcdef"}, {0, 6, ""},
    };
    for (const Case& c : cases) {
        String s("abcdef");
        s.erase(c.pos, c.count);
        EXPECT_EQ(bytes(s), c.expected) << c.pos << ", " << c.count;
        expectValid(s);
    }
}

TEST_F(StringTest, Find) {
    struct Case {
        const char* text;
        const char* key;
        int from;
        int expected;
    };
    // A negative start searches from 0. A start at or past the end finds nothing, and neither does
    // a null key. The result is an index into the whole text, not one relative to the start: "bc"
    // from 2 is found at 4.
    const Case cases[] = {
        {"abcabc", "bc", 0, 1},  {"abcabc", "bc", 2, 4},  {"abcabc", "bc", -5, 1},    {"abcabc", "bc", 6, -1},
        {"abcabc", "bc", 7, -1}, {"abcabc", "x", 0, -1},  {"abcabc", nullptr, 0, -1}, {"", "a", 0, -1},
        {"", nullptr, 0, -1},    {"abcabc", "abc", 3, 3},
    };
    for (const Case& c : cases) {
        const String s(c.text);
        EXPECT_EQ(s.find(c.key, c.from), c.expected)
            << c.text << " / " << (c.key ? c.key : "null") << " @" << c.from;
        // A null key becomes an empty String here, so this also shows that an empty key is not
        // found.
        EXPECT_EQ(s.find(String(c.key), c.from), c.expected);
    }
}

TEST_F(StringTest, FindLast) {
    struct Case {
        const char* text;
        const char* key;
        int before;
        int expected;
    };
    // A match has to end at or before the given position, not merely start before it. In "abcabc"
    // the second "abc" ends at 6, so with 5 the first one at 0 is found, and with 2 none fits. An
    // empty key is not found.
    const Case cases[] = {
        {"abcabc", "abc", 100, 3}, {"abcabc", "abc", 5, 0},  {"abc", "abc", 3, 0},
        {"abcabc", "c", 3, 2},     {"abcabc", "x", 100, -1}, {"abcabc", "", 100, -1},
        {"", "a", 100, -1},        {"ab", "abc", 100, -1},   {"abcabc", "abc", 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).findLast(String(c.key), c.before), c.expected)
            << c.text << " / " << c.key << " before " << c.before;
    }
}

TEST_F(StringTest, Substring) {
    struct Case {
        String text;
        int start;
        int count;
        std::string expected;
    };
    // The range from start to start + count is clipped to the text, so a negative start uses up
    // part of the count: -2 with 4 covers -2 to 2, which leaves "ab". With -8 and 4 the range ends
    // before the text begins.
    const Case cases[] = {
        {String("abcdef"), 2, 3, "cde"},
        {String("abcdef"), -2, 4, "ab"},
        {String("abcdef"), 4, 10, "ef"},
        {String("abcdef"), 10, 2, ""},
        {String("abcdef"), 0, 0, ""},
        {String("abcdef"), -8, 4, ""},
        {String(), 0, 3, ""},
        // The copy stops at a NUL in the range; the rest stays zero.
        {String("ab\0cd", 5), 0, 5, std::string("ab\0\0\0", 5)},
    };
    for (const Case& c : cases) {
        const String part = c.text.substring(c.start, c.count);
        EXPECT_EQ(bytes(part), c.expected) << c.start << ", " << c.count;
        expectValid(part);
    }
}

TEST_F(StringTest, Spans) {
    const String s("  ab cd  ");
    EXPECT_EQ(s.spanIn(" "), 2);
    EXPECT_EQ(s.spanIn(" ", -3), 2);
    EXPECT_EQ(s.spanNotIn(" ", 2), 2);
    // A start equal to the length is still valid and spans nothing, hence 0. One step further
    // gives -1, as do a null set and an empty String, so callers can tell an empty run from an
    // impossible question.
    EXPECT_EQ(s.spanIn(" ", 9), 0);
    EXPECT_EQ(s.spanIn(" ", 10), -1);
    EXPECT_EQ(s.spanIn(nullptr), -1);
    EXPECT_EQ(String().spanIn(" "), -1);
    EXPECT_EQ(String().spanNotIn(" "), -1);

    EXPECT_EQ(s.reverseSpanIn(" "), 2);
    // A start past the end is brought back to the last character, while a negative one gives -1
    // below.
    EXPECT_EQ(s.reverseSpanIn(" ", 100), 2);
    // The start index itself is included and the run goes towards the front: from 6 it takes 'd'
    // and 'c' and stops at the space at 4. From 5 it takes only 'c'.
    EXPECT_EQ(s.reverseSpanNotIn(" ", 6), 2);
    EXPECT_EQ(s.reverseSpanNotIn(" ", 5), 1);
    EXPECT_EQ(s.reverseSpanIn(" ", 1), 2);
    EXPECT_EQ(s.reverseSpanIn(" ", -1), -1);
    EXPECT_EQ(s.reverseSpanIn(nullptr), -1);
    EXPECT_EQ(String().reverseSpanNotIn(" "), -1);
    EXPECT_EQ(String("abc").reverseSpanNotIn(" "), 3);
}

TEST_F(StringTest, Tokens) {
    const String s("a,b,,c");
    struct Case {
        int n;
        const char* fromStart;
        const char* fromEnd;
    };
    // The text has four tokens, because the two adjacent commas enclose an empty one. A negative n
    // counts from the other end, so token(-1) is tokenFromEnd(0). A token that does not exist also
    // gives an empty text, so the result alone cannot tell it from an empty token.
    const Case cases[] = {
        {0, "a", "c"}, {1, "b", ""}, {2, "", "b"}, {3, "c", "a"}, {4, "", ""}, {-1, "c", "a"}, {-2, "", "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytes(s.token(c.n, ',')), c.fromStart) << c.n;
        EXPECT_EQ(bytes(s.tokenFromEnd(c.n, ',')), c.fromEnd) << c.n;
    }
    EXPECT_EQ(bytes(String("levels\\Demo\\x.lvl").tokenFromEnd(0, '\\')), "x.lvl");
    EXPECT_EQ(String().token(0, ',').data, nullptr);
    // Without a separator the whole text is token 0.
    EXPECT_EQ(bytes(String("abc").token(0, ',')), "abc");
}

TEST_F(StringTest, InPlaceAndCopyingEdits) {
    struct Case {
        const char* name;
        const char* initial;
        std::function<void(String&)> edit;
        std::string expected;
    };
    // expected is the String after the edit. For the copying forms (repeated, paddedLeft,
    // droppedLeft) it is the initial text, and their returned value is checked inside the lambda.
    // Negative counts change nothing, whereas repeat(0) empties the text. The characters '@', '[',
    // '`' and '{' sit right next to the letter ranges, so a bound off by one would show.
    const Case cases[] = {
        {"reverse", "abc", [](String& s) { EXPECT_EQ(bytes(s.reverse()), "cba"); }, "cba"},
        {"repeat 3", "ab", [](String& s) { s.repeat(3); }, "ababab"},
        {"repeat 0", "ab", [](String& s) { s.repeat(0); }, ""},
        {"repeat -1", "ab", [](String& s) { s.repeat(-1); }, "ab"},
        {"repeated", "ab", [](String& s) { EXPECT_EQ(bytes(s.repeated(2)), "abab"); }, "ab"},
        {"repeated -2", "ab", [](String& s) { EXPECT_EQ(bytes(s.repeated(-2)), "ab"); }, "ab"},
        {"padLeft", "ab", [](String& s) { s.padLeft(3); }, "   ab"},
        {"padLeft 0", "ab", [](String& s) { s.padLeft(0); }, "ab"},
        {"padLeft empty", "", [](String& s) { s.padLeft(2); }, "  "},
        {"paddedLeft", "ab", [](String& s) { EXPECT_EQ(bytes(s.paddedLeft(1)), " ab"); }, "ab"},
        {"dropLeft", "abcd", [](String& s) { s.dropLeft(1); }, "bcd"},
        {"dropLeft -1", "abcd", [](String& s) { s.dropLeft(-1); }, "abcd"},
        {"dropLeft all", "abcd", [](String& s) { s.dropLeft(4); }, ""},
        {"dropLeft more", "abcd", [](String& s) { s.dropLeft(9); }, ""},
        {"droppedLeft", "abcd", [](String& s) { EXPECT_EQ(bytes(s.droppedLeft(2)), "cd"); }, "abcd"},
        {"fill", "abc", [](String& s) { s.fill('x'); }, "xxx"},
        {"trimLeft", " \tab c ", [](String& s) { s.trimLeft(" \t"); }, "ab c "},
        {"trimRight", " ab c \t", [](String& s) { s.trimRight(" \t"); }, " ab c"},
        {"trim", "  ab c  ", [](String& s) { s.trim(" "); }, "ab c"},
        {"trim all", "    ", [](String& s) { s.trim(" "); }, ""},
        {"trim null set", " a ", [](String& s) { s.trim(nullptr); }, " a "},
        {"trim empty set", " a ", [](String& s) { s.trim(""); }, " a "},
        {"makeLower", "AbZ\xC9@[", [](String& s) { s.makeLower(); }, "abz\xC9@["},
        {"makeUpper", "aBz\xE9`{", [](String& s) { s.makeUpper(); }, "ABZ\xE9`{"},
        {"resize longer", "ab", [](String& s) { s.resize(4); }, std::string("ab\0\0", 4)},
        {"resize shorter", "abcd", [](String& s) { s.resize(1); }, "a"},
        {"resize negative", "ab", [](String& s) { s.resize(-1); }, "ab"},
    };
    for (const Case& c : cases) {
        String s(c.initial);
        c.edit(s);
        EXPECT_EQ(bytes(s), c.expected) << c.name;
        expectValid(s);
    }
}

TEST_F(StringTest, AsciiCaseOfOneCharacter) {
    EXPECT_EQ(toUpperAscii('a'), 'A');
    EXPECT_EQ(toUpperAscii('z'), 'Z');
    EXPECT_EQ(toUpperAscii('A'), 'A');
    // Bytes from 0x80 up pass unchanged whatever the code page, so accented letters keep their
    // case.
    EXPECT_EQ(toUpperAscii('\xE9'), '\xE9');
    EXPECT_EQ(toLowerAscii('Q'), 'q');
    EXPECT_EQ(toLowerAscii('['), '[');
    EXPECT_EQ(toLowerAscii('\xC9'), '\xC9');
}

TEST_F(StringTest, Replace) {
    String s("a.b.c");
    // Returns the number of characters replaced, here both dots.
    EXPECT_EQ(s.replaceChar('.', '\\'), 2);
    EXPECT_EQ(bytes(s), "a\\b\\c");
    EXPECT_EQ(s.replaceChar('x', 'y'), 0);

    struct Case {
        const char* text;
        const char* from;
        const char* to;
        int count;
        const char* expected;
    };
    // count is the number of replacements, not the change in length: "aaa" gives 3 although it
    // ends at six characters. An empty search text matches nowhere, which also keeps the search
    // from running without end.
    const Case cases[] = {
        {"aXbXc", "X", "--", 2, "a--b--c"},
        {"aaa", "a", "aa", 3, "aaaaaa"}, // the inserted text is not searched again
        {"abc", "b", "", 1, "ac"},
        {"abab", "ab", "", 2, ""},
        {"abc", "", "x", 0, "abc"},
        {"abc", "x", "y", 0, "abc"},
        {"", "a", "b", 0, ""},
        {"%20a%20", "%20", " ", 2, " a "},
    };
    for (const Case& c : cases) {
        String text(c.text);
        EXPECT_EQ(text.replaceAll(String(c.from), String(c.to)), c.count) << c.text;
        EXPECT_EQ(bytes(text), c.expected);
        expectValid(text);
    }

    String self("abc");
    // The search text is the very String being edited, so it must not change until the result is
    // complete. The replacement is a temporary made before the call.
    EXPECT_EQ(self.replaceAll(self, self + self), 1);
    EXPECT_EQ(bytes(self), "abcabc");
}

// Every operation that allocates, with the allocation made to fail: the text stays as it
// was, and an empty String stays without a buffer.
TEST_F(StringTest, FailedAllocationLeavesTextUnchanged) {
    // failingAllocation counts from the moment the countdown is set: 1 fails the operation's first
    // allocation, 2 lets that one through and fails the next. The result column is 0 because a
    // failed append or replaceAll reports no characters added and nothing replaced.
    struct Case {
        const char* name;
        const char* initial;
        int failingAllocation;
        std::function<int(String&)> operation;
        int result;
    };
    // These operands are built before the countdown is set, so their own allocations neither use
    // it up nor fail.
    const String xy("xy");
    const String longer("longer");
    const String b("b");
    const String xx("xx");
    const Case cases[] = {
        {"append String", "abc", 1, [&](String& s) { return s.append(xy); }, 0},
        {"append String to empty", "", 1, [&](String& s) { return s.append(xy); }, 0},
        {"append C string", "abc", 1, [](String& s) { return s.append("xy"); }, 0},
        {"append C string to empty", "", 1, [](String& s) { return s.append("xy"); }, 0},
        {"append char", "abc", 1, [](String& s) { return s.append('x'); }, 0},
        {"append self, copy", "abc", 1, [](String& s) { return s.append(s); }, 0},
        {"append self, grow", "abc", 2, [](String& s) { return s.append(s); }, 0},
        {"assign", "abc", 1,
         [](String& s) {
             // assign returns nothing, so the lambda supplies the 0 that the table expects; only
             // the unchanged text is really tested. The other void operations do the same.
             s.assign("wxyz", 4);
             return 0;
         },
         0},
        {"assign own text, copy", "abcdef", 1,
         [](String& s) {
             // Taking text from itself needs two allocations, a copy of the source and then the
             // new buffer. This row fails the first and the next row the second.
             s.assign(s.data + 1, 2);
             return 0;
         },
         0},
        {"assign own text, resize", "abcdef", 2,
         [](String& s) {
             s.assign(s.data + 1, 2);
             return 0;
         },
         0},
        {"operator=", "abc", 1,
         [&](String& s) {
             s = longer;
             return 0;
         },
         0},
        {"resize", "abc", 1,
         [](String& s) {
             s.resize(10);
             return 0;
         },
         0},
        {"erase", "abcdef", 1,
         [](String& s) {
             s.erase(1, 2);
             return 0;
         },
         0},
        {"padLeft", "abc", 1,
         [](String& s) {
             s.padLeft(2);
             return 0;
         },
         0},
        {"repeat", "abc", 1,
         [](String& s) {
             s.repeat(2);
             return 0;
         },
         0},
        {"dropLeft", "abc", 1,
         [](String& s) {
             s.dropLeft(1);
             return 0;
         },
         0},
        {"trim", " abc ", 1,
         [](String& s) {
             // Both ends need trimming here, and the failure must not leave the text trimmed at
             // just one of them.
             s.trim(" ");
             return 0;
         },
         0},
        {"trimRight", "abc ", 1,
         [](String& s) {
             s.trimRight(" ");
             return 0;
         },
         0},
        {"replaceAll", "abc", 1, [&](String& s) { return s.replaceAll(b, xx); }, 0},
    };
    for (const Case& c : cases) {
        String s(c.initial);
        const std::string before = bytes(s);
        setAllocationFailureCountdown(c.failingAllocation);
        EXPECT_EQ(c.operation(s), c.result) << c.name;
        // Disarmed before the checks, so that a countdown the operation did not use up cannot
        // disturb them or the next case.
        setAllocationFailureCountdown(0);
        EXPECT_EQ(bytes(s), before) << c.name;
        expectValid(s);
    }
}

TEST_F(StringTest, FailedAllocationInConstructionGivesEmptyString) {
    // A constructor cannot return a result, so failure shows only as an empty String, which looks
    // the same as one made from "". The countdown is set again before each construction under
    // test.
    setAllocationFailureCountdown(1);
    const String text("abc");
    setAllocationFailureCountdown(1);
    const String number(12345);
    // Built before the countdown is set again, so the failing allocation falls to the copy and not
    // to its source.
    const String source("xyz");
    setAllocationFailureCountdown(1);
    const String copy(source);
    for (const String* s : {&text, &number, &copy}) {
        EXPECT_EQ(s->length, 0);
        EXPECT_EQ(s->data, nullptr);
    }
}

} // namespace
