// KOrvanBattleGroundLobbyPage: the battleground window's lobby page.
#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/OrvansDialogKinds_Team.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "base/KPlayerFace.h"
#include "team/BattleGroundManager.h"
#include "team/KOrvanBattleGroundFuncDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Shows the lobby's paged team list with chat, and a description and map picture for the hovered
// team. A page request goes out through C2CSLobbyPage, and SetLobbyData rebuilds the list from a
// received payload, keeping m_vecTeamList and, with the limit switch on, m_vecLevelLimit in the
// order of arrival. Hovering, selecting and joining all index these vectors, so rows and entries
// have to stay in step. The list callbacks have no page pointer and find the page through the
// window. Whether the player already has a team decides if joining, creating and selecting are
// possible.
IMPLEMENT_KRUNTIME_CLASS(KOrvanBattleGroundLobbyPage, KOrvanBattleGroundPageBase, 0)

void KOrvanBattleGroundLobbyPage::class_PropertiesSetup() {}

namespace {

// A missing button counts as disabled, so the click handlers that start with this test do nothing
// without their button.
bool LobbyButtonEnabled(const KButtonBase* button) {
    return button && button->m_nButtonState != eButtonState_Disabled;
}

void LobbyButtonState(KButtonBase* button, bool enabled) {
    if (button) button->SetButtonDefaultState(enabled ? eButtonState_Normal : eButtonState_Disabled);
}

void LobbyGameMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Gives an empty text when the string manager does not exist.
KBasicString LobbyString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Looked up anew on each callback, and null once the window cannot be found.
KOrvanBattleGroundLobbyPage* FindLobbyPage() {
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    return window ? window->LobbyPage() : nullptr;
}

// The record belongs to the battleground manager; callers get a pointer into its data, or null for
// an unknown id.
const SBattleGroundData* LobbyRecord(uint32_t id) {
    SBattleGroundData* record = nullptr;
    if (!CBattleGroundManager::Exists() || CBattleGroundManager::Instance()->GetBattleGroundData(id, record) != 0)
        return nullptr;
    return record;
}

}  // namespace

void KOrvanBattleGroundLobbyPage::InitWindow() {
    K_GUARD_BEGIN
    SWindowChildCursor children{this};
    m_pBtnPageUp = children.Take<KButtonBase>();
    m_pBtnPageDown = children.Take<KButtonBase>();
    m_pBtnJoin = children.Take<KButtonBase>();
    m_pBtnCreate = children.Take<KButtonBase>();
    m_pChatInput = children.Take<KEdit>();
    m_pChatView = children.Take<KRichEditorBase>();
    m_pKept6 = children.Next();
    m_pChatBar = children.Take<KScrollBarBase>();
    m_pDescription = children.Take<KRichEditorBase>();
    m_pKept9 = children.Next();
    m_pDescriptionBar = children.Take<KScrollBarBase>();
    m_pList = children.Take<KListCtrl>();
    m_pMapPicture = children.Next();
    m_pNewLineNotice = children.Next();
    m_pBtnScrollBottom = children.Take<KButtonBase>();
    BindClick(m_pBtnPageUp, [this] { OnBtnPageUp(); });
    BindClick(m_pBtnPageDown, [this] { OnBtnPageDown(); });
    BindClick(m_pBtnJoin, [this] { OnBtnJoinTeam(); });
    BindClick(m_pBtnCreate, [this] { OnBtnCreateTeam(); });
    BindClick(m_pBtnScrollBottom, [this] { OnScrollBottomCallBack(); });
    if (m_pList) {
        // Both callbacks are static functions, which is why they go through FindLobbyPage to reach
        // this page.
        m_pList->SetItemClickCallback(&KOrvanBattleGroundLobbyPage::ListCtrl_ItemClickCallback);
        m_pList->SetColumnHoverCallback(&KOrvanBattleGroundLobbyPage::ListCtrl_HoverCallback);
    }
    // Hidden from the start; after this TickNotice decides when it appears.
    if (m_pNewLineNotice) m_pNewLineNotice->m_bHidden = 1;
    UpdateBtnState();
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::InitWindow")
}

// Showing the page empties it but requests nothing, so the rows come with the next SetLobbyData.
// Hiding changes nothing beyond the base class.
int KOrvanBattleGroundLobbyPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (!shown) return result;
    m_vecTeamList.clear();
    m_vecLevelLimit.clear();
    if (m_pList) m_pList->Reset();
    ClearMapPicture();
    m_nTotalTeam = 0;
    // With a team, the selected UID is that of the player's own team, set by SetHaveBattleTeam,
    // and has to survive so that its row can be marked again.
    if (!m_bHaveBattleTeam) m_dwSelectTeamUID = 0;
    // Pages are counted from 1 here, which matches a request for page index 0.
    m_nCurPage = 1;
    if (m_pChatView) m_pChatView->ClearData(1);
    if (m_pDescription) m_pDescription->ClearData(1);
    for (KScrollBarBase* bar : {m_pChatBar, m_pDescriptionBar})
        if (bar) {
            bar->SetRange(0);
            bar->SetPosition(0);
        }
    UpdateBtnState();
    return result;
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnShowWindow")
}

void KOrvanBattleGroundLobbyPage::TickWindow(KViewport* viewport, double elapsed) {
    // A hidden page does not run the blink timer either.
    K_GUARD_BEGIN
    if (IsHidden()) return;
    TickNotice(elapsed);
    KPropertyPageBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::TickWindow")
}

// ---- the list --------------------------------------------------------------------------------------

int KOrvanBattleGroundLobbyPage::C2CSLobbyPage(uint8_t pageIndex, uint8_t view) {
    // The page index on the wire counts from 0, unlike m_nCurPage. Page 3 of the lobby goes out as
    // the four bytes 0, 2, 1, 0 after the header.
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_BattleGround, 105);
    message.WriteU8(0);
    message.WriteU8(pageIndex);
    message.WriteU8(view);
    message.WriteU8(0);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::C2CSLobbyPage")
}

// Works out the inclusive range of levels that may join. Battlegrounds open to all levels run from
// the FO_BGFIGHTLEV value to the level cap, and the others use the block of ten that holds the
// team's level.
SBattleLevelLimit KOrvanBattleGroundLobbyPage::LevelLimitOf(const SBattleGroundData& record, int32_t level,
                                                            int32_t limitMode) {
    K_GUARD_BEGIN
    SBattleLevelLimit limit;
    limit.nLimitMode = limitMode;
    const int32_t cap = CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV);
    if (record.bAllLevel) {
        limit.nLowest = CSysFunctionManager::SwitchValue(FO_BGFIGHTLEV);
        limit.nHighest = cap;
        return limit;
    }
    // Rounds up to the next multiple of ten, so 41 to 50 all give 50. Level 47 under a cap of 105
    // gives 41 to 50.
    const int32_t h = (level + 9) / 10 * 10;
    if (h > cap) {
        // The last, incomplete block is merged with the full one below it. With a cap of 105,
        // level 103 gives h = 110 and a range of 91 to 105.
        limit.nLowest = h - 19;
        limit.nHighest = cap;
    } else {
        limit.nLowest = h - 9;
        // This is the other half of that merge: level 95 gives h = 100, and since 110 is above 105
        // the range also becomes 91 to 105. Both kinds of team therefore admit the same players.
        limit.nHighest = h + 10 > cap ? cap : h;
    }
    return limit;
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::LevelLimitOf")
}

// Replaces the whole list. The rows and both vectors are emptied together before anything is
// checked, so that a rejected payload cannot leave rows without entries.
void KOrvanBattleGroundLobbyPage::SetLobbyData(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    m_vecTeamList.clear();
    if (m_pList) m_pList->Reset();
    m_vecLevelLimit.clear();
    if (!payload || size < SBattleLobbyList::kHeadBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBattleGroundLobbyPage::SetLobbyData: %d bytes\n",
                                            int32_t(size));
        return;
    }
    const int32_t total = payload[2];
    // The current page can lie past the end when teams have disappeared since the request. Then
    // the page before it is requested and this payload is dropped. With a total of 0 on page 1,
    // PageUpTodo returns at once and the list stays empty.
    if ((m_nCurPage - 1) * kRowsPerPage >= total) {
        PageUpTodo();
        return;
    }
    // The announced number is cut twice, first to the allowed maximum and then to the whole
    // records that the payload holds, so the loop below reads only bytes that were received.
    size_t n = payload[1];
    if (n > SBattleLobbyList::kMaxEntries) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBattleGroundLobbyPage::SetLobbyData: %d entries, at most %d read\n",
                                            int32_t(n), int32_t(SBattleLobbyList::kMaxEntries));
        n = SBattleLobbyList::kMaxEntries;
    }
    const size_t whole = (size - SBattleLobbyList::kHeadBytes) / SBattleLobbyEntry::kBytes;
    if (n > whole) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBattleGroundLobbyPage::SetLobbyData: %d entries, %d whole received\n",
                                            int32_t(n), int32_t(whole));
        n = whole;
    }
    const bool limits = CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT);
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (size_t i = 0; i < n; ++i) {
        CMessageReader reader(payload + SBattleLobbyList::kHeadBytes + SBattleLobbyEntry::kBytes * i,
                              SBattleLobbyEntry::kBytes);
        SBattleLobbyEntry entry;
        if (!entry.Read(reader)) return;
        // The record is looked up before anything is added, so an unknown battleground gets
        // neither an entry nor a row.
        const SBattleGroundData* record = LobbyRecord(entry.dwBattleGroundID);
        if (!record) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBattleGroundLobbyPage::SetLobbyData: battleground %d unknown\n",
                                                int32_t(entry.dwBattleGroundID));
            return;
        }
        // The entry is stored even if there is no list. Entries and rows are added in step, which
        // makes the original ordinal of a row its index in this vector.
        m_vecTeamList.push_back(entry);
        KListItem* row = m_pList ? m_pList->AddItem(KBasicString(), KBasicString(), 0, 21, 0, 1) : nullptr;
        if (row) row->SetClickCallback(&KOrvanBattleGroundLobbyPage::ListItem_ClickCallback);
        // Appends one text cell. Cells are added from left to right, so the order of the calls
        // below is the order of the columns.
        auto text = [row](const KBasicString& value) {
            if (row)
                if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(value);
        };
        if (row)
            if (auto* number = static_cast<KListItemInteger*>(row->AddContent(eListContent_Integer, -1)))
                number->SetValue((m_nCurPage - 1) * kRowsPerPage + int32_t(i) + 1);
        KBasicString typeText;
        if (CBattleGroundManager::GetBattleGroundTypeString(record->byType, typeText) != 0) return;
        KBasicString name = record->strName;
        name += typeText;
        // Only the English region shortens the combined name and type, with an ellipsis to mark
        // the cut.
        if (english) {
            int32_t cut = 0;
            name = StringTooLongProcess(name, 25, KBasicString(u"..."), cut);
        }
        text(name);
        text(KBasicString(entry.strTeamName.c_str()));
        // With limits on, an entry whose mode is above 2 is treated as level 0. LevelLimitOf then
        // gives -9 to 0 for an ordinary battleground, but OnBtnJoinTeam tests only modes 0 to 2,
        // so that range refuses nobody.
        const int32_t level = limits && entry.byLimitMode > 2 ? 0 : entry.byLevel;
        KBasicString bracket;
        if (CBattleGroundManager::GetLevBoundString(record, level, bracket) != 0) return;
        text(bracket);
        KBasicString state;
        // The order of the tests matters: state 1 and states 2 to 5 win over the member count, and
        // only a team in none of them is checked for being full. With 3 of 5 members the cell
        // reads "3/5" with limits on and "3 / 5" otherwise.
        if (entry.byState == 1)
            state = LobbyString(16216);
        else if (entry.byState >= 2 && entry.byState <= 5)
            state = LobbyString(16253);
        else if (entry.byMemberCount == record->byMemberCount)
            state = LobbyString(16217);
        else {
            state.sprintf(limits ? u"%d/%d" : u"%d / %d", int32_t(entry.byMemberCount), int32_t(record->byMemberCount));
            if (!limits && m_pList) m_pList->SetColumnWidth(4, 83);
        }
        text(state);
        // The icon column exists only with limits on. Modes 0, 1 and 2 pick the picture by index,
        // and a higher mode leaves the cell without one. The range is stored for every such row,
        // so its index matches that of the entry.
        if (limits) {
            static constexpr const char16_t* kIcons[3] = {u"NWORLDWAR.WAR027", u"NWORLDWAR.WAR028", u"NWORLDWAR.WAR026"};
            if (row)
                if (auto* icon = static_cast<KListItemImage*>(row->AddContent(eListContent_Image, -1)))
                    if (entry.byLimitMode <= 2)
                        icon->SetPic(KBasicString(kIcons[entry.byLimitMode]), 16.0f, 16.0f, 0.0f, 0.0f, 0.0f, 0.0f);
            m_vecLevelLimit.push_back(LevelLimitOf(*record, level, entry.byLimitMode));
        }
    }
    if (m_pList) m_pList->Reposition();
    // Has to be set before UpdateBtnState, which compares it with the current page to decide on
    // page-down.
    m_nTotalTeam = total;
    // The rows are new, so the selection is restored by team UID and not by row number, which may
    // have changed. A team that is not on this page loses the selection.
    if (m_dwSelectTeamUID) {
        auto found = std::find_if(m_vecTeamList.begin(), m_vecTeamList.end(),
                                  [this](const SBattleLobbyEntry& e) { return e.dwTeamUID == m_dwSelectTeamUID; });
        if (found == m_vecTeamList.end())
            m_dwSelectTeamUID = 0;
        else if (m_pList)
            m_pList->SelectItem(int32_t(found - m_vecTeamList.begin()), 1, 1);
    }
    UpdateBtnState();
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::SetLobbyData")
}

void KOrvanBattleGroundLobbyPage::UpdateBtnState() {
    K_GUARD_BEGIN
    LobbyButtonState(m_pBtnPageUp, m_nCurPage > 1);
    // A total that exactly fills the pages so far disables page-down, because the comparison is
    // strict.
    LobbyButtonState(m_pBtnPageDown, m_nCurPage * kRowsPerPage < m_nTotalTeam);
    // Without a team, the join button is not enabled here but left as it is; EnableJoinTeam does
    // that once a row is clicked.
    if (m_bHaveBattleTeam) {
        LobbyButtonState(m_pBtnJoin, false);
        LobbyButtonState(m_pBtnCreate, false);
    } else {
        LobbyButtonState(m_pBtnCreate, true);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::UpdateBtnState")
}

void KOrvanBattleGroundLobbyPage::OnBtnPageDown() {
    K_GUARD_BEGIN
    if (!LobbyButtonEnabled(m_pBtnPageDown)) return;
    // The page number is raised before the request, so from page 1 it becomes 2 and index 1 is
    // sent. SetLobbyData relies on this when it checks and numbers the rows it receives.
    ++m_nCurPage;
    C2CSLobbyPage(uint8_t(m_nCurPage - 1), 1);
    UpdateBtnState();
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnBtnPageDown")
}

void KOrvanBattleGroundLobbyPage::OnBtnPageUp() {
    K_GUARD_BEGIN
    if (!LobbyButtonEnabled(m_pBtnPageUp)) return;
    PageUpTodo();
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnBtnPageUp")
}

// Kept apart from the click handler because SetLobbyData also steps back through it, whatever
// state the button is in. Page 1 is the lower limit.
void KOrvanBattleGroundLobbyPage::PageUpTodo() {
    K_GUARD_BEGIN
    if (m_nCurPage < 2) return;
    --m_nCurPage;
    C2CSLobbyPage(uint8_t(m_nCurPage - 1), 1);
    UpdateBtnState();
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::PageUpTodo")
}

// ---- selection and joining ----------------------------------------------------------------------

int KOrvanBattleGroundLobbyPage::ListItem_ClickCallback(KListItem*) {
    // A click on a row only unlocks the join button; which team is meant is recorded by
    // ListCtrl_ItemClickCallback.
    K_GUARD_BEGIN
    if (KOrvanBattleGroundLobbyPage* page = FindLobbyPage()) page->EnableJoinTeam();
    return 0;
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::ListItem_ClickCallback")
}

void KOrvanBattleGroundLobbyPage::ListCtrl_ItemClickCallback(KListCtrl*, int32_t row) {
    K_GUARD_BEGIN
    if (KOrvanBattleGroundLobbyPage* page = FindLobbyPage()) page->SetSelectTeamUID(row);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::ListCtrl_ItemClickCallback")
}

// Row -1 means that the pointer is over no row. Hovering previews a team without selecting it.
void KOrvanBattleGroundLobbyPage::ListCtrl_HoverCallback(KListCtrl*, int32_t row) {
    K_GUARD_BEGIN
    KOrvanBattleGroundLobbyPage* page = FindLobbyPage();
    if (!page) return;
    if (row == -1)
        page->ClearBattleGroundInfo();
    else
        page->UpdateUI(row);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::ListCtrl_HoverCallback")
}

void KOrvanBattleGroundLobbyPage::EnableJoinTeam() {
    K_GUARD_BEGIN
    if (!m_bHaveBattleTeam) LobbyButtonState(m_pBtnJoin, true);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::EnableJoinTeam")
}

// The row is checked before the team test, so a bad index is logged in either case. A player who
// already has a team cannot change the selection, which keeps the own team marked.
void KOrvanBattleGroundLobbyPage::SetSelectTeamUID(int32_t row) {
    K_GUARD_BEGIN
    if (row < 0 || row >= int32_t(m_vecTeamList.size())) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u" KOrvanBattleGroundTeamDlg::SetSelectTeamUID ERROR： nIndItem %d size %d\n",
                                            row, int32_t(m_vecTeamList.size()));
        return;
    }
    if (m_bHaveBattleTeam) return;
    if (m_pList) m_pList->SelectItem(row, 1, 1);
    m_dwSelectTeamUID = m_vecTeamList[size_t(row)].dwTeamUID;
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::SetSelectTeamUID")
}

// Runs through every local refusal before anything is sent: battleground state, selection, then
// level limits. Each refusal with a message number tells the player why, while an index out of
// range ends the call silently.
void KOrvanBattleGroundLobbyPage::OnBtnJoinTeam() {
    K_GUARD_BEGIN
    if (!LobbyButtonEnabled(m_pBtnJoin)) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (player.GetBattleGroundState()) {
        LobbyGameMessage(9085);
        return;
    }
    KVector<int32_t> selected;
    // Exactly one row must be selected; none or several lead to the same message.
    if (!m_pList || m_pList->GetSelectItemIndex(selected) != 0 || selected.Count() != 1) {
        LobbyGameMessage(9072);
        return;
    }
    if (selected[0] < 0 || selected[0] >= m_pList->GetItemCount()) return;
    // The selection gives the position in the list as displayed, whereas the vectors follow the
    // order of arrival, so the position is translated first. Using it directly could join a
    // different team.
    const int32_t index = m_pList->GetItemOriginalOrdinal(selected[0]);
    if (index < 0 || index >= int32_t(m_vecTeamList.size())) return;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT) && index < int32_t(m_vecLevelLimit.size())) {
        const SBattleLevelLimit& limit = m_vecLevelLimit[size_t(index)];
        if (KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find())
            if (window->TeamPage()) window->TeamPage()->m_nLimitMode = limit.nLimitMode;
        const int32_t level = player.GetLev();
        const int32_t job = player.GetJobLev();
        // Both ends count. For a range of 41 to 50, a player with level 47 and job level 52 passes
        // mode 0, but mode 1 refuses with 9239 and mode 2, which needs both values inside, with
        // 9240.
        const auto within = [&limit](int32_t v) { return limit.nLowest <= v && v <= limit.nHighest; };
        if (limit.nLimitMode == 0 && !within(level)) return LobbyGameMessage(9071);
        if (limit.nLimitMode == 1 && !within(job)) return LobbyGameMessage(9239);
        if (limit.nLimitMode == 2 && !(within(level) && within(job))) return LobbyGameMessage(9240);
    }
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_BattleGround, 22);
    message.WriteZeros(4);
    // The UID comes from the selected row's entry, not from m_dwSelectTeamUID.
    message.WriteU32(m_vecTeamList[size_t(index)].dwTeamUID);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnBtnJoinTeam")
}

void KOrvanBattleGroundLobbyPage::OnBtnCreateTeam() {
    K_GUARD_BEGIN
    if (!LobbyButtonEnabled(m_pBtnCreate)) return;
    if (KPlayerFace::MainPlayer().GetBattleGroundState()) return LobbyGameMessage(9085);
    // Hands over to the creation dialog; no request is sent from here.
    if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(eDialog_CreateBattleGroundDlg, 0, 1, 0);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnBtnCreateTeam")
}

void KOrvanBattleGroundLobbyPage::SetHaveBattleTeam(int32_t inTeam, uint32_t teamUid) {
    K_GUARD_BEGIN
    m_bHaveBattleTeam = inTeam;
    // A zero UID leaves the selection alone, so leaving a team does not by itself forget which row
    // was marked.
    if (inTeam && teamUid) m_dwSelectTeamUID = teamUid;
    UpdateBtnState();
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::SetHaveBattleTeam")
}

// ---- the hovered team -------------------------------------------------------------------------------

void KOrvanBattleGroundLobbyPage::UpdateUI(int32_t row) {
    // The hovered row is used directly as an index into m_vecTeamList, hence the range check
    // first.
    K_GUARD_BEGIN
    if (row < 0 || row >= int32_t(m_vecTeamList.size())) {
        DebugLine(u"Debug：KOrvanBattleGroundLobbyPage::UpdateUI() nLineNum ERROR");
        return;
    }
    const SBattleGroundData* record = LobbyRecord(m_vecTeamList[size_t(row)].dwBattleGroundID);
    if (!record) {
        DebugLine(u"Debug：KOrvanBattleGroundLobbyPage::UpdateUI() BG DATA NotFound");
        return;
    }
    ShowBattleGroundInfo(record->wBattleGroundID);
    // The result is not used: if the map's scale or size is missing, the description still stays
    // on display.
    ShowMapPicture(*record, u"KOrvanBattleGroundLobbyPage::UpdateUI()");
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::UpdateUI")
}

void KOrvanBattleGroundLobbyPage::ShowBattleGroundInfo(uint32_t battleGroundId) {
    K_GUARD_BEGIN
    FillDescription(battleGroundId, m_pDescription, m_pDescriptionBar, kDescriptionLines);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::ShowBattleGroundInfo")
}

void KOrvanBattleGroundLobbyPage::ClearBattleGroundInfo() {
    K_GUARD_BEGIN
    if (m_pList && m_pList->GetSelectItemIndex() >= 0) return;
    ClearMapPicture();
    if (m_pDescription) m_pDescription->ClearData(1);
    if (m_pDescriptionBar) {
        m_pDescriptionBar->SetRange(0);
        m_pDescriptionBar->SetPosition(0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::ClearBattleGroundInfo")
}

// ---- chat ---------------------------------------------------------------------------------------------

void KOrvanBattleGroundLobbyPage::OnEditNotify(int32_t code, KWindowBase* sender) {
    // Code 1 sends the line only when it comes from the chat input; other senders and codes are
    // ignored.
    K_GUARD_BEGIN
    if (code == 1 && sender == m_pChatInput) SendChatLine(kChatChannel);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnEditNotify")
}

void KOrvanBattleGroundLobbyPage::ShowChannelMessage(const KBasicString& paragraph) {
    K_GUARD_BEGIN
    AddChatLine(paragraph, kDescriptionLines);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::ShowChannelMessage")
}

void KOrvanBattleGroundLobbyPage::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender == m_pChatBar && m_pChatView) m_pChatView->SetCurrentPos(position);
    else if (sender && sender == m_pDescriptionBar && m_pDescription) m_pDescription->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnScrollBarNotify")
}

int KOrvanBattleGroundLobbyPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 13) return KPropertyPageBase::OnCommand(command, param);
    const uint32_t sub = command >> 16;
    KScrollBarBase* bar = sub == 0 ? m_pChatBar : sub == 1 ? m_pDescriptionBar : nullptr;
    ScrollBy(bar, param);
    // The handler is called directly so that the text view follows the bar's new position.
    if (bar) OnScrollBarNotify(bar->GetPosition(), bar);
    return 1;
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnCommand")
}

// ---- tips ---------------------------------------------------------------------------------------

namespace {

// A tip's text by string id (the game's string table; empty without one).
KBasicString LobbyTipString(uint32_t id) {
    // Unlike LobbyString this reads the world tables, and a failed lookup resets the text in case
    // something was written to it.
    KBasicString text;
    if (WorldTables::GetStringText(int32_t(id), text) != 0) text = KBasicString();
    return text;
}

}  // namespace

int KOrvanBattleGroundLobbyPage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                              int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (!hovered || hovered != m_pBtnScrollBottom || index != -1 || !data) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // With the limit switch on, OnMouseMove fills the same m_TipData, so its contents are not
    // rewritten here.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT)) {
        m_TipData.ClearTipData();
        m_TipData.AddNewLineTipString(LobbyTipString(kScrollBottomTip), KOrvanTipReferenceData::kTipWidth,
                                      KOrvanTipReferenceData::kTipWidth, KColor{255, 255, 255, 255}, 1, 0);
    }
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::QueryTipData")
}

int32_t KOrvanBattleGroundLobbyPage::ListRowAt(const KPoint& pageAbs, const KPoint& cursor) const {
    K_GUARD_BEGIN
    if (!m_pList) return -1;
    // Turns the cursor into list content coordinates by taking off the page and list origins and
    // adding the scroll offset. With the page at y 100, the list at 60, an offset of 50 and the
    // cursor at 240, the content y is 130.
    const KPoint content{cursor.x - pageAbs.x - m_pList->m_nX, cursor.y - pageAbs.y - m_pList->m_nY + m_pList->m_nScrollOffset};
    // As the list itself finds its hovered row: its scroll bar is no row.
    if (content.x < 0 || content.x >= m_pList->m_nWidth - m_pList->m_nRightMargin - m_pList->m_nScrollBarWidth) return -1;
    for (int32_t i = 0; i < m_pList->m_vecItems.Count(); ++i) {
        KListCtrl::ListItemPack* pack = m_pList->m_vecItems[i];
        // A row that is hit but lies outside the scrolled range gives -1. The result is a
        // displayed position, so it still needs GetItemOriginalOrdinal before it can index the
        // vectors.
        if (pack && pack->IsHitWholeLine(content)) return m_pList->CheckInScrollShowRange(i) ? i : -1;
    }
    return -1;
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::ListRowAt")
}

int KOrvanBattleGroundLobbyPage::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT) && KWindowManager::Exists()) {
        KWindowManager* manager = KWindowManager::Instance();
        const KPoint abs{origin.x + m_nX, origin.y + m_nY};
        const int32_t row = m_pList && !m_pList->m_bHidden ? ListRowAt(abs, cursor) : -1;
        const KColor white{255, 255, 255, 255};
        if (row >= 0) {
            const int32_t entry = m_pList->GetItemOriginalOrdinal(row);
            // Gives -1 when the row has no stored limit, and the tip then stays without text.
            const int32_t mode = entry >= 0 && size_t(entry) < m_vecLevelLimit.size() ? m_vecLevelLimit[size_t(entry)].nLimitMode : -1;
            m_TipData.ClearTipData();
            if (mode >= 0 && mode <= 2)
                m_TipData.AddNewLineTipString(LobbyTipString(uint32_t(9241 + mode)), KOrvanTipReferenceData::kTipWidth,
                                              KOrvanTipReferenceData::kTipWidth, white, 1, 0);
            // These coordinates leave out the scroll offset, because the icon column is tested
            // against fixed bounds within the visible list.
            const int32_t x = cursor.x - abs.x - m_pList->m_nX;
            const int32_t y = cursor.y - abs.y - m_pList->m_nY;
            // Outside the icon column the limit tip hides, so that it does
            // not stay over the name or state of the row.
            if (x >= kLimitIconLeft && x <= kLimitIconRight && y >= kLimitIconTop && y <= m_pList->m_nHeight)
                manager->ShowTip(cursor, &m_TipData, 3, 0, 0, 0);
            else
                manager->HideTip();
        } else if (m_pBtnScrollBottom && !m_pBtnScrollBottom->m_bHidden &&
                   m_pBtnScrollBottom->MouseCursorInWindow(abs.x, abs.y, cursor.x, cursor.y)) {
            // The button is considered only when no row is under the cursor. Its text replaces
            // whatever the last row left in the shared tip data.
            m_TipData.ClearTipData();
            m_TipData.AddNewLineTipString(LobbyTipString(kScrollBottomTip), KOrvanTipReferenceData::kTipWidth,
                                          KOrvanTipReferenceData::kTipWidth, white, 1, 0);
            manager->ShowTip(cursor, &m_TipData, 3, 0, 0, 0);
        } else {
            manager->HideTip();
        }
    }
    // The base class gets every move, whether or not a tip was shown.
    return KOrvanBattleGroundPageBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanBattleGroundLobbyPage::OnMouseMove")
}
