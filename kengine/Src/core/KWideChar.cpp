/*
 * Provides C-style string and number routines for zero-terminated char16_t text, working on single
 * UTF-16 units. Null text is accepted throughout: it counts as empty, or yields null from the
 * searches. The integer readers share ParseInteger, which saturates on overflow, while the
 * floating-point reader narrows its input to 8 bits and hands it to the standard library.
 */
#include "core/KWideChar.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

size_t KWcslen(const char16_t* text) {
    if (!text) return 0;
    const char16_t* p = text;
    while (*p) ++p;
    return static_cast<size_t>(p - text);
}

size_t KWcsnlen(const char16_t* text, size_t maxCount) {
    if (!text) return 0;
    size_t n = 0;
    while (n < maxCount && text[n]) ++n;
    return n;
}

int KWcscmp(const char16_t* a, const char16_t* b) {
    if (!a) a = u"";
    if (!b) b = u"";
    while (*a && *a == *b) { ++a; ++b; }
    // The result is the difference of the first unequal units, not just -1, 0 or 1; "a" against
    // "c" gives -2.
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int KWcsncmp(const char16_t* a, const char16_t* b, size_t count) {
    if (!a) a = u"";
    if (!b) b = u"";
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i] || !a[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    }
    return 0;
}

int KWcsicmp(const char16_t* a, const char16_t* b) {
    return KWcsnicmp(a, b, std::numeric_limits<size_t>::max());
}

int KWcsnicmp(const char16_t* a, const char16_t* b, size_t count) {
    if (!a) a = u"";
    if (!b) b = u"";
    for (size_t i = 0; i < count; ++i) {
        const int ca = KTowlower(a[i]);
        const int cb = KTowlower(b[i]);
        if (ca != cb || !ca) return ca - cb;
    }
    return 0;
}

const char16_t* KWcschr(const char16_t* text, char16_t unit) {
    if (!text) return nullptr;
    for (;; ++text) {
        // The match is tested before the terminator, so searching for unit 0 finds the end of the
        // text.
        if (*text == unit) return text;
        if (!*text) return nullptr;
    }
}

const char16_t* KWcsrchr(const char16_t* text, char16_t unit) {
    if (!text) return nullptr;
    const char16_t* found = nullptr;
    for (;; ++text) {
        if (*text == unit) found = text;
        if (!*text) return found;
    }
}

const char16_t* KWcsstr(const char16_t* text, const char16_t* pattern) {
    if (!text) return nullptr;
    if (!pattern || !*pattern) return text;
    for (; *text; ++text) {
        size_t i = 0;
        while (pattern[i] && text[i] == pattern[i]) ++i;
        if (!pattern[i]) return text;
    }
    return nullptr;
}

// Returns the units stored, not the length of src: "hello" into a destSize of 4 stores "hel" and
// returns 3. A null src stores an empty string.
size_t KWcslcpy(char16_t* dest, size_t destSize, const char16_t* src) {
    if (!dest || destSize == 0) return 0;
    size_t n = 0;
    if (src) {
        while (n + 1 < destSize && src[n]) {
            dest[n] = src[n];
            ++n;
        }
    }
    dest[n] = 0;
    return n;
}

namespace {

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // Lies above the largest base, 36, so any other unit ends the digit loop.
    return 99;
}

// Shared by the integer readers: sign, base prefix, digits with saturation.
template <class T>
T ParseInteger(const char16_t* text, const char16_t** end, int base) {
    using U = std::make_unsigned_t<T>;
    const char16_t* start = text ? text : u"";
    const char16_t* p = start;
    // Stays in force on each early return of 0, so a caller sees *end == text when no number was
    // read, even if spaces or a sign were skipped.
    if (end) *end = start;
    if (base != 0 && (base < 2 || base > 36)) return 0;
    while (KIsWSpace(*p)) ++p;
    bool negative = false;
    if (*p == u'-' || *p == u'+') {
        negative = *p == u'-';
        ++p;
    }
    // The prefix counts only with a hex digit behind it. For "0xg" the "0" alone is read and the
    // end is left at the "x".
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == u'0' ? 8 : 10;
    }
    // The negative limit is one larger: 2147483648 for 32 bits, against 2147483647.
    const U limit = negative ? U(std::numeric_limits<T>::max()) + 1u : U(std::numeric_limits<T>::max());
    U value = 0;
    bool any = false;
    bool overflow = false;
    if (base == 10) {
        // Nine decimal digits stay below the limit of every type read here
        // (32 bits and wider): those need no overflow test.
        const char16_t* first = p;
        for (; p - first < 9 && KIsWDigit(*p); ++p) value = value * 10u + U(*p - u'0');
        any = p != first;
    }
    for (int d; (d = DigitValue(*p)) < base; ++p) {
        any = true;
        // Digits after an overflow are still consumed, so the end lands behind the whole number.
        if (overflow) continue;
        // Tests before multiplying, so value never wraps. For 32-bit "2147483648", value is
        // 214748364 and d is 8: (2147483647 - 8) / 10 is 214748363, so it saturates. With a minus
        // sign the quotient is 214748364 and the digit is accepted.
        if (value > (limit - U(d)) / U(base)) {
            overflow = true;
            value = limit;
        } else {
            value = value * U(base) + U(d);
        }
    }
    if (!any) return 0;
    if (end) *end = p;
    // The minimum has no positive counterpart in T, so it is returned directly instead of being
    // negated.
    if (negative) return value == U(std::numeric_limits<T>::max()) + 1u ? std::numeric_limits<T>::min() : -T(value);
    return T(value);
}

}  // namespace

int32_t KWtol(const char16_t* text) { return ParseInteger<int32_t>(text, nullptr, 10); }
int64_t KWtoi64(const char16_t* text) { return ParseInteger<int64_t>(text, nullptr, 10); }
int32_t KWcstol(const char16_t* text, const char16_t** end, int base) { return ParseInteger<int32_t>(text, end, base); }

double KWcstod(const char16_t* text, const char16_t** end) {
    const char16_t* start = text ? text : u"";
    if (end) *end = start;
    const char16_t* p = start;
    while (KIsWSpace(*p)) ++p;
    // Copy the run of characters a number can contain to 8 bits; from_chars
    // then takes the longest valid prefix of it, independent of the locale.
    char buf[512];
    size_t n = 0;
    bool negative = false;
    if (*p == u'-' || *p == u'+') {
        negative = *p == u'-';
        ++p;
    }
    const char16_t* digits = p;
    // Stops at 511 units to leave room for the terminator that strtod needs.
    while (n + 1 < sizeof(buf)) {
        const char16_t c = p[n];
        const bool ok = (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' ||
                        c == u'-' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'(' ||
                        c == u')' || c == u'_';
        if (!ok) break;
        buf[n++] = static_cast<char>(c);
    }
    buf[n] = 0;
    // The sign was already taken, and from_chars would accept a second minus, so "--5" is refused
    // here.
    if (n == 0 || buf[0] == '-' || buf[0] == '+') return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(buf, buf + n, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return 0.0;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod gives the C answer (HUGE_VAL or a tiny value).
        errno = 0;
        value = std::strtod(buf, nullptr);
    }
    // Each unit became one char, so the offset in buf is also the offset in the text. For "
    // -12.5kg" four chars are used and the end points at "kg".
    if (end) *end = digits + (result.ptr - buf);
    return negative ? -value : value;
}

double KWtof(const char16_t* text) { return KWcstod(text, nullptr); }
