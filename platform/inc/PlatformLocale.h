#pragma once
// The system's language, in the form the game's texts compare against: the
// three-letter abbreviation Windows gives a language ("CHT" traditional
// Chinese, "CHS" simplified Chinese, "JPN", "KOR", "ENU", "ENG", ...).
//
// It is derived from the locale environment (LC_ALL, then LC_MESSAGES, then
// LANG), e.g. "zh_TW.UTF-8" -> "CHT", "ja_JP.UTF-8" -> "JPN". An unset, "C" or
// "POSIX" locale counts as US English ("ENU"); a language without a known
// abbreviation gives its two-letter code upper-cased.
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

std::u16string GetSystemLanguageAbbreviation();
// The abbreviation of one locale name ("zh_CN.UTF-8", "en_GB", "C", ...).
std::u16string LanguageAbbreviationOfLocale(std::string_view localeName);
// Tests: answer for this locale name instead of the environment; an empty
// name goes back to the environment.
void SetSystemLocaleOverride(std::string_view localeName);

// The input language as a Windows keyboard-layout word: the language
// identifier (primary language in bits 0-9, sublanguage in bits 10-15) in
// bits 0-15, and the same identifier as the layout part in bits 16-31, the
// form Windows gives the default layout of a language ("zh_TW" ->
// 0x04040404). The game's input-method code compares these values.
//
// The language comes from SDL's preferred locales, else from the locale
// environment (LC_ALL, LC_CTYPE, LANG); an unset, "C" or "POSIX" locale is
// US English (0x0409). No keyboard layout is ever switched.
uint32_t GetInputLocaleWord();
// The language identifier of one locale name ("zh_CN.UTF-8" -> 0x0804,
// "ja_JP" -> 0x0411, "en" -> 0x0409); 0x0409 for an unknown language.
uint16_t LanguageIdOfLocale(std::string_view localeName);
// Tests: answer GetInputLocaleWord for this locale name instead of asking
// SDL and the environment; an empty name goes back to them.
void SetInputLocaleOverride(std::string_view localeName);

}  // namespace Platform
