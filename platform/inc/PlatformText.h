#pragma once
// Text conversions: UTF-16 (the engine's wide text) to and from UTF-8 and
// the Windows code pages, through iconv.
#include <string>
#include <string_view>

namespace Platform {

constexpr unsigned kCodePageAnsi = 0;      // the process's "ANSI" page (settable)
constexpr unsigned kCodePageUtf8 = 65001;

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// Converts 8-bit text in a Windows code page (936, 949, 950, 1252, 65001, ...)
// to UTF-16. Invalid sequences become U+FFFD; never fails.
std::u16string MultiByteToWide(unsigned codePage, std::string_view text);
// Converts UTF-16 to the code page; characters the page lacks become '?'.
std::string WideToMultiByte(unsigned codePage, std::u16string_view text);

// The page used for kCodePageAnsi; UTF-8 unless set.
void SetAnsiCodePage(unsigned codePage);
unsigned GetAnsiCodePage();

}  // namespace Platform
