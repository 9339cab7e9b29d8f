// KOrvanBattleGroundTeamPage: the battleground window's team page.
#include <algorithm>

#include "audio/KAudioManager.h"
#include "base/ChatLineHooks.h"
#include "base/StringInfoManager.h"
#include "base/WorldTables.h"
#include "base/SysFunctionManager.h"
#include "base/TeamMapHooks.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/KPlayerFace.h"
#include "team/BattleGroundManager.h"
#include "team/KOrvanBattleGroundFuncDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Shows the player's battleground team and turns its buttons into requests to the server.
// UpdateAllUIData rebuilds the page from a team record: it clears old state, picks the leader's or
// member's layout, fills the texts and map, then adds members one by one. The member vector is the
// source of truth, and the list control holds just the rows of the current page, starting at
// m_nFirstRow. Button handlers send a message without changing the team themselves; flags such as
// m_bMatching, m_bReady and m_bBattleStart change through the setters, and UpdateBtnState derives
// the buttons from them. Once a battle starts, TickWindow runs the entry count-down and ends it
// through SetBattleStart.
IMPLEMENT_KRUNTIME_CLASS(KOrvanBattleGroundTeamPage, KOrvanBattleGroundPageBase, 0)

void KOrvanBattleGroundTeamPage::class_PropertiesSetup() {}

namespace {

// Accepts null, so callers can pass controls that the layout did not supply.
void TeamButtonState(KButtonBase* button, bool enabled) {
    if (button) button->SetButtonDefaultState(enabled ? eButtonState_Normal : eButtonState_Disabled);
}

void TeamShow(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Display : eShow_Hide, 0);
}

// Looks up a battleground's record, giving null both when the manager does not exist and when the
// lookup returns non-zero. Callers test the pointer before reading any field.
const SBattleGroundData* TeamRecord(uint32_t id) {
    SBattleGroundData* record = nullptr;
    if (!CBattleGroundManager::Exists() || CBattleGroundManager::Instance()->GetBattleGroundData(id, record) != 0)
        return nullptr;
    return record;
}

uint64_t MainPlayerId() {
    return KPlayerFace::MainPlayer().GetObjectID();
}

}  // namespace

// Binds the page's controls by position: each Take or Next consumes one child of the window, so
// the order of these lines must match the order of children in the layout. Inserting or dropping
// one line shifts every later control. Any pointer may end up null, which is why the rest of the
// page tests them before use.
void KOrvanBattleGroundTeamPage::InitWindow() {
    K_GUARD_BEGIN
    SWindowChildCursor children{this};
    m_pBtnPageUp = children.Take<KButtonBase>();
    m_pBtnPageDown = children.Take<KButtonBase>();
    m_pBtnMatch = children.Take<KButtonBase>();
    m_pBtnGoLeader = children.Take<KButtonBase>();
    m_pBtnGoMember = children.Take<KButtonBase>();
    m_pBtnCancelMatch = children.Take<KButtonBase>();
    m_pBtnKick = children.Take<KButtonBase>();
    m_pBtnReady = children.Take<KButtonBase>();
    m_pBtnLeave = children.Take<KButtonBase>();
    m_pChatView = children.Take<KRichEditorBase>();
    // Not used for display here, but the child still has to be consumed so that the chat bar and
    // everything after it line up.
    m_pKept10 = children.Next();
    m_pChatBar = children.Take<KScrollBarBase>();
    m_pLeaderView = children.Take<KRichEditorBase>();
    m_pLeaderForm = children.Next();
    m_pLeaderBar = children.Take<KScrollBarBase>();
    m_pMemberView = children.Take<KRichEditorBase>();
    m_pMemberForm = children.Next();
    m_pMemberBar = children.Take<KScrollBarBase>();
    m_pList = children.Take<KListCtrl>();
    m_pChatInput = children.Take<KEdit>();
    m_pMatching[0] = children.Next();
    m_pMatching[1] = children.Next();
    m_pMapPicture = children.Next();
    m_pNewLineNotice = children.Next();
    m_pBtnScrollBottom = children.Take<KButtonBase>();
    m_pLimitLabel = children.Next();
    m_pTeamInfoLabel = children.Next();
    BindClick(m_pBtnPageUp, [this] { OnBtnPageUp(); });
    BindClick(m_pBtnPageDown, [this] { OnBtnPageDown(); });
    BindClick(m_pBtnMatch, [this] { OnBtnMatch(); });
    // Leader and member have separate go buttons with one shared handler; UpdateBtnState shows at
    // most one of them.
    BindClick(m_pBtnGoLeader, [this] { OnBtnGoToBattle(); });
    BindClick(m_pBtnGoMember, [this] { OnBtnGoToBattle(); });
    BindClick(m_pBtnCancelMatch, [this] { OnBtnCancelMatch(); });
    BindClick(m_pBtnKick, [this] { OnBtnKickTeammate(); });
    BindClick(m_pBtnReady, [this] { OnBtnReadyToGO(); });
    BindClick(m_pBtnLeave, [this] { OnBtnLeaveTeam(); });
    BindClick(m_pBtnScrollBottom, [this] { OnScrollBottomCallBack(); });
    if (m_pList) m_pList->SetItemClickCallback(&KOrvanBattleGroundTeamPage::ListCtrl_ItemClickCallback);
    // Hidden for good as windows: DrawFirstPassExtras paints their pictures by hand while matching
    // is on.
    for (KWindowBase* matching : m_pMatching)
        if (matching) matching->m_bHidden = 1;
    if (m_pNewLineNotice) m_pNewLineNotice->m_bHidden = 1;
    if (m_pLimitLabel && CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT)) m_pLimitLabel->m_bHidden = 0;
    // The layout's text is kept as a format before UpdateAllUIData overwrites the label with a
    // finished text. Reading it later would return the filled-in result instead of the pattern.
    if (m_pTeamInfoLabel && m_pTeamInfoLabel->GetStaticTextCount() > 0)
        m_strTeamInfoFormat = m_pTeamInfoLabel->GetStaticText(0);
    UpdateBtnState();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::InitWindow")
}

// Paints the matching indicators at the page's own position, the given origin plus m_nX and m_nY.
// It has to draw them itself because InitWindow leaves these windows hidden.
void KOrvanBattleGroundTeamPage::DrawFirstPassExtras(const KPoint& origin) {
    K_GUARD_BEGIN
    if (!m_bMatching) return;
    KColor white{255, 255, 255, 255};
    for (KWindowBase* matching : m_pMatching)
        if (matching) matching->DrawCacheBackPic(float(origin.x + m_nX), float(origin.y + m_nY), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::DrawFirstPassExtras")
}

// Lets the base class handle the change first and returns its result in both cases; the extra work
// is done just when the page becomes visible.
int KOrvanBattleGroundTeamPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (!shown) return result;
    // Opening the page clears the minimap beacon that BattleBeaconProcess raises for team news.
    STeamMapHooks::SetMinimapBeacon(2, 0);
    // The range test keeps the string id within 9236 to 9238, one per limit mode. Mode 1, for
    // instance, loads string 9237 and shows it in parentheses.
    if (m_pLimitLabel && CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT) && m_nLimitMode >= 0 &&
        m_nLimitMode <= 2 && CStringInfoManager::Exists()) {
        KBasicString mode, shownText;
        CStringInfoManager::Instance()->GetStringInfoData(uint32_t(9236 + m_nLimitMode), mode);
        shownText = u"(";
        shownText += mode;
        shownText += u")";
        m_pLimitLabel->SetStaticText(shownText, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnShowWindow")
}

// Selects the clicked row after checking it against the list's item count, so a click that reports
// no valid row changes nothing.
void KOrvanBattleGroundTeamPage::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (list && row >= 0 && row < list->GetItemCount()) list->SelectItem(row, 1, 1);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::ListCtrl_ItemClickCallback")
}

// ---- the team -----------------------------------------------------------------------------------------

void KOrvanBattleGroundTeamPage::ClearUIData() {
    // Returns the page to a state without a team: no members, first page, all three flags off,
    // empty chat and both description forms hidden. The flags are reset here without refreshing
    // the buttons, so callers run UpdateBtnState afterwards.
    K_GUARD_BEGIN
    m_vecMember.clear();
    if (m_pList) m_pList->Reset();
    m_fMapScaleX = m_fMapScaleY = 1.0f;
    m_nFirstRow = 0;
    m_dwTeamUID = 0;
    m_bMatching = 0;
    m_bReady = 0;
    m_bBattleStart = 0;
    ClearMapPicture();
    SwitchReadyBtnPic(0);
    m_strMemberMax.Empty();
    m_strTeamName.Empty();
    if (m_pChatView) m_pChatView->ClearData(1);
    for (KWindowBase* w : {static_cast<KWindowBase*>(m_pLeaderView), static_cast<KWindowBase*>(m_pLeaderBar),
                           static_cast<KWindowBase*>(m_pMemberView), static_cast<KWindowBase*>(m_pMemberBar)})
        TeamShow(w, false);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::ClearUIData")
}

// Rebuilds the whole page for a team. The page is cleared before the record and level text are
// looked up, so if either fails it stays empty rather than showing the previous team.
void KOrvanBattleGroundTeamPage::UpdateAllUIData(const SBattleTeamInfo& team, int32_t isLeader) {
    K_GUARD_BEGIN
    ClearUIData();
    const SBattleGroundData* record = TeamRecord(team.dwBattleGroundID);
    if (!record) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBattleGroundTeamPage::UpdateAllUIData: battleground %d unknown\n",
                                            int32_t(team.dwBattleGroundID));
        return;
    }
    if (CBattleGroundManager::GetLevBoundString(record, team.byLevel, m_strLevelBound) != 0) return;
    if (m_pList) m_pList->Reset();
    m_vecMember.clear();
    // The order from here matters. SwitchUI sets m_bLeader, which SetReadyToGo reads while members
    // are added; SetUITeamInfo prepares m_strMemberMax for the label below; SetMapInfo stores the
    // battleground id that BattleBeaconProcess checks for each added member.
    SwitchUI(isLeader);
    SetUITeamInfo(team);
    SetMapInfo(team.dwBattleGroundID, isLeader);
    // Members beyond kMaxMembers are dropped here, so AddListMember does not have to refuse and
    // log them.
    const size_t n = std::min(team.vecMember.size(), SBattleTeamInfo::kMaxMembers);
    for (size_t i = 0; i < n; ++i) AddListMember(team.vecMember[i]);
    if (m_pTeamInfoLabel) {
        KBasicString count, shown;
        // Joins the current count with the maximum text from SetUITeamInfo: 3 members in a
        // battleground for 15 give "3 / 15". The level range goes into the second place of the
        // format.
        count.sprintf(u"%d%s", int32_t(m_vecMember.size()), m_strMemberMax.c_str());
        // The layout's text with two string places; the checked formatter
        // leaves a text of other places as it is.
        shown.sprintf(m_strTeamInfoFormat.c_str(), count.c_str(), m_strLevelBound.c_str());
        m_pTeamInfoLabel->SetStaticText(shown, 0);
    }
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::UpdateAllUIData")
}

// Swaps the page between its leader and member forms: background picture, role buttons and
// description frame. The two go buttons are not handled here, since they also depend on the battle
// having started; UpdateBtnState decides them.
void KOrvanBattleGroundTeamPage::SwitchUI(int32_t isLeader) {
    K_GUARD_BEGIN
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(isLeader ? u"WARLEADER.WAR002" : u"WARMBER.WAR003");
    TeamShow(m_pBtnMatch, isLeader);
    TeamShow(m_pBtnCancelMatch, isLeader);
    TeamShow(m_pBtnKick, isLeader);
    TeamShow(m_pLeaderForm, isLeader);
    TeamShow(m_pBtnReady, !isLeader);
    TeamShow(m_pMemberForm, !isLeader);
    TeamButtonState(m_pBtnReady, true);
    TeamButtonState(m_pBtnLeave, true);
    // UpdateBtnState and SetReadyToGo both branch on this flag, so it must be set before either
    // runs for the new team.
    m_bLeader = isLeader;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::SwitchUI")
}

// Puts the team name in the page's own static text and remembers the team's id, which the leave
// request sends. Without a battleground record, both the id and the maximum text keep their
// earlier values.
void KOrvanBattleGroundTeamPage::SetUITeamInfo(const SBattleTeamInfo& team) {
    K_GUARD_BEGIN
    m_strTeamName = KBasicString(team.strTeamName.c_str());
    if (GetStaticTextCount() > 0) SetStaticText(m_strTeamName, 0);
    if (const SBattleGroundData* record = TeamRecord(team.dwBattleGroundID)) {
        // Begins with a space and a slash because the current member count is written directly in
        // front of it.
        m_strMemberMax.sprintf(u" / %d", int32_t(record->byMemberCount));
        m_dwTeamUID = team.dwTeamUID;
    }
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::SetUITeamInfo")
}

// Fills the description view that belongs to the player's role, then the map picture.
void KOrvanBattleGroundTeamPage::SetMapInfo(uint32_t battleGroundId, int32_t isLeader) {
    K_GUARD_BEGIN
    const SBattleGroundData* record = TeamRecord(battleGroundId);
    if (!record) {
        DebugLine(u"Debug：KOrvanBattleGroundTeamPage::SetMapInfo() BG DATA NotFound");
        return;
    }
    if (isLeader)
        ShowBattleGroundInfo(battleGroundId, m_pLeaderView, m_pLeaderBar, kLeaderLines);
    else
        ShowBattleGroundInfo(battleGroundId, m_pMemberView, m_pMemberBar, kMemberLines);
    // The id is stored just when the picture could be shown. The count-down and the beacon look up
    // their record through m_dwBattleGroundID, so after a failure they go on using the value it
    // held before.
    if (ShowMapPicture(*record, u"KOrvanBattleGroundTeamPage::SetMapInfo()")) m_dwBattleGroundID = battleGroundId;
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::SetMapInfo")
}

// The leader's or the member's form: its view and bar shown, the view
// holding the battleground's description from the top.
void KOrvanBattleGroundTeamPage::ShowBattleGroundInfo(uint32_t battleGroundId, KRichEditorBase* view, KScrollBarBase* bar,
                                                      int32_t visibleLines) {
    K_GUARD_BEGIN
    TeamShow(view, true);
    TeamShow(bar, true);
    FillDescription(battleGroundId, view, bar, visibleLines);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::ShowBattleGroundInfo")
}

// ---- members ----------------------------------------------------------------------------------------------

void KOrvanBattleGroundTeamPage::AddListMember(const SBattleTeamMember& member) {
    // Appends a member and draws a row for it if it falls on the current page. The capacity test
    // also covers callers other than UpdateAllUIData. Ids are not compared, so adding the same
    // member twice gives two entries.
    K_GUARD_BEGIN
    if (m_vecMember.size() >= SBattleTeamInfo::kMaxMembers) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBattleGroundTeamPage::AddListMember: %d members already\n",
                                            int32_t(m_vecMember.size()));
        return;
    }
    // The member must be in the vector before SetListMember runs, because a ready state is applied
    // through SetReadyToGo, which searches the vector by object id.
    m_vecMember.push_back(member);
    const int32_t index = int32_t(m_vecMember.size()) - 1;
    // A member on another page is just stored; UpdateAllListMember draws it when that page is
    // opened.
    if (index >= m_nFirstRow && index < m_nFirstRow + kRowsPerPage) SetListMember(member, index);
    UpdateBtnState();
    OnDirtyNotify();
    BattleBeaconProcess();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::AddListMember")
}

// Appends one row to the list control: number, name, career, level and figure. The index is the
// position in the whole team, not on the page, and rows always go to the end, so callers must pass
// the members of a page in ascending order.
void KOrvanBattleGroundTeamPage::SetListMember(const SBattleTeamMember& member, int32_t index) {
    K_GUARD_BEGIN
    if (m_pList) {
        if (KListItem* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, 21, 0, 1)) {
            // The number continues across pages. With ten rows to a page, the first row of the
            // second page has index 10 and shows 11.
            if (auto* number = static_cast<KListItemInteger*>(row->AddContent(eListContent_Integer, -1)))
                number->SetValue(index + 1);
            if (KListItemContent* cell = row->AddContent(eListContent_String, -1))
                cell->SetString(KBasicString(member.strName.c_str()));
            KBasicString career;
            if (CCareerManager::Exists()) career = CCareerManager::Instance()->GetCareerName(member.byCareer);
            int32_t cut = 0;
            if (KListItemContent* cell = row->AddContent(eListContent_String, -1))
                cell->SetString(StringTooLongProcess(career, 25, KBasicString(u"..."), cut));
            // Limit mode 1 compares players by job level, so that value is listed instead of the
            // normal level.
            if (auto* level = static_cast<KListItemInteger*>(row->AddContent(eListContent_Integer, -1)))
                level->SetValue(m_nLimitMode == 1 ? member.byJobLevel : member.byLevel);
            if (auto* figure = static_cast<KListItemInteger*>(row->AddContent(eListContent_Integer, -1)))
                figure->SetValue(int32_t(member.dwFigure));
        }
    }
    // Done after the row has been added, since SetReadyToGo sets a picture on that row. The
    // composed text is not needed here and is discarded.
    if (member.byReady) {
        KBasicString text;
        // The 64-bit object id is logged as its low and high halves because the format takes two
        // 32-bit numbers.
        if (SetReadyToGo(member.qwObjectID, member.byReady, text) != 0)
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"錯誤！找不到隊員 %d 資訊！！！\n",
                                                int32_t(uint32_t(member.qwObjectID)), int32_t(member.qwObjectID >> 32));
    }
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::SetListMember")
}

// Redraws the current page from the member vector. Call it after any change to m_nFirstRow or
// removal of a member, as list rows do not follow the vector by themselves.
void KOrvanBattleGroundTeamPage::UpdateAllListMember() {
    K_GUARD_BEGIN
    if (m_pList) m_pList->Reset();
    for (int32_t i = m_nFirstRow; i < m_nFirstRow + kRowsPerPage && i < int32_t(m_vecMember.size()); ++i)
        SetListMember(m_vecMember[size_t(i)], i);
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::UpdateAllListMember")
}

void KOrvanBattleGroundTeamPage::OnBtnPageDown() {
    K_GUARD_BEGIN
    if (!m_pBtnPageDown || m_pBtnPageDown->m_nButtonState == eButtonState_Disabled) return;
    // Stops when no member lies beyond this page. With ten rows and exactly 10 members there is no
    // second page; with 11, m_nFirstRow moves from 0 to 10. UpdateBtnState uses the same limit to
    // enable the button.
    if (m_nFirstRow + kRowsPerPage >= int32_t(m_vecMember.size())) return;
    m_nFirstRow += kRowsPerPage;
    UpdateAllListMember();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnBtnPageDown")
}

void KOrvanBattleGroundTeamPage::OnBtnPageUp() {
    K_GUARD_BEGIN
    if (!m_pBtnPageUp || m_pBtnPageUp->m_nButtonState == eButtonState_Disabled) return;
    // m_nFirstRow starts at 0 and moves in whole pages, so it stays a multiple of kRowsPerPage.
    // SetReadyToGo relies on that to work out page and row.
    if (m_nFirstRow - kRowsPerPage < 0) return;
    m_nFirstRow -= kRowsPerPage;
    UpdateAllListMember();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnBtnPageUp")
}

// Linear search by object id. Returns 0 and the position of the first match, or -1 with index left
// untouched.
int32_t KOrvanBattleGroundTeamPage::FindTeamMemberByUID(uint64_t objectId, int32_t& index) const {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecMember.size(); ++i)
        if (m_vecMember[i].qwObjectID == objectId) {
            index = int32_t(i);
            return 0;
        }
    return -1;
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::FindTeamMemberByUID")
}

// Removes a member who left. An unknown id gives message 9078 and leaves the list as it is.
void KOrvanBattleGroundTeamPage::DelListMember(uint64_t objectId) {
    K_GUARD_BEGIN
    int32_t index = -1;
    if (FindTeamMemberByUID(objectId, index) != 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(9078u);
        return;
    }
    // The message needs the member's name, so it is shown before the entry is erased.
    if (CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(9054u,
                                                        KPlayerFace::BattleNameMarkup(KBasicString(m_vecMember[size_t(index)].strName.c_str())));
    m_vecMember.erase(m_vecMember.begin() + index);
    // Steps back a page when the removed member was the last one on it. With ten rows, 11 members
    // and m_nFirstRow at 10, removal leaves 10 members, so the page returns to row 0 instead of
    // showing an empty list.
    if (m_nFirstRow >= int32_t(m_vecMember.size()) && m_nFirstRow >= kRowsPerPage) m_nFirstRow -= kRowsPerPage;
    UpdateAllListMember();
    BattleBeaconProcess();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::DelListMember")
}

// Stores a member's ready state and composes a line for the caller from the member's name and a
// ready or not-ready word. State 2 counts as ready and every other value as not ready. For an
// unknown id it returns -1 and leaves text unchanged.
int32_t KOrvanBattleGroundTeamPage::SetReadyToGo(uint64_t objectId, uint8_t state, KBasicString& text) {
    K_GUARD_BEGIN
    int32_t index = -1;
    if (FindTeamMemberByUID(objectId, index) != 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(9078u);
        return -1;
    }
    SBattleTeamMember& member = m_vecMember[size_t(index)];
    member.byReady = state;
    // The ready mark is set just when the member is on the visible page, at the row within that
    // page. With ten rows, index 13 is on page 1, row 3; it is marked when m_nFirstRow is 10 and
    // skipped when it is 0.
    if (m_pList && index / kRowsPerPage == m_nFirstRow / kRowsPerPage)
        m_pList->SetHoverPicIdx(state == 2 ? 1 : 0, index % kRowsPerPage);
    const int32_t ready = state == 2 ? 1 : 0;
    // For the player's own entry as a member, the ready button's caption changes and leaving is
    // blocked while ready. m_bReady keeps this decision so that later UpdateBtnState calls repeat
    // it. The leader has no ready button and is skipped.
    if (!m_bLeader && member.qwObjectID == MainPlayerId()) {
        SwitchReadyBtnPic(ready);
        TeamButtonState(m_pBtnLeave, !ready);
        m_bReady = ready;
    }
    text = KBasicString(member.strName.c_str());
    KBasicString word;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(ready ? 9076u : 9077u, word);
    text += word;
    return 0;
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::SetReadyToGo")
}

void KOrvanBattleGroundTeamPage::SwitchReadyBtnPic(int32_t ready) {
    K_GUARD_BEGIN
    if (!m_pBtnReady || !KWindowManager::Exists()) return;
    KBasicString caption;
    KWindowManager::Instance()->GetUIStringbyID(ready ? 10012 : 10013, &caption);
    m_pBtnReady->SetStaticText(caption, 0);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::SwitchReadyBtnPic")
}

// Derives the buttons from the member count and the page's flags. Run it after changing any of
// these; it does not touch the flags and can be called repeatedly.
void KOrvanBattleGroundTeamPage::UpdateBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* b : {m_pBtnPageUp, m_pBtnPageDown, m_pBtnKick, m_pBtnLeave, m_pBtnMatch, m_pBtnCancelMatch})
        TeamButtonState(b, false);
    const int32_t members = int32_t(m_vecMember.size());
    if (!m_bBattleStart) {
        TeamButtonState(m_pBtnPageUp, m_nFirstRow - kRowsPerPage >= 0);
        TeamButtonState(m_pBtnPageDown, m_nFirstRow + kRowsPerPage < members);
        // While matching, cancelling is the one team action left. Otherwise a match needs at least
        // two members, and a member who is ready must withdraw that before leaving.
        if (m_bMatching) {
            TeamButtonState(m_pBtnCancelMatch, true);
        } else {
            TeamButtonState(m_pBtnKick, true);
            TeamButtonState(m_pBtnMatch, members > 1);
            TeamButtonState(m_pBtnLeave, m_bLeader || !m_bReady);
        }
    }
    // Visibility is decided separately from the enabled state: the go button of the player's role
    // takes the place of the match or ready button once the battle starts.
    if (m_bBattleStart) {
        TeamShow(m_pBtnReady, false);
        TeamShow(m_pBtnMatch, false);
        TeamShow(m_pBtnGoLeader, m_bLeader);
        TeamShow(m_pBtnGoMember, !m_bLeader);
    } else {
        TeamShow(m_pBtnGoLeader, false);
        TeamShow(m_pBtnGoMember, false);
        TeamShow(m_pBtnMatch, m_bLeader);
        TeamShow(m_pBtnReady, !m_bLeader);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::UpdateBtnState")
}

// ---- requests ------------------------------------------------------------------------------------------------

int KOrvanBattleGroundTeamPage::C2CSShort(uint8_t sub) {
    // Sends a request that carries no data beyond its sub-command, followed by four zero bytes.
    // The match, cancel and ready buttons share it and differ just in that number.
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_BattleGround, sub);
    message.WriteZeros(4);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::C2CSShort")
}

int KOrvanBattleGroundTeamPage::C2CSLeave(uint32_t teamUid) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_BattleGround, 103);
    message.WriteZeros(4);
    message.WriteU32(teamUid);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::C2CSLeave")
}

// Sends the 64-bit object id as two 32-bit words, low word first.
int KOrvanBattleGroundTeamPage::C2CSKick(uint64_t objectId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_BattleGround, 33);
    message.WriteZeros(4);
    message.WriteU32(uint32_t(objectId));
    message.WriteU32(uint32_t(objectId >> 32));
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::C2CSKick")
}

// Unlike the team requests, this one has first header value 3 and two zero bytes, followed by the
// 16-bit key and the 64-bit key with its low word first.
int KOrvanBattleGroundTeamPage::C2SGoToBattle(uint16_t key16, uint64_t key64) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, eMainFuncType_BattleGround, 76);
    message.WriteZeros(2);
    message.WriteU16(key16);
    message.WriteU32(uint32_t(key64));
    message.WriteU32(uint32_t(key64 >> 32));
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::C2SGoToBattle")
}

void KOrvanBattleGroundTeamPage::OnBtnMatch() { K_GUARD_BEGIN C2CSShort(31);  K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnBtnMatch") }
void KOrvanBattleGroundTeamPage::OnBtnCancelMatch() { K_GUARD_BEGIN C2CSShort(32);  K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnBtnCancelMatch") }
void KOrvanBattleGroundTeamPage::OnBtnReadyToGO() { K_GUARD_BEGIN C2CSShort(104);  K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnBtnReadyToGO") }
void KOrvanBattleGroundTeamPage::OnBtnLeaveTeam() { K_GUARD_BEGIN C2CSLeave(m_dwTeamUID);  K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnBtnLeaveTeam") }

void KOrvanBattleGroundTeamPage::OnBtnKickTeammate() {
    K_GUARD_BEGIN
    KVector<int32_t> selected;
    // Needs exactly one selected row; none or several give message 9072 and send nothing.
    if (!m_pList || m_pList->GetSelectItemIndex(selected) != 0 || selected.Count() != 1) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(9072u);
        return;
    }
    // The list reports a row within the page, so the page's first row is added: row 3 with
    // m_nFirstRow at 10 is member 13.
    const int32_t index = m_nFirstRow + selected[0];
    // A row past the last member names nobody: nothing is sent.
    if (selected[0] < 0 || index >= int32_t(m_vecMember.size())) return;
    C2CSKick(m_vecMember[size_t(index)].qwObjectID);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnBtnKickTeammate")
}

// Asks to enter the battle if the player exists, command 27 is legal and the player is not in the
// attack state. The battle keys come from the battleground window; if that window is missing,
// nothing is sent.
void KOrvanBattleGroundTeamPage::OnBtnGoToBattle() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const bool fighting = player.GetCurrentStateID() == KPlayerFace::kPlayerStateAtk;
    if (player && player.CheckIsLegalCommand(27) && !fighting) {
        KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
        if (!window) return;
        window->ShowWindow(eShow_Hide, 0);
        C2SGoToBattle(window->m_wBattleKey, window->m_qwBattleKey);
        return;
    }
    // Refused: the battleground result 49 (game message 9047), as the
    // server would answer it.
    if (!player) return;
    uint8_t payload[12] = {};
    // The result code sits at offset 9 and the remaining bytes stay zero, so the refusal takes the
    // same path as an answer from the server.
    payload[9] = 49;
    CMessageReader result(payload, sizeof payload);
    player.S2CBattleGroundResult(result);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnBtnGoToBattle")
}

// ---- battle start and count-down ---------------------------------------------------------------------------

void KOrvanBattleGroundTeamPage::SetBattleStart(int32_t started, float seconds) {
    // Starts or ends the period in which the team may enter the battle.
    K_GUARD_BEGIN
    if (started && seconds < 1.0f) {
        started = 0;
        m_dwTeamUID = 0;
    }
    m_bBattleStart = started;
    // The time must be set before the marks are built from it below.
    m_fGoLimitTime = started ? seconds : 0.0f;
    UpdateBtnState();
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (started) {
        // The count-down lives in TickWindow, so the battleground window is registered for ticks
        // here.
        if (window && KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(window);
        ResetShowGoToBattleLimitTime();
        BattleBeaconProcess();
    } else if (window) {
        window->LeaveBattleTeam();
    }
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::SetBattleStart")
}

// Chooses the count-down message by battleground type; 0 means that no text is shown, although
// TickWindow still plays its sound and uses up the mark.
uint32_t KOrvanBattleGroundTeamPage::GoLimitMessage(uint8_t type) {
    if (type == 2 || type == 12) return 9230;
    if (type >= 6 && type <= 8) return 0;
    return 9219;
}

// Builds the seconds at which the remaining time is announced, smallest first, so that TickWindow
// can take the next one from the back. A limit of 45.5 gives 1 to 30 and then 45.
void KOrvanBattleGroundTeamPage::ResetShowGoToBattleLimitTime() {
    K_GUARD_BEGIN
    m_vecGoLimitTime.clear();
    for (int32_t s = 1; s <= 30 && float(s) <= m_fGoLimitTime; ++s) m_vecGoLimitTime.push_back(s);
    const int32_t whole = int32_t(m_fGoLimitTime);
    // Adds the full starting time unless the loop already did. For 10.5 seconds the list holds 1
    // to 10, and another 10 would announce that second twice.
    if (std::find(m_vecGoLimitTime.begin(), m_vecGoLimitTime.end(), whole) == m_vecGoLimitTime.end())
        m_vecGoLimitTime.push_back(whole);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::ResetShowGoToBattleLimitTime")
}

// Advances the count-down before testing for a hidden page, so a tick that arrives while the page
// is hidden still counts time and announces it. Notice handling and the base class run just for a
// visible page.
void KOrvanBattleGroundTeamPage::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bBattleStart && m_fGoLimitTime > 0.0f) {
        m_fGoLimitTime -= float(elapsed);
        if (m_fGoLimitTime <= 0.0f) {
            // Time is up. With started at 0 the seconds are ignored; the call clears the battle
            // state and makes the battleground window leave the team.
            SetBattleStart(0, 60.0f);
        } else if (!m_vecGoLimitTime.empty() && m_fGoLimitTime <= float(m_vecGoLimitTime.back())) {
            const SBattleGroundData* record = TeamRecord(m_dwBattleGroundID);
            if (!record) {
                DebugLine(u"Debug：KOrvanBattleGroundLobbyPage::UpdateUI() BG DATA NotFound");
            } else {
                const int32_t point = m_vecGoLimitTime.back();
                const uint32_t id = GoLimitMessage(record->byType);
                if (id && CStringInfoManager::Exists())
                    CStringInfoManager::Instance()->ShowGameMessage(id, record->strName, point);
                // Removed after the announcement, so each mark is used once. Without a
                // battleground record the mark stays and is tried again on the next tick.
                m_vecGoLimitTime.pop_back();
                if (KAudioManager::Exists())
                    KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MSYS01"), KBasicString(u"0141"), 0, nullptr,
                                                           nullptr, 0.0, 0);
            }
        }
    }
    if (IsHidden()) return;
    TickNotice(elapsed);
    KPropertyPageBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::TickWindow")
}

// Switches the matching state. The old flag is compared before it is overwritten, so the beacon is
// raised just on a real change and not when the same state arrives again.
void KOrvanBattleGroundTeamPage::SetTeamMatch(int32_t matching) {
    K_GUARD_BEGIN
    if (matching != m_bMatching) BattleBeaconProcess();
    // The indicators stay hidden windows: the page draws them while matching.
    m_bMatching = matching;
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::SetTeamMatch")
}

// Raises the minimap beacon for team news the player may not be seeing. It does nothing for the
// listed battleground types, on a country war map or while the battleground window is open. If no
// record is found, the type test is skipped and the other two still apply.
void KOrvanBattleGroundTeamPage::BattleBeaconProcess() {
    K_GUARD_BEGIN
    if (const SBattleGroundData* record = TeamRecord(m_dwBattleGroundID)) {
        switch (record->byType) {
        case 2: case 5: case 6: case 7: case 8: case 9: case 12: return;
        default: break;
        }
    }
    if (SChatLineHooks::OnCountryWarMap()) return;
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (window && !window->IsHidden()) return;
    STeamMapHooks::SetMinimapBeacon(2, 1);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::BattleBeaconProcess")
}

// Empties the page after the player has left. The buttons are refreshed after the clearing,
// because UpdateBtnState reads the flags that ClearUIData resets.
void KOrvanBattleGroundTeamPage::LeaveBattleTeam() {
    K_GUARD_BEGIN
    ClearUIData();
    UpdateBtnState();
    BattleBeaconProcess();
    m_dwTeamUID = 0;
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::LeaveBattleTeam")
}

// ---- chat ------------------------------------------------------------------------------------------------------

void KOrvanBattleGroundTeamPage::OnEditNotify(int32_t code, KWindowBase* sender) {
    // Notification 1 from the chat input sends the typed line to kChatChannel; other codes and
    // other edit controls are ignored.
    K_GUARD_BEGIN
    if (code == 1 && sender == m_pChatInput) SendChatLine(kChatChannel);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnEditNotify")
}

// Adds a chat line, passing the bar's view range, or 0 when there is no bar, and raises the beacon
// in case the window is closed.
void KOrvanBattleGroundTeamPage::ShowChannelMessage(const KBasicString& paragraph) {
    K_GUARD_BEGIN
    AddChatLine(paragraph, m_pChatBar ? m_pChatBar->m_nViewRange : 0);
    BattleBeaconProcess();
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::ShowChannelMessage")
}

// Moves the view that belongs to the reporting bar. Each bar is paired with one view, and an
// unknown sender is ignored.
void KOrvanBattleGroundTeamPage::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (!sender) return;
    if (sender == m_pChatBar && m_pChatView) m_pChatView->SetCurrentPos(position);
    else if (sender == m_pLeaderBar && m_pLeaderView) m_pLeaderView->SetCurrentPos(position);
    else if (sender == m_pMemberBar && m_pMemberView) m_pMemberView->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnScrollBarNotify")
}

// Handles scroll commands: the low 16 bits must be 13 and the high 16 bits pick the bar.
// 0x0001000D, for example, scrolls the leader's description. Other commands, and a zero param, go
// to the base class.
int KOrvanBattleGroundTeamPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 13 || param == 0) return KPropertyPageBase::OnCommand(command, param);
    const uint32_t sub = command >> 16;
    KScrollBarBase* bar = sub == 0 ? m_pChatBar : sub == 1 ? m_pLeaderBar : sub == 2 ? m_pMemberBar : nullptr;
    ScrollBy(bar, param);
    // The position is read back after scrolling, so the view follows where the bar ended up rather
    // than the requested step.
    if (bar) OnScrollBarNotify(bar->GetPosition(), bar);
    return 1;
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::OnCommand")
}

namespace {

// A tip's text by string id (the game's string table; empty without one).
KBasicString TeamTipString(uint32_t id) {
    KBasicString text;
    if (WorldTables::GetStringText(int32_t(id), text) != 0) text = KBasicString();
    return text;
}

}  // namespace

// Supplies the tip of the scroll-to-bottom button. Returns 0 when a tip was filled in and 1 when
// there is none; startMode and direction are optional, but data is required.
int KOrvanBattleGroundTeamPage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                             int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (!hovered || hovered != m_pBtnScrollBottom || index != -1 || !data) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The tip data is a member because the caller receives a pointer to it that must outlive this
    // call. It is cleared first, or each hover would add another line.
    m_TipData.ClearTipData();
    m_TipData.AddNewLineTipString(TeamTipString(KOrvanBattleGroundLobbyPage::kScrollBottomTip), KOrvanTipReferenceData::kTipWidth,
                                  KOrvanTipReferenceData::kTipWidth, KColor{255, 255, 255, 255}, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanBattleGroundTeamPage::QueryTipData")
}
