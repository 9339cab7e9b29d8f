/*
 * Runs the activity board, a dialog with three switchable pages, and its page of today's
 * activities. The server's list reply enters through UpdatePageData, which keeps one record per
 * line and builds a list row with a join button for each. A click selects the row, hands its line
 * to the activity manager, shows the description and enables that row's button. Joining then goes
 * through the manager, or first through the ticket window when the activity asks for a ticket.
 * Join buttons, rows and kept lines share one index, so they have to be filled and cleared
 * together. Turning a page just sends a request; the reply redraws the list.
 */
#include "activity/KOrvanActivityBoardDlg.h"

#include <algorithm>

#include "activity/EveryDayActivityManager.h"
#include "activity/KOrvanTodayGuildBattlePage.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/CountryWarHooks.h"
#include "base/SysFunctionManager.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/RentManager.h"
#include "pawn/KPlayerController.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "activity/KOrvanSurviveTicketSelectDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanActivityBoardDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTodayActivitiesPage, KPropertyPageBase, 0)

namespace activity_board {

constexpr int kBoardLogCategory = 13;
// These index both m_apSwitchBtn and m_apPage, and must match the order in which InitWindow meets
// the button and page pairs.
constexpr int32_t kTodayPage = 0, kCountryWarPage = 1, kGuildBattlePage = 2;
constexpr int32_t kCaptionX = 14, kCaptionY = 6;
const KColor kBoardWhite{255, 255, 255, 255};
const KColor kBoardGrey{0xFF, 0x82, 0x82, 0x8C};

bool BoardSwitchOn(int32_t option) { return CSysFunctionManager::IsSwitchOn(option); }
// A text the page needs: 0 and the text, -1 when the table has none.
int BoardText(uint32_t id, KBasicString& out) {
    if (!CStringInfoManager::Exists()) return -1;
    return CStringInfoManager::Instance()->GetStringInfoData(id, out, 1) == 0 ? 0 : -1;
}
// Gives an empty text when there is no window manager, so callers can use the result directly.
KBasicString BoardUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}
// A label takes the text itself. Another window keeps it as its first static text, which is
// replaced once it exists; adding each time would pile texts on top of each other.
void BoardSetText(KWindowBase* window, const KBasicString& text) {
    if (!window) return;
    if (auto* label = dynamic_cast<KLabel*>(window)) {
        label->SetText(text);
        return;
    }
    if (window->GetStaticTextCount() > 0)
        window->SetStaticText(text, 0, 0);
    else
        window->AddStaticText(text, 0, 0, kBoardWhite, kBoardWhite);
}
void BoardSetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}
// A null button counts as not disabled, so the switch handlers still change the page when a button
// is missing.
bool BoardDisabled(const KButtonBase* button) { return button && button->m_nButtonState == eButtonState_Disabled; }
// The join button's four pictures: normal, pressed, disabled, hover.
void JoinButtonPictures(KButtonBase& button) {
    // Each pair is the left and top edge of one state's cut, and every cut is 24 by 19. The
    // pressed picture lies directly under the normal one, at 166, 19.
    static constexpr float kCut[4][2] = {{166, 0}, {166, 19}, {190, 0}, {214, 0}};
    for (int32_t state = 0; state < 4; ++state) {
        button.SetPic(state, KBasicString(u"NCOMPO.UIBUT"));
        KSpellTileFun* tile = button.m_pSpellTile;
        if (!tile) return;
        tile->CutPicX(state, kCut[state][0]);
        tile->CutPicY(state, kCut[state][1]);
        tile->CutPicWidth(state, 24);
        tile->CutPicHeight(state, 19);
        tile->CutPicJambWidth(state, 8);
        tile->CutPicJambHeight(state, 8);
    }
}
template <class... A>
void BoardLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kBoardLogCategory, format, args...);
}

}  // namespace activity_board
using namespace activity_board;

// ---- the board --------------------------------------------------------------------

void KOrvanActivityBoardDlg::class_PropertiesSetup() {}

KOrvanActivityBoardDlg* KOrvanActivityBoardDlg::Find() {
    return KWindowManager::Find<KOrvanActivityBoardDlg>(kKind);
}

// Binds controls by their position among the children: the prize button first, then a switch
// button and its page for each of kPages. Reordering the children in the layout would attach the
// wrong handlers.
void KOrvanActivityBoardDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pPrizeBtn = children.Take<KButtonBase>();
    BindClick(m_pPrizeBtn, [this] { OnShowPrize(); });
    for (int32_t i = 0; i < kPages; ++i) {
        KWindowBase* button = children.Next();
        KWindowBase* page = children.Next();
        // A missing half ends the loop, since the cursor could no longer tell buttons from pages
        // after it.
        if (!button || !page) break;
        m_apSwitchBtn[i] = dynamic_cast<KButtonBase*>(button);
        m_apPage[i] = dynamic_cast<KPropertyPageBase*>(page);
        if (m_apPage[i]) m_Pages.AddPage(m_apPage[i]);
    }
    BindClick(m_apSwitchBtn[kTodayPage], [this] { OnSwitchTodayActivitiesPage(); });
    BindClick(m_apSwitchBtn[kCountryWarPage], [this] { OnSwitchCountryWarPage(); });
    BindClick(m_apSwitchBtn[kGuildBattlePage], [this] { OnSwitchGuildBattlePage(); });
    // A war feature that is switched off loses its button alone. Its page stays in the set, but
    // the player has no button to reach it.
    if (m_apSwitchBtn[kCountryWarPage] && !BoardSwitchOn(FO_ENABLECOUNTRYWAR))
        m_apSwitchBtn[kCountryWarPage]->ShowWindow(eShow_Hide, 0);
    if (m_apSwitchBtn[kGuildBattlePage] && !BoardSwitchOn(FO_ENABLEFOOTHOLDWAR))
        m_apSwitchBtn[kGuildBattlePage]->ShowWindow(eShow_Hide, 0);
    // This comes last because it needs the pages registered and the buttons known.
    SwitchTo(kTodayPage);
    K_GUARD_END(u"KOrvanActivityBoardDlg::InitWindow")
}

// The argument must be one of the three page constants, as it is not range-checked. If that page
// is missing, the current one stays up, and the buttons are refreshed from what is really shown.
void KOrvanActivityBoardDlg::SwitchTo(int32_t page) {
    K_GUARD_BEGIN
    if (m_apPage[page]) m_Pages.ShowPage(m_apPage[page]->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanActivityBoardDlg::SwitchTo")
}

// Returns null both when the page is missing and when the child in that slot has another type, so
// callers must test the result.
KOrvanTodayActivitiesPage* KOrvanActivityBoardDlg::GetTodayPage() const {
    K_GUARD_BEGIN
    return dynamic_cast<KOrvanTodayActivitiesPage*>(m_apPage[kTodayPage]);
    K_GUARD_END(u"KOrvanActivityBoardDlg::GetTodayPage")
}

KOrvanTodayGuildBattlePage* KOrvanActivityBoardDlg::GetGuildBattlePage() const {
    K_GUARD_BEGIN
    return dynamic_cast<KOrvanTodayGuildBattlePage*>(m_apPage[kGuildBattlePage]);
    K_GUARD_END(u"KOrvanActivityBoardDlg::GetGuildBattlePage")
}

void KOrvanActivityBoardDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanActivityBoardDlg::RenderWindow")
}

void KOrvanActivityBoardDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    // A hidden board counts nothing: the prize lockout runs only while shown.
    if (IsHidden()) return;
    KDialogBase::TickWindow(viewport, elapsed);
    if (!m_bPrizeRequestPending) return;
    // Adds up frame times until they exceed kPrizeLockSeconds, then ends the lock that OnShowPrize
    // started. The sum is reset here so that the next lock starts from zero.
    m_dPrizeWaitTime += elapsed;
    if (m_dPrizeWaitTime > kPrizeLockSeconds) {
        m_bPrizeRequestPending = 0;
        m_dPrizeWaitTime = 0.0;
        BoardSetState(m_pPrizeBtn, eButtonState_Normal);
    }
    K_GUARD_END(u"KOrvanActivityBoardDlg::TickWindow")
}

int KOrvanActivityBoardDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // Showing the board always starts on today's page and closes the ticket window, so the two are
    // not left open together. Hiding it hides the pages but keeps their data, which a join through
    // the ticket window still needs.
    if (shown) {
        SwitchTo(kTodayPage);
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kTicketKind, 0);
    } else {
        m_Pages.HideAllPage();
    }
    return result;
    K_GUARD_END(u"KOrvanActivityBoardDlg::OnShowWindow")
}

// Returns 0 when a tip was supplied and 1 when there is none. The placement values are written in
// both cases; the prize button is the one control with a tip here.
int KOrvanActivityBoardDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!hovered || hovered != m_pPrizeBtn) return 1;
    KBasicString text;
    if (BoardText(kPrizeTipText, text) != 0) return 1;
    // The caller receives a pointer to this member, so the data outlives the call. It is cleared
    // first because each query adds the string again.
    m_TipData.ClearTipData();
    m_TipData.AddTipString(text, KOrvanTipReferenceData::kTipWidth, 0, kBoardWhite, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanActivityBoardDlg::QueryTipData")
}

void KOrvanActivityBoardDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanActivityBoardDlg::OnCancel")
}

// Sets every button back to normal and then presses the one whose page is current. With no current
// page, none is pressed.
void KOrvanActivityBoardDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    const KPropertyPageBase* shown = m_Pages.GetCurrentPage();
    for (int32_t i = 0; i < kPages; ++i) {
        BoardSetState(m_apSwitchBtn[i], eButtonState_Normal);
        if (shown && shown == m_apPage[i]) BoardSetState(m_apSwitchBtn[i], eButtonState_Pressed);
    }
    K_GUARD_END(u"KOrvanActivityBoardDlg::RefreshSwitchBtnState")
}

void KOrvanActivityBoardDlg::OnSwitchTodayActivitiesPage() {
    K_GUARD_BEGIN
    if (BoardDisabled(m_apSwitchBtn[kTodayPage])) return;
    SwitchTo(kTodayPage);
    K_GUARD_END(u"KOrvanActivityBoardDlg::OnSwitchTodayActivitiesPage")
}

void KOrvanActivityBoardDlg::OnSwitchCountryWarPage() {
    K_GUARD_BEGIN
    if (BoardDisabled(m_apSwitchBtn[kCountryWarPage])) return;
    SwitchTo(kCountryWarPage);
    // The schedule is asked for after the switch, so the page is already up when the answer
    // arrives.
    SCountryWarHooks::RequestSchedulePage(1);
    K_GUARD_END(u"KOrvanActivityBoardDlg::OnSwitchCountryWarPage")
}

void KOrvanActivityBoardDlg::OnSwitchGuildBattlePage() {
    K_GUARD_BEGIN
    if (BoardDisabled(m_apSwitchBtn[kGuildBattlePage])) return;
    // Asks for page 0 of list kind 1; today's page passes its own GetListKind() in the same place.
    if (CActivityManager::Exists()) CActivityManager::Instance()->C2SGetActivityList(0, 1);
    SwitchTo(kGuildBattlePage);
    K_GUARD_END(u"KOrvanActivityBoardDlg::OnSwitchGuildBattlePage")
}

void KOrvanActivityBoardDlg::OnShowPrize() {
    // A click during the lock is ignored. The board hides itself below, and since its timer stands
    // still while hidden, the lock runs on only after the player has opened the board again.
    K_GUARD_BEGIN
    if (m_bPrizeRequestPending) return;
    if (KWindowManager::Exists()) {
        KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
        KWindowManager::Instance()->ShowDialog(eShow_Show, kPrizeKind, 0);
    }
    if (CActivityManager::Exists()) CActivityManager::Instance()->C2SGetPrizeList(0, 0, 0);
    m_bPrizeRequestPending = 1;
    BoardSetState(m_pPrizeBtn, eButtonState_Disabled);
    K_GUARD_END(u"KOrvanActivityBoardDlg::OnShowPrize")
}

// ---- today's activities -----------------------------------------------------------

void KOrvanTodayActivitiesPage::class_PropertiesSetup() {}

// Looks the page up through the board on each call, so static callbacks need not hold a pointer to
// it. The result is null when the board or its page is missing.
KOrvanTodayActivitiesPage* KOrvanTodayActivitiesPage::FindOnBoard() {
    K_GUARD_BEGIN
    KOrvanActivityBoardDlg* board = KOrvanActivityBoardDlg::Find();
    return board ? board->GetTodayPage() : nullptr;
    K_GUARD_END(u"KOrvanTodayActivitiesPage::FindOnBoard")
}

// As on the board, the controls are taken by child order, so the unused child must be stepped over
// to reach the scroll bar and the page label.
void KOrvanTodayActivitiesPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    SWindowChildCursor children{this};
    m_pList = children.Take<KListCtrl>();
    m_pPrevBtn = children.Take<KButtonBase>();
    m_pNextBtn = children.Take<KButtonBase>();
    m_pDescription = children.Take<KRichEditorBase>();
    children.Next();  // not used
    m_pScrollBar = children.Take<KScrollBarBase>();
    m_pPageLabel = children.Next();
    // The callback is given the list and the row but not the page, which ListCtrl_ClickCallback
    // has to find for itself.
    if (m_pList) m_pList->SetItemClickCallback([](KListCtrl* list, int32_t row) { ListCtrl_ClickCallback(list, row); });
    BindClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    BindClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    // Runs after the controls are bound because it writes to them; it leaves the label at page 1
    // of 1 and both page buttons disabled.
    ClearData();
    K_GUARD_END(u"KOrvanTodayActivitiesPage::InitWindow")
}

void KOrvanTodayActivitiesPage::Destroy() {
    K_GUARD_BEGIN
    m_vecJoinButtons.clear();
    KPropertyPageBase::Destroy();
    ClearActivityData();
    K_GUARD_END(u"KOrvanTodayActivitiesPage::Destroy")
}

// Brings the page to its empty state. The join button pointers go before the list is reset,
// because they point at buttons inside its rows. The remembered selection is cleared too, so that
// no join can refer to a line of the old list.
void KOrvanTodayActivitiesPage::ClearData() {
    K_GUARD_BEGIN
    m_vecJoinButtons.clear();
    if (m_pList) {
        m_pList->Reset();
        m_pList->Reposition();
    }
    if (m_pDescription) m_pDescription->ClearData(1);
    m_nCurrentPage = 0;
    m_nPageCount = 1;
    SetNowPage(0, 1);
    ClearActivityData();
    RememberSelectedLine(nullptr);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::ClearData")
}

void KOrvanTodayActivitiesPage::RememberSelectedLine(const SActivityBoardLine* line) {
    K_GUARD_BEGIN
    if (CActivityManager::Exists()) CActivityManager::Instance()->SetSelectedBoardLine(line);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::RememberSelectedLine")
}

// Empties the owning vector, which frees the lines. A pointer obtained from GetSelectActivityInfo
// must not be used after this.
void KOrvanTodayActivitiesPage::ClearActivityData() {
    K_GUARD_BEGIN
    m_vecLines.clear();
    m_nColumnCount = 0;
    K_GUARD_END(u"KOrvanTodayActivitiesPage::ClearActivityData")
}

// The current page counts from 0 and is shown from 1. With current 1 and count 3 the label ends in
// "2 / 3" and both buttons work; with current 2 it ends in "3 / 3" and the next button is
// disabled.
void KOrvanTodayActivitiesPage::SetNowPage(int32_t current, int32_t count) {
    K_GUARD_BEGIN
    m_nCurrentPage = current;
    m_nPageCount = count;
    KBasicString text;
    BoardText(kPageLabelText, text);
    KBasicString numbers;
    numbers.sprintf(u"%d / %d", current + 1, count);
    text += numbers;
    BoardSetText(m_pPageLabel, text);
    BoardSetState(m_pPrevBtn, current <= 0 ? eButtonState_Disabled : eButtonState_Normal);
    BoardSetState(m_pNextBtn, current + 1 < count ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::SetNowPage")
}

// Sends a request and leaves m_nCurrentPage alone. The page number moves when the reply reaches
// UpdatePageData, so a lost reply leaves the display as it was.
void KOrvanTodayActivitiesPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    if (m_nCurrentPage - 1 < 0 || !CActivityManager::Exists()) return;
    CActivityManager::Instance()->C2SGetActivityList(uint8_t(m_nCurrentPage - 1), GetListKind());
    K_GUARD_END(u"KOrvanTodayActivitiesPage::OnBtnPrevPage")
}

// The upper counterpart of OnBtnPrevPage: on page index 2 of 3, 2 + 1 is not below 3 and nothing
// is sent.
void KOrvanTodayActivitiesPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    if (m_nCurrentPage + 1 >= m_nPageCount || !CActivityManager::Exists()) return;
    CActivityManager::Instance()->C2SGetActivityList(uint8_t(m_nCurrentPage + 1), GetListKind());
    K_GUARD_END(u"KOrvanTodayActivitiesPage::OnBtnNextPage")
}

// ---- filling ----------------------------------------------------------------------

KBasicString KOrvanTodayActivitiesPage::FormatTime(int32_t hour, int32_t minute, const KBasicString& separator,
                                                   const KBasicString& minuteFormat) {
    // The hour is printed without padding. A minute below 10 goes through minuteFormat from the
    // string table, and a larger one is printed plainly: 21 and 45 with a colon as separator give
    // "21:45".
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%d", hour);
    text += separator;
    KBasicString tail;
    if (minute < 10)
        tail.sprintf(minuteFormat.c_str(), minute);
    else
        tail.sprintf(u"%d", minute);
    text += tail;
    return text;
    K_GUARD_END(u"KOrvanTodayActivitiesPage::FormatTime")
}

// Treats m_nStartMinutes as a length added to the time m_nHour:m_nMinute, wrapping at midnight.
// For 23:40 and 90 minutes, the hour is (1 + 23) % 24 = 0 and the minute 30 + 40 = 70, which
// carries over to 1:10.
void KOrvanTodayActivitiesPage::ConditionEnd(const SActivityExCondition& condition, int32_t& hour, int32_t& minute) {
    hour = (condition.m_nStartMinutes / 60 + condition.m_nHour) % 24;
    minute = condition.m_nStartMinutes % 60 + condition.m_nMinute;
    // One carry is enough when m_nMinute is within 0 to 59, as the sum is then at most 118.
    if (minute > 59) {
        minute -= 60;
        hour = (hour + 1) % 24;
    }
}

// Type 25 is tested first, so its caption does not depend on the line's kind. For other types,
// kinds 0 and 1 share a caption, and an unknown kind gives 0, meaning no text.
int32_t KOrvanTodayActivitiesPage::JoinCaption(int32_t activityType, int32_t lineKind) {
    if (activityType == 25) return 225;
    switch (lineKind) {
        case 0:
        case 1: return 131;
        case 2: return 138;
        case 3: return 140;
        case 4: return 139;
        default: return 0;
    }
}

// The values are compared whole and not as bits: 3 matches neither 1 nor 2 and gives 0, which
// UpdatePageData turns into an empty cell.
int32_t KOrvanTodayActivitiesPage::JoinKindText(int32_t showAllowType) {
    switch (showAllowType) {
        case 1: return 6416;
        case 2: return 6417;
        case 4: return 6175;
        case 8: return 6203;
        default: return 0;
    }
}

void KOrvanTodayActivitiesPage::UpdatePageData(uint8_t* payload, size_t length) {
    // The payload starts with four bytes: line count, page count, current page and one that is not
    // read. Records of kLineBytes each follow. Everything old is cleared before the length is
    // checked, so a payload that is too short leaves an empty page.
    K_GUARD_BEGIN
    ClearData();
    if (!payload || length < 4) {
        BoardLog(LOG_WARNING, u"KOrvanTodayActivitiesPage::UpdatePageData() a list of %d bytes\n", int32_t(length));
        return;
    }
    const int32_t current = payload[2], count = payload[1];
    m_nCurrentPage = current;
    m_nPageCount = count;
    int32_t lines = payload[0];
    // The capped count is also written back into the payload, so the caller's buffer changes. A
    // caller that reads the count afterwards sees no more than kMaxLines.
    if (lines > kMaxLines) {
        lines = kMaxLines;
        payload[0] = uint8_t(kMaxLines);
    }
    // Only the lines the payload holds are read.
    const int32_t held = int32_t((length - 4) / kLineBytes);
    if (lines > held) {
        BoardLog(LOG_WARNING, u"KOrvanTodayActivitiesPage::UpdatePageData() %d lines, %d received\n", lines, held);
        lines = held;
    }
    if (lines > 0) {
        KBasicString separator, minuteFormat, slotFormat;
        CRentManager* clock = CRentManager::Exists() ? CRentManager::Instance() : nullptr;
        SGameTm now;
        // The three formats are loaded once for all rows. If one is missing, or the game clock
        // cannot be read and converted, no line is added.
        if (BoardText(kTimeSeparatorText, separator) != 0 || BoardText(kMinuteFormatText, minuteFormat) != 0 ||
            BoardText(kSlotFormatText, slotFormat) != 0 || !clock ||
            CRentManager::TransHoursTotm(clock->GetNowPassedHours(), now) != 0)
            return;
        CActivityManager* activities = CActivityManager::Exists() ? CActivityManager::Instance() : nullptr;
        if (!activities) return;
        for (int32_t i = 0; i < lines; ++i) {
            const uint8_t* r = payload + 4 + kLineBytes * i;
            auto line = std::make_unique<SActivityBoardLine>();
            // The two-byte fields are put together low byte first, so the result does not depend
            // on the machine's byte order or on alignment.
            line->m_wActivityID = uint16_t(r[0] | (r[1] << 8));
            line->m_wInfoIndex = uint16_t(r[2] | (r[3] << 8));
            line->m_byLineKind = r[4];
            line->m_byJoinedCount = r[5];
            line->m_wReserved = uint16_t(r[6] | (r[7] << 8));
            // The reference is taken before the move. Moving the pointer into the vector does not
            // move the line itself, so kept stays valid, also when the vector grows.
            const SActivityBoardLine& kept = *line;
            m_vecLines.push_back(std::move(line));
            // The hook is called as soon as the line is stored, before its row exists and before
            // its ids are looked up.
            OnLineKept(i, kept);
            KListItem* row = m_pList ? m_pList->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1) : nullptr;
            SActivityData* data = nullptr;
            CActivityInfo* info = nullptr;
            SActivityExCondition* condition = nullptr;
            KBasicString name;
            if (activities->GetActivityDataByID(kept.m_wActivityID, data) != 0 || !data ||
                activities->GetActivityInfo(kept.m_wInfoIndex, info) != 0 || !info ||
                BoardText(data->m_dwNameStringID, name) != 0) {
                BoardLog(LOG_WARNING,
                         u"KOrvanTodayActivitiesPage::UpdatePageData() line %d: activity %d entry %d unknown\n", i,
                         int32_t(kept.m_wActivityID), int32_t(kept.m_wInfoIndex));
                return;
            }
            // The result is not checked, because an activity may do without a condition; the
            // pointer is tested where the times are chosen.
            activities->GetActivityExCon(kept.m_wActivityID, condition);
            // The slot number is added only when the day has at least two times to tell apart.
            // m_nTimeIndex counts from 0, so index 0 is shown as 1.
            if (info->m_pDayEntry && info->m_pDayEntry->m_vecTimes.size() >= 2) {
                KBasicString slot;
                slot.sprintf(slotFormat.c_str(), info->m_nTimeIndex + 1);
                name += slot;
            }
            int32_t startHour = 0, startMinute = 0, endHour = 0, endMinute = 0;
            // The condition's times are used when there is a condition and TimesFromCondition()
            // asks for them; otherwise the entry's own times are used. With neither, both stay at
            // 0 hours 0 minutes.
            if (condition && TimesFromCondition()) {
                startHour = condition->m_nHour;
                startMinute = condition->m_nMinute;
                ConditionEnd(*condition, endHour, endMinute);
            } else if (info->m_pTime) {
                startHour = info->m_pTime->m_nStartHour;
                startMinute = info->m_pTime->m_nStartMinute;
                endHour = info->m_pTime->m_nEndHour;
                endMinute = info->m_pTime->m_nEndMinute;
            }
            const int32_t kindText = JoinKindText(data->m_nShowAllowType);
            const KBasicString cells[4] = {name, kindText ? BoardUIText(kindText) : KBasicString(),
                                           FormatTime(startHour, startMinute, separator, minuteFormat),
                                           FormatTime(endHour, endMinute, separator, minuteFormat)};
            // Without a list control the line is still kept, but it gets no cells and no join
            // button.
            if (!row) continue;
            // Kind 0 is drawn grey, and SetButtonState does not enable its button either, so
            // colour and button agree.
            const KColor& colour = kept.m_byLineKind != 0 ? kBoardWhite : kBoardGrey;
            for (const KBasicString& text : cells)
                if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) {
                    cell->SetString(text);
                    cell->SetColor(colour);
                }
            // The join button has to be the row's last cell, because SetButtonState finds it
            // there. A new column belongs before it.
            auto* joinCell = new KListItemWinObject;
            row->AddContent(joinCell, -1);
            if (auto* button = dynamic_cast<KButtonBase*>(joinCell->SetWinObject(u"KButton", kJoinWidth, kJoinHeight))) {
                JoinButtonPictures(*button);
                if (const int32_t caption = LineCaption(data->m_nType, kept.m_byLineKind)) {
                    const KBasicString text = BoardUIText(caption);
                    if (button->GetStaticTextCount() > 0)
                        button->SetStaticText(text, kCaptionX, kCaptionY, 0);
                    else
                        button->AddStaticText(text, kCaptionX, kCaptionY, kBoardWhite, kBoardWhite);
                }
                // Every button starts disabled; selecting its row is what enables it.
                button->SetButtonDefaultState(eButtonState_Disabled);
                // Stores the line's index, which GetSelectedActivityID reads back to get from the
                // selected row to the kept line.
                button->m_nParam = i;
                button->SetCommonButtonSize(1);
                BindClick(button, [this] { OnJoin(); });
                m_vecJoinButtons.push_back(button);
            }
            m_nColumnCount = row->GetContentCount();
        }
    }
    if (m_pList) m_pList->Reposition();
    // Replaces the page 1 of 1 that ClearData wrote, and sets both page buttons from the reply's
    // numbers.
    SetNowPage(current, count);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTodayActivitiesPage::UpdatePageData")
}

// ---- selection and the description ------------------------------------------------

void KOrvanTodayActivitiesPage::ListCtrl_ClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (!list) return;
    // The row is selected first because the two calls below find their line through the list's
    // selection. In the other order they would act on the row picked before.
    list->SelectItem(row, 1, 1);
    KOrvanTodayActivitiesPage* page = FindOnBoard();
    // When the board offers no such page, the list's parent is tried instead.
    if (!page) page = dynamic_cast<KOrvanTodayActivitiesPage*>(list->m_pParent);
    if (!page) return;
    page->SetSelectedIndex(row);
    page->SetButtonState(list, row);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::ListCtrl_ClickCallback")
}

// Despite its name, this returns an index into m_vecLines, taken from the button's m_nParam, or -1
// without a usable selection. With the third row selected the result is 2, whatever that
// activity's id is.
int32_t KOrvanTodayActivitiesPage::GetSelectedActivityID() {
    K_GUARD_BEGIN
    if (!m_pList) return -1;
    const int32_t row = m_pList->GetSelectItemIndex();
    if (row < 0 || row >= int32_t(m_vecJoinButtons.size()) || !m_vecJoinButtons[size_t(row)]) return -1;
    return m_vecJoinButtons[size_t(row)]->m_nParam;
    K_GUARD_END(u"KOrvanTodayActivitiesPage::GetSelectedActivityID")
}

// Returns null when nothing is selected. The line still belongs to m_vecLines, so the pointer is
// good only until the list is next cleared.
SActivityBoardLine* KOrvanTodayActivitiesPage::GetSelectActivityInfo() {
    K_GUARD_BEGIN
    const int32_t id = GetSelectedActivityID();
    if (id < 0 || id >= GetLineCount()) return nullptr;
    return m_vecLines[size_t(id)].get();
    K_GUARD_END(u"KOrvanTodayActivitiesPage::GetSelectActivityInfo")
}

// Ignores its argument and works from the list's own selection.
void KOrvanTodayActivitiesPage::SetSelectedIndex(int32_t) {
    K_GUARD_BEGIN
    const SActivityBoardLine* line = GetSelectActivityInfo();
    // The join acts on the line the player picked.
    RememberSelectedLine(line);
    // The line is remembered before the activity data is looked up, so the selection counts even
    // when there is no description to show.
    SActivityData* data = nullptr;
    if (!line || !CActivityManager::Exists() ||
        CActivityManager::Instance()->GetActivityDataByID(line->m_wActivityID, data) != 0 || !data)
        return;
    KBasicString text;
    if (BoardText(data->m_dwDescStringID, text) != 0) return;
    SetActivityDescript(text);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::SetSelectedIndex")
}

void KOrvanTodayActivitiesPage::SetActivityDescript(const KBasicString& text) {
    K_GUARD_BEGIN
    if (!m_pDescription) return;
    m_pDescription->ClearData(1);
    m_pDescription->AddParagraph(text, kBoardWhite, 0, 0);
    if (m_pScrollBar) {
        // The range is the number of lines that do not fit. If 10 were visible, a text of 14 lines
        // would give 4, and one of 8 would give 0, so there is nothing to scroll.
        m_pScrollBar->SetRange(std::max(0, m_pDescription->GetLineCount() - kVisibleDescLines));
        m_pScrollBar->SetPosition(0);
    }
    m_pDescription->SetCurrentPos(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTodayActivitiesPage::SetActivityDescript")
}

// Disables the join button of every row and then enables the selected one if its line kind is not
// 0, so at most one button can be clicked. It expects the row to be selected already, as the line
// comes from the selection.
void KOrvanTodayActivitiesPage::SetButtonState(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (!list) return;
    for (int32_t i = 0; i < list->GetItemCount(); ++i) {
        KListCtrl::ListItemPack* item = list->GetListItem(i);
        // A missing or empty row gives 0 cells and is passed over, which avoids asking for cell
        // -1.
        const int32_t cells = item ? item->GetContentCount() : 0;
        if (auto* cell = cells ? dynamic_cast<KListItemWinObject*>(item->GetContent(cells - 1)) : nullptr)
            BoardSetState(dynamic_cast<KButtonBase*>(cell->m_pWindow), eButtonState_Disabled);
    }
    if (row < 0 || row >= int32_t(m_vecJoinButtons.size())) return;
    const SActivityBoardLine* line = GetSelectActivityInfo();
    if (line && line->m_byLineKind != 0) BoardSetState(m_vecJoinButtons[size_t(row)], eButtonState_Normal);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::SetButtonState")
}

void KOrvanTodayActivitiesPage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pDescription) m_pDescription->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::OnScrollBarNotify")
}

int KOrvanTodayActivitiesPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (int32_t(command & 0xFFFF) != kWheelCommand || param == 0 || !m_pScrollBar) return 0;
    const int32_t position = m_pScrollBar->GetPosition();
    // One wheel step moves one line, down for a negative param and up for a positive one. Both
    // ends are clamped: at position 4 of range 4 a step down stays at 4, and at 0 a step up stays
    // at 0.
    const int32_t next = param < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0);
    m_pScrollBar->SetPosition(next);
    // Moves the description to the new position along with the bar.
    OnScrollBarNotify(next);
    return 1;
    K_GUARD_END(u"KOrvanTodayActivitiesPage::OnCommand")
}

// ---- joining ----------------------------------------------------------------------

void KOrvanTodayActivitiesPage::OnJoin() {
    K_GUARD_BEGIN
    if (!KOrvanActivityBoardDlg::Find() || !CActivityManager::Exists()) return;
    CActivityManager* activities = CActivityManager::Instance();
    const SActivityBoardLine* line = GetSelectActivityInfo();
    SActivityData* data = nullptr;
    if (!line || activities->GetActivityDataByID(line->m_wActivityID, data) != 0 || !data) return;
    // ConfirmJoinActivity takes no arguments, so the manager must be given the line before it is
    // called; the path through the ticket window also comes after this.
    activities->SetSelectedBoardLine(line);
    // An empty m_vecTicketItems2 means that no ticket has to be chosen. Type 25 then asks for its
    // data from the every-day manager instead of joining.
    if (data->m_vecTicketItems2.empty()) {
        if (data->m_nType == 25) {
            if (CEveryDayActivityManager::Exists()) CEveryDayActivityManager::Instance()->C2GSUpdateAllData();
        } else {
            activities->ConfirmJoinActivity();
        }
        return;
    }
    // A ticket activity: the player picks the ticket in the survival-ticket
    // window, whose OK goes on with the join.
    OpenTicketWindow(*data, 0);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::OnJoin")
}

void KOrvanTodayActivitiesPage::OpenTicketWindow(const SActivityData& data, int32_t guildJoin) {
    K_GUARD_BEGIN
    KOrvanSurviveTicketSelectDlg* tickets = KOrvanSurviveTicketSelectDlg::Find();
    if (!tickets) return;
    // Items from both lists are accepted as tickets, although m_vecTicketItems2 alone decides
    // whether this window is opened at all.
    for (const SActivityItemPair& pair : data.m_vecTicketItems) tickets->AddAcceptableItem(uint32_t(pair.m_nItemID));
    for (const SActivityItemPair& pair : data.m_vecTicketItems2) tickets->AddAcceptableItem(uint32_t(pair.m_nItemID));
    KWindowManager* windows = KWindowManager::Instance();
    windows->ShowDialog(eShow_Show, KOrvanActivityBoardDlg::kTicketKind, 0);
    tickets->m_bGuildJoin = guildJoin;
    // Hiding the board does not close the ticket window, as OnShowWindow does that on showing
    // only. The selected line also survives, and ConfirmFirstJoinOn reads it later.
    windows->ShowDialog(eShow_Hide, KOrvanActivityBoardDlg::kKind, 0);
    if (auto* backpack = windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind))
        backpack->ReceiveAllAlonePage();
    K_GUARD_END(u"KOrvanTodayActivitiesPage::OpenTicketWindow")
}

void KOrvanTodayActivitiesPage::OnFirstJoin() { K_GUARD_BEGIN AskFirstJoin(&OnConfirmFirstJoin);  K_GUARD_END(u"KOrvanTodayActivitiesPage::OnFirstJoin") }

// Asks whether to join the selected activity, naming it in the question. The callback is a
// parameter, so another caller can use the same question with its own answer handler. Without a
// selected line or its data, no box appears.
void KOrvanTodayActivitiesPage::AskFirstJoin(MsgBoxCallBack callback) {
    K_GUARD_BEGIN
    if (!KOrvanActivityBoardDlg::Find() || !CActivityManager::Exists()) return;
    const SActivityBoardLine* line = GetSelectActivityInfo();
    CActivityInfo* info = nullptr;
    if (!line || CActivityManager::Instance()->GetActivityInfo(line->m_wInfoIndex, info) != 0 || !info ||
        !info->m_pData)
        return;
    KBasicString name;
    BoardText(info->m_pData->m_dwNameStringID, name);
    // Marks a message box as open for the player. ConfirmFirstJoinOn takes the mark away again, so
    // a callback passed in here has to end up there or clear it itself.
    KPlayerFace::MainPlayer().SetMessageBoxPending(1);
    KOrvansWindowManager::MessageBox(kJoinQuestionText, name, nullptr, 0, 24, this, callback, 4, 4, 1, 0, 0, 0, nullptr,
                                     0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::AskFirstJoin")
}

// Ignores the pointers it is given and looks the page up again, because the board may have changed
// while the box was open.
void KOrvanTodayActivitiesPage::OnConfirmFirstJoin(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ConfirmFirstJoinOn(FindOnBoard(), answer);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::OnConfirmFirstJoin")
}

void KOrvanTodayActivitiesPage::ConfirmFirstJoinOn(KOrvanTodayActivitiesPage* page, int32_t answer) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Cleared before the answer is examined, so a refusal or an early return below does not leave
    // the player marked as having an open box.
    if (main) main.SetMessageBoxPending(0);
    if (answer != 8 || !main || !CActivityManager::Exists()) return;
    // The selection is read afresh, since a new list may have arrived while the question was open.
    // A null page or a cleared selection ends the join quietly.
    const SActivityBoardLine* line = page ? page->GetSelectActivityInfo() : nullptr;
    CActivityManager* activities = CActivityManager::Instance();
    SActivityData* data = nullptr;
    if (!line || activities->GetActivityDataByID(line->m_wActivityID, data) != 0 || !data) return;
    uint8_t ticketIndex = 0;
    uint32_t ticketItemId = 0;
    // The chosen ticket must still be found under its id and index, as the player could have moved
    // or used it since choosing it. An activity without tickets skips this and sends 0 for both
    // values.
    if (!data->m_vecTicketItems2.empty()) {
        const KOrvanSurviveTicketSelectDlg* tickets = KOrvanSurviveTicketSelectDlg::Find();
        CCompItemData* item = nullptr;
        if (!tickets || !main.GetItemAreaMain() ||
            main.GetItemAreaMain()->GetItemByIDIndex(tickets->m_dwTicketItemID, tickets->m_byTicketIndex, item) !=
                CItemAreaMain::kFound ||
            !item) {
            BoardLog(LOG_NOTICE, u"KOrvanTodayActivitiesPage::OnConfirmFirstJoin() the ticket left the backpack\n");
            return;
        }
        ticketIndex = tickets->m_byTicketIndex;
        ticketItemId = tickets->m_dwTicketItemID;
    }
    KPlayerController* controller = main.GetPlayerController();
    const int32_t state = controller ? controller->GetCurrentStateID() : -1;
    // In these player states nothing is sent to the server; the player just gets activity result
    // 0.
    switch (state) {
        case EPS_Run:
        case EPS_Die:
        case 4:  // the item-mall service state
        case EPS_Trade:
        case EPS_Talk:
        case EPS_Logout: activities->ShowActivityResult(0); return;
        default: break;
    }
    // The server is sent the line's info index, which names the entry, and not the activity id
    // used for the lookups above.
    activities->C2SJoinActivity(line->m_wInfoIndex, ticketIndex, ticketItemId);
    K_GUARD_END(u"KOrvanTodayActivitiesPage::ConfirmFirstJoinOn")
}
