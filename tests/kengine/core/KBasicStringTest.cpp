// The engine string, its stream, the line splitter and the text conversions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>

#include "core/KBasicString.h"
#include "core/KWideChar.h"

namespace {

// Copying into a std::u16string makes the checks compare characters instead of pointers, and the
// copy stays valid when the string changes later.
std::u16string S(const KBasicString& s) { return std::u16string(s.View()); }

}  // namespace

TEST(KBasicString, StorageGrowsInBlocksOfSixteenUnits) {
    KBasicString s;
    // m_iLength counts the terminator, so an empty string has length 1 here while Length() gives
    // 0. m_iCapacity counts blocks of 16 units, not units.
    EXPECT_EQ(1, s.m_iLength);
    EXPECT_EQ(1, s.m_iCapacity);
    EXPECT_EQ(0, s.Length());
    EXPECT_EQ(u'\0', s.c_str()[0]);

    // Resize takes units including the terminator; 17 is the first size that needs a second block.
    s.Resize(17);
    EXPECT_EQ(2, s.m_iCapacity);
    EXPECT_EQ(17, s.m_iLength);

    KBasicString grow;
    const char16_t* firstBuffer = nullptr;
    // Fifteen characters and the terminator fill one block exactly, so the buffer seen after the
    // first append must not move during this loop.
    for (int i = 0; i < 15; ++i) {
        grow += u'a';
        if (i == 0) firstBuffer = grow.m_pBuffer;
        EXPECT_EQ(firstBuffer, grow.m_pBuffer) << "reallocated at " << i;
    }
    grow += u'b';  // 16 characters and the terminator need a second block
    EXPECT_EQ(2, grow.m_iCapacity);
    EXPECT_EQ(u"aaaaaaaaaaaaaaab", S(grow));

    // Resizing to 0 gives up the buffer altogether. This is a different state from the default
    // string, which has one block and a stored length of 1.
    s.Resize(0);
    EXPECT_EQ(nullptr, s.m_pBuffer);
    EXPECT_EQ(0, s.m_iLength);
    EXPECT_EQ(0, s.m_iCapacity);
}

TEST(KBasicString, TheAllZeroStateIsAValidEmptyString) {
    // Vector slots start as zero bytes; every operation must accept them.
    alignas(KBasicString) unsigned char raw[sizeof(KBasicString)] = {};
    // No constructor runs: the zeroed bytes are used as the object, with a null buffer and zero
    // length and capacity.
    auto* s = std::launder(reinterpret_cast<KBasicString*>(raw));
    EXPECT_EQ(0, s->Length());
    // c_str() must give readable, terminated text even though there is no buffer behind it.
    EXPECT_EQ(u"", std::u16string(s->c_str()));
    EXPECT_TRUE(*s == u"");
    EXPECT_EQ(-1, s->Find(u"a"));
    EXPECT_EQ(0, s->ToInt());
    s->TrimChar(u' ');
    s->MakeUpper();
    EXPECT_EQ(0, s->Mid(0, 3).Length());
    *s += u"abc";
    EXPECT_EQ(u"abc", S(*s));
    // The object lives in a raw byte array, so its destructor has to be called by hand to release
    // what the append allocated.
    s->~KBasicString();

    unsigned char raw2[sizeof(KBasicString)] = {};
    auto* t = std::launder(reinterpret_cast<KBasicString*>(raw2));
    *t = u"x";
    EXPECT_EQ(u"x", S(*t));
    t->~KBasicString();
}

TEST(KBasicString, LongCTextsAreCutToTheLimit) {
    // The three lengths lie above, at and just below the limit of 4095 characters.
    const std::u16string text5000(5000, u'q');
    const std::u16string text4095(4095, u'r');
    const std::u16string text4094(4094, u's');

    KBasicString constructed(text5000.c_str());
    EXPECT_EQ(4095, constructed.Length());

    KBasicString assigned(u"old");
    assigned = text4094.c_str();
    EXPECT_EQ(4094, assigned.Length());
    // Longer texts are cut, never silently ignored (the old value would stay).
    assigned = u"old";
    assigned = text4095.c_str();
    EXPECT_EQ(text4095, S(assigned));
    // Resetting to a short value first makes an assignment that did nothing show up as a failure.
    assigned = u"old";
    assigned = text5000.c_str();
    EXPECT_EQ(std::u16string(4095, u'q'), S(assigned));

    KBasicString appended(u"ab");
    appended += text5000.c_str();
    // The limit applies to the text being added, not to the total: 2 + 4095 = 4097.
    EXPECT_EQ(4097, appended.Length());

    // Counted texts have no such limit.
    KBasicString counted(text5000.c_str(), 5000);
    // With a count or a view the length is already known, so all 5000 characters are kept.
    EXPECT_EQ(5000, counted.Length());
    EXPECT_EQ(5000, KBasicString(std::u16string_view(text5000)).Length());
}

TEST(KBasicString, CopyAssignAppendAndConcatenate) {
    KBasicString a(u"Hello");
    KBasicString b(a);
    b += u", ";
    b << u"world" << KBasicString(u"!");
    EXPECT_EQ(u"Hello", S(a));
    EXPECT_EQ(u"Hello, world!", S(b));
    // The temporary copy lives until the end of this statement, so both buffers exist at once and
    // must have different addresses.
    EXPECT_NE(a.m_pBuffer, KBasicString(a).m_pBuffer);  // copies are deep

    KBasicString c = a + KBasicString(u" there");
    EXPECT_EQ(u"Hello there", S(c));

    KBasicString moved(std::move(c));
    EXPECT_EQ(u"Hello there", S(moved));

    // Assigning or appending a piece of the string itself.
    KBasicString self(u"0123456789abcdefghijklmnop");
    // The source lies inside the string's own buffer, so assignment must not free or overwrite it
    // before the characters are read. Skipping the ten digits leaves a to p.
    self = self.c_str() + 10;
    EXPECT_EQ(u"abcdefghijklmnop", S(self));
    // Twice 16 characters and a terminator make 33 units, one more than two blocks hold. The
    // buffer has to grow while it is also the source.
    self += self.c_str();
    EXPECT_EQ(u"abcdefghijklmnopabcdefghijklmnop", S(self));
    self += self;
    EXPECT_EQ(64, self.Length());
    self = self;
    EXPECT_EQ(64, self.Length());

    KBasicString n;
    // The cast selects the pointer overload. A null pointer is taken as empty text, both in
    // assignment and in appending.
    n = static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(0, n.Length());
    n += static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(0, n.Length());
}

TEST(KBasicString, Comparisons) {
    const KBasicString abc(u"abc");
    EXPECT_TRUE(abc == KBasicString(u"abc"));
    EXPECT_TRUE(abc == u"abc");
    EXPECT_TRUE(u"abc" == abc);
    EXPECT_TRUE(abc != u"abd");
    // A prefix is unequal to the longer text, checked here and on the next line with abc as the
    // longer and then the shorter side.
    EXPECT_TRUE(abc != KBasicString(u"ab"));
    EXPECT_TRUE(abc != KBasicString(u"abcd"));
    // Null compares equal to an empty string only, so it differs from abc.
    EXPECT_FALSE(abc == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(KBasicString() == static_cast<const char16_t*>(nullptr));
    EXPECT_LT(abc.Compare(KBasicString(u"abd")), 0);
    // Read as a signed 16-bit value, U+FFFF would be -1 and sort before every letter.
    EXPECT_GT(KBasicString(u"\uFFFF").Compare(abc), 0);  // units compare unsigned
    EXPECT_EQ(0, KBasicString(u"ABC").CompareNoCase(abc));
    EXPECT_TRUE(KBasicString(u"a") < KBasicString(u"b"));
}

TEST(KBasicString, FindUsesKnuthMorrisPratt) {
    // Several patterns repeat their own beginning, where a wrong fallback after a mismatch skips a
    // match. For abcdabd in abcdabcabcdabdab, six units match at 0 and the c at 6 does not fit;
    // the search may keep the ab already matched, and goes on to find the pattern at 7. An empty
    // or null pattern gives -1, and a negative start counts as 0.
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        int start;
        int expected;
    } cases[] = {
        {u"aababaa", u"aabaa", 0, -1},
        {u"xaabaa", u"aabaa", 0, 1},
        {u"abc", u"", 0, -1},
        {u"abc", nullptr, 0, -1},
        {u"abcabc", u"c", 0, 2},
        {u"abcabc", u"c", 3, 5},
        {u"abcabc", u"bc", 2, 4},
        {u"abcabc", u"abc", 4, -1},
        {u"abc", u"abc", 3, -1},
        {u"abc", u"abcd", 0, -1},
        {u"abc", u"a", -5, 0},
        {u"aaaaab", u"aab", 0, 3},
        {u"abababc", u"ababc", 0, 2},
        {u"abcdabcabcdabcdab", u"abcdabd", 0, -1},
        {u"abcdabcabcdabdab", u"abcdabd", 0, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, KBasicString(c.text).Find(c.pattern, c.start))
            << "pattern at " << c.start << " expected " << c.expected;
    }
    // A pattern of 4096 units is refused with -1 although this haystack contains it; 4095 is the
    // longest that is searched for.
    const std::u16string tooLong(4096, u'a');
    const std::u16string longest(4095, u'a');
    const KBasicString haystack(std::u16string_view(std::u16string(5000, u'a')));
    EXPECT_EQ(-1, haystack.Find(tooLong.c_str()));
    EXPECT_EQ(0, haystack.Find(longest.c_str()));
    // 905 + 4095 = 5000, so this is the last start at which the pattern still fits, ending exactly
    // at the end of the text.
    EXPECT_EQ(905, haystack.Find(longest.c_str(), 905));

    // Against a plain search on small alphabets, where borders are common.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::u16string text(rng() % 40, u'a');
        // The pattern has at least one unit because the two searches disagree on an empty one:
        // std::u16string finds it at the start, Find returns -1.
        std::u16string pattern(1 + rng() % 6, u'a');
        for (auto& ch : text) ch = static_cast<char16_t>(u'a' + rng() % 2);
        for (auto& ch : pattern) ch = static_cast<char16_t>(u'a' + rng() % 2);
        // Starts run up to 41 while texts have at most 39 units, so starts past the end are
        // covered too.
        const int start = static_cast<int>(rng() % 42);
        const size_t expected = start <= static_cast<int>(text.size()) ? text.find(pattern, start) : std::u16string::npos;
        const int want = expected == std::u16string::npos ? -1 : static_cast<int>(expected);
        // ASSERT stops at the first mismatch, which keeps a broken search from reporting thousands
        // of failures.
        ASSERT_EQ(want, KBasicString(text.c_str()).Find(pattern.c_str(), start));
    }
}

TEST(KBasicString, MidTrimAndUpper) {
    const KBasicString abcdef(u"abcdef");
    // A count that runs past the end is cut to what is there; a start at the end, or a count of
    // zero or less, gives an empty string.
    EXPECT_EQ(u"cdef", S(abcdef.Mid(2, 100)));
    EXPECT_EQ(u"cd", S(abcdef.Mid(2, 2)));
    EXPECT_EQ(u"", S(abcdef.Mid(6, 1)));
    EXPECT_EQ(u"", S(abcdef.Mid(2, 0)));
    EXPECT_EQ(u"", S(abcdef.Mid(2, -3)));
    // A negative start is moved to 0 without shortening the count, so two characters still come
    // back.
    EXPECT_EQ(u"ab", S(abcdef.Mid(-1, 2)));

    struct Trim {
        const char16_t* in;
        char16_t unit;
        const char16_t* out;
    } trims[] = {
        {u"  a b  ", u' ', u"a b"},
        {u"   ", u' ', u""},
        {u"xxhixx", u'x', u"hi"},
        {u"hi", u' ', u"hi"},
        {u"", u' ', u""},
        {u"\t\tcell", u'\t', u"cell"},
    };
    for (const auto& t : trims) {
        KBasicString s(t.in);
        s.TrimChar(t.unit);
        EXPECT_EQ(std::u16string(t.out), S(s));
        // The stored length must shrink with the text and still include the terminator, for
        // example 3 for hi.
        EXPECT_EQ(s.Length() + 1, s.m_iLength);
    }

    KBasicString up(u"abc-XYZ-\u00E9z");
    up.MakeUpper();
    // Just the ASCII letters change; the accented letter keeps its code.
    EXPECT_EQ(u"ABC-XYZ-\u00E9Z", S(up));
}

TEST(KBasicString, NumbersFollowTheRunTimeRules) {
    struct IntCase {
        const char16_t* text;
        int expected;
    } ints[] = {{u"42", 42},          {u"  -17xyz", -17},        {u"+8", 8},        {u"abc", 0},   {u"", 0},
                {u"\t 12", 12},       {u"99999999999", INT_MAX}, {u"-99999999999", INT_MIN}, {u"0x10", 0}};
    // Leading blanks and one sign are accepted, and reading stops at the first unit that is no
    // decimal digit, so 0x10 gives 0. Values out of range stick at INT_MAX or INT_MIN.
    for (const auto& c : ints) EXPECT_EQ(c.expected, KBasicString(c.text).ToInt());
    EXPECT_FLOAT_EQ(1.5f, KBasicString(u" 1.5abc").ToFloat());
    EXPECT_FLOAT_EQ(-0.25f, KBasicString(u"-.25").ToFloat());
    EXPECT_FLOAT_EQ(1200.0f, KBasicString(u"1.2e3").ToFloat());
    EXPECT_FLOAT_EQ(0.0f, KBasicString(u"x1").ToFloat());
    // An e without digits after it is not an exponent, and the number before it still counts.
    EXPECT_FLOAT_EQ(3.0f, KBasicString(u"3.e").ToFloat());
}

TEST(KBasicString, SprintfReturnsTheFullLengthAndStoresAtMost1023) {
    // The result is the length of the whole formatted text; the string keeps
    // its first 1023 characters.
    struct Case {
        size_t textLength;  // characters passed through %s
        const char16_t* suffix;
        // The result may be larger than what is stored: 1020 letters and the six units of =12345
        // give 1026, but the string ends after =12 at 1023.
        int expectedResult;
        int expectedStored;
    };
    const Case cases[] = {
        {0, u"", 0, 0},
        {1022, u"", 1022, 1022},
        {1023, u"", 1023, 1023},
        {1024, u"", 1024, 1023},
        {2000, u"", 2000, 1023},
        {5000, u"", 4095, 1023},  // %s reads at most 4095 characters
        {1020, u"=12345", 1026, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text of " << c.textLength);
        std::u16string text;
        // Cycling through the alphabet makes text that is shifted or cut at the wrong place differ
        // from the expected text.
        for (size_t i = 0; i < c.textLength; ++i) text += char16_t(u'a' + i % 26);
        KBasicString s(u"old");
        const std::u16string format = std::u16string(u"%s") + c.suffix;
        EXPECT_EQ(c.expectedResult, s.sprintf(format.c_str(), text.c_str()));
        EXPECT_EQ(c.expectedStored, s.Length());
        // The limit on %s cuts only the argument, so the suffix is added after that cut and before
        // the cut to the stored length.
        const std::u16string full = text.substr(0, 4095) + c.suffix;
        EXPECT_EQ(full.substr(0, size_t(c.expectedStored)), S(s));
    }

    KBasicString s;
    EXPECT_EQ(8, s.sprintf(u"%s=%d", u"hp", 12345));
    EXPECT_EQ(u"hp=12345", S(s));
}

TEST(KBasicString, SprintfIntoItsOwnFormatThrows) {
    KBasicString s(u"%d");
    try {
        // The format lies in the buffer the result would be written to, so formatting would
        // overwrite its own input. The call throws a wide text pointer instead.
        s.sprintf(s.c_str(), 5);
        FAIL() << "no exception";
    } catch (const char16_t* message) {
        EXPECT_EQ(u"KBasicString::sprintf Error!! the same address", std::u16string(message));
    }
    // A copy of the text is fine.
    KBasicString copy(s);
    // The copy was made after the throw, so a result of 1, for the single digit 5, also shows that
    // the failed call left the format in place.
    EXPECT_EQ(1, s.sprintf(copy.c_str(), 5));
}

TEST(KBasicString, StreamFormatsNumbers) {
    KStringStream ss;
    // The argument type decides the form: a char16_t is added as a character, whereas uint16_t and
    // plain char are written as numbers, so 'A' becomes 65. Floats get six decimals.
    ss << u"n=" << 42 << u' ' << static_cast<uint16_t>(65535) << u' ' << -7 << u' ' << 'A' << u' ' << 3.5f << u' '
       << -3.14f << u' ' << 4294967295u << u' ' << -9000000000LL;
    EXPECT_EQ(u"n=42 65535 -7 65 3.500000 -3.140000 4294967295 -9000000000", S(ss));
    KStringStream big;
    big << 12345678.0f;  // more integer digits: still no padding
    EXPECT_EQ(u"12345678.000000", S(big));
}

TEST(KBasicString, SplitterCountsAndFillsParts) {
    struct Case {
        const char16_t* text;
        int maxParts;
        int expected;
        std::vector<std::u16string> parts;
    } cases[] = {
        {u"a\t\tb", 10, 3, {u"a", u"", u"b"}},
        {u"a\t\tb", 2, 2, {u"a", u""}},
        {u"one", 5, 1, {u"one"}},
        {u"x\ty\t", 5, 3, {u"x", u"y", u""}},
        {u"\t", 5, 2, {u"", u""}},
        {u"1\t2\t3\t4", 4, 4, {u"1", u"2", u"3", u"4"}},
        {u"1\t2\t3\t4\t5", 4, 4, {u"1", u"2", u"3", u"4"}},
    };
    for (const auto& c : cases) {
        // There are more slots than any case fills, and each starts with a marker, so a write
        // beyond the returned count is noticed.
        KBasicString parts[6];
        for (auto& p : parts) p = u"untouched";
        // Parts beyond maxParts are dropped, not joined to the last one: five fields with a limit
        // of 4 end in 4. Adjacent or trailing delimiters yield empty parts.
        ASSERT_EQ(c.expected, KParseWideStringToToken(c.text, parts, u'\t', c.maxParts));
        for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(c.parts[i], S(parts[i])) << "part " << i;
        for (size_t i = c.parts.size(); i < 6; ++i) EXPECT_EQ(u"untouched", S(parts[i])) << "part " << i;
        // The view split gives the same parts as views of the text.
        std::u16string_view views[6];
        // The views point into the literal in the table and copy nothing, so they are valid only
        // as long as that text.
        ASSERT_EQ(c.expected, KSplitWideStringView(c.text, views, u'\t', c.maxParts));
        for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(c.parts[i], std::u16string(views[i])) << "view " << i;
    }
    std::u16string_view views[2];
    // Empty text has no parts at all, although a lone delimiter has two empty ones.
    EXPECT_EQ(0, KSplitWideStringView(u"", views, u'\t', 2));
    EXPECT_EQ(0, KSplitWideStringView(u"a", views, u'\t', 0));
    // The explicit length of 5 carries the view past the embedded NUL; the first part is then a,
    // NUL and b.
    EXPECT_EQ(2, KSplitWideStringView(std::u16string_view(u"a\0b\tc", 5), views, u'\t', 2));  // a NUL is text
    EXPECT_EQ(3u, views[0].size());
    KBasicString parts[2] = {KBasicString(u"keep"), KBasicString(u"keep")};
    EXPECT_EQ(0, KParseWideStringToToken(u"", parts, u'\t', 2));
    EXPECT_EQ(0, KParseWideStringToToken(nullptr, parts, u'\t', 2));
    EXPECT_EQ(0, KParseWideStringToToken(u"a", nullptr, u'\t', 2));
    EXPECT_EQ(0, KParseWideStringToToken(u"a", parts, u'\t', 0));
    // Calls that return 0 must leave the caller's strings untouched.
    EXPECT_EQ(u"keep", S(parts[0]));
    EXPECT_EQ(2, KParseWideStringToToken(u"a b c", parts, u' ', 2));  // a space delimiter
    EXPECT_EQ(u"b", S(parts[1]));
}

TEST(KBasicString, NarrowAndWideConversions) {
    // The casts are needed because values above 0x7F do not fit a signed char in a braced list.
    const char bytes[] = {'A', static_cast<char>(0x80), static_cast<char>(0xE9), static_cast<char>(0xFF), 0};
    char16_t wide[8];
    NarrowToWideString(wide, bytes);
    EXPECT_EQ(u"A\u0080\u00E9\u00FF", std::u16string(wide));  // never sign-extended to U+FF80...

    const std::string longNarrow(3000, 'n');
    // The array is larger than the conversion buffer size, so a write past the limit would land on
    // a # marker instead of outside the array.
    char16_t full[kWideConvertBufferSize + 4];
    std::fill(std::begin(full), std::end(full), u'#');
    NarrowToWideString(full, longNarrow.c_str());
    // Without a size argument at most 1023 characters are converted; the terminator takes index
    // 1023 and index 1024 stays as it was.
    EXPECT_EQ(1023u, KWcslen(full));
    EXPECT_EQ(u'#', full[1024]);
    // The size includes the terminator, so 4 leaves room for three characters.
    NarrowToWideString(wide, "abcdefghij", 4);
    EXPECT_EQ(u"abc", std::u16string(wide));

    char narrow[8];
    WideToNarrowString(narrow, u"A\u00E9\u4E2D", sizeof(narrow));
    // Each unit keeps only its low byte: U+4E2D becomes 0x2D. The fourth byte compared is the
    // terminator.
    EXPECT_EQ(0, std::memcmp(narrow, "A\xE9\x2D", 4));
    WideToNarrowString(narrow, u"abcdefghijk", 4);
    EXPECT_STREQ("abc", narrow);

    KBasicString u8;
    EXPECT_EQ(-1, Utf8ToKBasicString(nullptr, u8));
    EXPECT_EQ(0, Utf8ToKBasicString("caf\xC3\xA9 \xE4\xB8\xAD", u8));
    EXPECT_EQ(u"caf\u00E9 \u4E2D", S(u8));
    EXPECT_EQ("caf\xC3\xA9 \xE4\xB8\xAD", KBasicStringToUtf8(u8));
    // Text that is too long is cut to 1023 characters and still reported as success with 0.
    EXPECT_EQ(0, Utf8ToKBasicString(std::string(2000, 'u').c_str(), u8));
    EXPECT_EQ(1023, u8.Length());

    char16_t dest[8];
    EXPECT_EQ(dest, WideFromMultiByte(dest, "h\xC3\xA9llo", 8, 65001));
    EXPECT_EQ(u"h\u00E9llo", std::u16string(dest));
    // Unlike the helpers above, this one does not cut: if the text does not fit, it returns null
    // and leaves the destination empty.
    EXPECT_EQ(nullptr, WideFromMultiByte(dest, "far too long", 8, 65001));
    EXPECT_EQ(u"", std::u16string(dest));  // emptied first
    EXPECT_EQ(nullptr, WideFromMultiByte(dest, nullptr, 8, 65001));
    char back[16];
    EXPECT_EQ(back, MultiByteFromWide(back, u"h\u00E9", sizeof(back), 65001));
    EXPECT_STREQ("h\xC3\xA9", back);
    EXPECT_EQ(nullptr, MultiByteFromWide(back, u"0123456789abcdefgh", sizeof(back), 65001));

    char16_t copy[4];
    // No size is passed, so the room comes from the array's type: four units hold three characters
    // and the terminator, and the result counts the characters.
    EXPECT_EQ(3, WideStringCopy(copy, u"abcdef"));
    EXPECT_EQ(u"abc", std::u16string(copy));
    char16_t ncopy[6];
    std::fill(std::begin(ncopy), std::end(ncopy), u'#');
    WideStringNCopy(ncopy, u"ab", 4);
    EXPECT_EQ(u"ab", std::u16string(ncopy));
    // The count leaves out the terminator: with 4, index 4 is still written, so the destination
    // needs count + 1 units.
    EXPECT_EQ(u'\0', ncopy[4]);
    EXPECT_EQ(u'#', ncopy[5]);
}

TEST(KBasicString, NumberTextHelpers) {
    // Base 2 needs the most room: 64 digits and the terminator for a 64-bit value.
    char16_t buf[70];
    EXPECT_EQ(u"-123", std::u16string(IntToWideString(-123, buf, 10)));
    EXPECT_EQ(u"0", std::u16string(IntToWideString(0, buf, 10)));
    // The magnitude of INT_MIN does not fit in an int, so simply negating the value would
    // overflow.
    EXPECT_EQ(u"-2147483648", std::u16string(IntToWideString(INT_MIN, buf, 10)));
    EXPECT_EQ(u"1010", std::u16string(IntToWideString(10, buf, 2)));
    EXPECT_EQ(u"ff", std::u16string(IntToWideString(255, buf, 16)));
    // Bases 1 and 17 lie just outside the accepted range and give null instead of text.
    EXPECT_EQ(nullptr, IntToWideString(5, buf, 1));
    EXPECT_EQ(nullptr, IntToWideString(5, buf, 17));
    EXPECT_EQ(u"-9223372036854775808", std::u16string(Int64ToWideString(LLONG_MIN, buf, 10)));
    EXPECT_EQ(u"18446744073709551615", std::u16string(UInt64ToWideString(~0ULL, buf, 10)));
    EXPECT_EQ(64u, KWcslen(UInt64ToWideString(~0ULL, buf, 2)));

    EXPECT_EQ(-42, WideStringToInt(u"  -42abc"));
    EXPECT_EQ(0, WideStringToInt(u"+42"));  // only "-" is a sign here
    EXPECT_EQ(0, WideStringToInt(nullptr));
    EXPECT_EQ(12345678901234ULL, ParseUInt64("12345678901234 rest"));
    // Leading blanks are not skipped here, unlike in WideStringToInt, so parsing stops at once
    // with 0.
    EXPECT_EQ(0ULL, ParseUInt64(" 1"));

    for (const char16_t* yes : {u"1", u"TRUE", u"true", u"True"}) EXPECT_TRUE(ParseBoolString(KBasicString(yes))) << "yes";
    // The spelling must match exactly; mixed case such as tRUE or a trailing blank or tab makes
    // the value false.
    for (const char16_t* no : {u"0", u"tRUE", u"yes", u"", u"1 ", u"TRUE\t"}) EXPECT_FALSE(ParseBoolString(KBasicString(no)));

    EXPECT_EQ(3, RoundToInt(2.5f));
    // Halves round upward, not away from zero: 2.5 goes to 3 but -2.5 to -2.
    EXPECT_EQ(-2, RoundToInt(-2.5f));
    // Adding 0.5 in float precision would round this sum up to 1.0 and give the wrong integer.
    EXPECT_EQ(0, RoundToInt(0.49999997f));
    EXPECT_EQ(-3, FloorToInt(-2.1f));
    EXPECT_EQ(-2, CeilToInt(-2.1f));
    // Converting an out-of-range float to int is undefined in C++, so the helpers must limit the
    // value first; NaN becomes 0.
    EXPECT_EQ(INT_MAX, FloorToInt(1e20f));
    EXPECT_EQ(INT_MIN, CeilToInt(-1e20f));
    EXPECT_EQ(0, RoundToInt(std::nanf("")));
    // The fraction is measured from the floor, so it is not negative here: -2.25 - (-3) = 0.75.
    EXPECT_FLOAT_EQ(0.75f, FractionalPart(-2.25f));

    int values[] = {3, 1, 2};
    QuickSort(values, 3, sizeof(int), [](const void* a, const void* b) {
        return *static_cast<const int*>(a) - *static_cast<const int*>(b);
    });
    EXPECT_EQ(1, values[0]);
    EXPECT_EQ(3, values[2]);
    int target[3] = {};
    // The size is in bytes, not elements; the copy is taken after sorting, so index 1 holds 2.
    MemCopy(target, values, sizeof(values));
    EXPECT_EQ(2, target[1]);
}

TEST(KWideChar, RunTimeHelpers) {
    EXPECT_EQ(3u, KWcslen(u"abc"));
    EXPECT_EQ(0u, KWcslen(nullptr));
    EXPECT_EQ(2u, KWcsnlen(u"abc", 2));
    EXPECT_LT(KWcscmp(u"abc", u"abd"), 0);
    // Units are ordered by code value, not by language rules, so the accented e comes after z.
    EXPECT_GT(KWcscmp(u"\u00E9", u"z"), 0);
    EXPECT_EQ(0, KWcscmp(nullptr, u""));
    EXPECT_EQ(0, KWcsncmp(u"abcX", u"abcY", 3));
    EXPECT_EQ(0, KWcsicmp(u"Hello", u"hELLO"));
    EXPECT_NE(0, KWcsicmp(u"Hello", u"Hell"));
    EXPECT_EQ(0, KWcsnicmp(u"ABCx", u"abcy", 3));
    // Keeping the pointer lets the checks below compare positions within this one text.
    const char16_t* text = u"a.b.c";
    EXPECT_EQ(text + 1, KWcschr(text, u'.'));
    EXPECT_EQ(text + 3, KWcsrchr(text, u'.'));
    // Searching for the terminator finds it at index 5 instead of returning null.
    EXPECT_EQ(text + 5, KWcschr(text, u'\0'));
    EXPECT_EQ(nullptr, KWcschr(text, u'z'));
    EXPECT_EQ(text + 2, KWcsstr(text, u"b.c"));
    EXPECT_EQ(nullptr, KWcsstr(text, u"cc"));
    // An empty pattern matches at the start here, whereas KBasicString::Find returns -1 for it.
    EXPECT_EQ(text, KWcsstr(text, u""));
    char16_t small[3];
    // The result is the number of characters copied, 2, not the source length of 3 that the BSD
    // strlcpy would return.
    EXPECT_EQ(2u, KWcslcpy(small, 3, u"xyz"));
    EXPECT_EQ(u"xy", std::u16string(small));

    const char16_t* end = nullptr;
    // Base 0 lets the prefix decide: 0x means hexadecimal and a leading 0 octal, so 010 below
    // gives 8. The end pointer is left on the first unread unit.
    EXPECT_EQ(255, KWcstol(u" 0xff!", &end, 0));
    EXPECT_EQ(u'!', *end);
    EXPECT_EQ(8, KWcstol(u"010", nullptr, 0));
    EXPECT_EQ(-5, KWcstol(u"-101", nullptr, 2));
    // With no digits to read, the value is 0 and the end pointer stays at the start of the text.
    EXPECT_EQ(0, KWcstol(u"zz", &end, 10));
    EXPECT_EQ(u'z', *end);
    EXPECT_EQ(INT64_MAX, KWtoi64(u"99999999999999999999"));
    EXPECT_EQ(-4000000000LL, KWtoi64(u"-4000000000"));

    for (const char* number : {"0.1", "1e10", "-2.5e-3", "123456.789", "1e400", "-1e400", "1e-400", "inf", "nan", ".5",
                               "5.", "  7.25xyz"}) {
        std::u16string wide;
        for (const char* p = number; *p; ++p) wide += static_cast<char16_t>(*p);
        const double expected = std::strtod(number, nullptr);
        const double got = KWtof(wide.c_str());
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got)) << number;
        } else {
            // Equality is exact on purpose: KWtof must give the same double as strtod, including
            // infinity for 1e400, not just a close one.
            EXPECT_EQ(expected, got) << number;
        }
    }
    EXPECT_EQ(0.0, KWtof(u"-"));
    EXPECT_EQ(0.0, KWtof(u"e5"));
    // An exponent without digits is not consumed, so the value is 2 and the end pointer goes back
    // to the e.
    EXPECT_EQ(2.0, KWcstod(u"2e+", &end));
    EXPECT_EQ(u'e', *end);
}
