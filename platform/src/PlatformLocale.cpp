/*
 * Maps a locale name to a short language abbreviation in UTF-16. GetSystemLanguageAbbreviation
 * passes the override, or failing that the environment's locale, to LanguageAbbreviationOfLocale,
 * which cuts the name apart and searches a fixed table. The setter and the getter share the
 * override under a mutex.
 */
#include "PlatformLocale.h"

#include <cstdlib>
#include <mutex>

namespace Platform {
namespace {

std::mutex g_overrideLock;
std::string g_override;

struct LanguageEntry {
    const char* language;   // ISO 639-1
    const char* territory;  // ISO 3166 code, or "" for any
    const char16_t* abbreviation;
};

// First match wins, so territory-specific entries precede the general one.
constexpr LanguageEntry kLanguages[] = {
    {"zh", "TW", u"CHT"}, {"zh", "HK", u"ZHH"}, {"zh", "MO", u"ZHM"}, {"zh", "SG", u"ZHI"}, {"zh", "", u"CHS"},
    {"ja", "", u"JPN"},   {"ko", "", u"KOR"},   {"en", "GB", u"ENG"}, {"en", "AU", u"ENA"}, {"en", "CA", u"ENC"},
    {"en", "", u"ENU"},   {"de", "", u"DEU"},   {"fr", "", u"FRA"},   {"es", "", u"ESP"},   {"it", "", u"ITA"},
    {"pt", "BR", u"PTB"}, {"pt", "", u"PTG"},   {"ru", "", u"RUS"},   {"tr", "", u"TRK"},   {"th", "", u"THA"},
    {"vi", "", u"VIT"},   {"id", "", u"IND"},   {"ms", "", u"MSL"},   {"nl", "", u"NLD"},   {"pl", "", u"PLK"},
};

std::string EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return std::string();
}

}  // namespace

std::u16string LanguageAbbreviationOfLocale(std::string_view localeName) {
    // "language[_territory][.codeset][@modifier]"
    const size_t end = localeName.find_first_of(".@");
    // Without a codeset or modifier, end is npos and substr keeps the whole name; "C.UTF-8" is cut
    // to "C" and so takes the default below.
    const std::string_view base = localeName.substr(0, end);
    if (base.empty() || base == "C" || base == "POSIX") return u"ENU";
    const size_t sep = base.find_first_of("_-");
    const std::string_view language = base.substr(0, sep);
    const std::string_view territory = sep == std::string_view::npos ? std::string_view() : base.substr(sep + 1);
    for (const LanguageEntry& e : kLanguages) {
        if (language != e.language) continue;
        if (*e.territory && territory != e.territory) continue;
        return e.abbreviation;
    }
    // A language outside the table yields its own code in capitals, "sv_SE" giving "SV", so the
    // result is not always three letters. Only ASCII a to z change, whatever the C locale.
    std::u16string upper;
    for (char c : language) upper += char16_t((c >= 'a' && c <= 'z') ? c - 32 : c);
    return upper;
}

std::u16string GetSystemLanguageAbbreviation() {
    std::string locale;
    {
        // Held just for the copy, so the environment lookup and table search run without the lock.
        std::lock_guard<std::mutex> guard(g_overrideLock);
        locale = g_override;
    }
    if (locale.empty()) locale = EnvironmentLocale();
    return LanguageAbbreviationOfLocale(locale);
}

void SetSystemLocaleOverride(std::string_view localeName) {
    std::lock_guard<std::mutex> guard(g_overrideLock);
    g_override = std::string(localeName);
}

}  // namespace Platform
