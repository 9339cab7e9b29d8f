#pragma once
// Text conversions: UTF-16 (the engine's wide text) to and from UTF-8 and
// the Windows code pages, through iconv.
#include <string>
#include <string_view>

namespace Platform {

constexpr unsigned kCodePageAnsi = 0;      // the process's "ANSI" page (settable)
constexpr unsigned kCodePageUtf8 = 65001;

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Ill-formed UTF-8 (overlong forms, encoded surrogates, code points past
// U+10FFFF, stray continuation bytes, cut sequences) becomes U+FFFD, one for
// each maximal ill-formed part, and the text after it is kept.
std::u16string Utf8ToUtf16(std::string_view text);

// The one checked UTF-8 decoder: reads the character at 'pos' and moves
// 'pos' past it. An ill-formed part gives kUtf8Replacement and 'pos' stops at
// the first byte that cannot continue it (at least one byte further).
constexpr char32_t kUtf8Replacement = 0xFFFD;
char32_t DecodeUtf8(std::string_view text, size_t& pos);
// True when the whole text is well-formed UTF-8.
bool IsWellFormedUtf8(std::string_view text);

// Converts 8-bit text in a Windows code page (936, 949, 950, 1252, 65001, ...)
// to UTF-16. Invalid sequences become U+FFFD; never fails.
std::u16string MultiByteToWide(unsigned codePage, std::string_view text);
// Converts UTF-16 to the code page; characters the page lacks become '?'.
std::string WideToMultiByte(unsigned codePage, std::u16string_view text);

// The page used for kCodePageAnsi; UTF-8 unless set.
void SetAnsiCodePage(unsigned codePage);
unsigned GetAnsiCodePage();

}  // namespace Platform
