/*
 * Keeps, for each warp NPC, the destinations it offers with their prices, and the branch instances
 * last sent for a map. LoadWarpRecord feeds the table line by line to ProduceWarpRecord, which has
 * ParseStringDataNew turn one column into entries and keeps the record only if all of it parsed.
 * Windows then ask by the NPC's unique id, which a replaceable function pointer resolves to an NPC
 * id before the records are searched. Branch data takes a separate path: each message replaces the
 * previous list.
 */
#include "world/WarpRecordManager.h"

#include <vector>

#include "MessageReader.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "world/MapManager.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(CWarpRecordManager);

namespace {

template <class... A>
void WarpLog(int level, const char16_t* format, const A&... args) {
    WorldTables::Log(level, format, args...);
}

bool NoNPCInView(uint32_t, uint32_t, CWarpRecordManager::SNPCView&) { return false; }

}  // namespace

CWarpRecordManager::FFindNPC CWarpRecordManager::s_pfnFindNPC = &NoNPCInView;

// A record owns its entries, so deleting the record is enough, even one that was only partly
// parsed.
SWARPRECORDDATA::~SWARPRECORDDATA() { WorldTables::DeleteAll(vecEntry); }

CWarpRecordManager::~CWarpRecordManager() { ClearWarpRecord(); }

void CWarpRecordManager::Destroy() {
    K_GUARD_BEGIN
    ClearWarpRecord();
    DeleteSelf();
    K_GUARD_END(u"CWarpRecordManager::Destroy")
}

void CWarpRecordManager::ClearWarpRecord() { K_GUARD_BEGIN WorldTables::DeleteAll(m_vecWarpRecord);  K_GUARD_END(u"CWarpRecordManager::ClearWarpRecord") }

int CWarpRecordManager::LoadWarpRecord() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kWarpRecordPath) != 0) return -1;
    // The order check starts afresh with every load; -1 lets id 0 be the first.
    m_nLastNpcID = -1;
    return WorldTables::ReadLines(table, [&] {
        if (ProduceWarpRecord(table.Line()) == 0) return true;
        WarpLog(LOG_ERROR, u"CWarpRecordManager::LoadWarpRecord: Please update Manager Data!!!\n");
        return false;
    });
    K_GUARD_END(u"CWarpRecordManager::LoadWarpRecord")
}

int CWarpRecordManager::ProduceWarpRecord(const char16_t* line) {
    K_GUARD_BEGIN
    KBasicString cols[kColumns];
    if (KParseWideStringToToken(line, cols, u'\t', kColumns) != kColumns) return -1;
    const uint16_t npcId = uint16_t(cols[0].ToInt());
    // Ids must rise strictly, so a repeated id is refused as well and each NPC has at most one
    // record per load.
    if (int32_t(npcId) <= m_nLastNpcID) {
        WarpLog(LOG_DEBUG, u"CWarpRecordManager::ProduceWarpRecord error wNpcID=%d\n", int32_t(npcId));
        return -1;
    }
    m_nLastNpcID = npcId;
    auto* record = new SWARPRECORDDATA;
    record->wNpcID = npcId;
    if (ParseStringDataNew(cols[2], record->vecEntry) != 0) {
        WarpLog(LOG_DEBUG, u"CWarpRecordManager::ParseStringDataNew error NpcID=%d\n", int32_t(npcId));
        // The record is not in m_vecWarpRecord yet; its destructor also frees the entries parsed
        // before the error.
        delete record;
        return -1;
    }
    m_vecWarpRecord.PushBack(record);
    return 0;
    K_GUARD_END(u"CWarpRecordManager::ProduceWarpRecord")
}

// The text holds groups split by semicolons, each a price, a colon, a flag, an exclamation mark
// and warp ids. "500:F!101,205" gives two entries, 101 and 205, both with price 500 and the flag
// read from F. Any malformed group fails the whole text.
int CWarpRecordManager::ParseStringDataNew(const KBasicString& text, KVector<SWarpRecordEntry*>& out) {
    K_GUARD_BEGIN
    CMapManager* maps = CMapManager::Instance();
    std::vector<KBasicString> groups(256), halves(256), ids(256);
    const int groupCount = KParseWideStringToToken(text.c_str(), groups.data(), u';', 256);
    for (int g = 0; g < groupCount; ++g) {
        if (KParseWideStringToToken(groups[size_t(g)].c_str(), halves.data(), u':', 256) != 2) {
            WarpLog(LOG_ERROR, u"CWarpRecordManager::ParseStringDataNew - 1\n");
            return -1;
        }
        const int32_t price = halves[0].ToInt();
        KBasicString flagAndIds[256];
        if (KParseWideStringToToken(halves[1].c_str(), flagAndIds, u'!', 256) != 2) {
            WarpLog(LOG_ERROR, u"CWarpRecordManager::ParseStringDataNew - 2\n");
            return -1;
        }
        const uint32_t flag = ParseBoolString(flagAndIds[0]) ? 1 : 0;
        const int idCount = KParseWideStringToToken(flagAndIds[1].c_str(), ids.data(), u',', 256);
        for (int i = 0; i < idCount; ++i) {
            const int32_t warpId = ids[size_t(i)].ToInt();
            // Destinations not on the shelf are left out without an error, and before the carrier
            // point check, so they cannot make the load fail.
            if (!maps->CheckIsOnShelfByToCarrierID(warpId)) continue;
            // Added before the check below, so out already owns the entry when that check returns
            // -1.
            out.PushBack(new SWarpRecordEntry{uint32_t(warpId), price, flag});
            SCarrierPointInfo* point = nullptr;
            // Success is 100 for this call, not 0 as in most calls here.
            if (maps->GetCarrierPointInfoByID(uint32_t(warpId), point) != 100) {
                WarpLog(LOG_ERROR, u"CWarpRecordManager::ParseStringDataNew nWarpID[%d] error\n", warpId);
                return -1;
            }
        }
    }
    return 0;
    K_GUARD_END(u"CWarpRecordManager::ParseStringDataNew")
}

int CWarpRecordManager::GetWarpDataByNPCID(int16_t npcId, SWARPRECORDDATA*& out) {
    K_GUARD_BEGIN
    for (SWARPRECORDDATA* record : m_vecWarpRecord)
        if (record && record->wNpcID == uint16_t(npcId)) {
            out = record;
            return 0;
        }
    return -1;
    K_GUARD_END(u"CWarpRecordManager::GetWarpDataByNPCID")
}

int CWarpRecordManager::GetWarpDataByNPCUID(uint32_t idLow, uint32_t idHigh, SWARPRECORDDATA*& out) {
    K_GUARD_BEGIN
    SNPCView view;
    // Not in view (the NPC left while its window was open), not an NPC, or
    // a function NPC without a record: nothing to offer.
    if (!s_pfnFindNPC || !s_pfnFindNPC(idLow, idHigh, view) || !view.bIsNPC) return -1;
    // Succeeds without touching out, so callers have to set it to null beforehand to tell this
    // case from a record found.
    if (!view.bIsFunctionNPC) return 0;
    return GetWarpDataByNPCID(int16_t(view.nNpcID), out) == 0 ? 0 : -1;
    K_GUARD_END(u"CWarpRecordManager::GetWarpDataByNPCUID")
}

int CWarpRecordManager::GetWarpDataSizeByNPCUID(uint32_t idLow, uint32_t idHigh, int32_t& count) {
    K_GUARD_BEGIN
    SWARPRECORDDATA* record = nullptr;
    if (GetWarpDataByNPCUID(idLow, idHigh, record) != 0) return -1;
    count = record ? record->vecEntry.Count() : 0;
    return 0;
    K_GUARD_END(u"CWarpRecordManager::GetWarpDataSizeByNPCUID")
}

int CWarpRecordManager::TransWarpRecordToSceneName(int32_t warpId, KBasicString& out) {
    K_GUARD_BEGIN
    const uint32_t mapId = uint32_t(int64_t(warpId) / 100 * 10000);  // no overflow for any id
    SMapData* map = nullptr;
    if (CMapManager::Instance()->GetMapDataByIDNum(mapId, map) != 0) {
        WarpLog(LOG_ERROR, u"SceneID = %d,Error!!!!  \n", int32_t(mapId));
        return -1;
    }
    out = map->m_strMapName;
    return 0;
    K_GUARD_END(u"CWarpRecordManager::TransWarpRecordToSceneName")
}

void CWarpRecordManager::SetBranchInstanceInfo(CMessageReader& payload) {
    // The old list goes first, so a message with no entries leaves an empty list and not the
    // previous map's branches.
    K_GUARD_BEGIN
    m_vecBranchInstance.Resize(0);
    uint8_t count = 0;
    payload.Skip(2);          // message offsets 4 and 5
    payload.ReadU8(count);    // offset 6
    payload.Skip(1);
    uint32_t mapId = 0;
    payload.ReadU32(mapId);   // offset 8
    // One entry takes 12 bytes: two single bytes, two unused and two 32-bit values. The count is
    // not relied on alone: with a count of 5 but 30 bytes left, two entries are read. A change to
    // the entry's layout must change this 12 too.
    for (uint8_t i = 0; i < count && payload.Has(12); ++i) {
        SBranchInstanceInfo entry;
        payload.ReadU8(entry.byState);
        payload.ReadU8(entry.byBranch);
        payload.ReadBytes(entry.byUnused, 2);
        payload.ReadU32(entry.dwValue1);
        payload.ReadU32(entry.dwValue2);
        m_vecBranchInstance.PushBack(entry);
    }
    m_dwBranchMapID = mapId;
    K_GUARD_END(u"CWarpRecordManager::SetBranchInstanceInfo")
}
