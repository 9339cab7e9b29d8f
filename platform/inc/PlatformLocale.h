#pragma once
// The system's language, in the form the game's texts compare against: the
// three-letter abbreviation Windows gives a language ("CHT" traditional
// Chinese, "CHS" simplified Chinese, "JPN", "KOR", "ENU", "ENG", ...).
//
// It is derived from the locale environment (LC_ALL, then LC_MESSAGES, then
// LANG), e.g. "zh_TW.UTF-8" -> "CHT", "ja_JP.UTF-8" -> "JPN". An unset, "C" or
// "POSIX" locale counts as US English ("ENU"); a language without a known
// abbreviation gives its two-letter code upper-cased.
#include <string>
#include <string_view>

namespace Platform {

std::u16string GetSystemLanguageAbbreviation();
// The abbreviation of one locale name ("zh_CN.UTF-8", "en_GB", "C", ...).
std::u16string LanguageAbbreviationOfLocale(std::string_view localeName);
// Tests: answer for this locale name instead of the environment; an empty
// name goes back to the environment.
void SetSystemLocaleOverride(std::string_view localeName);

}  // namespace Platform
