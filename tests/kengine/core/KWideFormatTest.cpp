// The engine's wide printf: conversions, bounds, and the checks that keep a
// format taken from data from reading or writing what it was not given.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "core/KBasicString.h"
#include "core/KWideFormat.h"

namespace {

std::u16string Widen(const std::string& s) {
    std::u16string w;
    for (unsigned char c : s) w += static_cast<char16_t>(c);
    return w;
}

std::string Narrow(const std::u16string& w) {
    std::string s;
    for (char16_t c : w) s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

// The C library's output for the same narrow format, as the reference.
template <class... A>
std::u16string CFormat(const char* format, A... args) {
    char buf[2048];
    std::snprintf(buf, sizeof(buf), format, args...);
    return Widen(buf);
}

struct FormatCase {
    const char16_t* expected;
    std::u16string actual;
};

void ExpectTable(const std::vector<FormatCase>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(std::u16string(cases[i].expected), cases[i].actual) << "row " << i << ": " << Narrow(cases[i].expected);
    }
}

}  // namespace

TEST(KWideFormat, IntegerConversionsWithFlagsWidthAndPrecision) {
    ExpectTable({
        {u"42", WideFormat(u"%d", 42)},
        {u"   42", WideFormat(u"%5d", 42)},
        {u"42   |", WideFormat(u"%-5d|", 42)},
        {u"00042", WideFormat(u"%05d", 42)},
        {u"-0042", WideFormat(u"%05d", -42)},
        {u"  -42", WideFormat(u"%5d", -42)},
        {u"+42", WideFormat(u"%+d", 42)},
        {u" 42", WideFormat(u"% d", 42)},
        {u"+42", WideFormat(u"%+ d", 42)},
        {u"42   |", WideFormat(u"%-05d|", 42)},  // left justification cancels zero padding
        {u"  00042", WideFormat(u"%7.5d", 42)},
        {u"0", WideFormat(u"%.0d", 0)},  // zero always prints a digit
        {u"-2147483648", WideFormat(u"%d", INT_MIN)},
        {u"-7", WideFormat(u"%i", -7)},
        {u"4294967295", WideFormat(u"%u", -1)},
        {u"ffffffff", WideFormat(u"%x", -1)},
        {u"FFFFFFFF", WideFormat(u"%X", 0xFFFFFFFFu)},
        {u"0x1f", WideFormat(u"%#x", 31)},
        {u"0X1F", WideFormat(u"%#X", 31)},
        {u"0x001f", WideFormat(u"%#06x", 31)},
        {u"17", WideFormat(u"%o", 15)},
        {u"017", WideFormat(u"%#o", 15)},
        {u"37777777777", WideFormat(u"%o", -1)},
        {u"A", WideFormat(u"%c", 0x41)},
        {u"A", WideFormat(u"%c", 0x141)},  // an integer gives its low byte
        {u"\u4E2D", WideFormat(u"%c", u'\u4E2D')},  // a char16_t is the whole unit
        {u"  A|A  |", WideFormat(u"%3c|%-3c|", 'A', 'A')},
        {u"1", WideFormat(u"%d", true)},
        {u"%", WideFormat(u"%%")},
        {u"100%", WideFormat(u"%d%%", 100)},
    });
}

TEST(KWideFormat, IntegerArgumentsAreThirtyTwoBitUnlessTheFormatSaysSixtyFour) {
    const int64_t big = 0x100000005LL;
    ExpectTable({
        {u"5", WideFormat(u"%d", big)},
        {u"4294967301", WideFormat(u"%lld", big)},
        {u"4294967301", WideFormat(u"%Ld", big)},
        {u"-9223372036854775808", WideFormat(u"%lld", std::numeric_limits<int64_t>::min())},
        {u"ffffffffffffffff", WideFormat(u"%llx", -1LL)},
        {u"18446744073709551615", WideFormat(u"%llu", ~0ULL)},
        {u"-1", WideFormat(u"%hd", 65535)},
        {u"65535", WideFormat(u"%hu", -1)},
        {u"ffff", WideFormat(u"%hx", -1)},
        {u"7", WideFormat(u"%ld", 7L)},
        {u"7", WideFormat(u"%Zd", 7)},
        {u"-1", WideFormat(u"%d", 0xFFFFFFFFu)},
    });
}

TEST(KWideFormat, StarWidthAndPrecisionTakeIntegers) {
    ExpectTable({
        {u"   42", WideFormat(u"%*d", 5, 42)},
        {u"42   |", WideFormat(u"%*d|", -5, 42)},  // negative width left-justifies
        {u"00042", WideFormat(u"%.*d", 5, 42)},
        {u"42", WideFormat(u"%.*d", -3, 42)},  // negative precision counts as 0
        {u"  abc", WideFormat(u"%*.*s", 5, 3, u"abcdef")},
    });
}

TEST(KWideFormat, TextConversions) {
    const std::u16string longText(5000, u'x');
    const std::u16string_view counted(u"abcdef", 3);
    KBasicString engineString(u"engine");
    const char narrowAccent[] = {'c', 'a', 'f', static_cast<char>(0xE9), 0};
    ExpectTable({
        {u"abc", WideFormat(u"%s", u"abc")},
        {u"  abc|abc  |", WideFormat(u"%5s|%-5s|", u"abc", u"abc")},
        {u"ab", WideFormat(u"%.2s", u"abc")},
        {u"<NULL>", WideFormat(u"%s", static_cast<const char16_t*>(nullptr))},
        {u"<NULL>", WideFormat(u"%s", nullptr)},
        {u"  <NULL>", WideFormat(u"%8s", static_cast<const char*>(nullptr))},
        {u"narrow", WideFormat(u"%s", "narrow")},
        {u"narrow", WideFormat(u"%S", "narrow")},
        {u"wide", WideFormat(u"%S", u"wide")},
        {u"caf\u00E9", WideFormat(u"%s", narrowAccent)},  // bytes are zero-extended
        {u"abc", WideFormat(u"%s", counted)},
        {u"engine", WideFormat(u"%s", engineString)},
        {u"std", WideFormat(u"%s", std::u16string(u"std"))},
        {u"std8", WideFormat(u"%s", std::string("std8"))},
        {u"", WideFormat(u"%.4096s", u"abc")},  // a precision past 4095 prints nothing
        {u"\u4E2D\u6587", WideFormat(u"%s", u"\u4E2D\u6587")},
    });
    EXPECT_EQ(4095u, WideFormat(u"%s", longText.c_str()).size());
}

TEST(KWideFormat, PointersPrintEveryDigit) {
    const auto* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x1234));
    ExpectTable({
        {u"0000000000001234", WideFormat(u"%p", p)},
        {u"0000000000000000", WideFormat(u"%p", nullptr)},
        {u"      1234", WideFormat(u"%10p", p)},
        {u"0x1234", WideFormat(u"%#.0p", p)},
    });
    const auto* high = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x7FFF12345678ABCDULL));
    EXPECT_EQ(u"7fff12345678abcd", WideFormat(u"%p", high));
}

TEST(KWideFormat, MissingOrMismatchedArgumentsPrintAsText) {
    int unused = 0;
    ExpectTable({
        {u"1 %d", WideFormat(u"%d %d", 1)},
        {u"%s", WideFormat(u"%s", 5)},
        {u"%s", WideFormat(u"%s", &unused)},  // a non-null non-text pointer is no text
        {u"%05d", WideFormat(u"%05d", u"text")},
        {u"%5.2f", WideFormat(u"%5.2f", 3)},
        {u"%f", WideFormat(u"%f")},
        {u"%p", WideFormat(u"%p", 7)},
        {u"%c", WideFormat(u"%c", 1.5)},
        {u"%x", WideFormat(u"%x", u"1")},
        {u"%*d", WideFormat(u"%*d", u"w", 5)},
        {u"%.*s", WideFormat(u"%.*s", 2)},
        {u"%lld", WideFormat(u"%lld")},
        // The argument in a failed conversion's position belongs to it.
        {u"%d y", WideFormat(u"%d %s", u"x", u"y")},
        // Extra arguments are ignored.
        {u"only", WideFormat(u"only", 1, 2, u"three")},
        {u"%s and %d", WideFormat(u"%s and %d")},
    });
}

TEST(KWideFormat, PercentNNeverWrites) {
    int count = 77;
    short small = 5;
    EXPECT_EQ(u"abcd", WideFormat(u"ab%ncd", &count));
    EXPECT_EQ(77, count);
    EXPECT_EQ(u"ab|7", WideFormat(u"ab%hn|%d", &small, 7));  // consumes its pointer only
    EXPECT_EQ(5, small);
    EXPECT_EQ(u"ab%ncd", WideFormat(u"ab%ncd"));
    EXPECT_EQ(u"ab%ncd", WideFormat(u"ab%ncd", 3));
}

TEST(KWideFormat, UnknownConversionsAndATrailingPercent) {
    ExpectTable({
        {u"%y", WideFormat(u"%y", 1)},
        {u"%I64d", WideFormat(u"%I64d", 1)},
        {u"50%", WideFormat(u"50%")},
        {u"50%", WideFormat(u"50%-5")},
        {u"a%", WideFormat(u"a%%")},
    });
}

TEST(KWideFormat, FormatsAreReadUpToTheirTerminatorAndNoFurther) {
    // Each format sits at the very end of an allocation of its own size, so
    // a read past its terminator is a read past the allocation (which the
    // address sanitizer reports); literal runs of every length end on the
    // terminator or on a conversion at every offset.
    const std::u16string letters = u"abcdefghijklmnopqrstu";
    for (size_t length = 0; length <= letters.size(); ++length) {
        for (const char16_t* tail : {u"", u"%d", u"%%", u"%"}) {
            const std::u16string format = letters.substr(0, length) + tail;
            const std::u16string expected =
                letters.substr(0, length) + (tail == std::u16string(u"%d") ? u"7" : tail[0] ? u"%" : u"");
            std::unique_ptr<char16_t[]> exact(new char16_t[format.size() + 1]);
            std::copy(format.c_str(), format.c_str() + format.size() + 1, exact.get());
            EXPECT_EQ(expected, WideFormat(exact.get(), 7)) << Narrow(format);
        }
    }
}

TEST(KWideFormat, OutputIsBoundedAndTheFullLengthIsReturned) {
    char16_t buf[8];
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(11, WideSnprintf(buf, 5, u"%d-%s", 12345, u"abcde"));
    EXPECT_EQ(u"1234", std::u16string(buf));
    EXPECT_EQ(u'#', buf[5]);  // nothing past the bound

    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(3, WideSnprintf(buf, 0, u"abc"));
    EXPECT_EQ(u'#', buf[0]);
    EXPECT_EQ(3, WideSnprintf(buf, 1, u"abc"));
    EXPECT_EQ(u'\0', buf[0]);
    EXPECT_EQ(u'#', buf[1]);
    EXPECT_EQ(3, WideSnprintf(nullptr, 0, u"abc"));
    EXPECT_EQ(0, WideSnprintf(buf, 8, nullptr));

    // Huge widths from a data format are counted, not stored.
    EXPECT_EQ(1 << 24, WideSnprintf(buf, 8, u"%99999999d", 1));
    EXPECT_EQ(u"       ", std::u16string(buf));
    EXPECT_EQ(1000002, WideSnprintf(buf, 8, u"%.1000000f", 1.0));
    EXPECT_EQ(u"1.00000", std::u16string(buf));
}

TEST(KWideFormat, FormatWideStringIsBoundedAndReturnsTheStoredLength) {
    char16_t small[8];
    EXPECT_EQ(7, FormatWideString(small, u"%s", u"abcdefghijkl"));
    EXPECT_EQ(u"abcdefg", std::u16string(small));
    char16_t buf[32];
    EXPECT_EQ(9, FormatWideString(buf, 32, u"x=%d y=%d", 10, 20));
    EXPECT_EQ(u"x=10 y=20", std::u16string(buf));
    EXPECT_EQ(0, FormatWideString(buf, size_t{0}, u"abc"));
}

TEST(KWideFormat, FixedConversionFollowsTheEngineLayout) {
    ExpectTable({
        {u"-3.14 after", WideFormat(u"%.2f after", -3.14159)},
        {u"0.500000", WideFormat(u"%f", 0.5)},
        {u"2", WideFormat(u"%.0f", 2.5)},  // exactly one half does not round up
        {u"3.14", WideFormat(u"%5.2f", 3.14159)},  // the width counts the precision twice
        {u"    3.14", WideFormat(u"%10.2f", 3.14159)},
        {u"    3.14", WideFormat(u"%-010.2f", 3.14159)},  // flags do not apply to f
        {u"3.14", WideFormat(u"%+.2f", 3.14159)},
        {u"1.5", WideFormat(u"%.1f", 1.5f)},
        {u"100.000000", WideFormat(u"%f", 100.0)},
        {u"0.000000", WideFormat(u"%f", -0.0)},  // only a value below zero is negative
        {u"NaN", WideFormat(u"%10f", std::nan(""))},
        {u"+Inf", WideFormat(u"%f", std::numeric_limits<double>::infinity())},
        {u"+Inf", WideFormat(u"%e", -std::numeric_limits<double>::infinity())},
    });
    // The fraction digits of a large precision beyond the exact ones are zeros.
    EXPECT_EQ(std::u16string(u"1.") + std::u16string(1500, u'0'), WideFormat(u"%.1500f", 1.0));
}

TEST(KWideFormat, FixedRoundsByRepeatedMultiplication) {
    // The fraction is multiplied by ten once per digit in double precision;
    // the last digit goes up only when the remainder is above one half.
    ExpectTable({
        {u"3", WideFormat(u"%.0f", 3.5)},          // the C library gives 4
        {u"2", WideFormat(u"%.0f", 2.5)},
        {u"0", WideFormat(u"%.0f", 0.5)},
        {u"1", WideFormat(u"%.0f", 0.5000001)},
        {u"-3", WideFormat(u"%.0f", -3.5)},
        {u"0.37", WideFormat(u"%.2f", 0.375)},     // the C library gives 0.38
        {u"0.12", WideFormat(u"%.2f", 0.125)},
        {u"0.4", WideFormat(u"%.1f", 0.45)},       // 4.5 after one step: not above one half (C: 0.5)
        {u"0.1", WideFormat(u"%.1f", 0.15)},
        {u"1.00", WideFormat(u"%.2f", 1.005)},
        {u"2.67", WideFormat(u"%.2f", 2.675)},
        {u"0.333", WideFormat(u"%.3f", 1.0 / 3.0)},
        {u"0.667", WideFormat(u"%.3f", 2.0 / 3.0)},
        {u"10.00", WideFormat(u"%.2f", 9.9999999)},  // the carry runs into a new leading digit
        {u"1.0", WideFormat(u"%.1f", 0.96)},
        {u"100", WideFormat(u"%.0f", 99.7)},
        {u"-0.00", WideFormat(u"%.2f", -0.001)},   // below zero, so signed, though it prints as zero
        {u"0.00", WideFormat(u"%.2f", -0.0)},
        {u"0.000000", WideFormat(u"%f", -0.0)},
        {u"0.100000", WideFormat(u"%f", 0.1f)},
        {u"123456789.988", WideFormat(u"%.3f", 123456789.987654321)},
        {u"1000000000000000.2", WideFormat(u"%.1f", 1e15 + 0.3)},  // the double is ...0.25
        {u"16777217.000000", WideFormat(u"%f", 16777217.0)},
        {u"0.000000", WideFormat(u"%f", 5e-324)},
        {u"179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.00",
         WideFormat(u"%.2f", 1.7976931348623157e308)},
    });
    // Stream output goes the same way (width 14, precision 6).
    KStringStream ss;
    ss << 2.0000035f << u' ' << 4.9999999e-7f;  // remainders 0.576 and 0.49999999 after six digits
    EXPECT_EQ(u"2.000004 0.000000", ss.View());
}

TEST(KWideFormat, FixedAgreesWithTheCLibraryAwayFromHalves) {
    // Where the digits after the precision are nowhere near a half, the
    // engine's rounding and the C library's give the same text.
    std::mt19937_64 rng(1234);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    int compared = 0;
    for (int i = 0; i < 4000; ++i) {
        const double v = i % 2 ? spread(rng) : spread(rng) / 1e6;
        for (int precision : {0, 2, 3, 6}) {
            char exact[128];
            std::snprintf(exact, sizeof(exact), "%.*f", precision + 12, v);
            const char* tail = std::strchr(exact, '.') + 1 + precision;
            // Skip values within 1e-8 (relative to the last digit) of a tie or of a digit boundary.
            if (!std::strncmp(tail, "49999999", 8) || !std::strncmp(tail, "50000000", 8) ||
                !std::strncmp(tail, "99999999", 8) || !std::strncmp(tail, "00000000", 8))
                continue;
            char16_t format[16];
            WideSnprintf(format, 16, u"%%.%df", precision);
            char cformat[16];
            std::snprintf(cformat, sizeof(cformat), "%%.%df", precision);
            ASSERT_EQ(CFormat(cformat, v), WideFormat(format, v)) << cformat << " of " << exact;
            ++compared;
        }
    }
    EXPECT_GT(compared, 15000);
}

TEST(KWideFormat, ExponentFormsFollowTheCLibrary) {
    const double values[] = {0.0, 1.5, -1234.5678, 1e-5, 123456.0, 1e100, 0.0001, 0.00001, 999999.5, 1e-300, 100.0};
    const char* formats[] = {"%e", "%E", "%.2e", "%12.3e", "%-12.3e|", "%+e", "%#.0e", "%012.3e", "%g", "%G",
                             "%.3g", "%10g", "%-10g|", "%#g", "%#.3g", "%+g", "% g", "%.0g", "%.10g"};
    for (double v : values) {
        for (const char* cformat : formats) {
            // glibc prints "%#g" of a value that rounds up to the next power
            // of ten without its zeros ("1.e+06"); C requires "1.00000e+06".
            if (v == 999999.5 && std::strchr(cformat, '#')) continue;
            const std::u16string format = Widen(cformat);
            EXPECT_EQ(CFormat(cformat, v), WideFormat(format.c_str(), v)) << cformat << " of " << v;
        }
    }
}

TEST(KWideFormat, FormatWideFloatTakesTheEngineFlags) {
    char16_t buf[64];
    EXPECT_EQ(8, FormatWideFloat(buf, 64, 3.5, 14, 6, kWideFloatSign | kWideFloatLeft));
    EXPECT_EQ(u"3.500000", std::u16string(buf));
    FormatWideFloat(buf, 64, -2.25, 12, 2, kWideFloatSign | kWideFloatZeroPad);
    EXPECT_EQ(u"00000-2.25", std::u16string(buf));  // right-justified padding goes before the sign
    FormatWideFloat(buf, 64, 2.25, 0, 2, kWideFloatPlus);
    EXPECT_EQ(u"+2.25", std::u16string(buf));
    FormatWideFloat(buf, 64, -2.25, 0, 2, 0);
    EXPECT_EQ(u"2.25", std::u16string(buf));  // without the sign flag no sign is written
    FormatWideFloat(buf, 64, 7.0, 0, 0, kWideFloatAlternate);
    EXPECT_EQ(u"7.", std::u16string(buf));
    EXPECT_EQ(8, FormatWideFloat(buf, 4, 3.5, 0, 6, 0));
    EXPECT_EQ(u"3.5", std::u16string(buf));
}

TEST(KWideFormat, FormatsTakenFromDataAreSafe) {
    // A table text with more conversions than the caller provides, in the
    // wrong order, and with a %n: nothing stray is read or written.
    const char16_t* tableText = u"%s gained %d exp (%n%s%%) %p %f";
    int target = 1;
    KBasicString out;
    const int n = out.sprintf(tableText, 12, u"Hero", &target);
    EXPECT_EQ(out.Length(), n);
    EXPECT_EQ(1, target);
    EXPECT_EQ(u"%s gained %d exp (%s%) %p %f", out.View());
}

TEST(KWideFormat, LiteralRunsAndNumbersAreCutAtTheBoundAtEveryPlace) {
    // Literal runs of every length up to seven blocks, starting at every
    // unit of a block and after output of several lengths, each into every
    // buffer size from none to one more than the text: the stored text is
    // the full text cut to size - 1 units (a run ending on the bound, cut
    // within, a "%" or a number on the bound), the result is the full
    // length, and nothing past the terminator is touched.
    const std::u16string letters = u"The caravan from the eastern provinces arrived at the gate";
    struct Shape {
        const char16_t* head;  // before the run, and what it prints
        const char16_t* headText;
        const char16_t* tail;  // after it
        const char16_t* tailText;
        int value;
    };
    const Shape shapes[] = {
        {u"", u"", u"", u"", 0},
        {u"%d", u"7", u"", u"", 7},
        {u"%d", u"-1234567", u"%d;", u"-1234567;", -1234567},
        {u"%%x", u"%x", u"%%", u"%", 0},
        {u"", u"", u"%d", u"42", 42},
        {u"", u"", u"%", u"%", 0},
        {u"%s", u"%s", u"%s", u"%s", 0},  // an integer for %s: the conversions print themselves
    };
    for (const Shape& shape : shapes) {
        for (size_t length = 0; length <= letters.size(); ++length) {
            const std::u16string format = shape.head + letters.substr(0, length) + shape.tail;
            const std::u16string full = shape.headText + letters.substr(0, length) + shape.tailText;
            for (size_t offset = 0; offset < 8; ++offset) {
                alignas(16) char16_t placed[128] = {};
                std::copy(format.begin(), format.end(), placed + offset);
                for (size_t size = 0; size <= full.size() + 1; ++size) {
                    char16_t out[128];
                    std::fill(std::begin(out), std::end(out), u'#');
                    const int n = WideSnprintf(out, size, placed + offset, shape.value, shape.value);
                    const std::string where = Narrow(format) + " at " + std::to_string(offset) + " into " +
                                              std::to_string(size);
                    ASSERT_EQ(static_cast<int>(full.size()), n) << where;
                    const size_t stored = size == 0 ? 0 : std::min(size - 1, full.size());
                    EXPECT_EQ(full.substr(0, stored), std::u16string(out, stored)) << where;
                    if (size > 0) EXPECT_EQ(u'\0', out[stored]) << where;
                    const size_t untouched = size == 0 ? 0 : stored + 1;
                    EXPECT_TRUE(std::all_of(out + untouched, std::end(out), [](char16_t c) { return c == u'#'; }))
                        << where;
                }
            }
        }
    }
}

TEST(KWideFormat, DecimalNumbersHaveTheirDigitsAtEveryPowerOfTen) {
    // Either side of every power of ten, signed and unsigned, 32 and 64
    // bits, against the C library; into a buffer that holds the number and
    // one that is a unit short of it.
    std::vector<uint64_t> values = {0, 1, 9, 0xFFFFFFFFull, 0x100000000ull, 0x7FFFFFFFFFFFFFFFull, ~0ull};
    for (uint64_t power = 10; power <= 10000000000000000000ull; power *= 10) {
        values.insert(values.end(), {power - 1, power, power + 1});
        if (power > ~0ull / 10) break;
    }
    for (const uint64_t v : values) {
        const auto s = static_cast<long long>(v);
        const auto neg = static_cast<long long>(0 - v);
        const auto u32 = static_cast<unsigned>(v);
        const auto s32 = static_cast<int>(u32);
        const std::u16string cases[][2] = {
            {CFormat("%llu", static_cast<unsigned long long>(v)), WideFormat(u"%llu", v)},
            {CFormat("%lld", s), WideFormat(u"%lld", s)},
            {CFormat("%lld", neg), WideFormat(u"%lld", neg)},
            {CFormat("%u", u32), WideFormat(u"%u", u32)},
            {CFormat("%d", s32), WideFormat(u"%d", s32)},
        };
        for (const auto& c : cases) EXPECT_EQ(c[0], c[1]) << v;

        const std::u16string full = CFormat("[%lld]", neg);
        for (const size_t size : {full.size() + 1, full.size(), full.size() - 1}) {
            char16_t out[32];
            std::fill(std::begin(out), std::end(out), u'#');
            EXPECT_EQ(static_cast<int>(full.size()), WideSnprintf(out, size, u"[%lld]", neg)) << v;
            EXPECT_EQ(full.substr(0, size - 1), std::u16string(out)) << v << " into " << size;
            EXPECT_EQ(u'#', out[size]) << v << " into " << size;
        }
    }
}

namespace {

// One integer conversion in three forms: as written (the quick reading for
// the flags "-" and "0" and a width of up to two digits), with an "l"
// length that changes nothing but sends it through the full reading, and
// the C library's narrow result widened.
struct PaddedIntegerForms {
    std::u16string quick;
    std::u16string full;
    std::string narrow;
};

PaddedIntegerForms PaddedIntegerFormat(const std::string& prefix, const std::string& flags, int width, char conversion,
                                       const std::string& suffix) {
    const std::string widthText = width < 0 ? std::string() : std::to_string(width);
    const std::string quick = prefix + "%" + flags + widthText + conversion + suffix;
    const std::string full = prefix + "%" + flags + widthText + "l" + conversion + suffix;
    return {Widen(quick), Widen(full), quick};
}

// Compares the quick and the full reading of one format and argument into
// every buffer size from none to two more than the text: the result, every
// stored unit, the terminator and the untouched units past it.
template <class T>
void ExpectQuickMatchesFullAtEverySize(const PaddedIntegerForms& forms, T value) {
    const int length = WideSnprintf(nullptr, 0, forms.full.c_str(), value);
    for (int size = 0; size <= length + 2; ++size) {
        char16_t quick[160];
        char16_t full[160];
        std::fill(std::begin(quick), std::end(quick), u'#');
        std::fill(std::begin(full), std::end(full), u'#');
        ASSERT_EQ(WideSnprintf(full, static_cast<size_t>(size), forms.full.c_str(), value),
                  WideSnprintf(quick, static_cast<size_t>(size), forms.quick.c_str(), value))
            << forms.narrow << " " << value << " into " << size;
        EXPECT_TRUE(std::equal(std::begin(quick), std::end(quick), std::begin(full)))
            << forms.narrow << " " << value << " into " << size;
        std::fill(std::begin(quick), std::end(quick), u'#');
        std::fill(std::begin(full), std::end(full), u'#');
        EXPECT_EQ(FormatWideString(full, static_cast<size_t>(size), forms.full.c_str(), value),
                  FormatWideString(quick, static_cast<size_t>(size), forms.quick.c_str(), value))
            << forms.narrow << " " << value << " into " << size;
        EXPECT_TRUE(std::equal(std::begin(quick), std::end(quick), std::begin(full)))
            << forms.narrow << " " << value << " into " << size;
    }
}

}  // namespace

TEST(KWideFormat, PaddedIntegersMatchTheFullReadingAndTheCLibrary) {
    // Every width from none and 0 to 20 (and three-digit widths, which the
    // full reading takes), every mix of the "-" and "0" flags, each integer
    // conversion, the bounds of both types and every hex digit at every
    // place; then the same conversions cut at every buffer size.
    std::vector<unsigned> values = {0u, 1u, 9u, 10u, 99u, 100u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
                                    0xFFFFFFFEu, 999999999u, 1000000000u, 4294967295u};
    for (unsigned nibble = 0; nibble < 16; ++nibble) {
        values.push_back(nibble * 0x11111111u);
        for (int place = 0; place < 8; ++place) values.push_back(nibble << (4 * place));
        values.push_back(0x76543210u + nibble * 0x01010101u);
    }
    const std::string flagSets[] = {"", "-", "0", "-0", "0-", "00", "--", "0-0"};
    std::vector<int> widths = {-1, 100, 123};
    for (int w = 0; w <= 20; ++w) widths.push_back(w);
    const char conversions[] = {'d', 'i', 'u', 'x', 'X'};
    for (const std::string& flags : flagSets) {
        for (const int width : widths) {
            for (const char conversion : conversions) {
                const PaddedIntegerForms forms = PaddedIntegerFormat("<", flags, width, conversion, ">");
                const bool isSigned = conversion == 'd' || conversion == 'i';
                for (const unsigned v : values) {
                    const std::u16string reference = isSigned ? CFormat(forms.narrow.c_str(), static_cast<int>(v))
                                                              : CFormat(forms.narrow.c_str(), v);
                    const std::u16string quick = isSigned ? WideFormat(forms.quick.c_str(), static_cast<int>(v))
                                                          : WideFormat(forms.quick.c_str(), v);
                    const std::u16string full = isSigned ? WideFormat(forms.full.c_str(), static_cast<int>(v))
                                                         : WideFormat(forms.full.c_str(), v);
                    ASSERT_EQ(reference, quick) << forms.narrow << " " << v;
                    ASSERT_EQ(full, quick) << forms.narrow << " " << v;
                }
                for (const unsigned v : {0u, 7u, 0xFFFFFFFFu, 0x80000000u, 0xABCDEF12u}) {
                    if (isSigned) {
                        ExpectQuickMatchesFullAtEverySize(forms, static_cast<int>(v));
                    } else {
                        ExpectQuickMatchesFullAtEverySize(forms, v);
                    }
                }
            }
        }
    }
    // Arguments of other integer kinds take the same 32 bits either way.
    for (const long long v : {-1ll, 0x123456789ll, static_cast<long long>(INT_MIN) - 1}) {
        EXPECT_EQ(WideFormat(u"%-7ld|%05lx|%9lu", v, v, v), WideFormat(u"%-7d|%05x|%9u", v, v, v)) << v;
    }
    EXPECT_EQ(WideFormat(u"%5lX", char16_t{0xBEEF}), WideFormat(u"%5X", char16_t{0xBEEF}));
    // What the quick reading leaves to the full one prints as before.
    EXPECT_EQ(u"[  +42][0x2a][   042][%5d][%q]", WideFormat(u"[%+5d][%#x][%6.3d][%5d][%-5q]", 42, 42, 42));
}

TEST(KWideFormat, LinesOfPaddedIntegersAreCutAtEveryPlace) {
    // A line of several quick conversions and literal text, cut at every
    // buffer size, against the same line read in full.
    const PaddedIntegerForms line = {u"%d %5d %-5d| %05x %u %08X %-3i.", u"%ld %5ld %-5ld| %05lx %lu %08lX %-3li.",
                                     "line"};
    for (const int v : {0, -1, 7, -12345, INT_MIN, INT_MAX}) {
        // The negation and the multiple wrap as 32-bit values.
        const int n = static_cast<int>(0u - static_cast<unsigned>(v));
        const int m = static_cast<int>(static_cast<unsigned>(v) * 7u);
        const int length = WideSnprintf(nullptr, 0, line.full.c_str(), v, n, m, v, 3000000000u, v, v);
        for (int size = 0; size <= length + 2; ++size) {
            char16_t quick[160];
            char16_t full[160];
            std::fill(std::begin(quick), std::end(quick), u'#');
            std::fill(std::begin(full), std::end(full), u'#');
            ASSERT_EQ(
                WideSnprintf(full, static_cast<size_t>(size), line.full.c_str(), v, n, m, v, 3000000000u, v, v),
                WideSnprintf(quick, static_cast<size_t>(size), line.quick.c_str(), v, n, m, v, 3000000000u, v, v))
                << v << " into " << size;
            EXPECT_TRUE(std::equal(std::begin(quick), std::end(quick), std::begin(full))) << v << " into " << size;
        }
    }
}
