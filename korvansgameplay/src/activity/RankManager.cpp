/*
 * Holds the ranking table and carries billboard requests and answers between the server and the
 * billboard dialog. InitRankData fills the rows from the region's table and decides for each
 * whether it is enabled; the look-ups then scan them by the pair of type and kind, held in value
 * columns 0 and 2. Several rows may share a pair, in which case single look-ups give the first in
 * table order. Until InitRankData has run, look-ups find nothing.
 */
#include "activity/RankManager.h"

#include <algorithm>
#include <new>

#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "team/KOrvanBillboardDlg.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CRankManager);

namespace {

bool ReadTrue(const KBasicString& text) {
    return text == u"1" || text == u"TRUE" || text == u"true" || text == u"True";
}

}  // namespace

void CRankManager::Destroy() {
    K_GUARD_BEGIN
    m_vecRows.clear();
    DeleteSelf();
    K_GUARD_END(u"CRankManager::Destroy")
}

// Returns -1 for a region out of range or a table that does not open, and otherwise the result of
// ReadLines. Old rows are dropped only once the table is open, so these early failures leave them
// in place.
int CRankManager::InitRankData() {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::Region();
    const int32_t edition = WorldTables::OpenVersion();
    // The region picks the offered columns: past region 8 they would lie
    // beyond the table's 40.
    if (region < 0 || region > kMaxRegion) {
        WorldTables::Log(LOG_ERROR, u"CRankManager::InitRankData() Region=%d outside 0-%d\n", region, kMaxRegion);
        return -1;
    }
    CU16TableReader table(1024);
    const int32_t baseRegion = WorldTables::BaseTableRegion();
    if (CharacterTables::OpenRegionOrPlain(table, kRankRegionFormat, kRankPath, baseRegion) != 0) {
        if (baseRegion != 0)
            WorldTables::Log(LOG_ERROR, u"CRankManager::InitRankData() Open File[%s]  Region=%d  error\n", kRankPath,
                             baseRegion);
        else
            WorldTables::Log(LOG_ERROR, u"CRankManager::InitRankData() Open File[%s] error\n", kRankPath);
        return -1;
    }
    m_vecRows.clear();
    constexpr int kMostParts = 100;
    return WorldTables::ReadLines(table, [&] {
        // Room for 100 parts, more than a right line has, so that a line with too many columns
        // shows its real count and is refused.
        std::vector<KBasicString> cols(kMostParts);
        const int count = table.Split(cols.data(), kMostParts);
        if (count != kColumns) {
            WorldTables::Log(LOG_ERROR, u"CRankManager::Init KParseWideStringToToken error! [%d][%d]\n", count, kColumns);
            return false;
        }
        std::unique_ptr<SRANKINFODATA> row(new (std::nothrow) SRANKINFODATA());
        if (!row) {
            WorldTables::Log(LOG_ERROR, u"CRankManager::Init new SRANKINFODATA error!");
            return false;
        }
        for (int i = 0; i < 11; ++i) row->m_anValue[i] = cols[size_t(i)].ToInt();
        row->m_dwTitleID = uint32_t(row->m_anValue[1]);
        // The look-ups match on values 0 and 2; values 1 and 3 are also kept as unsigned ids.
        row->m_dwEntryID = uint32_t(row->m_anValue[3]);
        if (edition == 1 || edition == 2)
            row->m_bEnabled = 1;
        else if (edition >= 3 && edition <= 6)
            row->m_bEnabled = ReadTrue(cols[size_t(13 + 3 * region + std::min(edition - 3, 2))]) ? 1 : 0;
        // Editions 1 and 2 enable every row. From 3 on each region has three columns starting at
        // 13: region 2 in edition 4 reads 13 + 6 + 1 = 20, and editions 5 and 6 share the third.
        // Region 8 ends at 13 + 24 + 2 = 39, the last of 40.
        m_vecRows.push_back(std::move(row));
        return true;
    });
    K_GUARD_END(u"CRankManager::InitRankData")
}

// A pair without a row counts as disabled.
int32_t CRankManager::GetRankIsEnable(int32_t type, int32_t kind) const {
    K_GUARD_BEGIN
    for (const auto& row : m_vecRows)
        if (row->m_anValue[0] == type && row->m_anValue[2] == kind) return row->m_bEnabled;
    return 0;
    K_GUARD_END(u"CRankManager::GetRankIsEnable")
}

// Returns 0 with a copy of the first match, or 1 with out untouched.
int32_t CRankManager::GetRankInfoData(int32_t type, int32_t kind, SRANKINFODATA& out) const {
    K_GUARD_BEGIN
    for (const auto& row : m_vecRows)
        if (row->m_anValue[0] == type && row->m_anValue[2] == kind) {
            out = *row;
            return 0;
        }
    return 1;
    K_GUARD_END(u"CRankManager::GetRankInfoData")
}

// Collects every match in table order and returns 1 when there is none. The pointers belong to the
// manager and last until the rows are cleared by InitRankData or Destroy. Adding rows does not
// move them, as each row is allocated on its own.
int32_t CRankManager::GetRankInfoData(int32_t type, int32_t kind, std::vector<const SRANKINFODATA*>& out) const {
    K_GUARD_BEGIN
    out.clear();
    for (const auto& row : m_vecRows)
        if (row->m_anValue[0] == type && row->m_anValue[2] == kind) out.push_back(row.get());
    return out.empty() ? 1 : 0;
    K_GUARD_END(u"CRankManager::GetRankInfoData")
}

namespace {
// The row a test hands in, with its type, title, kind and entry in the
// columns the look-ups read.
SRANKINFODATA RowOf(int32_t type, int32_t kind, const SRANKINFODATA& info) {
    // Values 0 to 3 are overwritten, so the title and entry come from the id fields and not from
    // info's own value columns.
    SRANKINFODATA row = info;
    row.m_anValue[0] = type;
    row.m_anValue[1] = int32_t(info.m_dwTitleID);
    row.m_anValue[2] = kind;
    row.m_anValue[3] = int32_t(info.m_dwEntryID);
    return row;
}
}  // namespace

// Overwrites the first row of the pair in place, so pointers handed out earlier see the new
// values; without a match it appends.
void CRankManager::SetRankInfoData(int32_t type, int32_t kind, const SRANKINFODATA& info) {
    K_GUARD_BEGIN
    const SRANKINFODATA row = RowOf(type, kind, info);
    for (auto& held : m_vecRows)
        if (held->m_anValue[0] == type && held->m_anValue[2] == kind) {
            *held = row;
            return;
        }
    m_vecRows.push_back(std::make_unique<SRANKINFODATA>(row));
    K_GUARD_END(u"CRankManager::SetRankInfoData")
}

// Appends without looking for the pair. A second row of the same pair is seen only by the look-up
// that fills a vector.
void CRankManager::AddRankInfoData(int32_t type, int32_t kind, const SRANKINFODATA& info) {
    K_GUARD_BEGIN
    m_vecRows.push_back(std::make_unique<SRANKINFODATA>(RowOf(type, kind, info)));
    K_GUARD_END(u"CRankManager::AddRankInfoData")
}

// The body is four bytes: type, kind, page and a zero.
int CRankManager::C2CSReqBillboardInfo(uint8_t type, uint8_t kind, uint8_t page) {
    K_GUARD_BEGIN
    CMessageWriter m;
    WriteProtoHeader(m, kRoute, kMainType, kRequestSub);
    m.WriteU8(type);
    m.WriteU8(kind);
    m.WriteU8(page);
    m.WriteZeros(1);
    return SendGameMessage(m, false);
    K_GUARD_END(u"CRankManager::C2CSReqBillboardInfo")
}

// Without a billboard dialog the payload is left unread and -1 returned.
int CRankManager::CS2CRespBillboardInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    KOrvanBillboardDlg* window = KOrvanBillboardDlg::Find();
    if (!window) return -1;
    window->UpdatePVPPageData(payload);
    return 0;
    K_GUARD_END(u"CRankManager::CS2CRespBillboardInfo")
}

// The dialog must exist and accept the type before others are hidden, so a refusal leaves the
// screen as it was.
int CRankManager::SetBillboardType(int32_t type) {
    K_GUARD_BEGIN
    KOrvanBillboardDlg* window = KOrvanBillboardDlg::Find();
    if (!window || window->SetBillBoardType(uint8_t(type)) != 0) return -1;
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    KWindowManager::Instance()->ShowDialog(18, KOrvanBillboardDlg::kKind, 0);
    return 0;
    K_GUARD_END(u"CRankManager::SetBillboardType")
}
