/*
 * Shared helpers for the character tables: replaceable checks for item and state ids, file opening
 * by region, column counting and number reading.
 */
#include "character/CharacterTables.h"

#include <cstdlib>
#include <string>

#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "base/StringInfoManager.h"

namespace CharacterTables {
namespace {

bool AnyIdKnown(int32_t) { return true; }

FIdLookup s_pfnItemLookup = &AnyIdKnown;
FIdLookup s_pfnStateLookup = &AnyIdKnown;

}  // namespace

bool ItemExists(int32_t itemId) { return s_pfnItemLookup(itemId); }
FIdLookup SetItemLookup(FIdLookup lookup) {
    FIdLookup previous = s_pfnItemLookup;
    // A null lookup restores the default that accepts any id, so the pointer can be called without
    // a check. The previous lookup is returned so a caller can put it back.
    s_pfnItemLookup = lookup ? lookup : &AnyIdKnown;
    return previous;
}
bool StateExists(int32_t stateId) { return s_pfnStateLookup(stateId); }
FIdLookup SetStateLookup(FIdLookup lookup) {
    FIdLookup previous = s_pfnStateLookup;
    s_pfnStateLookup = lookup ? lookup : &AnyIdKnown;
    return previous;
}

int OpenRegionOrPlain(CU16TableReader& table, const char16_t* regionFormat, const char16_t* plainPath, int32_t region) {
    if (region == 0) return table.Open(plainPath) == 0 ? 0 : -1;
    KBasicString regionPath;
    // The region is passed twice, so a format may use it once or twice.
    regionPath.sprintf(regionFormat, region, region);
    return table.OpenFirst({regionPath.c_str(), plainPath}) >= 0 ? 0 : -1;
}

int ColumnCount(const char16_t* line, int split, int columns) {
    // With 7 columns, a split of 8 says just "too many"; 11 tabs then give the true count of 12.
    if (split <= columns || !line) return split;
    int count = 1;
    for (const char16_t* p = line; *p; ++p) count += *p == u'\t';
    return count;
}

float NarrowFloat(const KBasicString& text) {
    std::string narrow;
    narrow.reserve(size_t(text.Length()));
    // A character outside ASCII becomes '?', where atof stops reading.
    for (const char16_t c : text.View()) narrow.push_back(c < 0x80 ? char(c) : '?');
    return float(std::atof(narrow.c_str()));
}

void ShowDebugText(const char16_t* text) {
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace CharacterTables
