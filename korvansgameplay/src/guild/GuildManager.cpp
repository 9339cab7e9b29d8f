// CGuildManager: the guild record, its rights and draw limits, the level
// table with its descriptions, the storage window's reminder, the manager's
// start and end.
#include "guild/GuildManager.h"
#include "items/ItemAreaMain.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/GuildPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "files/FileIO.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

// Keeps the client's copy of the guild record and answers questions about it: how much may still
// be offered, what a rank may do, what a level needs, whether the main player leads. Init makes an
// empty record, loads the icons, the level table, the level texts, the furniture and the rooms in
// that order, and makes the storage area only when none of them failed. Level rows are accepted in
// rising serial order and later found by their position, which the donation check relies on. A
// missing record, row or index is answered with null, 0, -1 or an empty string, so callers must
// test for these. Destroy empties the manager through FreeAll and then deletes it.
REGISTER_KSINGLETON(CGuildManager);

namespace {

// The three caps are totals for the guild, not limits for one offer: the GetRemainOffer methods
// subtract what the guild already holds from them.
constexpr int64_t kRemainMoneyCap = 2140000000;
constexpr int64_t kRemainBonusCap = 999999999;
constexpr int64_t kRemainItemCap = 99999999;
// Counts only the time the storage window is shown, since Tick adds nothing while it is hidden.
constexpr double kStorageReminderSeconds = 175.0;
constexpr uint16_t kGuildStorageDialog = 0x80B;

// Reads a leading number and stops at the first character that is not a digit, so "12abc" gives 12
// and an empty or wordy column gives 0. Callers can't tell such a 0 from a written one.
int64_t ParseGuildInt64(const KBasicString& text) {
    int64_t value = 0;
    bool negative = false;
    const std::u16string_view view = text.View();
    size_t i = 0;
    while (i < view.size() && (view[i] == u' ' || view[i] == u'\r')) ++i;
    if (i < view.size() && view[i] == u'-') {
        negative = true;
        ++i;
    }
    // Digits that could push the value past 64 bits are skipped instead of multiplied in. Twenty
    // nines end as eighteen nines, which is still far above INT32_MAX, so the serial check refuses
    // it.
    for (; i < view.size() && view[i] >= u'0' && view[i] <= u'9'; ++i)
        if (value < INT64_MAX / 10 - 10) value = value * 10 + (view[i] - u'0');
    return negative ? -value : value;
}

void LogGuildError(const char16_t* text) { CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, text); }

}  // namespace

// The draw limit for gold of one rank. A rank outside the table is logged and gets 0, the
// strictest answer.
uint32_t CGuildInfo::GetRankAuthorityMoney(int32_t rank) const {
    K_GUARD_BEGIN
    if (rank < 0 || rank >= kRanks) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CGuildInfo::GetRankAuthorityMoney() eRank (=%d) OUT OF RANGE\n", rank);
        return 0;
    }
    return m_adwRankMoney[rank];
    K_GUARD_END(u"CGuildInfo::GetRankAuthorityMoney")
}

// Works as GetRankAuthorityMoney does, for the number of items.
uint32_t CGuildInfo::GetRankAuthorityItem(int32_t rank) const {
    K_GUARD_BEGIN
    if (rank < 0 || rank >= kRanks) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CGuildInfo::GetRankAuthorityItem() eRank (=%d) OUT OF RANGE\n", rank);
        return 0;
    }
    return m_adwRankItem[rank];
    K_GUARD_END(u"CGuildInfo::GetRankAuthorityItem")
}

// Entries of the list may be empty and are passed over. The record keeps ownership: the pointer
// ends with the member's entry.
SGuildMemberInfo* CGuildInfo::FindMember(uint64_t uid) const {
    K_GUARD_BEGIN
    for (const auto& member : m_apMembers)
        if (member && member->m_qwMemberId == uid) return member.get();
    return nullptr;
    K_GUARD_END(u"CGuildInfo::FindMember")
}

// Clears the badges here too, for an object deleted without Destroy; after Destroy this is the
// second ClearBadges, which must therefore bear being called twice.
CGuildManager::~CGuildManager() { ClearBadges(); }

// Stops at the first table that fails and returns -1, leaving in place what was loaded before it.
// The guild record is replaced by a new one, so pointers taken from the old record end here.
int CGuildManager::Init() {
    K_GUARD_BEGIN
    m_pGuildInfo = std::make_unique<CGuildInfo>();
    m_mapFurnitureData.clear();
    m_Rooms.clear();
    if (LoadAllGuildIcons() < 0) {
        LogGuildError(u"CGuildManager::Init() LoadAllGuildIcons ERROR!!\n");
        return -1;
    }
    if (LoadGuildLevTable() < 0) {
        LogGuildError(u"CGuildManager::LoadGuildLevTable() 請抓取新資料檔!!!\n");
        return -1;
    }
    if (LoadGuildLevUpDes() < 0) {
        LogGuildError(u"CGuildManager::LoadGuildLevUpDes() 請抓取新資料檔!!!\n");
        return -1;
    }
    if (LoadFurnitureTable() < 0) {
        LogGuildError(u"CGuildManager::Init() LoadFurnitureTable ERROR!!\n");
        return -1;
    }
    if (LoadGuildTerriorRoomTable() < 0) {
        LogGuildError(u"CGuildManager::Init() LoadGuildTerriorRoomTable ERROR!!\n");
        return -1;
    }
    // The storage area comes last: a start that failed on a table has none.
    if (!m_upGuildStorageArea) {
        // FreeAll does not release this area, so a later Init finds it and keeps it with its
        // contents. The raw pointer is only a view of the owned object and is what the storage
        // methods test for null.
        m_upGuildStorageArea = std::make_unique<CItemAreaMain>(GuildStorage::kSlots, GuildStorage::kPageSlots);
        m_pGuildStorageArea = m_upGuildStorageArea.get();
    }
    return 0;
    K_GUARD_END(u"CGuildManager::Init")
}

// Drops the record and the lists but keeps the object alive. From here on m_pGuildInfo is null
// until Init runs again, which is why the readers test it first.
void CGuildManager::FreeAll() {
    K_GUARD_BEGIN
    ClearAllFurnitureInfo();
    m_pGuildInfo.reset();
    ClearBadges();
    m_vecLevData.clear();
    m_mapLevDes.clear();
    m_vecBattleHistory.clear();
    m_vecCandidates.clear();
    m_vecGuildList.clear();
    K_GUARD_END(u"CGuildManager::FreeAll")
}

// Nothing may touch the object after DeleteSelf, so the clearing comes first.
void CGuildManager::Destroy() {
    K_GUARD_BEGIN
    FreeAll();
    DeleteSelf();
    K_GUARD_END(u"CGuildManager::Destroy")
}

// Reminds the player when the storage window has been shown for 175 seconds. Hiding the window
// pauses the count; S2COpenStorage sets it back to 0 when it shows the window. After a reminder it
// starts again from 0, so it repeats while the window stays open.
void CGuildManager::Tick(double elapsedSeconds, int32_t) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KDialogBase* storage = KWindowManager::Instance()->GetDialog(kGuildStorageDialog);
    if (!storage || storage->IsHidden()) return;
    m_dStorageTimer += elapsedSeconds;
    if (m_dStorageTimer < kStorageReminderSeconds) return;
    m_dStorageTimer = 0.0;
    storage->OnDirtyNotify();
    SGuildPlayerHooks::OkBox(3283);
    K_GUARD_END(u"CGuildManager::Tick")
}

// Room left under the money cap: with 2139999000 held the answer is 1000, at or past the cap it is
// 0. Without a record the guild counts as holding nothing and the whole cap is returned.
int64_t CGuildManager::GetRemainOfferMoney() const {
    K_GUARD_BEGIN
    // Compared unsigned: the server's 64-bit amount may pass the signed range.
    const uint64_t have = m_pGuildInfo ? m_pGuildInfo->m_qwGuildMoney : 0;
    return have >= uint64_t(kRemainMoneyCap) ? 0 : kRemainMoneyCap - int64_t(have);
    K_GUARD_END(u"CGuildManager::GetRemainOfferMoney")
}

int64_t CGuildManager::GetRemainOfferBonus() const {
    K_GUARD_BEGIN
    const uint64_t have = m_pGuildInfo ? m_pGuildInfo->m_qwBonus : 0;
    return have >= uint64_t(kRemainBonusCap) ? 0 : kRemainBonusCap - int64_t(have);
    K_GUARD_END(u"CGuildManager::GetRemainOfferBonus")
}

// An item with no pair in the guild's donation list gives 0, not the whole cap, so only listed
// items can be offered. A listed item with 99999990 held leaves 9.
int64_t CGuildManager::GetRemainOfferItemCount(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (!m_pGuildInfo || itemId == 0) return 0;
    for (const SGuildDonatePair& pair : m_pGuildInfo->m_aDonate)
        if (pair.dwItemID == itemId) return pair.dwCount >= kRemainItemCap ? 0 : kRemainItemCap - int64_t(pair.dwCount);
    return 0;
    K_GUARD_END(u"CGuildManager::GetRemainOfferItemCount")
}

// Returns -1 when the player has no record or the item is not listed, which keeps it apart from a
// listed item with 0 donated.
int64_t CGuildManager::GetOwnDonatedCount(uint32_t itemId) const {
    K_GUARD_BEGIN
    const SGuildMemberInfo* own = GetGuildInfoSubRecord();
    if (!own || itemId == 0) return -1;
    for (const SGuildDonatePair& pair : own->m_aDonate)
        if (pair.dwItemID == itemId) return pair.dwCount;
    return -1;
    K_GUARD_END(u"CGuildManager::GetOwnDonatedCount")
}

// 1 when the current guild level's row names the item. A level without a row accepts no item.
int32_t CGuildManager::CheckDonateItemID(uint32_t itemId) const {
    K_GUARD_BEGIN
    const SGuildLevData* row = GetGuildLevData(GetGuildLev());
    if (!row || itemId == 0) return 0;
    for (const SGuildDonatePair& pair : row->vecItems)
        if (pair.dwItemID == itemId) return 1;
    return 0;
    K_GUARD_END(u"CGuildManager::CheckDonateItemID")
}

// Tests one right of the main player's own rank. The target's rank matters only for right 16; for
// the other rights the caller may pass any value.
int32_t CGuildManager::CheckAuthority(uint32_t eAuthority, int32_t targetRank) const {
    K_GUARD_BEGIN
    if (!m_bHasGuild) return 0;
    if (!m_pGuildInfo) {
        LogGuildError(u"CGuildManager::CheckAuthority() m_pGuildInfo is NULL\n");
        return 0;
    }
    // Rights are single bits, and exactly one may be asked at a time: a mask such as 3 (1 and 2
    // together) is logged and refused.
    switch (eAuthority) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32: break;
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CGuildManager::CheckAuthority() eAuthority (=%d) OUT OF RANGE\n",
                                            int32_t(eAuthority));
        return 0;
    }
    // Only members of strictly lower rank (a higher number) may be expelled.
    if (eAuthority == 16 && !(m_nRank < targetRank)) return 0;
    // Ranks 0-5 hold their right words; no rank (6) and anything above hold none.
    if (m_nRank < 0 || m_nRank > 5) return 0;
    // The rank's word holds one bit for each right: a word of 20 (16 + 4) grants 4 and 16 and
    // refuses 8.
    return (m_pGuildInfo->m_awRankRight[m_nRank] & eAuthority) != 0 ? 1 : 0;
    K_GUARD_END(u"CGuildManager::CheckAuthority")
}

// Writes into the caller's string and returns it, so a call can stand inside an expression. An
// unknown rank empties the string, so no old text stays in it.
KBasicString& CGuildManager::GetStrGuildRank(KBasicString& out, int32_t rank) const {
    K_GUARD_BEGIN
    if (rank < 0 || rank > 5) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"GetStrGuildRank() eRank (=%d) OUT OF RANGE\n",
                                            rank);
        out.Empty();
        return out;
    }
    out = m_astrRankName[rank];
    return out;
    K_GUARD_END(u"CGuildManager::GetStrGuildRank")
}

// Level n is row n - 1 of the table, whatever serial that row carries. The size test covers a
// table that is shorter than the level asked for. The pointer ends when the table is loaded again
// or freed.
const SGuildLevData* CGuildManager::GetGuildLevData(int32_t level) const {
    K_GUARD_BEGIN
    if (level < 1 || level > 4 || size_t(level) > m_vecLevData.size()) return nullptr;
    return &m_vecLevData[size_t(level - 1)];
    K_GUARD_END(u"CGuildManager::GetGuildLevData")
}

// Null means that nothing is held for the level; a level whose text had no rows gives an empty
// list instead.
const std::vector<KBasicString>* CGuildManager::GetGuildLevDes(int32_t level) const {
    K_GUARD_BEGIN
    if (level < 1 || level > 4) return nullptr;
    const auto it = m_mapLevDes.find(level);
    return it == m_mapLevDes.end() ? nullptr : &it->second;
    K_GUARD_END(u"CGuildManager::GetGuildLevDes")
}

// Compares by name. Both names must be non-empty, otherwise a player and a record that are not
// filled yet would match as equal.
int32_t CGuildManager::CheckMainPlayerIsLeader() const {
    K_GUARD_BEGIN
    if (!m_pGuildInfo || m_pGuildInfo->m_strLeaderName.IsEmpty()) return 0;
    const KBasicString name = SGuildPlayerHooks::MainPlayerName();
    return !name.IsEmpty() && name == m_pGuildInfo->m_strLeaderName ? 1 : 0;
    K_GUARD_END(u"CGuildManager::CheckMainPlayerIsLeader")
}

// Takes the guild's own rank names, and for an empty one the standard text of that rank: rank 0
// uses string 3031, rank 5 string 3036.
void CGuildManager::InitGuildRankName(const char16_t names[6][9]) {
    K_GUARD_BEGIN
    for (int32_t rank = 0; rank < 6; ++rank) {
        // Measured by hand up to 8 characters, so a name that fills its places without a closing
        // zero is not read past its end.
        int32_t length = 0;
        while (length < 8 && names[rank][length] != 0) ++length;
        if (length > 0) {
            m_astrRankName[rank] = KBasicString(names[rank], length);
        } else if (CStringInfoManager::Exists()) {
            CStringInfoManager::Instance()->GetStringInfoData(uint32_t(3031 + rank), m_astrRankName[rank]);
        } else {
            m_astrRankName[rank].Empty();
        }
    }
    K_GUARD_END(u"CGuildManager::InitGuildRankName")
}

// The index comes from a list selection, where -1 can mean no choice; every index outside the list
// gives 0.
uint64_t CGuildManager::GetSelectedCandidateUID(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && size_t(index) < m_vecCandidates.size() ? m_vecCandidates[size_t(index)].qwUID : 0;
    K_GUARD_END(u"CGuildManager::GetSelectedCandidateUID")
}

// 0 is also the answer for an index outside the list, so check the UID first where that matters.
int32_t CGuildManager::GetSelectedCandidateState(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && size_t(index) < m_vecCandidates.size() ? m_vecCandidates[size_t(index)].byState : 0;
    K_GUARD_END(u"CGuildManager::GetSelectedCandidateState")
}

uint64_t CGuildManager::GetSelectedGuildUID(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && size_t(index) < m_vecGuildList.size() ? m_vecGuildList[size_t(index)].qwGuildUID : 0;
    K_GUARD_END(u"CGuildManager::GetSelectedGuildUID")
}

// ---- the level table ----

int CGuildManager::LoadGuildLevTable() {
    K_GUARD_BEGIN
    m_vecLevData.clear();
    // Serials must rise within one load, so the last one is forgotten here; otherwise a second
    // load would refuse its first row.
    m_nLastLevSerial = 0;
    CU16TableReader table(1024);
    if (table.Open(u"..\\RiriData\\Common1\\GuildLevData.KDat") < 0) return -1;
    for (;;) {
        // 1 is the end of the table and a negative value is a read error; anything else is a row
        // to split.
        const int rc = table.ReadLine(true);
        if (rc == 1) break;
        if (rc < 0) return -1;
        // One place more than the 8 columns a row must have, so a row with a ninth column can be
        // seen as too long and be refused.
        KBasicString columns[9];
        const int count = table.Split(columns, 9);
        if (ProduceGuildLevData(columns, count) < 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s line %d: a damaged guild level row\n",
                                                table.GetPath(), table.LineNumber());
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"CGuildManager::LoadGuildLevTable")
}

// Checks one row and adds it only when all of it is good, so the table never holds half a row. A
// refused row makes the whole load fail.
int CGuildManager::ProduceGuildLevData(const KBasicString* columns, int32_t count) {
    K_GUARD_BEGIN
    if (count != 8) return -1;
    SGuildLevData row;
    // The serial is compared in 64 bits: cut to 32 first, a serial past
    // 2147483647 would wrap to a small number and pass as a rising one.
    const int64_t serial = ParseGuildInt64(columns[0]);
    if (serial > INT32_MAX) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CGuildManager::ProduceGuildLevData nSerialID=%s past 2147483647\n",
                                            columns[0].c_str());
        return -1;
    }
    row.nSerial = int32_t(serial);
    // Equal serials fail too, and since the count starts at 0 the first serial must be at least 1.
    // Rows 1, 2, 2 stop at the third.
    if (serial <= m_nLastLevSerial) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"CGuildManager::ProduceGuildLevData error nSerialID=%d\n", row.nSerial);
        return -1;
    }
    m_nLastLevSerial = row.nSerial;
    // The four values stand in columns 2 to 5; column 1 is not read.
    for (int i = 0; i < 4; ++i) row.anValue[i] = ParseGuildInt64(columns[2 + i]);
    const int32_t kinds = int32_t(ParseGuildInt64(columns[6]));
    if (kinds != 3) return -1;
    KBasicString parts[11];
    // The column reads "id,count;id,count;id,count": semicolons part the items, a comma parts each
    // id from its count. The number of parts must match the kinds column, which must be 3.
    const int32_t partCount = KParseWideStringToToken(columns[7].c_str(), parts, u';', 10);
    if (partCount != kinds) return -1;
    for (int32_t i = 0; i < partCount; ++i) {
        KBasicString pair[3];
        if (KParseWideStringToToken(parts[i].c_str(), pair, u',', 2) != 2) return -1;
        row.vecItems.push_back({uint32_t(ParseGuildInt64(pair[0])), uint32_t(ParseGuildInt64(pair[1]))});
    }
    m_vecLevData.push_back(std::move(row));
    return 0;
    K_GUARD_END(u"CGuildManager::ProduceGuildLevData")
}

// A missing text is no error: the method returns 0 and the level keeps an empty list.
int CGuildManager::LoadGuildLevUpDes() {
    K_GUARD_BEGIN
    m_mapLevDes.clear();
    for (int32_t level = 1; level <= 5; ++level) {
        KBasicString key;
        key.sprintf(u"GUILDLEV%d_R%d", level, WorldTables::Region());
        // The entry is made before the text is looked up, so the level exists in the map even when
        // no row is found.
        std::vector<KBasicString>& lines = m_mapLevDes[level];
        if (CMultiRowDataManager::Exists() && CMultiRowDataManager::Instance()->BeginRead(key) == 0) {
            KBasicString text;
            while (CMultiRowDataManager::Instance()->GetNextRow(text) == 0) lines.push_back(text);
        }
    }
    return 0;
    K_GUARD_END(u"CGuildManager::LoadGuildLevUpDes")
}

// Clears the out pointer first, so a caller that ignores the result finds null and not an old
// record.
int32_t CGuildManager::GetFurnitureDataByID(uint32_t furnitureId, const SFurnitureData*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    // The map's keys have 16 bits. Without this test an id such as 65537 would be cut to 1 and
    // find another piece of furniture.
    if (furnitureId == 0 || furnitureId >= 0xFFFF) return -1;
    const auto it = m_mapFurnitureData.find(uint16_t(furnitureId));
    if (it == m_mapFurnitureData.end()) return -1;
    out = &it->second;
    return 0;
    K_GUARD_END(u"CGuildManager::GetFurnitureDataByID")
}
