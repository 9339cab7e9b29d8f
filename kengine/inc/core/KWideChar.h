#pragma once
// The wide C run-time functions the engine uses, for UTF-16 text.
//
// The C library's wide type is 32 bits here, so its wcs* and _wto* functions do not
// apply to the engine's char16_t text. These follow the Windows run-time
// rules the engine was written against (a 32-bit long, the "C" locale).
// Every function accepts a null pointer where it reads text and treats it as
// the empty string.
#include <cstddef>
#include <cstdint>

// Units before the terminator.
size_t KWcslen(const char16_t* text);
// Units before the terminator, at most maxCount (never reads past maxCount).
size_t KWcsnlen(const char16_t* text, size_t maxCount);

// Ordinal comparison of UTF-16 units (as unsigned): <0, 0 or >0.
int KWcscmp(const char16_t* a, const char16_t* b);
int KWcsncmp(const char16_t* a, const char16_t* b, size_t count);
// The same with A-Z folded to a-z (the "C" locale of _wcsicmp).
int KWcsicmp(const char16_t* a, const char16_t* b);
int KWcsnicmp(const char16_t* a, const char16_t* b, size_t count);

// First / last occurrence of a unit (the terminator itself can be found), or null.
const char16_t* KWcschr(const char16_t* text, char16_t unit);
const char16_t* KWcsrchr(const char16_t* text, char16_t unit);
// First occurrence of a pattern, or null; an empty pattern finds the text.
const char16_t* KWcsstr(const char16_t* text, const char16_t* pattern);

// Bounded copy: at most destSize - 1 units and always a terminator (when
// destSize > 0). Returns the units copied.
size_t KWcslcpy(char16_t* dest, size_t destSize, const char16_t* src);

// ASCII case mapping (other units unchanged).
constexpr char16_t KTowupper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
constexpr char16_t KTowlower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
// Blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool KIsWSpace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }
constexpr bool KIsWDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// _wtol: leading white space, an optional sign, decimal digits up to the
// first other unit; 0 without digits; saturates at INT32_MIN / INT32_MAX
// (the game's files and texts take long as 32 bits).
int32_t KWtol(const char16_t* text);
// _wtoi: the same as KWtol.
inline int32_t KWtoi(const char16_t* text) { return KWtol(text); }
// _wtoi64: as KWtol with 64 bits.
int64_t KWtoi64(const char16_t* text);
// _wtof: leading white space, then the longest prefix that is a decimal
// floating-point number (sign, digits, point, exponent, or inf / nan);
// 0.0 when there is none. Locale-independent ('.' is the point).
double KWtof(const char16_t* text);
// wcstol with base 0 or 2..36; *end (when given) is set past the last unit used.
int32_t KWcstol(const char16_t* text, const char16_t** end, int base);
// wcstod; *end (when given) is set past the last unit used.
double KWcstod(const char16_t* text, const char16_t** end);
