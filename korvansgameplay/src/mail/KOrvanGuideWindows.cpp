// The guide (mentor) windows: the candidate list (1557), the guide window
// (1558) and the invitation box (1559).
#include "mail/KOrvanGuideWindows.h"

#include "MailWindowSupport.h"

#include <cstdio>
#include <string>

#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "base/NpcMenuHooks.h"
#include "core/KException.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "team/TeamManager.h"
#include "ui/KButton.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

// Runs three windows that talk to the servers through SendGuide. The list asks for a page of
// candidates, UpdateGuideList fills the rows from the record that comes back, and a row's button
// sends an invitation. The guide window shows the points as a percentage and a bar, switches
// guiding on or off and claims the bonus. The invitation box serves both sides, and its mode picks
// the text and buttons. Handlers send and return without waiting.
IMPLEMENT_KRUNTIME_CLASS(KOrvanInviteGuideListDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuideSystemDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanInviteGuideWaitingDlg, KDialogBase, 0)

void KOrvanInviteGuideListDlg::class_PropertiesSetup() {}
void KOrvanGuideSystemDlg::class_PropertiesSetup() {}
void KOrvanInviteGuideWaitingDlg::class_PropertiesSetup() {}

KOrvanInviteGuideListDlg::~KOrvanInviteGuideListDlg() noexcept(false) = default;
KOrvanGuideSystemDlg::~KOrvanGuideSystemDlg() noexcept(false) = default;
KOrvanInviteGuideWaitingDlg::~KOrvanInviteGuideWaitingDlg() noexcept(false) = default;

namespace {

constexpr int32_t kMentorFunction = 59;
constexpr int32_t kGuideTeamKind = 2;
// The level itself is not enough: OnBtnActiveGuide turns back 70 and lets 71 through.
constexpr int32_t kGuideLevel = 70;

template <class T>
T* FindGuideWindow() {
    return KWindowManager::Find<T>(T::kKind);
}

// Without the string manager the result is an empty text, so callers need no test of their own.
KBasicString GuideText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text, 0);
    return text;
}

KBasicString GuideUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Widens each char to one UTF-16 unit, which is right only for ASCII. The callers pass numbers
// with a slash, a point or a percent sign.
KBasicString Ascii(const std::string& text) {
    std::u16string out(text.begin(), text.end());
    return KBasicString(std::u16string_view(out));
}

// Gives 0 when there is no main player.
uint64_t OwnId() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? uint64_t(main.GetObjectID()) : 0;
}

// One guide request: the id, then the trailing bytes; 'length' is the whole
// message's.
void SendGuide(uint8_t route, uint8_t sub, uint64_t id, int32_t length, int32_t value = -1) {
    // Three lengths have a layout. 8 is the header and four zero bytes, with the id left out; 12
    // is the header and the id; 16 adds four trailing bytes to that. The length is not sent from
    // here as a field but decides what is written, so another value would give a message of a
    // different size than asked for.
    CMessageWriter message;
    WriteProtoHeader(message, route, eMainFuncType_Guide, sub);
    if (length >= 12) message.WriteU64(id);
    if (length == 16) {
        // Sub 2 carries its value, the page, as a full 32-bit number. The other requests of this
        // length put it in one byte and pad with three zeros; the default of -1 turns into 0
        // there.
        if (value >= 0 && sub == 2) {
            message.WriteU32(uint32_t(value));
        } else {
            message.WriteU8(value >= 0 ? uint8_t(value) : 0);
            message.WriteZeros(3);
        }
    } else if (length == 8) {
        message.WriteZeros(4);
    }
    SendGameMessage(message, false);
}

void EndMentorTalk() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main && SNpcMenuHooks::HasNpcMenu()) main.ToggleNpcFuncView(2, kMentorFunction, 0);
}

// Both must hold: the player leads the team, and the team is of the guide kind. A leader of an
// ordinary team gets false.
bool LeadsGuideTeam() {
    if (!CTeamManager::Exists()) return false;
    const CTeamManager* team = CTeamManager::Instance();
    return team->IsLeader() && team->GetTeamKind() == kGuideTeamKind;
}

// The name need not end in a zero: one that fills all kNameUnits is taken whole, and the bound
// keeps the loop from reading past the field.
KBasicString CandidateName(const SGuideListRecord::SEntry& entry) {
    int32_t n = 0;
    while (n < SGuideListRecord::kNameUnits && entry.szName[n] != 0) ++n;
    return KBasicString(entry.szName, n);
}

using mail_windows::Disabled;

// Gives null both for an index past the end and for a child that is not a button, so a changed
// layout leaves a button unbound instead of miscast. The index must not be negative.
KButtonBase* ButtonAt(const KVector<KWindowBase*>& children, int32_t index) {
    return index < children.Count() ? dynamic_cast<KButtonBase*>(children[index]) : nullptr;
}

}  // namespace

// ---- the candidate list ---------------------------------------------------------------------------

void KOrvanInviteGuideListDlg::SetInviteButtonPics(KButtonBase& button) {
    K_GUARD_BEGIN
    // Normal, pressed, disabled and lit, each a 24 x 19 cut of one picture
    // with 8 x 8 corners.
    static constexpr float kCut[4][2] = {{166, 0}, {166, 19}, {190, 0}, {214, 0}};
    // The cuts lie side by side, 24 apart from 166: 166, 190 and 214. The pressed one sits right
    // below the normal one, at y 19. The tile is read after SetPic in each pass, and a missing
    // tile ends the loop with the remaining states unset.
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
    K_GUARD_END(u"KOrvanInviteGuideListDlg::SetInviteButtonPics")
}

KOrvanInviteGuideListDlg* KOrvanInviteGuideListDlg::Find() { return FindGuideWindow<KOrvanInviteGuideListDlg>(); }

void KOrvanInviteGuideListDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The members are bound by position in the layout: 1, 2 and 3 for the buttons and 9 for the
    // list. Moving a child in the layout means changing the number here.
    m_pCloseBtn = ButtonAt(m_vecChild, 1);
    m_pPrevBtn = ButtonAt(m_vecChild, 2);
    m_pNextBtn = ButtonAt(m_vecChild, 3);
    m_pList = m_vecChild.Count() > 9 ? dynamic_cast<KListCtrl*>(m_vecChild[9]) : nullptr;
    if (m_pCloseBtn) m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    if (m_pPrevBtn) m_pPrevBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnPageUp(); };
    if (m_pNextBtn) m_pNextBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnPageDown(); };
    UpdateRenderString();
    K_GUARD_END(u"KOrvanInviteGuideListDlg::InitWindow")
}

// The row buttons are plain pointers to windows living in the list's cells. They are dropped
// before the base class destroys the children, so none is left pointing at a dead window.
void KOrvanInviteGuideListDlg::Destroy() {
    K_GUARD_BEGIN
    m_pGuideList.reset();
    m_vecRowButtons.clear();
    m_nPage = m_nPageCount = 0;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanInviteGuideListDlg::Destroy")
}

// Pages count from 0 in the request; the text on screen adds 1.
void KOrvanInviteGuideListDlg::RequestPage(int32_t page) { K_GUARD_BEGIN SendGuide(eDestServerType_Center, 2, OwnId(), 16, page);  K_GUARD_END(u"KOrvanInviteGuideListDlg::RequestPage") }

int KOrvanInviteGuideListDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // With both at 0 the paging handlers do nothing until the answer brings the real numbers.
        m_nPage = m_nPageCount = 0;
        RequestPage(0);
    } else {
        ClearGuideData();
    }
    return result;
    K_GUARD_END(u"KOrvanInviteGuideListDlg::OnShowWindow")
}

// Takes ownership of the record and keeps it, because OnInvite later reads the candidate from it
// by row. A null record empties the list and stops there. Rows and button pointers are cleared
// together, since the old buttons go with their rows.
void KOrvanInviteGuideListDlg::UpdateGuideList(std::unique_ptr<SGuideListRecord> record) {
    K_GUARD_BEGIN
    m_pGuideList = std::move(record);
    if (m_pList) m_pList->Reset();
    m_vecRowButtons.clear();
    if (!m_pGuideList) return;
    // The answer's page replaces the one the paging buttons had counted to, so the window follows
    // the server.
    m_nPage = m_pGuideList->byHeader0;
    m_nPageCount = m_pGuideList->byHeader1;
    // The count comes from the message, so it is capped at the size of aEntries; a larger one
    // would read past the array.
    const int32_t count = std::min<int32_t>(m_pGuideList->byCount, SGuideListRecord::kEntries);
    const KBasicString valueFormat = GuideText(17537);
    for (int32_t i = 0; i < count && m_pList; ++i) {
        const SGuideListRecord::SEntry& entry = m_pGuideList->aEntries[i];
        KListItem* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, 26, 0, 0);
        if (!row) continue;
        KBasicString value;
        // The second value is put into string 17537 and then appended to the name, so both share
        // one column.
        value.sprintf(valueFormat.c_str(), int32_t(entry.byValueB));
        auto* name = new KListItemLabel;
        name->SetLabel(CandidateName(entry) + value);
        row->AddContent(name, 3);
        auto* number = new KListItemInteger;
        number->SetValue(entry.byValueA);
        row->AddContent(number, 4);
        auto* cell = new KListItemWinObject;
        row->AddContent(cell, 7);
        auto* button = dynamic_cast<KButtonBase*>(cell->SetWinObject(u"KButton", 65, 24));
        if (!button) continue;
        // Candidates above level 70 keep their button: the server decides.
        button->m_bHidden = 0;
        SetInviteButtonPics(*button);
        SStaticText caption;
        caption.m_strText = GuideUIText(94);
        int32_t width = 0;
        if (g_KRenderInterface) width = int32_t(g_KRenderInterface->CalcTextWidth(caption.m_strText.c_str(), 14, 0));
        // Centres the caption in the 65-pixel button: a text 31 pixels wide starts at 17. Without
        // a renderer the width stays 0 and the text starts at 32.
        button->SetStaticText(caption.m_strText, (65 - width) / 2, 5, 0);
        button->m_wSubCommand = kRowButtonSub;
        // The parameter is the index into aEntries, not the place in m_vecRowButtons. The two
        // differ once a row without a button has been skipped. OnCommand gets it back with the
        // click.
        button->m_nParam = i;
        m_vecRowButtons.push_back(button);
    }
    if (m_pList) m_pList->Reposition();
    RefreshUI();
    K_GUARD_END(u"KOrvanInviteGuideListDlg::UpdateGuideList")
}

// The text and the button states both derive from the page and the page count, so they are renewed
// together after either changes.
void KOrvanInviteGuideListDlg::RefreshUI() {
    K_GUARD_BEGIN
    UpdateRenderString();
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanInviteGuideListDlg::RefreshUI")
}

// Empties what is on screen but keeps the record, which stays until the next UpdateGuideList or
// Destroy.
void KOrvanInviteGuideListDlg::ClearGuideData() {
    K_GUARD_BEGIN
    if (m_pList) m_pList->Reset();
    m_vecRowButtons.clear();
    UpdateRenderString();
    UpdateAllBtnState();
    K_GUARD_END(u"KOrvanInviteGuideListDlg::ClearGuideData")
}

// Page 2 of 5 reads 3/5, and a count of 0 is shown as 1, so an empty list reads 1/1. The cache has
// to be released because the text is drawn into it.
void KOrvanInviteGuideListDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    m_strPage = Ascii(std::to_string(m_nPage + 1) + "/" + std::to_string(std::max(m_nPageCount, 1)));
    ReleaseCache();
    K_GUARD_END(u"KOrvanInviteGuideListDlg::UpdateRenderString")
}

// Both buttons start disabled and are then enabled as the page allows. With three pages, page 0
// enables next, page 1 both and page 2 previous; with fewer than two pages both stay disabled.
void KOrvanInviteGuideListDlg::UpdateAllBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* b : {m_pPrevBtn, m_pNextBtn})
        if (b) b->ForceButtonState(eButtonState_Disabled);
    if (m_nPageCount < 2) return;
    if (m_nPage == 0) {
        if (m_pNextBtn) m_pNextBtn->ForceButtonState(eButtonState_Normal);
        return;
    }
    if (m_pPrevBtn) m_pPrevBtn->ForceButtonState(eButtonState_Normal);
    if (m_nPage + 1 < m_nPageCount && m_pNextBtn) m_pNextBtn->ForceButtonState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanInviteGuideListDlg::UpdateAllBtnState")
}

// The page moves before the answer arrives, while the buttons keep their old state until then. The
// test against 0 therefore stops quick repeated clicks at the first page.
void KOrvanInviteGuideListDlg::OnBtnPageUp() {
    K_GUARD_BEGIN
    if (Disabled(m_pPrevBtn) || m_nPage == 0) return;
    RequestPage(--m_nPage);
    K_GUARD_END(u"KOrvanInviteGuideListDlg::OnBtnPageUp")
}

// As in OnBtnPageUp, the bound is tested besides the button: on page 1 of 3 one click asks for
// page 2, and a second one finds 3 >= 3 and sends nothing.
void KOrvanInviteGuideListDlg::OnBtnPageDown() {
    K_GUARD_BEGIN
    if (Disabled(m_pNextBtn) || m_nPage + 1 >= m_nPageCount) return;
    RequestPage(++m_nPage);
    K_GUARD_END(u"KOrvanInviteGuideListDlg::OnBtnPageDown")
}

// The low 16 bits of the command are the event and the high 16 the sub command set on the row's
// button. The parameter is checked as a full intptr_t before it is cut to 32 bits. Anything else
// returns 0.
int KOrvanInviteGuideListDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == eCmd_LClick && (command >> 16) == kRowButtonSub && param >= 0 &&
        param < SGuideListRecord::kEntries) {
        OnInvite(int32_t(param));
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanInviteGuideListDlg::OnCommand")
}

// The row is checked against the record's count as well as the array size: an index within the
// array can still lie beyond the candidates received.
void KOrvanInviteGuideListDlg::OnInvite(int32_t row) {
    K_GUARD_BEGIN
    if (!m_pGuideList || row < 0 || row >= m_pGuideList->byCount || row >= SGuideListRecord::kEntries) return;
    const SGuideListRecord::SEntry& entry = m_pGuideList->aEntries[row];
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A candidate for whom IsRejectGuider answers true gets no request; the player sees message
    // 17538 instead.
    if (main && main.IsRejectGuider(CandidateName(entry))) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(17538);
        return;
    }
    SendGuide(eDestServerType_Center, 3, entry.qwPlayerID, 16);
    K_GUARD_END(u"KOrvanInviteGuideListDlg::OnInvite")
}

void KOrvanInviteGuideListDlg::OnCancel() {
    K_GUARD_BEGIN
    if (Disabled(m_pCloseBtn)) return;
    ShowWindow(eShow_Hide, 0);
    EndMentorTalk();
    K_GUARD_END(u"KOrvanInviteGuideListDlg::OnCancel")
}

void KOrvanInviteGuideListDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanInviteGuideListDlg::RenderWindow")
}

// The page text lies in the cache with the background, under the children;
// a new page or page count releases the cache (UpdateRenderString).
void KOrvanInviteGuideListDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor colour{GetAlphaLevel(0), 213, 190, 179};
    renderer->DrawText(105, 437, m_strPage.c_str(), &colour, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanInviteGuideListDlg::RenderCachedContent")
}

// ---- the guide window -----------------------------------------------------------------------------

KOrvanGuideSystemDlg* KOrvanGuideSystemDlg::Find() { return FindGuideWindow<KOrvanGuideSystemDlg>(); }

// The two captions are loaded once here and picked in OnShowWindow. The bar is kept as a plain
// window, since it is used for its size, visibility and tile alone.
void KOrvanGuideSystemDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_strStart = GuideText(17506);
    m_strStop = GuideText(17507);
    m_pCloseBtn = ButtonAt(m_vecChild, 0);
    m_pActiveBtn = ButtonAt(m_vecChild, 1);
    m_pBonusBtn = ButtonAt(m_vecChild, 2);
    m_pBar = m_vecChild.Count() > 4 ? m_vecChild[4] : nullptr;
    if (m_pCloseBtn) m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    if (m_pActiveBtn)
        m_pActiveBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnActiveGuide(); };
    if (m_pBonusBtn) m_pBonusBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnGetBonus(); };
    K_GUARD_END(u"KOrvanGuideSystemDlg::InitWindow")
}

// Computes everything shown from the player's points, with 0 points when there is no main player.
// The bonus button is enabled from kFullPoints upwards.
void KOrvanGuideSystemDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const int32_t points = main ? main.GetGuidePoints() : 0;
    if (m_pBonusBtn)
        m_pBonusBtn->ForceButtonState(points > kFullPoints - 1 ? eButtonState_Normal : eButtonState_Disabled);
    // The percentage cut (not rounded) to two decimals: only full points
    // read 100.00.
    const int32_t hundredths = int32_t(int64_t(points) * 10000 / kFullPoints);
    // Hundredths of 5007 give a whole part of 50 and the text 50.07%; the %02d keeps the zero
    // after the point.
    m_nPercent = hundredths / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d%%", hundredths / 100, hundredths % 100);
    m_strPercent = Ascii(text);
    m_strPoints = GuideUIText(6708) + m_strPercent;
    // The text wraps within the window: lines of 197 pixels at size 14.
    KWindowManager::BreakLine(m_strPoints, kPointsTextWidth, 14);
    if (m_pBar) m_pBar->m_nWidth = BarWidth();
    ReleaseCache();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuideSystemDlg::UpdateRenderString")
}

int KOrvanGuideSystemDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        UpdateRenderString();
        // Leading a guide team shows that guiding is on even if the flag still says 0, so the flag
        // is raised before the caption is chosen. It is not lowered here.
        if (m_nRelationFlag == 0 && LeadsGuideTeam()) m_nRelationFlag = 1;
        if (m_pActiveBtn) m_pActiveBtn->SetStaticText(m_nRelationFlag ? m_strStop : m_strStart, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanGuideSystemDlg::OnShowWindow")
}

// The window is hidden first, so it closes even when no request follows.
void KOrvanGuideSystemDlg::OnBtnActiveGuide() {
    K_GUARD_BEGIN
    if (Disabled(m_pActiveBtn)) return;
    ShowWindow(eShow_Hide, 0);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || main.GetLev() <= kGuideLevel) return;
    // Guiding cannot be stopped from here while the player still leads a guide team: message 17529
    // is shown and nothing is sent.
    if (m_nRelationFlag && LeadsGuideTeam()) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(17529);
        return;
    }
    // The value is the wanted state, 1 to start and 0 to stop. The flag itself is left as it is.
    SendGuide(eDestServerType_Center, 5, OwnId(), 16, m_nRelationFlag ? 0 : 1);
    K_GUARD_END(u"KOrvanGuideSystemDlg::OnBtnActiveGuide")
}

void KOrvanGuideSystemDlg::OnBtnGetBonus() {
    // This request goes to the game server, not the center server as the others do, and its length
    // of 8 leaves the id out.
    K_GUARD_BEGIN
    SendGuide(eDestServerType_Game, 9, 0, 8);
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanGuideSystemDlg::OnBtnGetBonus")
}

void KOrvanGuideSystemDlg::OnCancel() {
    K_GUARD_BEGIN
    if (Disabled(m_pCloseBtn)) return;
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanGuideSystemDlg::OnCancel")
}

void KOrvanGuideSystemDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The bar picture is the window's to draw (at its own place, in the
    // bar's green): left out of the children's drawing.
    m_bDrawBar = m_pBar && !m_pBar->m_bHidden;
    // The bar is hidden only for the base class's drawing and shown again afterwards. m_bDrawBar
    // keeps its real visibility for RenderCachedContent, which would otherwise find it hidden.
    if (m_bDrawBar) m_pBar->m_bHidden = 1;
    KDialogBase::RenderWindow(origin, mode);
    if (m_bDrawBar) m_pBar->m_bHidden = 0;
    K_GUARD_END(u"KOrvanGuideSystemDlg::RenderWindow")
}

// The points text and the bar lie in the cache with the background, under
// the children; new points release the cache (UpdateRenderString).
void KOrvanGuideSystemDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor white{255, 255, 255, 255};
    renderer->DrawText(32, 64, m_strPoints.c_str(), &white, int32_t(0), 1, 14);
    // m_bDrawBar is true only when m_pBar is set, so testing it first also guards the pointer. A
    // width of 0 draws nothing.
    if (m_bDrawBar && m_pBar->m_pSpellTile && BarWidth() > 0) {
        const KColor green{GetAlphaLevel(0), 108, 199, 0};
        m_pBar->m_pSpellTile->DrawSpellTile(float(kBarX), float(kBarY), float(BarWidth()), float(m_pBar->m_nHeight),
                                            1.0f, 1.0f, 0, green, 1, -1, 1);
    }
    K_GUARD_END(u"KOrvanGuideSystemDlg::RenderCachedContent")
}

// ---- the invitation box ---------------------------------------------------------------------------

KOrvanInviteGuideWaitingDlg* KOrvanInviteGuideWaitingDlg::Find() { return FindGuideWindow<KOrvanInviteGuideWaitingDlg>(); }

// The box starts in the mode of the player's own request. Accept, reject and wait are kept as
// plain windows, and the wait button gets no handler here.
void KOrvanInviteGuideWaitingDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_nMode = kModeOwn;
    const int32_t n = m_vecChild.Count();
    m_pCloseBtn = ButtonAt(m_vecChild, 0);
    m_pAcceptBtn = n > 1 ? m_vecChild[1] : nullptr;
    m_pRejectBtn = n > 2 ? m_vecChild[2] : nullptr;
    m_pWaitBtn = n > 3 ? m_vecChild[3] : nullptr;
    m_pText = n > 6 ? dynamic_cast<KRichEditorBase*>(m_vecChild[6]) : nullptr;
    m_pTimeBar = n > 7 ? dynamic_cast<KTimeBar*>(m_vecChild[7]) : nullptr;
    if (m_pCloseBtn) m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    if (m_pAcceptBtn)
        m_pAcceptBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAcceptInvite(); };
    if (m_pRejectBtn)
        m_pRejectBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnRejectInvite(); };
    K_GUARD_END(u"KOrvanInviteGuideWaitingDlg::InitWindow")
}

int KOrvanInviteGuideWaitingDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) RefreshUI();
    return result;
    K_GUARD_END(u"KOrvanInviteGuideWaitingDlg::OnShowWindow")
}

// Rebuilds the box from m_nMode and m_strName, so both must be set before it is shown. The invited
// text takes the name once, the other one twice.
void KOrvanInviteGuideWaitingDlg::RefreshUI() {
    K_GUARD_BEGIN
    KBasicString text;
    if (m_nMode == kModeInvited)
        text.sprintf(GuideText(17501).c_str(), m_strName);
    else
        text.sprintf(GuideText(17500).c_str(), m_strName, m_strName);
    m_strText = text;
    if (m_pText) {
        m_pText->ClearData(1);
        m_pText->AddParagraph(text, KColor{255, 255, 255, 255}, 0, 0);
    }
    // All three are hidden first and then those of the mode shown, so a change of mode leaves no
    // button of the other behind. An invited player sees accept and reject, the one waiting sees
    // the wait button.
    for (KWindowBase* b : {m_pAcceptBtn, m_pRejectBtn, m_pWaitBtn})
        if (b) b->ShowWindow(eShow_Hide, 0);
    KWindowBase* const shown[] = {m_nMode == kModeInvited ? m_pAcceptBtn : m_pWaitBtn,
                                  m_nMode == kModeInvited ? m_pRejectBtn : nullptr};
    for (KWindowBase* b : shown)
        if (b) b->ShowWindow(eShow_Show, 0);
    // Each refresh starts the countdown again from the full kWaitSeconds.
    SetTimeBar(kWaitSeconds);
    ReleaseCache();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanInviteGuideWaitingDlg::RefreshUI")
}

void KOrvanInviteGuideWaitingDlg::SetTimeBar(float seconds) {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return;
    m_pTimeBar->SetTimeMax(seconds);
    m_pTimeBar->StartTimer();
    m_pTimeBar->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanInviteGuideWaitingDlg::SetTimeBar")
}

// The answer names the other player by m_qwPlayerID; with a length of 12 nothing follows the id.
void KOrvanInviteGuideWaitingDlg::OnAcceptInvite() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    SendGuide(eDestServerType_Center, 7, m_qwPlayerID, 12);
    K_GUARD_END(u"KOrvanInviteGuideWaitingDlg::OnAcceptInvite")
}

void KOrvanInviteGuideWaitingDlg::OnRejectInvite() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    SendGuide(eDestServerType_Center, 6, m_qwPlayerID, 12);
    K_GUARD_END(u"KOrvanInviteGuideWaitingDlg::OnRejectInvite")
}

// What closing means depends on whose id the box holds, not on m_nMode. With the player's own id
// it ends the mentor talk and sends sub 4; with another's id it sends the same refusal as
// OnRejectInvite.
void KOrvanInviteGuideWaitingDlg::OnCancel() {
    K_GUARD_BEGIN
    if (Disabled(m_pCloseBtn)) return;
    ShowWindow(eShow_Hide, 0);
    if (m_qwPlayerID == OwnId()) {
        EndMentorTalk();
        SendGuide(eDestServerType_Center, 4, OwnId(), 16);
    } else {
        SendGuide(eDestServerType_Center, 6, m_qwPlayerID, 12);
    }
    K_GUARD_END(u"KOrvanInviteGuideWaitingDlg::OnCancel")
}
