#include "core/KWideFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/KWideChar.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Longest text %s reads, and the precision beyond which it prints nothing.
constexpr int kMaxTextConversion = 4095;
// A double's exact decimal expansion never needs more fraction digits than
// this; further digits of a larger precision are zeros.
constexpr int kMaxExactFractionDigits = 1100;
// Width and precision read from a format are capped here: the output is
// counted, not stored, past the buffer, so the cap only keeps the count sane.
constexpr int kMaxFieldSize = 1 << 24;

// Copies n units, n at most 8, as two loads and two stores of the widest
// size that fits in n (the two may overlap); reads and writes no unit
// outside the n.
inline void CopyShort(char16_t* to, const char16_t* from, size_t n) {
    if (n >= 4) {
        uint64_t head, tail;
        std::memcpy(&head, from, sizeof(head));
        std::memcpy(&tail, from + n - 4, sizeof(tail));
        std::memcpy(to, &head, sizeof(head));
        std::memcpy(to + n - 4, &tail, sizeof(tail));
    } else if (n >= 2) {
        uint32_t head, tail;
        std::memcpy(&head, from, sizeof(head));
        std::memcpy(&tail, from + n - 2, sizeof(tail));
        std::memcpy(to, &head, sizeof(head));
        std::memcpy(to + n - 2, &tail, sizeof(tail));
    } else if (n == 1) {
        *to = *from;
    }
}

// The output: stores what fits below the bound and counts everything.
class KWideOut {
public:
    KWideOut(char16_t* buffer, size_t size) : m_pBuffer(buffer), m_uLimit(buffer && size > 0 ? size - 1 : 0) {}

    void Put(char16_t c) {
        if (m_uPos < m_uLimit) m_pBuffer[m_uPos] = c;
        ++m_uPos;
    }
    void Fill(char16_t c, long long n) {
        if (n <= 0) return;
        const size_t count = static_cast<size_t>(n);
        if (m_uPos < m_uLimit) {
            const size_t room = m_uLimit - m_uPos;
            const size_t store = count < room ? count : room;
            for (size_t i = 0; i < store; ++i) m_pBuffer[m_uPos + i] = c;
        }
        m_uPos += count;
    }
    void Write(const char16_t* text, size_t n) {
        if (m_uPos < m_uLimit) {
            const size_t room = m_uLimit - m_uPos;
            const size_t store = n < room ? n : room;
            // Most runs between conversions are a few units (a space, a
            // slash): two stores that may overlap cost less than the
            // library call or a loop.
            if (store <= 8) {
                CopyShort(m_pBuffer + m_uPos, text, store);
            } else {
                std::memcpy(m_pBuffer + m_uPos, text, store * sizeof(char16_t));
            }
        }
        m_uPos += n;
    }
    // 8-bit text, each byte one unit (zero-extended).
    void WriteNarrow(const char* text, size_t n) {
        if (m_uPos < m_uLimit) {
            const size_t room = m_uLimit - m_uPos;
            const size_t store = n < room ? n : room;
            for (size_t i = 0; i < store; ++i) m_pBuffer[m_uPos + i] = static_cast<unsigned char>(text[i]);
        }
        m_uPos += n;
    }
    // Where n units may be stored straight from the current position, or
    // null when fewer than n fit (the caller then goes through Write).
    char16_t* Reserve(size_t n) {
        return m_uPos < m_uLimit && m_uLimit - m_uPos >= n ? m_pBuffer + m_uPos : nullptr;
    }
    // Counts n units the caller stored at Reserve's place.
    void Advance(size_t n) { m_uPos += n; }
    // The units that may still be stored.
    size_t Room() const { return m_uPos < m_uLimit ? m_uLimit - m_uPos : 0; }
    void Terminate() {
        if (m_pBuffer) m_pBuffer[m_uPos < m_uLimit ? m_uPos : m_uLimit] = 0;
    }
    bool HasBuffer() const { return m_pBuffer != nullptr; }
    size_t Count() const { return m_uPos; }
    size_t Stored() const { return m_uPos < m_uLimit ? m_uPos : m_uLimit; }

private:
    char16_t* m_pBuffer;
    size_t m_uLimit;  // characters that may be stored (the terminator not counted)
    size_t m_uPos = 0;
};

enum : int {
    kFlagLeft = 1,
    kFlagPlus = 2,
    kFlagSpace = 4,
    kFlagAlternate = 8,
    kFlagZero = 16,
};

// --- integers ---------------------------------------------------------------

// The two digits of every number below 100, for the decimal paths.
constexpr char16_t kDigitPairs[] =
    u"00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    u"40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    u"8081828384858687888990919293949596979899";

// Stores the two digits of a number below 100 at p with one 32-bit store
// (two 16-bit stores read back as one 32-bit load cannot be forwarded).
inline void PutDigitPair(char16_t* p, size_t value) { std::memcpy(p, kDigitPairs + value * 2, 2 * sizeof(char16_t)); }

template <class U>
inline char16_t* DecimalDigitsBackwardsOf(char16_t* p, U value) {
    while (value >= 100) {
        const auto pair = static_cast<size_t>(value % 100u);
        value /= 100u;
        p -= 2;
        PutDigitPair(p, pair);
    }
    if (value >= 10) {
        p -= 2;
        PutDigitPair(p, static_cast<size_t>(value));
    } else {
        *--p = static_cast<char16_t>(u'0' + value);
    }
    return p;
}

// The decimal digits of a value, written backwards from end; answers the
// first digit's place. (32-bit values divide in 32 bits: cheaper.)
inline char16_t* DecimalDigitsBackwards(char16_t* end, uint64_t value) {
    if (value <= 0xFFFFFFFFu) return DecimalDigitsBackwardsOf(end, static_cast<uint32_t>(value));
    return DecimalDigitsBackwardsOf(end, value);
}

// How many decimal digits a value has (one for zero).
inline int DecimalLength(uint64_t value) {
    static constexpr uint64_t kPowers[20] = {1ull,
                                             10ull,
                                             100ull,
                                             1000ull,
                                             10000ull,
                                             100000ull,
                                             1000000ull,
                                             10000000ull,
                                             100000000ull,
                                             1000000000ull,
                                             10000000000ull,
                                             100000000000ull,
                                             1000000000000ull,
                                             10000000000000ull,
                                             100000000000000ull,
                                             1000000000000000ull,
                                             10000000000000000ull,
                                             100000000000000000ull,
                                             1000000000000000000ull,
                                             10000000000000000000ull};
    // bits * 1233 / 4096 is the floor of bits * log10(2) for every width up to 64.
    const int guess = std::bit_width(value | 1u) * 1233 >> 12;
    return guess + ((value | 1u) >= kPowers[guess] ? 1 : 0);
}

// The plain %d and %u: the sign and the digits, nothing to pad; stored in
// place when they fit.
[[gnu::always_inline]] inline void PutDecimal(KWideOut& out, uint64_t magnitude, bool negative) {
    const size_t length = static_cast<size_t>(DecimalLength(magnitude)) + (negative ? 1 : 0);
    if (char16_t* place = out.Reserve(length)) {
        if (negative) *place = u'-';
        DecimalDigitsBackwards(place + length, magnitude);
        out.Advance(length);
        return;
    }
    char16_t text[24];
    char16_t* const end = text + sizeof(text) / sizeof(text[0]);
    char16_t* first = DecimalDigitsBackwards(end, magnitude);
    if (negative) *--first = u'-';
    out.Write(first, static_cast<size_t>(end - first));
}

void FormatWideNumber(KWideOut& out, uint64_t magnitude, bool negative, int base, bool upper, int flags, int width,
                      int precision) {
    if (base == 10 && flags == 0 && width <= 1 && precision < 0) {
        PutDecimal(out, magnitude, negative);
        return;
    }
    static constexpr char16_t kLower[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
    static constexpr char16_t kUpper[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const char16_t* digitSet = upper ? kUpper : kLower;
    char16_t digits[72];  // 64 binary digits at most
    int n = 0;
    // Constant divisors for the common bases let the compiler multiply
    // instead of divide.
    if (base == 16) {
        do {
            digits[n++] = digitSet[magnitude & 15u];
            magnitude >>= 4;
        } while (magnitude != 0);
    } else if (base == 8) {
        do {
            digits[n++] = digitSet[magnitude & 7u];
            magnitude >>= 3;
        } while (magnitude != 0);
    } else if (base == 10 && magnitude <= 0xFFFFFFFFu) {
        auto m32 = static_cast<uint32_t>(magnitude);
        do {
            digits[n++] = static_cast<char16_t>(u'0' + m32 % 10u);
            m32 /= 10u;
        } while (m32 != 0);
    } else if (base == 10) {
        do {
            digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10u);
            magnitude /= 10u;
        } while (magnitude != 0);
    } else {
        do {
            digits[n++] = digitSet[magnitude % static_cast<unsigned>(base)];
            magnitude /= static_cast<unsigned>(base);
        } while (magnitude != 0);
    }

    if (flags & kFlagLeft) flags &= ~kFlagZero;
    char16_t sign = 0;
    if (negative) {
        sign = u'-';
    } else if (flags & kFlagPlus) {
        sign = u'+';
    } else if (flags & kFlagSpace) {
        sign = u' ';
    }
    const char16_t* prefix = u"";
    int prefixLength = 0;
    if (flags & kFlagAlternate) {
        if (base == 16) {
            prefix = upper ? u"0X" : u"0x";
            prefixLength = 2;
        } else if (base == 8) {
            prefix = u"0";
            prefixLength = 1;
        }
    }
    const long long zeros = precision > n ? precision - n : 0;
    const long long pad = static_cast<long long>(width) - (sign ? 1 : 0) - prefixLength - zeros - n;

    if (!(flags & (kFlagLeft | kFlagZero))) out.Fill(u' ', pad);
    if (sign) out.Put(sign);
    out.Write(prefix, static_cast<size_t>(prefixLength));
    if (flags & kFlagZero) out.Fill(u'0', pad);
    out.Fill(u'0', zeros);
    while (n > 0) out.Put(digits[--n]);
    if (flags & kFlagLeft) out.Fill(u' ', pad);
}

// The hex digits of every byte, two units each, for the in-place hex path.
template <bool Upper>
struct KHexPairs {
    char16_t m_aUnits[512];
    constexpr KHexPairs() : m_aUnits() {
        const char* digits = Upper ? "0123456789ABCDEF" : "0123456789abcdef";
        for (int b = 0; b < 256; ++b) {
            m_aUnits[b * 2] = static_cast<char16_t>(digits[b >> 4]);
            m_aUnits[b * 2 + 1] = static_cast<char16_t>(digits[b & 15]);
        }
    }
};
constexpr KHexPairs<false> kHexPairsLower;
constexpr KHexPairs<true> kHexPairsUpper;

// The hex digits of a 32-bit value, written backwards from end, a byte at a
// time; answers the first digit's place.
inline char16_t* HexDigitsBackwards(char16_t* p, uint32_t value, const char16_t* pairs) {
    while (value >= 0x100u) {
        p -= 2;
        std::memcpy(p, pairs + (value & 0xFFu) * 2, 2 * sizeof(char16_t));
        value >>= 8;
    }
    if (value >= 0x10u) {
        p -= 2;
        std::memcpy(p, pairs + value * 2, 2 * sizeof(char16_t));
    } else {
        *--p = pairs[value * 2 + 1];
    }
    return p;
}

// A 32-bit d, i, u, x or X with only the flags "-" and "0" and a width
// (the common table and log layouts): the sign, padding and digits stored in
// place when the whole field fits; otherwise FormatWideNumber, whose bounded
// writes give the same units.
void PutPaddedInteger(KWideOut& out, uint32_t magnitude, bool negative, bool hex, bool upper, int flags, int width) {
    const size_t digits =
        hex ? static_cast<size_t>((std::bit_width(magnitude | 1u) + 3) >> 2) : static_cast<size_t>(DecimalLength(magnitude));
    const size_t body = digits + (negative ? 1 : 0);
    const size_t pad = static_cast<size_t>(width) > body ? static_cast<size_t>(width) - body : 0;
    char16_t* const place = out.Reserve(body + pad);
    if (!place) {
        FormatWideNumber(out, magnitude, negative, hex ? 16 : 10, upper, flags, width, -1);
        return;
    }
    char16_t* p = place;
    if (flags & kFlagLeft) {
        if (negative) *p++ = u'-';
        p += digits;
        for (size_t i = 0; i < pad; ++i) p[i] = u' ';
    } else if (flags & kFlagZero) {
        if (negative) *p++ = u'-';
        for (size_t i = 0; i < pad; ++i) p[i] = u'0';
        p += pad + digits;
    } else {
        for (size_t i = 0; i < pad; ++i) p[i] = u' ';
        p += pad;
        if (negative) *p++ = u'-';
        p += digits;
    }
    if (hex) {
        HexDigitsBackwards(p, magnitude, upper ? kHexPairsUpper.m_aUnits : kHexPairsLower.m_aUnits);
    } else {
        DecimalDigitsBackwardsOf(p, magnitude);
    }
    out.Advance(body + pad);
}

// --- floating point ---------------------------------------------------------

// The f conversion as the engine lays it out, with the engine's own
// rounding: the fraction is multiplied by ten once per digit (in double
// precision), each integer part giving the next digit, and the last digit
// goes up by one only when what remains is above one half. So 3.5 with
// precision 0 gives "3" and 0.375 with precision 2 gives "0.37" (the C
// library rounds both up). Only a value below zero gets the minus sign, so
// -0.0 prints as 0. The integer digits are the exact digits of the integer
// part (what dividing it by ten again and again would give without error).
void FormatFixed(KWideOut& out, double value, int width, int precision, int flags) {
    if (precision < 0) precision = 6;
    const bool negative = value < 0;
    double whole = 0;
    double fraction = std::modf(std::fabs(value), &whole);

    // Every step leaves the remainder a multiple of a power of two one step
    // larger, so it reaches zero within 1075 steps; the digits after that
    // are zeros.
    char fractionDigits[kMaxExactFractionDigits];
    int stored = 0;
    while (stored < precision && fraction != 0 && stored < kMaxExactFractionDigits) {
        fraction *= 10;
        const int digit = static_cast<int>(fraction);
        fraction -= digit;
        fractionDigits[stored++] = static_cast<char>('0' + digit);
    }
    const bool roundUp = stored == precision && fraction > 0.5;

    // One spare position in front for a carry out of the leading digit.
    char intDigits[400];
    size_t intLength = 0;
    const auto result = std::to_chars(intDigits + 1, intDigits + sizeof(intDigits), whole, std::chars_format::fixed, 0);
    if (result.ec == std::errc()) {
        intLength = static_cast<size_t>(result.ptr - (intDigits + 1));
    } else {  // cannot happen with this buffer; stay in bounds anyway
        intDigits[1] = '0';
        intLength = 1;
    }
    char* intStart = intDigits + 1;
    if (roundUp) {
        int i = stored - 1;
        while (i >= 0 && fractionDigits[i] == '9') fractionDigits[i--] = '0';
        if (i >= 0) {
            ++fractionDigits[i];
        } else {
            size_t k = intLength;
            while (k > 0 && intStart[k - 1] == '9') intStart[--k] = '0';
            if (k > 0) {
                ++intStart[k - 1];
            } else {
                --intStart;
                *intStart = '1';
                ++intLength;
            }
        }
    }
    const long long zeros = static_cast<long long>(precision) - stored;
    const bool point = precision > 0 || (flags & kWideFloatAlternate);

    char16_t sign = 0;
    if (negative && (flags & kWideFloatSign)) {
        sign = u'-';
    } else if (flags & kWideFloatPlus) {
        sign = u'+';
    } else if (flags & kWideFloatSpace) {
        sign = u' ';
    }
    if (flags & kWideFloatLeft) flags &= ~kWideFloatZeroPad;
    const char16_t padUnit = (flags & kWideFloatZeroPad) ? u'0' : u' ';
    // The width is reduced by the precision once more than the digits need:
    // the engine's texts were laid out against this.
    const long long pad = static_cast<long long>(width) - (sign ? 1 : 0) - static_cast<long long>(intLength) -
                          precision - (point ? 1 : 0) - precision;

    if (!(flags & kWideFloatLeft)) out.Fill(padUnit, pad);
    if (sign) out.Put(sign);
    out.WriteNarrow(intStart, intLength);
    if (point) out.Put(u'.');
    out.WriteNarrow(fractionDigits, static_cast<size_t>(stored));
    out.Fill(u'0', zeros);
    if (flags & kWideFloatLeft) out.Fill(u' ', pad);
}

// e, E, g and G as the C library prints them (flags, width and precision all apply).
void FormatExponent(KWideOut& out, double value, char16_t conversion, int flags, int width, int precision) {
    const bool upper = conversion == u'E' || conversion == u'G';
    const bool general = conversion == u'g' || conversion == u'G';
    if (precision < 0) precision = 6;
    if (general && precision == 0) precision = 1;
    if (precision > kMaxExactFractionDigits) precision = kMaxExactFractionDigits;
    const double magnitude = std::fabs(value);

    char buf[400 + kMaxExactFractionDigits];
    size_t length = 0;
    bool useFixed = false;
    int fixedPrecision = 0;
    if (general) {
        // The exponent X that e-style with precision P - 1 would show decides the form.
        char probe[400 + kMaxExactFractionDigits];
        const auto r = std::to_chars(probe, probe + sizeof(probe), magnitude, std::chars_format::scientific, precision - 1);
        const char* e = static_cast<const char*>(std::memchr(probe, 'e', static_cast<size_t>(r.ptr - probe)));
        int exponent = 0;
        if (e) std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
        if (exponent >= -4 && exponent < precision) {
            useFixed = true;
            fixedPrecision = precision - 1 - exponent;
        }
    }
    std::to_chars_result r{};
    if (useFixed) {
        r = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::fixed, fixedPrecision);
    } else {
        r = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::scientific, general ? precision - 1 : precision);
    }
    length = r.ec == std::errc() ? static_cast<size_t>(r.ptr - buf) : 0;

    // Split into mantissa and exponent text.
    size_t mantissaLength = length;
    for (size_t i = 0; i < length; ++i) {
        if (buf[i] == 'e') {
            mantissaLength = i;
            break;
        }
    }
    const bool hasPoint = std::memchr(buf, '.', mantissaLength) != nullptr;
    if (general && !(flags & kFlagAlternate) && hasPoint) {
        while (mantissaLength > 0 && buf[mantissaLength - 1] == '0') --mantissaLength;
        if (mantissaLength > 0 && buf[mantissaLength - 1] == '.') --mantissaLength;
    }
    const bool addPoint = !hasPoint && (flags & kFlagAlternate);
    const char* exponentText = buf + (length > mantissaLength ? length : mantissaLength);
    size_t exponentLength = 0;
    for (size_t i = 0; i < length; ++i) {
        if (buf[i] == 'e') {
            exponentText = buf + i;
            exponentLength = length - i;
            break;
        }
    }

    char16_t sign = 0;
    if (std::signbit(value)) {
        sign = u'-';
    } else if (flags & kFlagPlus) {
        sign = u'+';
    } else if (flags & kFlagSpace) {
        sign = u' ';
    }
    if (flags & kFlagLeft) flags &= ~kFlagZero;
    const long long total = (sign ? 1 : 0) + static_cast<long long>(mantissaLength) + (addPoint ? 1 : 0) +
                            static_cast<long long>(exponentLength);
    const long long pad = width - total;
    if (!(flags & (kFlagLeft | kFlagZero))) out.Fill(u' ', pad);
    if (sign) out.Put(sign);
    if (flags & kFlagZero) out.Fill(u'0', pad);
    out.WriteNarrow(buf, mantissaLength);
    if (addPoint) out.Put(u'.');
    if (exponentLength > 0) {
        out.Put(upper ? u'E' : u'e');
        out.WriteNarrow(exponentText + 1, exponentLength - 1);
    }
    if (flags & kFlagLeft) out.Fill(u' ', pad);
}

// --- literal text -------------------------------------------------------------

// Log lines and table texts are mostly literal text, so finding the next
// "%" (or the format's end) is the formatter's inner loop. It reads the
// format in aligned 16-byte blocks, eight units a compare: an aligned block
// never straddles a page, so the units it reads past the terminator lie in
// the same page as the terminator and the read cannot fault (the C
// library's string functions read the same way). The address, memory and
// thread sanitizers would still report those units (the thread sanitizer as
// a use of a block freed meanwhile), so a sanitized build reads one unit at
// a time and nothing past the terminator.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KWIDEFORMAT_EXACT_READS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define KWIDEFORMAT_EXACT_READS 1
#endif
#endif

#if defined(__SSE2__) && !defined(KWIDEFORMAT_EXACT_READS)
// The bytes of eight units that belong to a "%" or a terminator, as a mask
// (two bits a unit).
inline unsigned PercentOrEndBytes(__m128i units) {
    const __m128i percents = _mm_set1_epi16(static_cast<short>(u'%'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, percents), _mm_cmpeq_epi16(units, _mm_setzero_si128()))));
}

// The aligned block that holds p, and the mask of its "%" and terminator
// bytes at or after p (the bytes before p do not count).
inline const __m128i* FirstBlockOf(const char16_t* p, unsigned& hits) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    const auto* block = reinterpret_cast<const __m128i*>(address & ~uintptr_t(15));
    hits = PercentOrEndBytes(_mm_load_si128(block)) & (~0u << (address & 15));
    return block;
}

// The unit a mask's first set bit marks in its block.
inline const char16_t* FirstHitIn(const __m128i* block, unsigned hits) {
    return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(block) + std::countr_zero(hits));
}
#endif

// The first "%" or terminator at or after p.
const char16_t* FindPercentOrEnd(const char16_t* p) {
#if defined(__SSE2__) && !defined(KWIDEFORMAT_EXACT_READS)
    if ((reinterpret_cast<uintptr_t>(p) & 1) == 0) {
        unsigned hits = 0;
        const __m128i* block = FirstBlockOf(p, hits);
        while (!hits) hits = PercentOrEndBytes(_mm_load_si128(++block));
        return FirstHitIn(block, hits);
    }
#endif
    while (*p && *p != u'%') ++p;
    return p;
}

// Copies the literal run at p (a unit that is neither "%" nor the
// terminator) to the output and answers where it ends. The run is found and
// copied in one pass: each aligned block of the format that holds no "%"
// and no terminator is stored whole as soon as it is read, so the run is
// read once. Only units of the run itself are stored (its first and last
// eight units are stored apart, over the blocks), and only where they fit:
// when the output runs out within the run, the run's end is found by the
// scan alone and the run goes through the bounded Write.
const char16_t* CopyLiteralRun(KWideOut& out, const char16_t* p) {
#if defined(__SSE2__) && !defined(KWIDEFORMAT_EXACT_READS)
    const size_t room = out.Room();
    if ((reinterpret_cast<uintptr_t>(p) & 1) == 0 && room >= 8) {
        unsigned hits = 0;
        const __m128i* block = FirstBlockOf(p, hits);
        if (hits) {
            // A run within one block: fewer than eight units.
            const char16_t* end = FirstHitIn(block, hits);
            out.Write(p, static_cast<size_t>(end - p));
            return end;
        }
        // Each whole block is stored at its own place in the output; the
        // last place where eight units fit is the output's end less eight.
        char16_t* const to = out.Reserve(room);
        char16_t* const lastPlace = to + (room - 8);
        char16_t* place = to + (reinterpret_cast<const char16_t*>(block + 1) - p);
        for (;; place += 8) {
            const __m128i units = _mm_load_si128(++block);
            hits = PercentOrEndBytes(units);
            if (hits) break;
            // Every unit of this block belongs to the run.
            if (place > lastPlace) {
                const char16_t* end = FindPercentOrEnd(reinterpret_cast<const char16_t*>(block + 1));
                out.Write(p, static_cast<size_t>(end - p));
                return end;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(place), units);
        }
        const char16_t* end = FirstHitIn(block, hits);
        const auto n = static_cast<size_t>(end - p);
        if (n < 8 || n > room) {
            out.Write(p, n);
            return end;
        }
        // The run's first and last eight units: the head before the first
        // whole block and the tail in the block that ends the run.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 8),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 8)));
        out.Advance(n);
        return end;
    }
#endif
    const char16_t* end = FindPercentOrEnd(p);
    out.Write(p, static_cast<size_t>(end - p));
    return end;
}

// --- arguments ----------------------------------------------------------------

bool IsInteger(EWideFormatArg kind) {
    return kind == EWideFormatArg::Signed || kind == EWideFormatArg::Unsigned || kind == EWideFormatArg::Char16;
}
bool IsPointer(EWideFormatArg kind) {
    return kind == EWideFormatArg::Pointer || kind == EWideFormatArg::WideText || kind == EWideFormatArg::NarrowText;
}
bool IsText(const KWideFormatArg& a) {
    return a.m_eKind == EWideFormatArg::WideText || a.m_eKind == EWideFormatArg::NarrowText ||
           (a.m_eKind == EWideFormatArg::Pointer && a.m_pPointer == nullptr);
}

// What a conversion takes from the argument list.
enum class EWant { Nothing, Integer, Double, Text, Pointer };

EWant WantOf(char16_t conversion) {
    switch (conversion) {
        case u'c': case u'd': case u'i': case u'u': case u'o': case u'x': case u'X':
            return EWant::Integer;
        case u'f': case u'e': case u'E': case u'g': case u'G':
            return EWant::Double;
        case u's': case u'S':
            return EWant::Text;
        case u'p': case u'n':
            return EWant::Pointer;
        default:
            return EWant::Nothing;
    }
}

bool Matches(EWant want, const KWideFormatArg& a) {
    switch (want) {
        case EWant::Integer: return IsInteger(a.m_eKind);
        case EWant::Double: return a.m_eKind == EWideFormatArg::Double;
        case EWant::Text: return IsText(a);
        case EWant::Pointer: return IsPointer(a.m_eKind);
        case EWant::Nothing: return true;
    }
    return false;
}

int32_t Low32(const KWideFormatArg& a) { return static_cast<int32_t>(static_cast<uint32_t>(a.m_u64)); }

int ReadNumber(const char16_t*& f) {
    int value = 0;
    while (KIsWDigit(*f)) {
        if (value < kMaxFieldSize) value = value * 10 + (*f - u'0');
        ++f;
    }
    return value < kMaxFieldSize ? value : kMaxFieldSize;
}

void FormatText(KWideOut& out, const KWideFormatArg& a, int flags, int width, int precision) {
    const bool wide = a.m_eKind == EWideFormatArg::WideText;
    const void* p = wide ? static_cast<const void*>(a.m_pWide) : static_cast<const void*>(a.m_pNarrow);
    if (a.m_eKind == EWideFormatArg::Pointer) p = nullptr;
    size_t n = 0;
    if (!p) {
        n = 6;
    } else {
        const size_t limit = precision < 0 ? kMaxTextConversion : (precision > kMaxTextConversion ? 0 : static_cast<size_t>(precision));
        if (wide) {
            n = a.m_iTextLength >= 0 ? (static_cast<size_t>(a.m_iTextLength) < limit ? static_cast<size_t>(a.m_iTextLength) : limit)
                                     : KWcsnlen(a.m_pWide, limit);
        } else {
            n = strnlen(a.m_pNarrow, limit);
        }
    }
    const long long pad = static_cast<long long>(width) - static_cast<long long>(n);
    if (!(flags & kFlagLeft)) out.Fill(u' ', pad);
    if (!p) {
        out.Write(u"<NULL>", 6);
    } else if (wide) {
        out.Write(a.m_pWide, n);
    } else {
        out.WriteNarrow(a.m_pNarrow, n);
    }
    if (flags & kFlagLeft) out.Fill(u' ', pad);
}

void FormatAll(KWideOut& out, const char16_t* format, KWideFormatArgs args) {
    if (!format) return;
    const KWideFormatArg* list = args.m_pArgs;
    const int count = list ? args.m_iCount : 0;
    int next = 0;
    const char16_t* f = format;
    while (*f) {
        if (*f != u'%') {
            f = CopyLiteralRun(out, f);
            continue;
        }
        const char16_t* specStart = f++;

        // The bare %d, %i, %u and %s with their argument at hand (most
        // conversions of log lines and table texts): what the full reading
        // below would do for them, without it.
        if (next < count) {
            const KWideFormatArg& arg = list[next];
            const char16_t conversion = *f;
            if ((conversion == u'd' || conversion == u'i') && IsInteger(arg.m_eKind)) {
                const int32_t v = Low32(arg);
                PutDecimal(out, v < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v),
                           v < 0);
                ++next;
                ++f;
                continue;
            }
            if (conversion == u'u' && IsInteger(arg.m_eKind)) {
                PutDecimal(out, arg.m_u64 & 0xFFFFFFFFu, false);
                ++next;
                ++f;
                continue;
            }
            if ((conversion == u's' || conversion == u'S') && IsText(arg)) {
                FormatText(out, arg, 0, 0, -1);
                ++next;
                ++f;
                continue;
            }
            // d, i, u, x and X with the flags "-" and "0" and a width of
            // at most two digits; anything else in the conversion goes
            // through the full reading.
            if (IsInteger(arg.m_eKind)) {
                const char16_t* g = f;
                int quickFlags = 0;
                for (;; ++g) {
                    if (*g == u'-') quickFlags |= kFlagLeft;
                    else if (*g == u'0') quickFlags |= kFlagZero;
                    else break;
                }
                int quickWidth = 0;
                if (KIsWDigit(*g)) {
                    quickWidth = *g++ - u'0';
                    if (KIsWDigit(*g)) quickWidth = quickWidth * 10 + (*g++ - u'0');
                }
                const char16_t quick = *g;
                if (quick == u'd' || quick == u'i') {
                    const int32_t v = Low32(arg);
                    PutPaddedInteger(out, v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v), v < 0,
                                     false, false, quickFlags, quickWidth);
                    ++next;
                    f = g + 1;
                    continue;
                }
                if (quick == u'u' || quick == u'x' || quick == u'X') {
                    PutPaddedInteger(out, static_cast<uint32_t>(arg.m_u64), false, quick != u'u', quick == u'X',
                                     quickFlags, quickWidth);
                    ++next;
                    f = g + 1;
                    continue;
                }
            }
        }

        int flags = 0;
        for (;; ++f) {
            if (*f == u'-') flags |= kFlagLeft;
            else if (*f == u'+') flags |= kFlagPlus;
            else if (*f == u' ') flags |= kFlagSpace;
            else if (*f == u'#') flags |= kFlagAlternate;
            else if (*f == u'0') flags |= kFlagZero;
            else break;
        }
        int width = 0;
        bool widthGiven = false;
        bool widthStar = false;
        if (*f == u'*') {
            widthStar = true;
            widthGiven = true;
            ++f;
        } else if (KIsWDigit(*f)) {
            width = ReadNumber(f);
            widthGiven = true;
        }
        int precision = -1;
        bool precisionStar = false;
        if (*f == u'.') {
            ++f;
            if (*f == u'*') {
                precisionStar = true;
                ++f;
            } else {
                precision = ReadNumber(f);
            }
        }
        // Lengths: only h narrows; ll and L widen to 64 bits.
        int lengthBits = 32;
        for (;; ++f) {
            if (*f == u'h') lengthBits = 16;
            else if (*f == u'L') lengthBits = 64;
            else if (*f == u'l') {
                if (f[1] == u'l') {
                    lengthBits = 64;
                    ++f;
                }
            } else if (*f == u'Z') {
            } else break;
        }
        const char16_t conversion = *f;
        if (conversion == 0) {
            // A "%" at the very end prints "%" and ends.
            out.Put(u'%');
            return;
        }
        ++f;
        if (conversion == u'%') {
            out.Put(u'%');
            continue;
        }
        const EWant want = WantOf(conversion);
        if (want == EWant::Nothing) {
            out.Put(u'%');
            out.Put(conversion);
            continue;
        }

        // Check every argument this conversion takes before using any of
        // them; otherwise print the conversion as it stands in the format.
        const int needed = (widthStar ? 1 : 0) + (precisionStar ? 1 : 0) + 1;
        bool ok = next + needed <= count;
        if (ok) {
            int k = next;
            if (widthStar) ok = ok && IsInteger(list[k++].m_eKind);
            if (precisionStar) ok = ok && IsInteger(list[k++].m_eKind);
            ok = ok && Matches(want, list[k]);
        }
        if (!ok) {
            out.Write(specStart, static_cast<size_t>(f - specStart));
            // The arguments in this conversion's positions belong to it.
            next = next + needed <= count ? next + needed : count;
            continue;
        }
        if (widthStar) {
            const int32_t w = Low32(list[next++]);
            if (w < 0) {
                flags |= kFlagLeft;
                width = w == std::numeric_limits<int32_t>::min() ? kMaxFieldSize : -w;
            } else {
                width = w;
            }
            if (width > kMaxFieldSize) width = kMaxFieldSize;
        }
        if (precisionStar) {
            const int32_t p = Low32(list[next++]);
            precision = p < 0 ? 0 : (p > kMaxFieldSize ? kMaxFieldSize : p);
        }
        const KWideFormatArg& arg = list[next++];

        switch (conversion) {
            case u'c': {
                // An integer gives its low byte; a char16_t the whole unit.
                const char16_t unit =
                    arg.m_eKind == EWideFormatArg::Char16 ? static_cast<char16_t>(arg.m_u64) : static_cast<char16_t>(arg.m_u64 & 0xFF);
                const long long pad = static_cast<long long>(width) - 1;
                if (!(flags & kFlagLeft)) out.Fill(u' ', pad);
                out.Put(unit);
                if (flags & kFlagLeft) out.Fill(u' ', pad);
                break;
            }
            case u's':
            case u'S':
                FormatText(out, arg, flags, width, precision);
                break;
            case u'd':
            case u'i': {
                int64_t v;
                if (lengthBits == 64) {
                    v = arg.m_i64;
                } else if (lengthBits == 16) {
                    v = static_cast<int16_t>(static_cast<uint16_t>(arg.m_u64));
                } else {
                    v = Low32(arg);
                }
                const uint64_t magnitude = v < 0 ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                FormatWideNumber(out, magnitude, v < 0, 10, false, flags, width, precision);
                break;
            }
            case u'u':
            case u'o':
            case u'x':
            case u'X': {
                uint64_t v = arg.m_u64;
                if (lengthBits == 16) v &= 0xFFFFu;
                else if (lengthBits == 32) v &= 0xFFFFFFFFu;
                const int base = conversion == u'u' ? 10 : conversion == u'o' ? 8 : 16;
                FormatWideNumber(out, v, false, base, conversion == u'X', flags, width, precision);
                break;
            }
            case u'p': {
                const auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(arg.m_pPointer));
                // Every digit of the pointer unless the format sets a width.
                if (!widthGiven && precision < 0) precision = static_cast<int>(sizeof(void*) * 2);
                FormatWideNumber(out, v, false, 16, false, flags, width, precision);
                break;
            }
            case u'n':
                // Takes its pointer and prints nothing. It never writes
                // through the pointer: a format from data must not store.
                break;
            default: {  // f e E g G
                const double v = arg.m_dValue;
                if (std::isnan(v)) {
                    out.Write(u"NaN", 3);
                } else if (std::isinf(v)) {
                    out.Write(u"+Inf", 4);
                } else if (conversion == u'f') {
                    FormatFixed(out, v, width, precision, kWideFloatSign);
                } else {
                    FormatExponent(out, v, conversion, flags, width, precision);
                }
                break;
            }
        }
    }
}

int ClampCount(size_t n) {
    return n > static_cast<size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : static_cast<int>(n);
}

}  // namespace

int WideVsnprintf(char16_t* out, size_t size, const char16_t* format, KWideFormatArgs args) {
    KWideOut o(out, size);
    FormatAll(o, format, args);
    if (size > 0) o.Terminate();
    return ClampCount(o.Count());
}

int FormatWideStringArgs(char16_t* out, size_t size, const char16_t* format, KWideFormatArgs args) {
    if (!out || size == 0) return 0;
    KWideOut o(out, size);
    FormatAll(o, format, args);
    o.Terminate();
    return ClampCount(o.Stored());
}

std::u16string WideFormatToString(const char16_t* format, KWideFormatArgs args) {
    char16_t small[256];
    const int n = WideVsnprintf(small, 256, format, args);
    if (n < 256) return std::u16string(small, static_cast<size_t>(n));
    std::u16string text(static_cast<size_t>(n) + 1, u'\0');
    WideVsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

int FormatWideFloat(char16_t* out, size_t size, double value, int width, int precision, int flags) {
    KWideOut o(out, size);
    if (std::isnan(value)) {
        o.Write(u"NaN", 3);
    } else if (std::isinf(value)) {
        o.Write(u"+Inf", 4);
    } else {
        FormatFixed(o, value, width, precision, flags);
    }
    if (size > 0) o.Terminate();
    return ClampCount(o.Count());
}
