/*
 * Loads the daily activity table and its chest table for the current region, keeps the player's
 * progress as the server reports it, and passes that progress to the daily activity window. Init
 * has to run before the getters have rows to give; it fills the groups first and the chests
 * second. The two C2GS methods only send requests, and progress changes when
 * ProcessEveryDayActivityCommand receives a message. The tables and the progress state are
 * separate, so loading the tables again does not reset the progress.
 */
#include "activity/EveryDayActivityManager.h"

#include <algorithm>

#include "activity/KOrvanEveryDayActivityDlg.h"
#include "base/StringInfoManager.h"
#include "base/WorldTables.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CEveryDayActivityManager);

namespace {

// Only these four spellings count as true. Anything else, such as "yes" or an empty cell, is false
// and so drops the row that holds it.
bool ReadTrue(const KBasicString& text) {
    return text == u"1" || text == u"TRUE" || text == u"true" || text == u"True";
}

// The edition's column among a region's three: editions 1-3 the first, 4
// the second, 5 and 6 the third; -1 for any other edition (rows dropped).
int32_t EditionColumn(int32_t edition) {
    if (edition >= 1 && edition <= 3) return 0;
    if (edition == 4) return 1;
    if (edition == 5 || edition == 6) return 2;
    return -1;
}

}  // namespace

void CEveryDayActivityManager::ClearTables() {
    K_GUARD_BEGIN
    m_vecGroups.clear();
    m_vecItems.clear();
    K_GUARD_END(u"CEveryDayActivityManager::ClearTables")
}

// DeleteSelf has to stay last, because no member may be touched after it. Rows and chests handed
// out by the getters die here too.
void CEveryDayActivityManager::Destroy() {
    K_GUARD_BEGIN
    ClearTables();
    m_State = {};
    // The tables go with the object: a later Instance makes a new, empty one.
    DeleteSelf();
    K_GUARD_END(u"CEveryDayActivityManager::Destroy")
}

int CEveryDayActivityManager::Init() {
    K_GUARD_BEGIN
    ClearTables();
    // A failure here returns before the chests are read, so m_vecItems stays empty. What had been
    // loaded up to a failure is not cleared.
    if (LoadEveryDayActivityData() != 0) {
        WorldTables::Log(LOG_ERROR, u"CEveryDayActivityManager::Init() LoadEveryDayActivityData  ERROR!\n");
        return -1;
    }
    if (LoadEveryDayActivityItem() != 0) {
        WorldTables::Log(LOG_ERROR, u"CEveryDayActivityManager::Init() LoadEveryDayActivityItem  ERROR!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CEveryDayActivityManager::Init")
}

int CEveryDayActivityManager::LoadEveryDayActivityData() {
    K_GUARD_BEGIN
    m_vecGroups.clear();
    // All groups are made before the first check that can fail. Each index below kGroups therefore
    // has a group even after a failed load, perhaps one without rows, and the row reader can use
    // the index without a null test.
    for (int32_t i = 0; i < kGroups; ++i) m_vecGroups.push_back(std::make_unique<SEveryDayActivityData>());
    const int32_t region = WorldTables::Region();
    // Enable columns exist for regions 0-8 only (columns 7-33).
    if (region < 0 || region > kMaxRegion) {
        WorldTables::Log(LOG_ERROR, u"CEveryDayActivityManager::LoadEveryDayActivityData() Region=%d outside 0-%d\n",
                         region, kMaxRegion);
        return -1;
    }
    const int32_t edition = EditionColumn(WorldTables::OpenVersion());
    CU16TableReader table(1024);
    if (table.Open(kActivityPath) != 0) {
        WorldTables::Log(LOG_ERROR, u"CEveryDayActivityManager::LoadEveryDayActivityData error ...\n");
        return -1;
    }
    // The row reader returns false for a malformed line and true for a line it accepts or merely
    // leaves out. An unused row must therefore return true, or it would count as an error.
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kActivityColumns + 1];
        const int count = table.Split(cols, kActivityColumns + 1);
        if (count != kActivityColumns) {
            WorldTables::Log(LOG_ERROR,
                             u"CEveryDayActivityManager::LoadEveryDayActivityData() [%s] 每日活躍度表格欄位數不一致 "
                             u"nIndex=%d, Correct Column=%d\n",
                             kActivityPath, count, kActivityColumns);
            return false;
        }
        const int32_t index = cols[0].ToInt();
        if (index < 0 || index >= kGroups) {
            WorldTables::Log(LOG_ERROR,
                             u"CEveryDayActivityManager::LoadEveryDayActivityData() 每日活躍度表格有未設定的項目, "
                             u"項目[%d] >= 程式設定最大項目[%d]\n",
                             index, kGroups);
            return false;
        }
        const int32_t name = cols[2].ToInt();
        const int32_t flag = cols[3].ToInt();
        if (flag < 0 || flag > 127) {
            WorldTables::Log(LOG_ERROR,
                             u"CEveryDayActivityManager::LoadEveryDayActivityData() 每日活躍度表格Flag超出設定 0 ~ %d\n",
                             127);
            return false;
        }
        // The row belongs to this local pointer until it is moved into its group at the end, so
        // each early return frees it.
        auto row = std::make_unique<SEveryDayActivityRow>();
        row->m_wIndex = uint16_t(index);
        row->m_wFlag = uint16_t(flag);
        KBasicString parts[32];
        // The limit of 32 matches the size of parts and must change with it. A cell "3,5,8" gives
        // the row three values.
        const int values = KParseWideStringToToken(cols[4].c_str(), parts, u',', 32);
        for (int i = 0; i < values; ++i) row->m_vecValues.push_back(uint16_t(parts[i].ToInt()));
        if (row->m_vecValues.empty()) return true;
        row->m_wCountLimit = uint16_t(cols[5].ToInt());
        if (row->m_wCountLimit == 0) return true;
        row->m_wExtraValue = uint16_t(cols[6].ToInt());
        // Each region has three columns from 7 on. Region 2 with edition column 1 reads 7 + 6 + 1
        // = 14, and region 8 with column 2 reads 33, the last one. The test for a negative edition
        // must come first: with region 0 it would otherwise read column 6, which is the extra
        // value.
        if (edition < 0 || !ReadTrue(cols[7 + 3 * region + edition])) return true;
        SEveryDayActivityData& group = *m_vecGroups[size_t(index)];
        // The group takes its name from the first kept row whose name is not 0; later names are
        // ignored. Rows left out above affect neither the name nor the limit.
        if (group.m_nNameStringID == 0) group.m_nNameStringID = name;
        // The group's limit is the highest among its kept rows, so rows with limits 3 and 5 give
        // 5.
        group.m_nMaxCountLimit = std::max<int32_t>(group.m_nMaxCountLimit, row->m_wCountLimit);
        group.m_vecRows.push_back(std::move(row));
        return true;
    });
    K_GUARD_END(u"CEveryDayActivityManager::LoadEveryDayActivityData")
}

int CEveryDayActivityManager::LoadEveryDayActivityItem() {
    K_GUARD_BEGIN
    m_vecItems.clear();
    CU16TableReader table(1024);
    if (table.Open(kChestPath) != 0) {
        WorldTables::Log(LOG_ERROR, u"CEveryDayActivityManager::LoadEveryDayActivityItem  檔案讀入失敗 %s...\n",
                         kChestPath);
        return -1;
    }
    const int32_t region = WorldTables::Region();
    // Unlike the activity table, this one has no rows that are quietly left out: a line either
    // becomes a chest or makes the whole load fail.
    auto readRow = [&] {
        KBasicString cols[kChestColumns + 1];
        const int count = table.Split(cols, kChestColumns + 1);
        if (count != kChestColumns) {
            WorldTables::Log(LOG_ERROR,
                             u"CEveryDayActivityManager::LoadEveryDayActivityItem() [%s] 每日活躍度 道具表格欄位數不一致 "
                             u"nIndex=%d, Correct Column=%d\n",
                             kChestPath, count, kChestColumns);
            return false;
        }
        const int32_t kind = cols[0].ToInt();
        if (kind < 0 || kind > 2) {
            WorldTables::Log(LOG_ERROR, u"CEveryDayActivityManager::LoadEveryDayActivityItem() 錯誤ID %d, 正確 0 ~ %d\n",
                             kind, 2);
            return false;
        }
        if (region < 0 || 2 * region + 1 > kChestColumns - 1) {
            WorldTables::Log(LOG_ERROR,
                             u"CEveryDayActivityManager::LoadEveryDayActivityItem() 國別設定超出欄位數  Region = %d, "
                             u"nIndex = %d\n",
                             region, 2 * region + 1);
            return false;
        }
        auto item = std::make_unique<SEveryDayActivityItem>();
        item->m_byKind = uint8_t(kind);
        // Each region has a pair of columns after the kind, first the points and then the item.
        // Region 3 reads its points from column 7 and its item from column 8.
        item->m_wPointsNeeded = uint16_t(cols[1 + 2 * region].ToInt());
        item->m_nItemID = cols[2 + 2 * region].ToInt();
        if (item->m_wPointsNeeded == 0) {
            WorldTables::Log(LOG_ERROR, u"CEveryDayActivityManager::LoadEveryDayActivityItem() 兌換所需活躍度不可為 0\n");
            return false;
        }
        // The item must already be known to CharacterTables, so the item table has to be loaded
        // before this one.
        if (!CharacterTables::ItemExists(item->m_nItemID)) {
            WorldTables::Log(LOG_ERROR, u"CEveryDayActivityManager::LoadEveryDayActivityItem() 找不到道具  ItemID = %d\n",
                             item->m_nItemID);
            return false;
        }
        m_vecItems.push_back(std::move(item));
        return true;
    };
    // Reading stops at the third chest: the lines after it are never read,
    // whatever they hold (even a line too long for the buffer).
    while (int32_t(m_vecItems.size()) < kMaxChests) {
        const int line = table.ReadLine();
        // A result of 1 ends the loop without an error, so a table with fewer chests than
        // kMaxChests still loads. Any other nonzero result, or a rejected row, fails the load.
        if (line == 1) break;
        if (line != 0 || !readRow()) return -1;
    }
    table.Close();
    return 0;
    K_GUARD_END(u"CEveryDayActivityManager::LoadEveryDayActivityItem")
}

// The manager keeps ownership of what it returns, and a new load or Destroy frees it, so callers
// should not hold the pointer across either. An index past the last group gives null, as does any
// index before the first load.
const SEveryDayActivityData* CEveryDayActivityManager::GetEveryDayActivityData(uint16_t index) const {
    K_GUARD_BEGIN
    return index < m_vecGroups.size() ? m_vecGroups[index].get() : nullptr;
    K_GUARD_END(u"CEveryDayActivityManager::GetEveryDayActivityData")
}

const SEveryDayActivityItem* CEveryDayActivityManager::GetEveryDayActivityItem(uint8_t kind) const {
    // The first chest of a kind wins. If the table lists a kind twice, the second one takes up a
    // place but is never found here.
    K_GUARD_BEGIN
    for (const auto& item : m_vecItems)
        if (item->m_byKind == kind) return item.get();
    return nullptr;
    K_GUARD_END(u"CEveryDayActivityManager::GetEveryDayActivityItem")
}

int CEveryDayActivityManager::C2GSUpdateAllData() {
    K_GUARD_BEGIN
    CMessageWriter m;
    WriteProtoHeader(m, kRoute, kMainType, kAllDataSub);
    m.WriteZeros(44);
    SendGameMessage(m, false);
    // The result of the send is not passed on, so 0 does not tell whether the request went out.
    // C2GSExchangeItem does return it.
    return 0;
    K_GUARD_END(u"CEveryDayActivityManager::C2GSUpdateAllData")
}

int CEveryDayActivityManager::C2GSExchangeItem(uint8_t kind) {
    K_GUARD_BEGIN
    CMessageWriter m;
    WriteProtoHeader(m, kRoute, kMainType, kExchangeSub);
    // The kind and three zero bytes make a body of four bytes. The stored total is not lowered
    // here; the new one comes with sub-command 3.
    m.WriteU8(kind);
    m.WriteZeros(3);
    return SendGameMessage(m, false);
    K_GUARD_END(u"CEveryDayActivityManager::C2GSExchangeItem")
}

int CEveryDayActivityManager::ProcessEveryDayActivityCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kReceiver = u"CEveryDayActivityManager::ProcessEveryDayActivityCommand";
    const int32_t length = int32_t(message.Remaining());
    switch (byCmdType) {
    case 1: {
        // The length is tested before anything is read, so a short message leaves m_State as it
        // was.
        if (length < kAllDataBytes)
            return GameMessageReceivers::DropShortPayload(kReceiver, byCmdType, length, kAllDataBytes);
        SEveryDayActivityState state;
        message.ReadU16(state.m_wTotal);
        message.Skip(2);
        // The total and two skipped bytes come first, then a count and an added value for each
        // group. The pair of group i starts at byte 4 + 4 * i, so that of group 3 starts at byte
        // 16.
        for (int32_t i = 0; i < kGroups; ++i) {
            message.ReadU16(state.m_awCount[size_t(i)]);
            message.ReadU16(state.m_awAdded[size_t(i)]);
        }
        state.m_bFilled = 1;
        // The state is read in full into a local and stored in one step, before the window is
        // refilled.
        m_State = state;
        if (KOrvanEveryDayActivityDlg* window = KOrvanEveryDayActivityDlg::Find()) {
            window->FillFromState();
            // This message also opens the window. Other exclusive dialogs are hidden first, and
            // only when this one is hidden; if it is already open, it is refilled and nothing else
            // changes.
            if (window->IsHidden() && KWindowManager::Exists()) {
                KWindowManager::Instance()->HideAllExclusiveDialog(0);
                KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanEveryDayActivityDlg::kKind, 0);
            }
        }
        return 0;
    }
    case 3: {
        if (length < kExchangeBytes)
            return GameMessageReceivers::DropShortPayload(kReceiver, byCmdType, length, kExchangeBytes);
        uint16_t total = 0;
        uint8_t code = 0;
        message.ReadU16(total);
        message.ReadU8(code);
        // The total is taken over whatever the result code says, so a refused exchange also
        // updates it.
        m_State.m_wTotal = total;
        if (KOrvanEveryDayActivityDlg* window = KOrvanEveryDayActivityDlg::Find()) window->SetNowTotalActivityCount(total);
        static constexpr int32_t kCodeText[] = {kExchangeDone, kExchangeShort, kExchangeBag, kExchangeShort};
        // Code 0 shows kExchangeDone, code 2 kExchangeBag, and codes 1 and 3 share kExchangeShort.
        // A code of 4 or more shows no text, and the bound keeps it from reading past the array.
        if (code < std::size(kCodeText) && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(kCodeText[code]);
        return 0;
    }
    case 4:
        // The payload is not read, so no length is tested. A hidden window can be left alone,
        // because sub-command 1 refills it before showing it.
        m_State = {};
        if (KOrvanEveryDayActivityDlg* window = KOrvanEveryDayActivityDlg::Find())
            if (!window->IsHidden()) window->ResetData();
        return 0;
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(
            eUnknownSub_DebugLine, u"Debug：CEveryDayActivityManager::ProcessEveryDayActivityCommand() ERROR byCmdType=",
            byCmdType);
    }
    K_GUARD_END(u"CEveryDayActivityManager::ProcessEveryDayActivityCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_EveryDayActivity, CEveryDayActivityManager, ProcessEveryDayActivityCommand);
