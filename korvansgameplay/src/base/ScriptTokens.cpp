#include "base/ScriptTokens.h"

#include <cstdlib>

int32_t ScriptTokenInt(const KBasicString& token) { return WideStringToInt(token.c_str()); }

namespace {

// The common token, a plain decimal ("12", "-0.25", "3."), read without the
// C library: at most 15 digits and nothing after them, so the digits make an
// exact integer and one division by an exact power of ten rounds once, as
// strtod does. Reads the units as the narrowing copy leaves them (their low
// byte). False for anything else (blanks, exponents, more digits, a
// character after the number), which goes to atof.
bool PlainDecimal(const char16_t* text, double& out) {
    static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    auto at = [&](int i) { return char(text[i] & 0xFF); };
    int i = 0;
    const bool negative = at(0) == '-';
    if (negative || at(0) == '+') ++i;
    int64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (;; ++i) {
        const char c = at(i);
        if (c >= '0' && c <= '9') {
            if (++digits > 15) return false;
            mantissa = mantissa * 10 + (c - '0');
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c == 0) {
            break;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    const double value = double(mantissa) / kPowers[fraction];
    out = negative ? -value : value;
    return true;
}

}  // namespace

float ScriptTokenFloat(const KBasicString& token) {
    double plain = 0;
    if (PlainDecimal(token.c_str(), plain)) return static_cast<float>(plain);
    char narrow[kWideConvertBufferSize];
    WideToNarrowString(narrow, token.c_str(), sizeof narrow);
    return static_cast<float>(std::atof(narrow));
}

int32_t ScriptTokenBool(const KBasicString& token) { return ParseBoolString(token) ? 1 : 0; }
