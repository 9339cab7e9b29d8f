/*
 * Gives table loaders their common inputs: text by string id, the region, version and language in
 * force, two switches, and a loop that reads a table line by line. Text goes through one
 * replaceable function pointer shared by the whole program. The settings are asked for anew on
 * every call, so RegionReleasedFlag follows the current region and version.
 */
#include "base/WorldTables.h"

#include "base/StringInfoManager.h"

#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"

namespace WorldTables {
namespace {

// The game's string table, once it exists; before that (a loader's test
// without one) every id answers an empty text.
int GameStringTable(int32_t stringId, KBasicString& out) {
    if (!CStringInfoManager::Exists()) {
        out.Empty();
        return 0;
    }
    return CStringInfoManager::Instance()->GetStringInfoData(uint32_t(stringId), out, 1) == 0 ? 0 : -1;
}

// Never null: it starts at the default and SetStringLookup turns null back into it, so
// GetStringText calls it unchecked.
FStringLookup s_pfnStringLookup = &GameStringTable;

}  // namespace

int GetStringText(int32_t stringId, KBasicString& out) { return s_pfnStringLookup(stringId, out); }

// Returns the lookup it replaces, so a caller can put that one back afterwards.
FStringLookup SetStringLookup(FStringLookup lookup) {
    FStringLookup previous = s_pfnStringLookup;
    s_pfnStringLookup = lookup ? lookup : &GameStringTable;
    return previous;
}

int32_t Region() { return KSystemConfig::LoadedRegionNo(); }
int32_t OpenVersion() { return KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0; }
int32_t Language() { return KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nNowLanguage : 0; }
int32_t BaseTableRegion() { return CSysFunctionManager::SwitchValue(FO_BASETABLEREGION); }
int32_t LimitNPCFunctionSwitch() { return CSysFunctionManager::SwitchValue(FO_ENABLELIMITNPCFUNCTION); }

// Each region owns three neighbouring columns, picked by version. With firstColumn 10, region 2
// and version 4, base is 16 and column 17 is read. False means the region is outside 0 to 8 and
// flag is untouched; an unlisted version still returns true, with flag 0.
bool RegionReleasedFlag(const KBasicString* cols, int32_t firstColumn, uint32_t& flag) {
    const int32_t region = Region();
    if (region < 0 || region > 8) return false;
    const int32_t base = firstColumn + 3 * region;
    switch (OpenVersion()) {
    case 1:
    case 2:
    case 3: flag = uint32_t(cols[base].ToInt()); break;
    case 4: flag = uint32_t(cols[base + 1].ToInt()); break;
    case 5:
    case 6: flag = uint32_t(cols[base + 2].ToInt()); break;
    default: flag = 0; break;
    }
    return true;
}

namespace {

// Returns 0 only at the end of the table; a read error or an onLine that answers false stops at
// once with -1.
int ReadEveryLine(CU16TableReader& table, const std::function<bool()>& onLine, const std::function<void()>& onLongLine,
                  bool skipComments) {
    for (;;) {
        const int rc = table.ReadLine(skipComments);
        if (rc == 1) return 0;
        if (rc != 0) {
            if (onLongLine && table.IsOpen()) onLongLine();
            return -1;
        }
        if (!onLine()) return -1;
    }
}

}  // namespace

int ReadLines(CU16TableReader& table, const std::function<bool()>& onLine, bool skipComments) {
    return ReadEveryLine(table, onLine, std::function<void()>(), skipComments);
}

int ReadLines(CU16TableReader& table, const std::function<bool()>& onLine, const std::function<void()>& onLongLine) {
    return ReadEveryLine(table, onLine, onLongLine, true);
}

}  // namespace WorldTables
