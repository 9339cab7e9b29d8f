// The activity messages (main type 67): the dispatcher and its handlers,
// the result and join-code texts, the senders, the check before "!ActCmd"
// and the notify check that makes the top panel's activity button shine
// before a slot starts.
#include <algorithm>

#include "ActivityText.h"
#include "activity/ActivityManager.h"
#include "activity/KOrvanActivityBoardDlg.h"
#include "activity/KOrvanActivityPrizeDlg.h"
#include "activity/KOrvanTodayGuildBattlePage.h"
#include "activity/KOrvanOnlineRewardDlg.h"
#include "activity/KOrvanTopPanel.h"
#include "base/MapRecords.h"
#include "base/OrvansDialogKinds_Guild.h"
#include "base/OrvansDialogKinds_Maps.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/RentManager.h"
#include "maps/KOrvanMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "team/KOrvanBattleGroundFuncDlg.h"
#include "ui/KWindowManager.h"

namespace {

template <class... A>
void MessageLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

using activity_text::ShowText;
KBasicString StringText(uint32_t id) { return activity_text::Text(id); }

// Asking Exists first keeps callers from using the window manager before it is there. They get
// null in that case and must test for it.
KDialogBase* Dialog(uint16_t kind) { return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr; }

KOrvanTopPanel* TopPanel() {
    return KWindowManager::Find<KOrvanTopPanel>(KOrvanTopPanel::kKind);
}

// A dialog that was never created counts as not shown, the same as a hidden one.
bool Shown(uint16_t kind) {
    KDialogBase* dialog = Dialog(kind);
    return dialog && dialog->IsVisible();
}

bool ActivitySwitchOn(int32_t option) { return CSysFunctionManager::IsSwitchOn(option); }

}  // namespace

// Each case hands over the reader with the record still unread, and the handler takes the record
// out itself. A result of -1 can mean a failed read, a switch that is off or a missing main
// player. A result of 0 means the message was dealt with, even when no window was there to show
// it.
int CActivityManager::ProcessActivityCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    using namespace ActivityWire;
    switch (byCmdType) {
    case eSub_ActivityInfo: return S2CUpdateActivityInfo(message);
    case eSub_ActivityRank: return S2CUpdateActivityRank(message);
    case eSub_JoinResult: return S2CProcJoinResult(message);
    case eSub_PrizeList: return S2CPrizeListRes(message);
    case eSub_ActivityResult: {
        SActivityResult result;
        if (!ReadRecord(message, result)) return -1;
        ShowActivityResult(result.byResultType, result.dwArgument);
        return 0;
    }
    case eSub_CommonProc: return S2CActivityCommonProc(message);
    case eSub_SurviveInsInfo: return S2CActivitySurviveInsInfo(message);
    // The switched subs are dropped without a word while their switch is off.
    case eSub_PrizeSize: return ActivitySwitchOn(FO_ENABLESHRINKACTIVITYBTN) ? S2CActivityUpdatePrizeSize(message) : -1;
    case eSub_GuildJoin: return ActivitySwitchOn(FO_ENABLEFOOTHOLDWAR) ? S2CActivityBroadcastGuildJoin(message) : -1;
    case eSub_OnlineTimePrize: return ActivitySwitchOn(FO_ENABLEONLINEREWARD) ? S2CUpdateOnlineTimePrize(message) : -1;
    case eSub_OnlineTimePrizeSpecialIP:
        return ActivitySwitchOn(FO_ENABLEONLINEREWARD) ? S2CUpdateOnlineTimePrize_SpecialIP(message) : -1;
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(
            eUnknownSub_DebugLine, u"Debug：GameClientBridge::ProcessActivityCommand() ERROR byCmdType=", byCmdType);
    }
    K_GUARD_END(u"CActivityManager::ProcessActivityCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Activity, CActivityManager, ProcessActivityCommand);

// ---------------------------------------------------------------- texts

uint32_t CActivityManager::ActivityResultText(uint8_t resultType) {
    // 0 stands for "no text", and ShowActivityResult then stays silent. Codes in the gaps, such as
    // 3 to 10, 19 and 24, end there. A new code needs its line here before the player sees
    // anything.
    switch (resultType) {
    case 0: return 3403;
    case 1: return 3405;
    case 2: return 3406;
    case 11: return 3412;
    case 12: return 3413;
    case 13: return 3414;
    case 14: return 3415;
    case 15: return 3416;
    case 16: return 3417;
    case 17: return 3418;
    case 18: return 3419;
    case 20: return 2907;
    case 21: return 3426;
    case 22: return 3427;
    case 23: return 3428;
    case 25: return 41001;
    default: return 0;
    }
}

// These codes are numbered apart from those of ActivityResultText and must not be mixed with them:
// 7 gives 18333 here and nothing there. Codes 3 and 28 share one text, and 0 again means that
// nothing is shown.
uint32_t CActivityManager::JoinResultText(uint8_t resultCode) {
    switch (resultCode) {
    case 3: return 18334;
    case 4: return 3407;
    case 5: return 3408;
    case 6: return 3409;
    case 7: return 18333;
    case 8: return 18332;
    case 10: return 18337;
    case 19: return 3421;
    case 24: return 18339;
    case 28: return 18334;
    default: return 0;
    }
}

void CActivityManager::ShowActivityResult(uint8_t resultType, uint32_t argument) {
    K_GUARD_BEGIN
    const uint32_t id = ActivityResultText(resultType);
    if (id == 0) return;
    // 3426 and 3427 print the argument; the checked formatter takes it as
    // the one number their text asks for.
    if (resultType == 21 || resultType == 22)
        ShowText(id, int32_t(argument));
    else
        ShowText(id);
    K_GUARD_END(u"CActivityManager::ShowActivityResult")
}

// ---------------------------------------------------------------- handlers

int CActivityManager::S2CUpdateActivityInfo(CMessageReader& message) {
    // Three cases, traced: with the switch on, list kind 1 is stored at index 1 and fills the
    // guild battle page; list kind 2 becomes -1 and is not stored; with the switch off, list kind
    // 1 is stored at index 0 and fills today's page.
    K_GUARD_BEGIN
    SActivityInfoPage page;
    if (!ReadRecord(message, page)) return -1;
    // With the foothold war the guild battles have their own page; other
    // kinds fill no page (the board still shows). Without it every page is
    // today's activities.
    int32_t kind = 0;
    if (ActivitySwitchOn(FO_ENABLEFOOTHOLDWAR)) {
        // The kind becomes an index into m_aInfoPage below, so nothing above 1 may pass.
        if (page.byListKind > 1) {
            MessageLog(LOG_NOTICE, u"CActivityManager::S2CUpdateActivityInfo() list kind %d dropped\n",
                       int32_t(page.byListKind));
            kind = -1;
        } else {
            kind = page.byListKind;
        }
    }
    // The page is stored before the board is looked for, so the newest list is kept while the
    // board is closed. After the move, page no longer holds the data, and the code below reads
    // m_aInfoPage[kind] instead.
    if (kind >= 0) m_aInfoPage[kind] = std::move(page);
    // The list shows the board and fills the page of its kind: today's, or
    // the guild battles'.
    KOrvanActivityBoardDlg* board = KOrvanActivityBoardDlg::Find();
    if (!board) return 0;
    KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanActivityBoardDlg::kKind, 0);
    // This test must come before the index is used again, because kind can still be -1 here. The
    // board has already been shown by then.
    if (kind < 0) return 0;
    KOrvanTodayActivitiesPage* target = kind == 1 ? board->GetGuildBattlePage() : board->GetTodayPage();
    if (target) {
        // UpdatePageData takes raw bytes, so the stored record is written out again. The buffer
        // lives only until the end of this block, and a pointer into it is invalid afterwards.
        CMessageWriter bytes;
        m_aInfoPage[kind].Write(bytes);
        std::vector<uint8_t> payload(bytes.Data(), bytes.Data() + bytes.Length());
        target->UpdatePageData(payload.data(), payload.size());
    }
    return 0;
    K_GUARD_END(u"CActivityManager::S2CUpdateActivityInfo")
}

int CActivityManager::S2CUpdateActivityRank(CMessageReader& message) {
    K_GUARD_BEGIN
    SActivityRank rank;
    if (!ReadRecord(message, rank)) return -1;
    CActivityInfo* info = nullptr;
    // An index with no entry, or an entry without its data, has no name to print. The record was
    // read properly, so this is logged and still returns 0.
    if (GetActivityInfo(rank.wInfoIndex, info) != 0 || !info || !info->m_pData) {
        MessageLog(LOG_NOTICE, u"CActivityManager::S2CUpdateActivityRank() no entry %d\n", int32_t(rank.wInfoIndex));
        return 0;
    }
    ShowText(3404, StringText(info->m_pData->m_dwNameStringID), int32_t(rank.byRank));
    return 0;
    K_GUARD_END(u"CActivityManager::S2CUpdateActivityRank")
}

int CActivityManager::S2CProcJoinResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SActivityJoinResult result;
    if (!ReadRecord(message, result)) return -1;
    const uint32_t id = JoinResultText(result.byResult);
    // A code without a text is passed over in silence, and the message still counts as handled.
    if (id != 0) ShowText(id);
    return 0;
    K_GUARD_END(u"CActivityManager::S2CProcJoinResult")
}

int CActivityManager::StorePrizePage(const SActivityPrizePage& page) {
    K_GUARD_BEGIN
    std::vector<std::unique_ptr<SActivityPrize>>* list = nullptr;
    int32_t* pageCount = nullptr;
    // Six list kinds share two lists, so kinds of one group also share positions: page 0 of kind 4
    // replaces what page 0 of kind 0 put there. The page count is chosen along with the list and
    // must stay paired with it. An unknown kind returns before anything is changed.
    switch (page.byListKind) {
    case 0:
    case 4:
    case 5:
        list = &m_vecpPlayerPrize;
        pageCount = &m_nPlayerPrizePageCount;
        break;
    case 1:
    case 2:
    case 3:
        list = &m_vecpGuildPrize;
        pageCount = &m_nGuildPrizePageCount;
        break;
    default: return -1;
    }
    // Page p holds positions 3p on, whatever pages came before it: the
    // prize window reads a page at those positions, and positions no page
    // filled stay empty.
    const size_t first = size_t(page.byPage) * ActivityWire::kPrizesPerPage;
    // Page 2 with two prizes gives first = 6 and end = 8. If it arrives before the others, the
    // list grows to 8 and positions 0 to 5 hold null until their own pages come.
    const size_t end = first + page.vecPrizes.size();
    // The list only grows here, so a low page that arrives late does not cut off higher ones.
    // DestroyPlayerPrizeInfo and DestroyGuildPrizeInfo are what empty the lists.
    if (list->size() < end) list->resize(end);
    for (size_t i = 0; i < page.vecPrizes.size(); ++i)
        (*list)[first + i] = std::make_unique<SActivityPrize>(page.vecPrizes[i]);
    *pageCount = page.byPageCount == 0 ? 1 : int32_t(page.byPageCount);
    // A page count of 0 has been stored as 1, so after a stored page the count is at least 1.
    return 0;
    K_GUARD_END(u"CActivityManager::StorePrizePage")
}

int CActivityManager::S2CPrizeListRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SActivityPrizePage page;
    if (!ReadRecord(message, page)) return -1;
    // Storing has to come before the refresh: UpdatePrizeInfo is given only the page number and
    // the number of prizes, not the prizes themselves. A kind that StorePrizePage refuses leaves
    // the window as it is.
    if (StorePrizePage(page) != 0) return 0;
    // The prize window's page of that list shows it.
    if (KOrvanActivityPrizePage* shown = KOrvanActivityPrizeDlg::FindPage(page.byListKind >= 1 && page.byListKind <= 3 ? 1 : 0))
        shown->UpdatePrizeInfo(page.byPage, int32_t(page.vecPrizes.size()));
    return 0;
    K_GUARD_END(u"CActivityManager::S2CPrizeListRes")
}

// Null comes back for an index outside the list and also for a position that no page has filled,
// so callers must test the result even for an index in range. The prize still belongs to the list:
// the pointer dies when a later page replaces that position or when the list is cleared.
const SActivityPrize* CActivityManager::GetPlayerPrizeByIndex(int32_t index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= int32_t(m_vecpPlayerPrize.size())) return nullptr;
    return m_vecpPlayerPrize[size_t(index)].get();
    K_GUARD_END(u"CActivityManager::GetPlayerPrizeByIndex")
}

// The same rules hold as for GetPlayerPrizeByIndex, on the list that kinds 1 to 3 fill.
const SActivityPrize* CActivityManager::GetGuildPrizeByIndex(int32_t index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= int32_t(m_vecpGuildPrize.size())) return nullptr;
    return m_vecpGuildPrize[size_t(index)].get();
    K_GUARD_END(u"CActivityManager::GetGuildPrizeByIndex")
}

// The list owns its prizes, so clearing it frees them, and pointers obtained from
// GetPlayerPrizeByIndex must not be used afterwards. The page count keeps its last value until the
// next page is stored.
void CActivityManager::DestroyPlayerPrizeInfo() {
    K_GUARD_BEGIN
    m_vecpPlayerPrize.clear();
    K_GUARD_END(u"CActivityManager::DestroyPlayerPrizeInfo")
}

// This frees the guild prizes in the same way and ends the life of pointers from
// GetGuildPrizeByIndex.
void CActivityManager::DestroyGuildPrizeInfo() {
    K_GUARD_BEGIN
    m_vecpGuildPrize.clear();
    K_GUARD_END(u"CActivityManager::DestroyGuildPrizeInfo")
}

void CActivityManager::Destroy() {
    K_GUARD_BEGIN
    DestroyPlayerPrizeInfo();
    DestroyGuildPrizeInfo();
    // DeleteSelf stays last, because no member may be touched once the object has given itself up.
    DeleteSelf();
    K_GUARD_END(u"CActivityManager::Destroy")
}

int CActivityManager::S2CActivityCommonProc(CMessageReader& message) {
    K_GUARD_BEGIN
    SActivityCommonNotice notice;
    if (!ReadRecord(message, notice)) return -1;
    // Only kind 0 is acted on. Other kinds are read and then passed over with 0.
    if (notice.byKind != 0) return 0;
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    // The 64-bit id is split into its low and high halves for the lookup. Both the result 1 and a
    // non-null actor are required before its kind is read. A player who is not found is no error
    // here, hence the 0.
    if (!bridge || bridge->FindKActor(uint32_t(notice.qwObjectId), uint32_t(notice.qwObjectId >> 32), &actor) != 1 ||
        !actor || actor->GetActorKind() != KPlayerBase::kPlayerActorKind)
        return 0;
    // The cast is tested as well, so an actor that reports the player kind but is of another class
    // is left alone.
    if (auto* player = dynamic_cast<KPlayerBase*>(actor)) player->SetPlayerScriptState(notice.byValue, 1);
    return 0;
    K_GUARD_END(u"CActivityManager::S2CActivityCommonProc")
}

int CActivityManager::S2CActivitySurviveInsInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SActivitySurviveInsInfo info;
    if (!ReadRecord(message, info)) return -1;
    // Without the map window the two numbers are dropped, since nothing here keeps them for later.
    if (auto* map = KWindowManager::Find<KOrvanMapDlg>(KOrvanMapDlg::kKind))
        map->ShowSurviveInsInfo(info.nFirst, info.nSecond);
    return 0;
    K_GUARD_END(u"CActivityManager::S2CActivitySurviveInsInfo")
}

int CActivityManager::S2CActivityUpdatePrizeSize(CMessageReader& message) {
    K_GUARD_BEGIN
    SActivityPrizeSize size;
    if (!ReadRecord(message, size)) return -1;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main) return -1;
    // This must be worked out before the switch, which passes the new amount to the player and
    // would lose the old size. Only mode 0 with amount 0 on a size other than 0 counts, for
    // example 5 set to 0. A mode 2 message that takes off the last 5 does not bring up the text.
    const bool cleared = main->m_nPrizeSize != 0 && size.byAmount == 0 && size.byMode == 0;
    // The setter's second argument is 1 for mode 0 alone. Modes 1 and 2 pass 0 and differ in sign:
    // an amount of 3 goes in as 3 or as -3. Other modes leave the size alone, but the button is
    // still brought into line below.
    switch (size.byMode) {
    case 0: main->SetPlayerPrizeSizeByServer(size.byAmount, 1); break;
    case 1: main->SetPlayerPrizeSizeByServer(size.byAmount, 0); break;
    case 2: main->SetPlayerPrizeSizeByServer(-int32_t(size.byAmount), 0); break;
    default: break;
    }
    if (cleared) ShowText(3449);
    // The size is read again after the switch, and the button is touched only when its state
    // disagrees with it. CheckActivityInfoSendNotify lights the same button, so an update that
    // leaves the size at 0 also puts out a shine that came from there.
    if (KOrvanTopPanel* panel = TopPanel()) {
        if (main->m_nPrizeSize != 0 && !panel->IsActivityBtnShining())
            panel->KOrvanTopPanelSetActivityBtnIsShining(1);
        else if (main->m_nPrizeSize == 0 && panel->IsActivityBtnShining())
            panel->KOrvanTopPanelSetActivityBtnIsShining(0);
    }
    return 0;
    K_GUARD_END(u"CActivityManager::S2CActivityUpdatePrizeSize")
}

int CActivityManager::S2CActivityBroadcastGuildJoin(CMessageReader& message) {
    K_GUARD_BEGIN
    SActivityGuildJoin join;
    if (!ReadRecord(message, join)) return -1;
    SActivityData* data = nullptr;
    SActivityExCondition* condition = nullptr;
    // Both lookups must succeed, because the text takes the activity's name from one and the entry
    // limit from the other.
    if (GetActivityDataByID(join.wActivityID, data) != 0 || GetActivityExCon(join.wActivityID, condition) != 0) {
        MessageLog(LOG_NOTICE, u"CActivityManager::S2CActivityBroadcastGuildJoin() activity %d unknown\n",
                   int32_t(join.wActivityID));
        return 0;
    }
    // The order of the arguments is the order in which the text uses them: guild, activity, number
    // joined, limit.
    ShowText(4075, KBasicString(std::u16string_view(join.strGuildName)), StringText(data->m_dwNameStringID),
             int32_t(join.byJoined), condition->m_nEntryLimit);
    return 0;
    K_GUARD_END(u"CActivityManager::S2CActivityBroadcastGuildJoin")
}

int CActivityManager::S2CUpdateOnlineTimePrize(CMessageReader& message) {
    K_GUARD_BEGIN
    SOnlineTimePrizeState state;
    if (!ReadRecord(message, state)) return -1;
    // Without the window the update is dropped.
    if (KOrvanOnlineRewardDlg* window = KOrvanOnlineRewardDlg::Find())
        window->SetRewardArgument(int32_t(state.dwCountdown), state.byRowIndex, state.byStageIndex,
                                  state.byRewardState);
    return 0;
    K_GUARD_END(u"CActivityManager::S2CUpdateOnlineTimePrize")
}

// The record has the same form as in S2CUpdateOnlineTimePrize, but it goes to a window of its own.
// When that window is missing, the other one is not used in its place.
int CActivityManager::S2CUpdateOnlineTimePrize_SpecialIP(CMessageReader& message) {
    K_GUARD_BEGIN
    SOnlineTimePrizeState state;
    if (!ReadRecord(message, state)) return -1;
    if (KOrvanOnlineReward_SpecialIPDlg* window = KOrvanOnlineReward_SpecialIPDlg::Find())
        window->SetRewardArgument(int32_t(state.dwCountdown), state.byRowIndex, state.byStageIndex,
                                  state.byRewardState);
    return 0;
    K_GUARD_END(u"CActivityManager::S2CUpdateOnlineTimePrize_SpecialIP")
}

// ---------------------------------------------------------------- checks

int CActivityManager::C2SGetActivityInfo() {
    // Nothing is sent from here. 0 means the player may go on, and -1 means that text 3403 was
    // shown.
    K_GUARD_BEGIN
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    // The chain stops at the first failure, so main is known to exist before its members are read,
    // and the map is known to exist once allowed is true. The block below relies on both.
    bool allowed = main && main->CheckIsLegalCommand(30) && !Shown(eDialog_GuildMemberStateDlg) &&
                   !Shown(uint16_t(0x0805)) && !Shown(eDialog_LargeMapDlg) && main->m_pNowMapData;
    if (allowed) {
        const int32_t type = main->m_pNowMapData->m_eInstanceType;
        // Any of these four instance types turns the permission into a refusal, with the same text
        // as the other grounds.
        allowed = type != 0 && type != 1 && type != 4 && type != 12;
    }
    if (allowed) return 0;
    ShowActivityResult(0);
    return -1;
    K_GUARD_END(u"CActivityManager::C2SGetActivityInfo")
}

// The checks run in the order level, busy state, map, and the first one that fails ends the
// method, so the player sees one reason at most. A missing entry or main player gives -1 with no
// text at all. Both the today and the guild join paths start here.
int CActivityManager::CheckJoinActivityInfo(int32_t infoIndex) {
    K_GUARD_BEGIN
    CActivityInfo* info = nullptr;
    if (GetActivityInfo(infoIndex, info) != 0 || !info || !info->m_pData) return -1;
    const SActivityData& data = *info->m_pData;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main) return -1;
    // Both ends belong to the range: with a minimum of 30 and a maximum of 60, levels 30 and 60
    // pass while 29 and 61 are refused.
    const auto within = [&](int32_t level) { return level >= data.m_byMinLevel && level <= data.m_byMaxLevel; };
    // Types 20 to 22 also hold the job level to the same range, but only while the switch is on.
    // For other types the job level is never looked at.
    if (!within(main->GetLev()) ||
        (data.m_nType >= 20 && data.m_nType <= 22 && ActivitySwitchOn(FO_ENABLECHECKJOBLEVFOOTHOLD) && !within(main->GetJobLev()))) {
        ShowText(kLevelRefusedText, int32_t(data.m_byMinLevel));
        return -1;
    }
    // An activity with m_nBusyRefuse at 0 lets busy players through. Without a controller there is
    // no state to read, and the check counts as passed.
    if (data.m_nBusyRefuse != 0 && main->m_pController) {
        const int32_t state = main->m_pController->GetCurrentStateID();
        if (state == EPS_Gather || state == EPS_Stall || state == EPS_PreStall || state == EPS_StallBuy) {
            ShowActivityResult(2);
            return -1;
        }
    }
    // An empty list means that the map does not matter.
    if (!data.m_vecMapTypes.empty()) {
        const SMapData* map = main->m_pNowMapData;
        const int32_t type = map ? map->m_eInstanceType : -1;
        const bool listed =
            map && std::find(data.m_vecMapTypes.begin(), data.m_vecMapTypes.end(), type) != data.m_vecMapTypes.end();
        // A missing map makes listed false, so the test ends before map->m_bFlag9 is read through
        // a null pointer. The flag counts for type 2 alone: a listed type 2 map with
        // m_bNeedMapFlag set and m_bFlag9 clear is refused, while a listed map of type 5 passes
        // whatever its flag says.
        if (!listed || (type == 2 && data.m_bNeedMapFlag && !map->m_bFlag9)) {
            ShowActivityResult(1);
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"CActivityManager::CheckJoinActivityInfo")
}

int CActivityManager::C2SJoinGuildActivityInfo(int32_t infoIndex) {
    K_GUARD_BEGIN
    if (CheckJoinActivityInfo(infoIndex) != 0) return -1;
    // On the board the guild-battle page asks first; its question's Yes
    // checks the ticket and the player's state and sends the request.
    // Without the page the checks lead to the request itself, with the
    // ticket the ticket window keeps as for today's activities.
    if (KOrvanTodayGuildBattlePage* page = KOrvanTodayGuildBattlePage::FindOnBoard()) {
        // As in C2SJoinActivityInfo, 0 here does not yet mean that a request was sent.
        page->OnFirstJoin();
        return 0;
    }
    return SendJoinWithTicket(infoIndex);
    K_GUARD_END(u"CActivityManager::C2SJoinGuildActivityInfo")
}

// The guild line has its own flag and copy, apart from those of SetSelectedBoardLine, so choosing
// a line on one page leaves the choice on the other alone. Null clears both.
void CActivityManager::SetSelectedGuildBoardLine(const SActivityBoardLine* line) {
    m_bGuildLineSelected = line ? 1 : 0;
    m_SelectedGuildLine = line ? *line : SActivityBoardLine{};
}

int CActivityManager::ConfirmJoinGuildActivity() {
    K_GUARD_BEGIN
    if (!m_bGuildLineSelected) {
        MessageLog(LOG_WARNING, u"CActivityManager::ConfirmJoinGuildActivity: no guild battle line is selected\n");
        return -1;
    }
    // The kinds mean the same as in ConfirmJoinActivity, and a new kind has to be added in both
    // places. Only kinds 1 and 2 take a different way, through the guild battle page; warp and
    // order are shared.
    switch (m_SelectedGuildLine.m_byLineKind) {
    case 1:
    case 2: return C2SJoinGuildActivityInfo(m_SelectedGuildLine.m_wInfoIndex);
    case 3: return C2SActivityWarp(m_SelectedGuildLine.m_wInfoIndex);
    case 4: return C2SViewActivityOrder(m_SelectedGuildLine.m_wInfoIndex);
    default: return -1;
    }
    K_GUARD_END(u"CActivityManager::ConfirmJoinGuildActivity")
}

// ---------------------------------------------------------------- senders

int CActivityManager::C2SGetActivityList(uint8_t page, uint8_t listKind) {
    // The request carries the same sub that ProcessActivityCommand hands to S2CUpdateActivityInfo,
    // where the list is stored and shown. A return of 0 only says that the request went out.
    K_GUARD_BEGIN
    return SendRecord(ActivityWire::kCentreRoute, eMainFuncType_Activity, ActivityWire::eSub_ActivityInfo,
                      SActivityInfoRequest{page, listKind}) == 0
               ? 0
               : -1;
    K_GUARD_END(u"CActivityManager::C2SGetActivityList")
}

int CActivityManager::C2SViewActivityOrder(int32_t infoIndex) {
    K_GUARD_BEGIN
    CActivityInfo* info = nullptr;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    // The lookup serves to refuse an index without an entry. The entry's contents are not needed,
    // as only the index is sent.
    if (GetActivityInfo(infoIndex, info) != 0 || !main) return -1;
    return SendRecord(ActivityWire::kCentreRoute, eMainFuncType_Activity, ActivityWire::eSub_ViewOrder,
                      SActivityViewOrder{main->m_qwObjectId, uint16_t(infoIndex)}) == 0
               ? 0
               : -1;
    K_GUARD_END(u"CActivityManager::C2SViewActivityOrder")
}

int CActivityManager::C2SActivityWarp(int32_t infoIndex) {
    K_GUARD_BEGIN
    CActivityInfo* info = nullptr;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (GetActivityInfo(infoIndex, info) != 0 || !main) return -1;
    // The two battle keys come from this window, so without it there is nothing to send, and the
    // board stays open.
    const KOrvanBattleGroundFuncDlg* battle = KOrvanBattleGroundFuncDlg::Find();
    if (!battle) return -1;
    // The player leaves for the battle: the board goes.
    if (KOrvanActivityBoardDlg* board = KOrvanActivityBoardDlg::Find()) board->ShowWindow(eShow_Hide, 0);
    // The braces fill the record by position, so the order must follow its fields: object id, the
    // 64-bit key, index, the short key. The board was hidden before the send and stays hidden even
    // if the send fails.
    SActivityWarp warp{main->m_qwObjectId, battle->m_qwBattleKey, uint16_t(infoIndex), battle->m_wBattleKey};
    return SendRecord(ActivityWire::kGameRoute, eMainFuncType_Activity, ActivityWire::eSub_Warp, warp) == 0 ? 0 : -1;
    K_GUARD_END(u"CActivityManager::C2SActivityWarp")
}

// The list kind and page use the numbering that StorePrizePage sorts by: kinds 0, 4 and 5 for the
// player, 1 to 3 for the guild. The close value is passed on untouched.
int CActivityManager::C2SGetPrizeList(uint8_t listKind, uint8_t page, uint8_t close) {
    K_GUARD_BEGIN
    return SendRecord(ActivityWire::kGameRoute, eMainFuncType_Activity, ActivityWire::eSub_PrizeList,
                      SActivityPrizeListRequest{listKind, page, close}) == 0
               ? 0
               : -1;
    K_GUARD_END(u"CActivityManager::C2SGetPrizeList")
}

// The stored lists are not changed here, so a prize asked for stays in its position until a page
// replaces it or the list is cleared.
int CActivityManager::C2SGetPrize(uint64_t prizeID, uint8_t listKind) {
    K_GUARD_BEGIN
    return SendRecord(ActivityWire::kGameRoute, eMainFuncType_Activity, ActivityWire::eSub_GetPrize,
                      SActivityGetPrize{prizeID, listKind}) == 0
               ? 0
               : -1;
    K_GUARD_END(u"CActivityManager::C2SGetPrize")
}

int CActivityManager::C2SGetOnlineTimePrize(uint8_t rowIndex, uint8_t stageIndex) {
    K_GUARD_BEGIN
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main) return -1;
    // The result of SendRecord is returned as it is, while the senders above turn every failure
    // into -1. Callers should therefore compare with 0 and not with -1.
    return SendRecord(ActivityWire::kGameRoute, eMainFuncType_Activity, ActivityWire::eSub_GetOnlineTimePrize,
                      SOnlineTimePrizeRequest{main->m_qwObjectId, rowIndex, stageIndex});
    K_GUARD_END(u"CActivityManager::C2SGetOnlineTimePrize")
}

int CActivityManager::C2SGetOnlineTimePrize_SpecialIP(uint8_t rowIndex, uint8_t stageIndex) {
    K_GUARD_BEGIN
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main) return -1;
    // The record is the same as in C2SGetOnlineTimePrize, so the sub alone tells the two requests
    // apart. The result is again passed on unchanged.
    return SendRecord(ActivityWire::kGameRoute, eMainFuncType_Activity, ActivityWire::eSub_GetOnlineTimePrizeSpecialIP,
                      SOnlineTimePrizeRequest{main->m_qwObjectId, rowIndex, stageIndex});
    K_GUARD_END(u"CActivityManager::C2SGetOnlineTimePrize_SpecialIP")
}

// ---------------------------------------------------------------- notify check

void CActivityManager::TickNotify(double elapsedSeconds) {
    K_GUARD_BEGIN
    if (!ActivitySwitchOn(FO_ENABLESHRINKACTIVITYBTN)) return;
    // With 0.5 seconds left and 0.6 elapsed, left is about -0.1 and the check runs; exactly 0 runs
    // it too. While the switch is off, the countdown stands still.
    const double left = m_dNotifyCountdown - elapsedSeconds;
    if (left > 0.0) {
        m_dNotifyCountdown = left;
        return;
    }
    // The full interval is set again and the overshoot is not carried over, so one long tick
    // brings one check and not several in a row.
    m_dNotifyCountdown = kNotifyInterval;
    CheckActivityInfoSendNotify();
    K_GUARD_END(u"CActivityManager::TickNotify")
}

int32_t CActivityManager::CheckActivityInfoSendNotify() {
    K_GUARD_BEGIN
    if (!ActivitySwitchOn(FO_ENABLESHRINKACTIVITYBTN) || !CRentManager::Exists()) return 0;
    SGameTm now{};
    // The slots are compared in the time that the rent manager keeps. If it cannot be converted,
    // now holds nothing usable and no slot is looked at.
    if (CRentManager::TransMinuteTotm(CRentManager::Instance()->GetNowPassedMinute(), now) != 0) return 0;
    const int32_t minute = now.tm_hour * 60 + now.tm_min;
    int32_t marked = 0;
    for (const auto& info : m_vecpInfo) {
        // The data pointer is tested here because the next line reads the activity id through it.
        // The day must equal tm_wday, so a slot is only considered on its own day.
        if (!info->m_pData || !info->m_pTime || info->m_nDay != now.tm_wday) continue;
        SActivityData* data = m_apActivity[info->m_pData->m_wActivityID].get();
        // The mark sits on the activity, not on the slot. Once one slot has set m_bNewActivity,
        // the activity's other slots are skipped, in this pass and in later ones, for as long as
        // the mark stands. This also keeps each check from lighting the button again for the same
        // activity.
        if (!data || !data->m_bNotifyEnabled || data->m_bNewActivity) continue;
        const int32_t start = info->m_pTime->m_nStartHour * 60 + info->m_pTime->m_nStartMinute;
        // The notice runs from m_nNotifyMinutes before the start up to the minute before it. A
        // slot at 20:00 has start = 1200; with 10 notify minutes, 1189 is too early, 1190 to 1199
        // mark the activity, and 1200 is too late. For a slot at 00:05 the lower bound is -5, so
        // minutes 0 to 4 of its day count.
        if (start <= minute || minute < start - data->m_nNotifyMinutes) continue;
        data->m_bNewActivity = 1;
        ++marked;
    }
    // The button is lit once after the loop, however many activities were marked, and a pass that
    // marks nothing new does not touch it.
    if (marked > 0)
        if (KOrvanTopPanel* panel = TopPanel()) panel->KOrvanTopPanelSetActivityBtnIsShining(1);
    return marked;
    K_GUARD_END(u"CActivityManager::CheckActivityInfoSendNotify")
}
