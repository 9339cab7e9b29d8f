// Joining an activity: the board's selected line, the join checks, the
// ticket the survival-ticket window keeps, and the join request (67/2).
#include "activity/ActivityManager.h"

#include "activity/KOrvanActivityBoardDlg.h"

#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "base/KPlayerFace.h"
#include "activity/KOrvanSurviveTicketSelectDlg.h"

namespace {

template <class... A>
void JoinLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

}  // namespace

// The line is copied, so the selection outlives the caller's object. Null clears the flag and the
// copy together, and no old index stays behind.
void CActivityManager::SetSelectedBoardLine(const SActivityBoardLine* line) {
    m_bLineSelected = line ? 1 : 0;
    m_SelectedLine = line ? *line : SActivityBoardLine{};
}

int CActivityManager::ConfirmJoinActivity() {
    K_GUARD_BEGIN
    const SActivityBoardLine* line = GetSelectedBoardLine();
    if (!line) {
        JoinLog(LOG_WARNING, u"CActivityManager::ConfirmJoinActivity: no activity line is selected\n");
        return -1;
    }
    // Kinds 1 and 2 pass the level, state and map checks of CheckJoinActivityInfo. Kinds 3 and 4
    // skip them: their senders only look up the entry and the main player.
    switch (line->m_byLineKind) {
        case 1:
        case 2:
            return C2SJoinActivityInfo(line->m_wInfoIndex);
        case 3:
            return C2SActivityWarp(line->m_wInfoIndex);
        case 4:
            return C2SViewActivityOrder(line->m_wInfoIndex);
        default:
            return -1;
    }
    K_GUARD_END(u"CActivityManager::ConfirmJoinActivity")
}

int CActivityManager::C2SJoinActivityInfo(int32_t infoIndex) {
    K_GUARD_BEGIN
    if (CheckJoinActivityInfo(infoIndex) != 0) return -1;
    // On the board the player confirms first; the question's Yes checks the
    // ticket and the player's state and sends the request.
    if (KOrvanTodayActivitiesPage* page = KOrvanTodayActivitiesPage::FindOnBoard()) {
        // 0 here says that the page has taken over, not that a request went out.
        page->OnFirstJoin();
        return 0;
    }
    return SendJoinWithTicket(infoIndex);
    K_GUARD_END(u"CActivityManager::C2SJoinActivityInfo")
}

// The level, state and map checks are not repeated here, so callers run CheckJoinActivityInfo
// first. The entry is looked up afresh from its index, since time may pass between the check and
// the player's Yes.
int CActivityManager::SendJoinWithTicket(int32_t infoIndex) {
    K_GUARD_BEGIN
    CActivityInfo* info = nullptr;
    if (GetActivityInfo(infoIndex, info) != 0 || !info || !info->m_pData) return -1;
    const SActivityData& data = *info->m_pData;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return -1;
    // An activity with an empty ticket list sends both values as 0.
    uint8_t ticketIndex = 0;
    uint32_t ticketItemId = 0;
    if (!data.m_vecTicketItems2.empty()) {
        const KOrvanSurviveTicketSelectDlg* window = KOrvanSurviveTicketSelectDlg::Find();
        CCompItemData* item = nullptr;
        // The order matters: the window is tested before its fields are read, and item is tested
        // last because the lookup fills it.
        if (!window || window->m_dwTicketItemID == 0 ||
            main.GetItemAreaMain()->GetItemByIDIndex(window->m_dwTicketItemID, window->m_byTicketIndex, item) !=
                CItemAreaMain::kFound ||
            !item) {
            // The ticket left the backpack (or none was put in): no request.
            JoinLog(LOG_NOTICE, u"CActivityManager::SendJoinWithTicket: activity %d has no ticket in the backpack\n",
                    int32_t(data.m_wActivityID));
            return -1;
        }
        ticketIndex = window->m_byTicketIndex;
        ticketItemId = window->m_dwTicketItemID;
    }
    return C2SJoinActivity(uint16_t(infoIndex), ticketIndex, ticketItemId);
    K_GUARD_END(u"CActivityManager::SendJoinWithTicket")
}

int CActivityManager::C2SJoinActivity(uint16_t infoIndex, uint8_t ticketIndex, uint32_t ticketItemId) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return -1;
    CMessageWriter m;
    // The fields go by position and must keep this order and width. After the header come 8 bytes
    // of object id, low half first, 2 of index, 1 of ticket index and 1 zero byte, so the ticket
    // id starts at byte 12, a multiple of four.
    WriteProtoHeader(m, kJoinRoute, eMainFuncType_Activity, kJoinRequestSub);
    m.WriteU32(uint32_t(main.GetObjectId()));
    m.WriteU32(uint32_t(main.GetObjectId() >> 32));
    m.WriteU16(infoIndex);
    m.WriteU8(ticketIndex);
    m.WriteZeros(1);
    m.WriteU32(ticketItemId);
    return SendGameMessage(m, false) == 0 ? 0 : -1;
    K_GUARD_END(u"CActivityManager::C2SJoinActivity")
}
