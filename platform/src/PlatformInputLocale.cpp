/*
 * Works out the 16-bit language id for keyboard input from a locale name. GetInputLocaleWord takes
 * the first non-empty name from the override, SDL's preferred locales and the environment, in that
 * order, and LanguageIdOfLocale looks it up in a fixed table. The override is the state shared
 * between callers, and a mutex guards both its setter and its reader.
 */
#include <SDL.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "PlatformLocale.h"

namespace Platform {
namespace {

std::mutex g_inputOverrideLock;
std::string g_inputOverride;

struct LanguageIdEntry {
    const char* language;   // ISO 639-1
    const char* territory;  // ISO 3166 code, or "" for any
    uint16_t languageId;    // primary | sublanguage << 10
};

// First match wins, so territory-specific entries precede the general one.
constexpr LanguageIdEntry kLanguageIds[] = {
    {"zh", "TW", 0x0404}, {"zh", "HK", 0x0C04}, {"zh", "MO", 0x1404}, {"zh", "SG", 0x1004}, {"zh", "", 0x0804},
    {"ja", "", 0x0411},   {"ko", "", 0x0412},   {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009},
    {"en", "", 0x0409},   {"de", "", 0x0407},   {"fr", "", 0x040C},   {"es", "", 0x0C0A},   {"it", "", 0x0410},
    {"pt", "BR", 0x0416}, {"pt", "", 0x0816},   {"ru", "", 0x0419},   {"tr", "", 0x041F},   {"th", "", 0x041E},
    {"vi", "", 0x042A},   {"id", "", 0x0421},   {"ms", "", 0x043E},   {"nl", "", 0x0413},   {"pl", "", 0x0415},
};

constexpr uint16_t kUsEnglish = 0x0409;

std::string EnvironmentInputLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, so the next name is tried.
        if (value && *value) return value;
    }
    return std::string();
}

// SDL's first preferred locale as "language_COUNTRY", or empty.
std::string SdlPreferredLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return std::string();
    std::string name;
    if (locales[0].language) {
        // Copied before SDL_free below, because the strings belong to the array SDL allocated.
        name = locales[0].language;
        if (locales[0].country) name += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return name;
}

}  // namespace

uint16_t LanguageIdOfLocale(std::string_view localeName) {
    // "language[_territory][.codeset][@modifier]"
    const size_t end = localeName.find_first_of(".@");
    const std::string_view base = localeName.substr(0, end);
    if (base.empty() || base == "C" || base == "POSIX") return kUsEnglish;
    const size_t sep = base.find_first_of("_-");
    const std::string_view language = base.substr(0, sep);
    const std::string_view territory = sep == std::string_view::npos ? std::string_view() : base.substr(sep + 1);
    for (const LanguageIdEntry& e : kLanguageIds) {
        if (language != e.language) continue;
        // A row with an empty territory accepts any: "zh_CN" passes over the four specific zh rows
        // and ends at 0x0804, while "zh_TW" stops at 0x0404.
        if (*e.territory && territory != e.territory) continue;
        return e.languageId;
    }
    return kUsEnglish;
}

uint32_t GetInputLocaleWord() {
    std::string locale;
    {
        std::lock_guard<std::mutex> guard(g_inputOverrideLock);
        locale = g_inputOverride;
    }
    if (locale.empty()) locale = SdlPreferredLocale();
    if (locale.empty()) locale = EnvironmentInputLocale();
    const uint32_t id = LanguageIdOfLocale(locale);
    // Both halves carry the same id, so 0x0411 gives 0x04110411. Holding the id in 32 bits keeps
    // the shift unsigned.
    return (id << 16) | id;
}

// An empty name clears the override, since the reader treats empty as not set.
void SetInputLocaleOverride(std::string_view localeName) {
    std::lock_guard<std::mutex> guard(g_inputOverrideLock);
    g_inputOverride = std::string(localeName);
}

}  // namespace Platform
