/*
 * Keeps two separate sets of foothold data: who holds each map's foothold, as the latest message
 * told it, and the table of foothold wars read from a file. Owner records arrive through the
 * update message and go into a map keyed by map id, one record to a map. Table rows go into a
 * vector indexed by serial id, where unused serials stay null. Loading takes each row through
 * parsing and checks of range, duplicates, region and order before its comment lines are attached
 * and it is stored. Lookups hand out pointers to records the manager still owns.
 */
#include "pvp/FootholdWarManager.h"

#include "activity/ActivityManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CFootholdWarManager);

// The stored name may fill all its units with no terminator, so the buffer has one unit more,
// zeroed at the start, and the string ends there at the latest.
KBasicString SFootholdData::OwnerName() const {
    K_GUARD_BEGIN
    char16_t name[kNameUnits + 1] = {};
    for (int32_t i = 0; i < kNameUnits; ++i) name[i] = char16_t(awName[i]);
    return KBasicString(name);
    K_GUARD_END(u"SFootholdData::OwnerName")
}

// Uses find rather than the index operator, so asking about an unknown map gives null and adds no
// empty record.
SFootholdData* CFootholdWarManager::GetFootholdDataByMapID(uint32_t mapId) {
    K_GUARD_BEGIN
    const auto found = m_mapFoothold.find(mapId);
    return found == m_mapFoothold.end() ? nullptr : found->second.get();
    K_GUARD_END(u"CFootholdWarManager::GetFootholdDataByMapID")
}

// Returns 1 when stored and 0 when the map id is 0. An existing record is overwritten in place, so
// a pointer from GetFootholdDataByMapID keeps its address and shows the new owner after an update.
int32_t CFootholdWarManager::SetFootholdData(const SFootholdData& data) {
    K_GUARD_BEGIN
    if (data.dwMapID == 0) return 0;
    std::unique_ptr<SFootholdData>& slot = m_mapFoothold[data.dwMapID];
    if (!slot) slot = std::make_unique<SFootholdData>();
    *slot = data;
    return 1;
    K_GUARD_END(u"CFootholdWarManager::SetFootholdData")
}

// Owned takes both a guild id and a name. The name counts as present if either of its first two
// units is non-zero, and a null record is simply not owned.
int32_t CFootholdWarManager::IsFootholdOwned(const SFootholdData* data) {
    K_GUARD_BEGIN
    return data && data->qwGuildUID != 0 && (data->awName[0] != 0 || data->awName[1] != 0) ? 1 : 0;
    K_GUARD_END(u"CFootholdWarManager::IsFootholdOwned")
}

// Only code 2 shows a message. Other codes are accepted in silence with 0, and a payload without
// the code byte gives -1.
int CFootholdWarManager::CS2CCommonResult(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t code = 0;
    if (!payload.ReadU8(code)) return -1;
    if (code == 2 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kResultText);
    return 0;
    K_GUARD_END(u"CFootholdWarManager::CS2CCommonResult")
}

int CFootholdWarManager::GS2CUpdateFootholdData(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t count = 0;
    // The header is 4 bytes: the record count and three bytes that are passed over.
    if (!payload.ReadU8(count) || !payload.Skip(3)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"CFootholdWarManager::GS2CUpdateFootholdData() payload of %d bytes, 4 needed\n",
                                            int32_t(payload.Size()));
        return -1;
    }
    // With the foothold war switch off, the records are left unread and the owners already held
    // stay as they were.
    if (count == 0 || !CSysFunctionManager::IsSwitchOn(FO_ENABLEFOOTHOLDWAR)) return 0;
    // Whole division drops a partial record at the end. If the count says 5 and the bytes left
    // hold 3 records and a half, held is 3 and the loop reads 3.
    const int32_t held = int32_t(payload.Remaining() / kRecordBytes);
    int32_t n = count;
    if (n > held) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"CFootholdWarManager::GS2CUpdateFootholdData() %d records, the payload holds %d\n",
                                            n, held);
        n = held;
    }
    for (int32_t i = 0; i < n; ++i) {
        SFootholdData data;
        // These reads go unchecked because n is capped to whole records. That relies on
        // kRecordBytes matching what one pass reads: 8 + 4 bytes, 2 for each name unit, then 2.
        // The order of the reads is the order in the message.
        payload.ReadU64(data.qwGuildUID);
        payload.ReadU32(data.dwMapID);
        for (uint16_t& unit : data.awName) payload.ReadU16(unit);
        payload.ReadU16(data.wBadgeVersion);
        if (data.dwMapID != 0) SetFootholdData(data);
        // A record with guild id 0 is still stored above, which is how a map loses its owner; it
        // just has no guild icon to check.
        if (data.qwGuildUID != 0) CActivityInfo::CheckGuildIcon(data.qwGuildUID, data.wBadgeVersion);
    }
    return 0;
    K_GUARD_END(u"CFootholdWarManager::GS2CUpdateFootholdData")
}

namespace {
template <class... A>
void FootholdLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}
}  // namespace

int CFootholdWarManager::LoadFootholdWarList() {
    K_GUARD_BEGIN
    m_vecList.clear();
    // All slots start null, so if the file cannot be opened, lookups find no row instead of rows
    // from an earlier load.
    m_vecList.resize(size_t(kInitialSlots));
    CU16TableReader table(1024);
    if (table.Open(kListPath) != 0) {
        FootholdLog(LOG_ERROR, u"CFootholdWarManager::LoadFootholdWarList() cannot open %s\n", KBasicString(kListPath));
        return -1;
    }
    // Highest serial stored so far; -1 lets serial 0 pass the order check.
    int64_t last = -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kListColumns];
        const int count = table.Split(cols, kListColumns);
        if (count != kListColumns) {
            FootholdLog(LOG_ERROR, u"CFootholdWarManager::LoadCountryWarList() Column=%d, Correct Column=%d\n", count,
                        kListColumns);
            return false;
        }
        auto row = std::make_unique<SFootholdWarListData>();
        if (GetFootholdWarListParserToken(*row, cols) != 0) return false;
        // The table grows to hold a row's serial id; a negative or wild
        // one is a bad row.
        if (row->m_nSerialID < 0 || row->m_nSerialID > kMaxSerialID) {
            FootholdLog(LOG_ERROR, u"CFootholdWarManager::LoadCountryWarList() SerialID %d outside 0-%d\n",
                        row->m_nSerialID, kMaxSerialID);
            return false;
        }
        // With 10 slots, serial 12 grows the table to 13. This must come before the reference
        // below is taken, since a resize can move the slots.
        if (size_t(row->m_nSerialID) >= m_vecList.size()) m_vecList.resize(size_t(row->m_nSerialID) + 1);
        std::unique_ptr<SFootholdWarListData>& slot = m_vecList[size_t(row->m_nSerialID)];
        if (slot) {
            FootholdLog(LOG_ERROR, u"CFootholdWarManager::LoadCountryWarList() SerialID Have Data Before! [%d]\n",
                        row->m_nSerialID);
            return false;
        }
        // Such a row leaves its slot null and does not move `last`, so a later row may still use
        // the same serial.
        if (row->m_dwEnabled == 0) return true;  // not held in this region
        const int32_t serial = row->m_nSerialID;
        // Stored rows must rise by serial: after 3 and 7, a row with 5 is refused here, while a
        // second 7 is already caught by the filled slot.
        if (int64_t(serial) <= last) {
            FootholdLog(LOG_ERROR, u"CFootholdWarManager::LoadCountryWarList() error unSerialID=%d\n", serial);
            return false;
        }
        if (ProduceFootholdWarComment(*row) != 0) {
            FootholdLog(LOG_ERROR,
                        u"CFootholdWarManager::LoadCountryWarList() ProduceFootholdWarComment() error unSerialID=%d\n",
                        serial);
            return false;
        }
        slot = std::move(row);
        last = serial;
        return true;
    });
    K_GUARD_END(u"CFootholdWarManager::LoadFootholdWarList")
}

// Fills the row from its columns and returns 0, or -1 if the name string or the region's columns
// cannot be read. The comment key is only kept here; its text is fetched later by
// ProduceFootholdWarComment.
int CFootholdWarManager::GetFootholdWarListParserToken(SFootholdWarListData& row, const KBasicString* cols) {
    K_GUARD_BEGIN
    row.m_nSerialID = cols[0].ToInt();
    if (row.m_nSerialID == 0) return 0;  // an empty row, dropped as not used
    if (WorldTables::GetStringText(cols[2].ToInt(), row.m_strName) != 0) {
        FootholdLog(LOG_ERROR, u"CFootholdWarManager::GetFootholdWarListParserToken() name string %d unknown\n",
                    cols[2].ToInt());
        return -1;
    }
    row.m_strCommentKey = cols[3];
    row.m_strText = cols[4];
    // Regions 0-8 have three columns each (5-31); another region has
    // none to read.
    if (!WorldTables::RegionReleasedFlag(cols, 5, row.m_dwEnabled)) {
        // The first number logged is the column count this region needs: for region 2 it is 5 + 6
        // + 3 = 14, as its columns are 11 to 13.
        FootholdLog(LOG_ERROR, u"CFootholdWarManager::GetFootholdWarListParserToken error! [%d][%d]\n",
                    5 + 3 * WorldTables::Region() + 3, kListColumns);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CFootholdWarManager::GetFootholdWarListParserToken")
}

int CFootholdWarManager::ProduceFootholdWarComment(SFootholdWarListData& row) {
    K_GUARD_BEGIN
    KBasicString name;
    // The text is looked up by key and region, so key "abc" in region 2 reads "abc_R2".
    name.sprintf(u"%s_R%d", row.m_strCommentKey, WorldTables::Region());
    row.m_vecComment.clear();
    if (CMultiRowDataManager::Exists() && CMultiRowDataManager::Instance()->BeginRead(name) == 0) {
        KBasicString text;
        while (CMultiRowDataManager::Instance()->GetNextRow(text) == 0) row.m_vecComment.push_back(text);
    }
    // Missing comment text is no error: the row is kept with an empty comment list.
    return 0;
    K_GUARD_END(u"CFootholdWarManager::ProduceFootholdWarComment")
}

// Null means either a serial outside the table or a slot without a row, so callers need one check
// for both. The pointer is good until the list is loaded again.
const SFootholdWarListData* CFootholdWarManager::GetFootholdWarListData(int32_t serialId) const {
    K_GUARD_BEGIN
    if (serialId < 0 || size_t(serialId) >= m_vecList.size()) return nullptr;
    return m_vecList[size_t(serialId)].get();
    K_GUARD_END(u"CFootholdWarManager::GetFootholdWarListData")
}
