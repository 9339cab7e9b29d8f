/*
 * Gives the little games shared helpers for reading table cells, drawing random numbers and
 * testing resources, with a replaceable random source and a replaceable material check, whose
 * setters hand back the previous one so a caller can restore it.
 */
#include "minigames/LittleGameTables.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "resources/ResourceManager.h"

namespace LittleGameTables {

namespace {
FRandom& Generator() {
    static FRandom generator;
    return generator;
}
FMaterialCheck g_pfnMaterialCheck = nullptr;
}  // namespace

int64_t ReadWideInt(const KBasicString& text) {
    const char16_t* p = text.c_str();
    while (*p == u' ' || *p == u'\t') ++p;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') ++p;
    int64_t value = 0;
    // The cap at 2147483648 after each digit keeps long digit runs from overflowing yet still
    // beyond INT32_MAX, so range checks see them as too large; Clamp32 then brings them into
    // range.
    for (; *p >= u'0' && *p <= u'9'; ++p) value = std::min<int64_t>(value * 10 + (*p - u'0'), int64_t(INT32_MAX) + 1);
    return negative ? -value : value;
}

double ReadWideDouble(const KBasicString& text) {
    std::string narrow;
    for (const char16_t* p = text.c_str(); *p; ++p) narrow.push_back(*p < 128 ? char(*p) : '?');
    return std::strtod(narrow.c_str(), nullptr);
}

int32_t Rand() {
    const FRandom& generator = Generator();
    return generator ? generator() : std::rand();
}

// The unsigned cast keeps a negative draw from giving a bad index: -1 becomes 4294967295, and % 4
// gives 3. An empty list also yields 0, so callers must test for it first.
size_t DrawIndex(size_t n) { return n <= 1 ? 0 : size_t(uint32_t(Rand())) % n; }

int32_t Clamp32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

FRandom SetRandom(FRandom generator) {
    FRandom previous = std::move(Generator());
    Generator() = std::move(generator);
    return previous;
}

bool MaterialExists(const KBasicString& package, const KBasicString& object) {
    if (g_pfnMaterialCheck) return g_pfnMaterialCheck(package, object);
    if (!CResourceManager::Exists()) return true;
    return CResourceManager::Instance()->CheckResourceExisted(package, object, 0) == 100;
}

FMaterialCheck SetMaterialCheck(FMaterialCheck check) {
    FMaterialCheck previous = g_pfnMaterialCheck;
    g_pfnMaterialCheck = check;
    return previous;
}

void SplitResourceName(const KBasicString& name, KBasicString& package, KBasicString& object) {
    SplitStringAtToken(package, object, name, u".");
}

}  // namespace LittleGameTables
