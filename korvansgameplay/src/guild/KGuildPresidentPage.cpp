// KGuildPresidentPage, KGuildPresidentPage_CN: the guild setup window's
// president page.
#include "guild/KGuildPresidentPage.h"

#include <algorithm>
#include <cstring>

#include "base/PopupCallbackData.h"
#include "guild/GuildSetupSupport.h"
#include "base/SysFunctionManager.h"
#include "base/SocialChatHooks.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "guild/PlayerGuildState.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// The president page edits a guild's recruit type, statement, rank names, rank rights and
// withdrawal limits, and holds those edits locally until OK. InitWindow ties layout children to
// members and handlers, and BeginPage then loads the stored values through UpdateSetupData. Clicks
// and popup answers change the page's copies and raise changed flags, and RefreshButtonState turns
// those flags into the state of the OK button. One selected rank, m_eSelectRank, decides which
// rank's rights and limits the shared check boxes and limit buttons show, so each handler that
// stores a right or a limit checks it first. OnOK hands the copies and their flags to the guild
// manager, while OnCancel drops the rank flags and hides the page. The CN page supplies its own
// limit button width, button placement and tip.
IMPLEMENT_KRUNTIME_CLASS(KGuildPresidentPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildPresidentPage_CN, KGuildPresidentPage, 0)

using namespace social_wire;
using namespace guild_setup;

void KGuildPresidentPage::class_PropertiesSetup() {}
void KGuildPresidentPage_CN::class_PropertiesSetup() {}

namespace {

using namespace guild_setup;

// Gives an empty string when there is no guild manager or the rank is outside 0 to 5, so callers
// can hand the result straight to a caption or an edit.
KBasicString PresidentRankName(int32_t rank) {
    KBasicString name;
    if (CGuildManager* guild = Guild(); guild && rank >= 0 && rank <= 5) guild->GetStrGuildRank(name, rank);
    return name;
}

// Chooses between two word checks. Rank names pass true and use HasForbiddenWord, while the
// statement passes false and uses HasForbiddenChatWord.
bool PresidentForbidden(const KBasicString& text, bool alsoCreateWords) {
    return alsoCreateWords ? SSocialChatHooks::HasForbiddenWord(text) : SSocialChatHooks::HasForbiddenChatWord(text);
}

}  // namespace

// ---- binding ------------------------------------------------------------------------------

KOrvanGuildSetupDlg* KGuildPresidentPage::Host() const {
    // Climbs the parent chain until a window proves to be the setup dialog, so the page may sit at
    // any depth below it. The result is null while the page has no such ancestor, and callers test
    // for that.
    K_GUARD_BEGIN
    for (KWindowBase* w = m_pParent; w; w = w->m_pParent)
        if (auto* host = dynamic_cast<KOrvanGuildSetupDlg*>(w)) return host;
    return nullptr;
    K_GUARD_END(GuardName(u"Host").c_str())
}

// The applicant list and the level groups are children that the base class may tear down, so the
// page lets go of these pointers before it calls the base Destroy.
void KGuildPresidentPage::Destroy() {
    K_GUARD_BEGIN
    m_pApplicantList = nullptr;
    m_vecLevelGroup[0] = m_vecLevelGroup[1] = nullptr;
    KPropertyPageBase::Destroy();
    K_GUARD_END(GuardName(u"Destroy").c_str())
}

// Starts with no rank marked as edited and all limits at zero. The real limits arrive later, when
// UpdateSetupData reads them from the guild record.
void KGuildPresidentPage::Init() {
    K_GUARD_BEGIN
    KPropertyPageBase::Init();
    std::fill(std::begin(m_bRankNameChanged), std::end(m_bRankNameChanged), 0);
    std::fill(std::begin(m_bRightChanged), std::end(m_bRightChanged), 0);
    std::fill(std::begin(m_bDrawMoneyChanged), std::end(m_bDrawMoneyChanged), 0);
    std::fill(std::begin(m_bDrawItemChanged), std::end(m_bDrawItemChanged), 0);
    std::fill(std::begin(m_nDrawMoney), std::end(m_nDrawMoney), 0u);
    std::fill(std::begin(m_nDrawItem), std::end(m_nDrawItem), 0u);
    K_GUARD_END(GuardName(u"Init").c_str())
}

// Children are found by position alone, so the order in the layout is a contract: 0 to 2 are
// buttons, 3 the statement, 4 to 8 the rank buttons, 9 onward the check boxes, 20 and 21 the limit
// buttons, 22 to 27 the rank names. Inserting a child in the layout shifts every later index here.
void KGuildPresidentPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // A layout with too few children yields null instead of an access past the end, which is why
    // the rest of the page tests its controls before using them.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    // Drops the click's own arguments, so that a handler without parameters can serve as a button
    // callback. A missing button is skipped.
    auto bind = [](KButtonBase* button, auto handler) {
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    KOrvanGuildSetupDlg* host = Host();
    m_pOKButton = AsButton(child(0));
    m_pCancelButton = AsButton(child(1));
    m_pUploadBadgeButton = AsButton(child(2));
    m_pStatementEditor = As<KOrvanPopupRichEditor>(child(3));
    // The host files popup answers under numbers: 3 for the statement, and 4 plus the rank for the
    // rank names, so the name of rank 2 answers under 6.
    if (host) host->SetWinObjectCallback(3, m_pStatementEditor);
    // Rank 0 has no switch button, so the array is used from index 1. Rank 1 is child 4 and rank 5
    // is child 8.
    for (int32_t r = 1; r <= 5; ++r) {
        m_pRankSwitchButton[r] = AsButton(child(3 + r));
        bind(m_pRankSwitchButton[r], [this, r] {
            switch (r) {
            case 1: OnSwitchPage2(); break;
            case 2: OnSwitchPage3(); break;
            case 3: OnSwitchPage4(); break;
            case 4: OnSwitchPage5(); break;
            default: OnSwitchPage6(); break;
            }
        });
    }
    for (int32_t k = 0; k < kBoxes; ++k) {
        m_pAuthorityCheckBox[k] = As<KCheckBox>(child(9 + k));
        // The box reports its bit as its sub id, whatever the layout says.
        if (m_pAuthorityCheckBox[k]) m_pAuthorityCheckBox[k]->m_wID = uint16_t(kBoxBits[k]);
    }
    m_pDrawMoneyButton = AsButton(child(20));
    m_pDrawItemButton = AsButton(child(21));
    for (int32_t r = 0; r < kRanks; ++r) {
        m_pRankNameEdit[r] = As<KOrvanPopupEdit>(child(22 + r));
        if (host) host->SetWinObjectCallback(4 + r, m_pRankNameEdit[r]);
    }
    // The description and its scroll bar are optional and push the remaining children back by two.
    // Without them the last six controls start at 28 and 34 children are expected; with them they
    // start at 30 and 36 are expected.
    int32_t next = 28;
    if (HasDescription()) {
        m_pDescriptionText = As<KRichEditorBase>(child(28));
        m_pDescriptionScroll = As<KScrollBarBase>(child(29));
        next = 30;
    }
    m_pApplicantList = As<KWantAddGuildPlayerList>(child(next));
    m_pRecruitTypeCombo = As<KComboBox>(child(next + 1));
    m_pDrawMoneyTail = child(next + 2);
    m_pDrawItemTail = child(next + 3);
    m_vecLevelGroup[0] = child(next + 4);
    m_vecLevelGroup[1] = child(next + 5);
    // A short layout is only reported. The page goes on working with the controls it found.
    if (count < next + 6) Log(LOG_WARNING, u"%s::InitWindow() the layout gives %d of %d children\n", Name(), count, next + 6);
    bind(m_pOKButton, [this] { OnOK(); });
    bind(m_pCancelButton, [this] { OnCancel(); });
    bind(m_pUploadBadgeButton, [this] { OnUploadGuildIcon(); });
    // The purposes 3 and 4 select money and items in OpenDrawCalculator, and are also the values
    // passed on to the host as the callback choice.
    bind(m_pDrawMoneyButton, [this] { OpenDrawCalculator(3); });
    bind(m_pDrawItemButton, [this] { OpenDrawCalculator(4); });
    // The recruit types' entries (0 closed, 1 open) come from the layout.
    if (m_pRecruitTypeCombo && m_pRecruitTypeCombo->GetCount() < 2)
        Log(LOG_WARNING, u"%s::InitWindow() the recruit box holds %d of 2 entries\n", Name(), m_pRecruitTypeCombo->GetCount());
    // Runs last, so that a derived page finds the members and handlers already set.
    AfterBinding();
    K_GUARD_END(GuardName(u"InitWindow").c_str())
}

// Turns a right's bit number into the index of its check box, or -1 when no box carries that bit.
// SetCheckAuthority and ReSetButtonLoction index the box array with the result directly, so the
// bits they ask for must stay in kBoxBits.
int32_t KGuildPresidentPage::BoxOfBit(int32_t bit) const {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kBoxes; ++k)
        if (kBoxBits[k] == bit) return k;
    return -1;
    K_GUARD_END(GuardName(u"BoxOfBit").c_str())
}

// Guards the per-rank arrays, which are indexed by m_eSelectRank without further checks. The
// caller passes its own name so that the log line tells which operation met the bad selection.
bool KGuildPresidentPage::SelectedRankValid(const char16_t* where) const {
    K_GUARD_BEGIN
    if (m_eSelectRank >= 0 && m_eSelectRank < kRanks) return true;
    Log(LOG_ERROR, u"%s::%s() m_eSelectRank (=%d) OUT OF RANGE\n", Name(), where, m_eSelectRank);
    return false;
    K_GUARD_END(GuardName(u"SelectedRankValid").c_str())
}

// ---- loading ------------------------------------------------------------------------------

void KGuildPresidentPage::UpdateRecruitData() {
    // A type of -1, which also stands for a missing guild manager, hides the box and leaves the
    // page's copy as it was. Of the other values, 1 means open and everything else is read as 0,
    // closed.
    K_GUARD_BEGIN
    CGuildManager* guild = Guild();
    const int32_t type = guild ? guild->GetRecruitType() : -1;
    if (type == -1) {
        if (m_pRecruitTypeCombo) m_pRecruitTypeCombo->ShowWindow(eShow_Hide, 0);
        return;
    }
    m_nRecruitType = type == 1 ? 1 : 0;
    m_bRecruitTypeChanged = 0;
    // Selected without notice: loading the stored type is not an edit.
    if (m_pRecruitTypeCombo) m_pRecruitTypeCombo->SetCurSel(m_nRecruitType, 0);
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"UpdateRecruitData").c_str())
}

// Replaces the page's copies with the guild record's values, so rank and statement edits that have
// not been sent are lost. It stops with a log line when there is no record or the player's own
// rank is outside 0 to 5. The recruit type is loaded before those checks and so is refreshed even
// then.
void KGuildPresidentPage::UpdateSetupData() {
    K_GUARD_BEGIN
    UpdateRecruitData();
    CGuildManager* guild = Guild();
    CGuildInfo* record = Record();
    if (!record) {
        Log(LOG_ERROR, u"%s::UpdateSetupData()ERROR pGuildInfo is null\n", Name());
        return;
    }
    const int32_t own = guild->GetMainPlayerRank();
    if (own < 0 || own > 5) {
        Log(LOG_ERROR, u"%s::UpdateSetupData() rank (=%d) OUT OF RANGE\n", Name(), own);
        return;
    }
    // The edit flags are cleared before a rank is shown. RefreshSwitchBtnState rebuilds a flagged
    // rank from the check boxes, so a flag left standing here would overwrite the fresh rights
    // with what the boxes showed before.
    m_bStatementChanged = 0;
    for (int32_t r = 0; r < kRanks; ++r) {
        m_bRightChanged[r] = 0;
        m_wRankRight[r] = record->GetRankRight(r);
        m_bDrawMoneyChanged[r] = 0;
        m_nDrawMoney[r] = record->GetRankAuthorityMoney(r);
        m_bDrawItemChanged[r] = 0;
        m_nDrawItem[r] = record->GetRankAuthorityItem(r);
    }
    m_bRankSettingChanged = 0;
    if (m_pStatementEditor) {
        m_pStatementEditor->ClearData(1);
        m_pStatementEditor->AddParagraph(guild->GetGuildStatement(), White(), 0, 1);
        // Bit 0 of the player's own rank rights is the permission to edit the statement. Without
        // it the editor's popup is disabled and the text can only be read.
        m_pStatementEditor->SetPopupDisable((record->GetRankRight(own) & 1) ? 0 : 1);
    }
    // Rank 0, the president, starts on rank 1 with the other ranks open for switching. A player of
    // another rank gets all switch buttons disabled except the one for that rank.
    if (own == 0) {
        SetButtonState(m_pRankSwitchButton[1], 0);
        RefreshSwitchBtnState(1);
        SetCheckAuthority();
    } else {
        SetCheckAuthority();
        DisableAllSwitchBtn();
        SetButtonState(m_pRankSwitchButton[own], 0);
    }
    UpdateLevelControls();
    for (int32_t r = 0; r < kRanks; ++r) m_bRankNameChanged[r] = 0;
    m_bAnyRankNameChanged = 0;
    m_bRankSettingChanged = 0;
    // Comes after the flags are cleared, because the state of OK is worked out from them.
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"UpdateSetupData").c_str())
}

// Reloads from the guild record each time the page begins, so it does not depend on values left
// over from an earlier visit.
void KGuildPresidentPage::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    UpdateSetupData();
    K_GUARD_END(GuardName(u"BeginPage").c_str())
}

// Reveals controls by guild level. Level 1 shows the two level groups and leaves the badge upload
// disabled; levels 2 to 5 also show both withdrawal limits and the boxes from index 6 on, and
// enable the upload. Without a guild manager the level counts as 0 and nothing is revealed.
void KGuildPresidentPage::UpdateLevelControls() {
    K_GUARD_BEGIN
    CGuildManager* guild = Guild();
    const int32_t level = guild ? guild->GetGuildLev() : 0;
    if (level >= 1 && m_vecLevelGroup[0]) m_vecLevelGroup[0]->ShowWindow(eShow_Display, 0);
    if (level >= 1 && m_vecLevelGroup[1]) m_vecLevelGroup[1]->ShowWindow(eShow_Display, 0);
    SetButtonState(m_pUploadBadgeButton, 2);
    if (level >= 2 && level <= 5) {
        for (KWindowBase* w : {static_cast<KWindowBase*>(m_pDrawMoneyButton), static_cast<KWindowBase*>(m_pDrawItemButton),
                               m_pDrawMoneyTail, m_pDrawItemTail})
            if (w) w->ShowWindow(eShow_Display, 0);
        for (int32_t k = 6; k < kBoxes; ++k)
            if (m_pAuthorityCheckBox[k]) m_pAuthorityCheckBox[k]->ShowWindow(eShow_Display, 0);
        SetButtonState(m_pUploadBadgeButton, 0);
    }
    K_GUARD_END(GuardName(u"UpdateLevelControls").c_str())
}

// ---- showing a rank -----------------------------------------------------------------------

void KGuildPresidentPage::SetCheckAuthority() {
    // Brings the boxes and both limits in line with the selected rank. Unedited values are read
    // again from the record, so a change that arrived from elsewhere shows up without touching
    // what the player has edited.
    K_GUARD_BEGIN
    const CGuildInfo* record = Record();
    if (!record) {
        Log(LOG_ERROR, u"%s::SetCheckAuthority() ERROR pGuildInfo is null\n", Name());
        return;
    }
    if (!SelectedRankValid(u"SetCheckAuthority")) return;
    const int32_t s = m_eSelectRank;
    // Rank 5 cannot be given the rights of bits 2 and 4, so their boxes are disabled for it. For
    // other ranks they are enabled again, since the same boxes serve every rank.
    for (int32_t bit : {2, 4}) SetButtonState(m_pAuthorityCheckBox[BoxOfBit(bit)], s == 5 ? 2 : 0);
    // An edited rank keeps its copy until OK or Cancel.
    if (!m_bRightChanged[s]) m_wRankRight[s] = record->GetRankRight(s);
    // Each box tests its own bit of the rights word. With rights 0x0205, the boxes for bits 0, 2
    // and 9 are checked and the rest are cleared.
    for (int32_t k = 0; k < kBoxes; ++k)
        if (m_pAuthorityCheckBox[k]) m_pAuthorityCheckBox[k]->SetCheck((m_wRankRight[s] >> kBoxBits[k]) & 1);
    if (!m_bDrawMoneyChanged[s]) m_nDrawMoney[s] = record->GetRankAuthorityMoney(s);
    if (!m_bDrawItemChanged[s]) m_nDrawItem[s] = record->GetRankAuthorityItem(s);
    ShowDrawMoney();
    ShowDrawItem();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"SetCheckAuthority").c_str())
}

// Refreshes the money limit alone, leaving the boxes and the item limit as they are. A limit the
// player has edited is shown again but not reloaded.
void KGuildPresidentPage::SetAuthorityMoney() {
    K_GUARD_BEGIN
    const CGuildInfo* record = Record();
    if (!record) {
        Log(LOG_ERROR, u"%s::SetAuthorityMoney() ERROR pGuildInfo is null\n", Name());
        return;
    }
    if (!SelectedRankValid(u"SetAuthorityMoney")) return;
    if (!m_bDrawMoneyChanged[m_eSelectRank]) m_nDrawMoney[m_eSelectRank] = record->GetRankAuthorityMoney(m_eSelectRank);
    ShowDrawMoney();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"SetAuthorityMoney").c_str())
}

// The item counterpart of SetAuthorityMoney, with its own changed flag, so that editing one limit
// does not hold back the refresh of the other.
void KGuildPresidentPage::SetAuthorityItem() {
    K_GUARD_BEGIN
    const CGuildInfo* record = Record();
    if (!record) {
        Log(LOG_ERROR, u"%s::SetAuthorityItem() ERROR pGuildInfo is null\n", Name());
        return;
    }
    if (!SelectedRankValid(u"SetAuthorityItem")) return;
    if (!m_bDrawItemChanged[m_eSelectRank]) m_nDrawItem[m_eSelectRank] = record->GetRankAuthorityItem(m_eSelectRank);
    ShowDrawItem();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"SetAuthorityItem").c_str())
}

// Writes the number on the button, fits the button to it and moves the tail text to the button's
// new right edge. The width must be set before the tail moves, or the tail would follow the
// previous number's width.
void KGuildPresidentPage::ShowLimit(KButtonBase* button, KWindowBase* tail, uint32_t limit, bool coloured) {
    K_GUARD_BEGIN
    if (!button) return;
    const KBasicString text = Decimal(limit);
    KRenderInterface* renderer = g_KRenderInterface;
    // Without a renderer the width is estimated at 7 per character, so "1000" counts as 28.
    const float width = renderer ? renderer->CalcTextWidth(text.c_str(), 14, 0) : float(text.Length() * 7);
    button->m_nWidth = LimitButtonWidth(width);
    // The first call creates the caption and later calls replace it, so repeated refreshes do not
    // pile up texts on the button.
    if (button->GetStaticTextCount() == 0)
        button->AddStaticText(text, 2, 3, White(), White());
    else
        button->SetStaticText(text, 2, 3, 0);
    // Only money is coloured by its amount. This comes after the text is set because it addresses
    // static text 0, which has to exist by then.
    if (coloured) button->SetStaticText(GetMoneyAmountDifferColor(int32_t(limit)), 0);
    if (tail) tail->MoveToX(button->m_nX + button->m_nWidth, 0);
    K_GUARD_END(GuardName(u"ShowLimit").c_str())
}

void KGuildPresidentPage::ShowDrawMoney() {
    K_GUARD_BEGIN
    if (m_eSelectRank >= 0 && m_eSelectRank < kRanks)
        ShowLimit(m_pDrawMoneyButton, m_pDrawMoneyTail, m_nDrawMoney[m_eSelectRank], true);
    K_GUARD_END(GuardName(u"ShowDrawMoney").c_str())
}

void KGuildPresidentPage::ShowDrawItem() {
    K_GUARD_BEGIN
    if (m_eSelectRank >= 0 && m_eSelectRank < kRanks)
        ShowLimit(m_pDrawItemButton, m_pDrawItemTail, m_nDrawItem[m_eSelectRank], false);
    K_GUARD_END(GuardName(u"ShowDrawItem").c_str())
}

// OK is available while at least one summary flag is set, so code that changes a flag has to call
// this afterwards. The limit buttons follow the selected rank's rights: 0x200 is bit 9 for money
// and 0x400 is bit 10 for items. State 2 is the one the click handlers treat as unavailable.
void KGuildPresidentPage::RefreshButtonState() {
    K_GUARD_BEGIN
    const bool any = m_bAnyRankNameChanged || m_bRankSettingChanged || m_bStatementChanged || m_bRecruitTypeEdited;
    SetButtonState(m_pOKButton, any ? 0 : 2);
    if (m_eSelectRank < 0 || m_eSelectRank >= kRanks) return;
    SetButtonState(m_pDrawMoneyButton, (m_wRankRight[m_eSelectRank] & 0x200) ? 0 : 2);
    SetButtonState(m_pDrawItemButton, (m_wRankRight[m_eSelectRank] & 0x400) ? 0 : 2);
    K_GUARD_END(GuardName(u"RefreshButtonState").c_str())
}

// ---- selecting a rank ---------------------------------------------------------------------

void KGuildPresidentPage::EnableAllCheckBox() {
    // Lifts the disabled state from every box, including those of bits 2 and 4. It therefore has
    // to run before SetCheckAuthority, which disables these two again for rank 5.
    K_GUARD_BEGIN
    for (KCheckBox* box : m_pAuthorityCheckBox) SetButtonState(box, 0);
    K_GUARD_END(GuardName(u"EnableAllCheckBox").c_str())
}

// Used for players below the president. UpdateSetupData enables the button of the player's own
// rank again right after this call.
void KGuildPresidentPage::DisableAllSwitchBtn() {
    K_GUARD_BEGIN
    for (int32_t r = 1; r <= 5; ++r) SetButtonState(m_pRankSwitchButton[r], 2);
    K_GUARD_END(GuardName(u"DisableAllSwitchBtn").c_str())
}

void KGuildPresidentPage::OnSwitchPage(int32_t rank) {
    // Only a main player of rank 0 may switch, and a disabled button is ignored as well. The boxes
    // are enabled first, because RefreshSwitchBtnState ends in SetCheckAuthority, which puts the
    // limits of rank 5 back in place.
    K_GUARD_BEGIN
    if (rank < 1 || rank > 5) return;
    KButtonBase* button = m_pRankSwitchButton[rank];
    if (button && button->m_nButtonState == 2) return;
    CGuildManager* guild = Guild();
    if (!guild || guild->GetMainPlayerRank() != 0) return;
    EnableAllCheckBox();
    RefreshSwitchBtnState(rank);
    K_GUARD_END(GuardName(u"OnSwitchPage").c_str())
}

// The numbered operations of the two families, each under its own name.
#define PRESIDENT_SWITCH(N, RANK)                                                                             \
    void KGuildPresidentPage::OnSwitchPage##N() {                                                            \
        K_GUARD_BEGIN                                                                                         \
        OnSwitchPage(RANK);                                                                                   \
        K_GUARD_END(GuardName(u"OnSwitchPage" #N).c_str())                                                  \
    }
// The number in the method name is the rank plus one, so OnSwitchPage2 selects rank 1 and
// OnSwitchPage6 selects rank 5.
PRESIDENT_SWITCH(2, 1)
PRESIDENT_SWITCH(3, 2)
PRESIDENT_SWITCH(4, 3)
PRESIDENT_SWITCH(5, 4)
PRESIDENT_SWITCH(6, 5)
#undef PRESIDENT_SWITCH

#define PRESIDENT_RANK_NAME(N, RANK)                                                                          \
    void KGuildPresidentPage::UpdateEditGuildRankName##N(const void* data, int32_t size) {                   \
        K_GUARD_BEGIN                                                                                         \
        UpdateEditGuildRankName(RANK, data, size);                                                            \
        K_GUARD_END(GuardName(u"UpdateEditGuildRankName" #N).c_str())                                       \
    }
PRESIDENT_RANK_NAME(1, 0)
PRESIDENT_RANK_NAME(2, 1)
PRESIDENT_RANK_NAME(3, 2)
PRESIDENT_RANK_NAME(4, 3)
PRESIDENT_RANK_NAME(5, 4)
PRESIDENT_RANK_NAME(6, 5)
#undef PRESIDENT_RANK_NAME

void KGuildPresidentPage::RefreshSwitchBtnState(int32_t rank) {
    // Marks the button of the new rank, saves the rank being left, and then shows the new one.
    // Rank 0 is accepted too and simply leaves no button marked.
    K_GUARD_BEGIN
    if (rank < 0 || rank > 5) {
        Log(LOG_ERROR, u"%s::RefreshSwitchBtnState() eSelectRank (=%d) OUT OF RANGE\n", Name(), rank);
        return;
    }
    for (int32_t r = 1; r <= 5; ++r) SetButtonState(m_pRankSwitchButton[r], r == rank ? 1 : 0);
    if (!SelectedRankValid(u"RefreshSwitchBtnState")) return;
    // The rank left keeps what its boxes show (only an edited one changed).
    if (m_bRightChanged[m_eSelectRank]) {
        uint16_t bits = 0;
        for (int32_t k = 0; k < kBoxes; ++k)
            if (m_pAuthorityCheckBox[k] && m_pAuthorityCheckBox[k]->GetCheck()) bits |= uint16_t(1u << kBoxBits[k]);
        m_wRankRight[m_eSelectRank] = bits;
    }
    // The summary flag is worked out again from all ranks. If rank 2 has an edited money limit and
    // the player moves to rank 3, the flag is still set and OK stays available.
    if (rank != m_eSelectRank) {
        m_eSelectRank = rank;
        // The summary flag stays while some rank still waits for OK.
        m_bRankSettingChanged = 0;
        for (int32_t r = 0; r < kRanks; ++r)
            if (m_bRightChanged[r] || m_bDrawMoneyChanged[r] || m_bDrawItemChanged[r]) m_bRankSettingChanged = 1;
    }
    SetCheckAuthority();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"RefreshSwitchBtnState").c_str())
}

// Selects a rank without touching the other switch buttons, the summary flag or the OK button.
// Like RefreshSwitchBtnState, it saves the boxes of an edited rank before the selection moves.
void KGuildPresidentPage::ChangeSwitchBtn(int32_t rank) {
    K_GUARD_BEGIN
    if (rank < 0 || rank > 5) {
        Log(LOG_ERROR, u"%s::ChangeSwitchBtn() eSelectRank (=%d) OUT OF RANGE\n", Name(), rank);
        return;
    }
    if (rank >= 1) {
        SetButtonState(m_pRankSwitchButton[rank], 0);
        SetButtonState(m_pRankSwitchButton[rank], 1);
    }
    if (!SelectedRankValid(u"ChangeSwitchBtn")) return;
    if (m_bRightChanged[m_eSelectRank]) {
        uint16_t bits = 0;
        for (int32_t k = 0; k < kBoxes; ++k)
            if (m_pAuthorityCheckBox[k] && m_pAuthorityCheckBox[k]->GetCheck()) bits |= uint16_t(1u << kBoxBits[k]);
        m_wRankRight[m_eSelectRank] = bits;
    }
    m_eSelectRank = rank;
    SetCheckAuthority();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"ChangeSwitchBtn").c_str())
}

// Rank 0 is a valid argument but has no button, so for it only the redraw request remains.
void KGuildPresidentPage::SetSwitchBtnName(int32_t rank, const KBasicString& name) {
    K_GUARD_BEGIN
    if (rank < 0 || rank > 5) {
        Log(LOG_ERROR, u"%s::SetSwitchBtnName() rank (=%d) OUT OF RANGE\n", Name(), rank);
        return;
    }
    if (rank >= 1 && m_pRankSwitchButton[rank]) m_pRankSwitchButton[rank]->SetStaticText(name, 0);
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"SetSwitchBtnName").c_str())
}

// ---- commands -----------------------------------------------------------------------------

int KGuildPresidentPage::OnCommand(uint32_t command, intptr_t param) {
    // Handles two events and passes the rest to the base class. The low word of the command is the
    // event: 5 is a choice in the recruit box, 7 a click on a right's check box. It returns 1 for
    // a handled event and 0 for one it ignores.
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu;
    const uint32_t value = uint32_t(param);
    if (event == 5 && m_pRecruitTypeCombo) {
        const int32_t v = int32_t(value & 0xFFFFu);
        // Choosing the current type again is no edit, and entries above 1 have no meaning here. As
        // v comes from a 16 bit mask, it cannot be negative.
        if (v == m_nRecruitType || v > 1) return 0;
        // Going from open to closed needs a confirmation. The box is set back to open at once, so
        // a refusal needs no further work, and the wanted type travels in the message box's data
        // to MessageDlgCallBack. Opening takes effect on the page without a question.
        if (m_nRecruitType == 1) {
            m_pRecruitTypeCombo->SetCurSel(1, 0);
            const KPlayerFace main = KPlayerFace::MainPlayer();
            if (main) main.SetMessageBoxPending(1);
            int32_t data = v;
            KOrvansWindowManager::MessageBox(3007, nullptr, nullptr, 0, 24, this, &KGuildPresidentPage::MessageDlgCallBack,
                                             4, 4, 1, 0, 0, 1, &data, int32_t(sizeof(data)), 0.0f, 0, 1, 1);
        } else {
            m_nRecruitType = v;
            m_bRecruitTypeChanged = 1;
        }
        // Two flags share the work: this one makes OK available, while m_bRecruitTypeChanged
        // decides in OnOK whether the type is sent.
        m_bRecruitTypeEdited = 1;
    } else if (event == 7) {
        if (!SelectedRankValid(u"OnCommand")) return 0;
        // The high word is the box's sub id, which InitWindow set to the bit number, and the low
        // word is the new check state. The value 0x00090001 means bit 9 was checked, which adds
        // 0x0200 to the rank's rights and thereby enables the money limit button.
        const int32_t bit = int32_t(value >> 16);
        if (bit > 10) {
            Log(LOG_ERROR, u"%s::OnCommand() check box %d OUT OF RANGE\n", Name(), bit);
            return 0;
        }
        m_bRightChanged[m_eSelectRank] = 1;
        m_bRankSettingChanged = 1;
        if (value & 0xFFFFu)
            m_wRankRight[m_eSelectRank] |= uint16_t(1u << bit);
        else
            m_wRankRight[m_eSelectRank] &= uint16_t(~(1u << bit));
    } else {
        return KPropertyPageBase::OnCommand(command, param);
    }
    RefreshButtonState();
    return 1;
    K_GUARD_END(GuardName(u"OnCommand").c_str())
}

// Answer 8 accepts and 16 declines; anything else is logged. The pending mark set before the
// question is taken back first, whatever the answer was.
void KGuildPresidentPage::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer == 16) return;
    if (answer != 8) {
        // The confirmation is the new page's while the new setup window is
        // the one in use.
        const bool renewed = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI);
        Log(LOG_ERROR, u"%s::MessageDlgCallBack() answer (=%d) OUT OF RANGE\n",
            renewed ? u"KGuildPresidentPage_CN" : u"KGuildPresidentPage", answer);
        return;
    }
    // The wanted type is copied out of the raw callback data only when enough bytes came with it;
    // otherwise it stays 0, closed.
    int32_t type = 0;
    if (data && size >= int32_t(sizeof(type))) std::memcpy(&type, data, sizeof(type));
    // The page is looked up again through the window in use rather than taken from the owner
    // pointer, because the window may have changed while the question was open.
    KOrvanGuildSetupDlg* host = KOrvanGuildSetupDlg::FindInUse();
    if (KGuildPresidentPage* page = host ? host->PresidentPage() : nullptr) page->SetRecruitType(type);
    K_GUARD_END(CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI) ? u"KGuildPresidentPage_CN::MessageDlgCallBack"
                                                                        : u"KGuildPresidentPage::MessageDlgCallBack")
}

void KGuildPresidentPage::SetRecruitType(int32_t type) {
    // Puts the confirmed type into the page and marks it for sending. The combo box is set without
    // notice, so the choice does not come back through OnCommand and raise the question again.
    K_GUARD_BEGIN
    if (type == m_nRecruitType || type < 0 || type > 1) return;
    m_nRecruitType = type;
    if (m_pRecruitTypeCombo) m_pRecruitTypeCombo->SetCurSel(type, 0);
    m_bRecruitTypeChanged = 1;
    RefreshButtonState();
    K_GUARD_END(GuardName(u"SetRecruitType").c_str())
}

// ---- texts and limits ---------------------------------------------------------------------

void KGuildPresidentPage::UpdateEditGuildRankName(int32_t rank, const void* data, int32_t size) {
    // Takes the popup's answer for one rank name. A cancelled or unreadable answer, an empty name
    // and a forbidden word each leave the stored name and its flag unchanged; the last two also
    // show a message.
    K_GUARD_BEGIN
    if (rank < 0 || rank >= kRanks) return;
    SPopupCallbackData answer;
    if (!ReadAnswer(data, size, answer) || answer.nResult == 0) {
        RefreshButtonState();
        return;
    }
    const KBasicString text(answer.szText);
    if (text.IsEmpty()) {
        const KBasicString message = StringText(5004);
        if (KWindowManager::Exists())
            KWindowManager::Instance()->MessageBox(&message, 2, nullptr, nullptr, 4, 4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0,
                                                   0, 0);
        return;
    }
    // The whole text is checked before it is shortened, so a word that runs past the cut is still
    // found.
    if (PresidentForbidden(text, true)) {
        Show(5026);
        return;
    }
    // The name goes out with at most 8 characters: the page keeps what will
    // be sent, so that the edit shows it.
    const KBasicString name = text.Length() > kRankNameChars ? KBasicString(text.c_str(), kRankNameChars) : text;
    if (m_pRankNameEdit[rank]) m_pRankNameEdit[rank]->SetWindowText(name, 0);
    m_strRankName[rank] = name;
    OnDirtyNotify();
    // The flag of the rank selects which name goes out in OnOK, and the summary flag makes OK
    // available.
    m_bRankNameChanged[rank] = 1;
    m_bAnyRankNameChanged = 1;
    RefreshButtonState();
    K_GUARD_END(GuardName(u"UpdateEditGuildRankName").c_str())
}

// Takes the popup's answer for the statement. Unlike a rank name, an empty text is accepted here,
// so the statement can be cleared.
void KGuildPresidentPage::UpdateEditGuildBoard(const void* data, int32_t size) {
    K_GUARD_BEGIN
    SPopupCallbackData answer;
    if (!ReadAnswer(data, size, answer) || answer.nResult == 0) return;
    KBasicString text(answer.szText);
    if (PresidentForbidden(text, false)) {
        Show(5026);
        return;
    }
    // The statement message counts its characters in one byte.
    if (text.Length() > kStatementChars) text = KBasicString(text.c_str(), kStatementChars);
    // The text is left with the guild manager because OnOK calls C2SSetGuildStatement without
    // passing any text.
    if (CGuildManager* guild = Guild()) guild->m_strEditStatement = text;
    if (m_pStatementEditor) {
        m_pStatementEditor->ClearData(1);
        m_pStatementEditor->AddParagraph(text, White(), 0, 1);
    }
    m_bStatementChanged = 1;
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"UpdateEditGuildBoard").c_str())
}

// Opens the shared calculator for one of the two limits, where 3 is money and any other purpose
// counts as items. Nothing opens when the button is disabled, which RefreshButtonState arranges
// for ranks lacking the matching right.
void KGuildPresidentPage::OpenDrawCalculator(int32_t purpose) {
    K_GUARD_BEGIN
    KButtonBase* button = purpose == 3 ? m_pDrawMoneyButton : m_pDrawItemButton;
    if (button && button->m_nButtonState == 2) return;
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    auto* calculator = windows->FindDialog<KOrvanCalculateDlg>(KOrvanCalculateDlg::kKind);
    if (!calculator) return;
    // The calculator serves several purposes, so the host is told where the answer belongs before
    // the dialog opens.
    if (KOrvanGuildSetupDlg* host = Host()) host->SetCalculateCallback(purpose);
    calculator->SetPromptString(StringText(purpose == 3 ? 3086 : 3087));
    calculator->SetMaximumValue(int32_t(purpose == 3 ? kMaxDrawMoney : kMaxDrawItem));
    calculator->SetMoneyMode(1);
    windows->LockDialog(KOrvanCalculateDlg::kKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    K_GUARD_END(GuardName(u"OpenDrawCalculator").c_str())
}

void KGuildPresidentPage::OnSetDrawMoneyCount(const void* data, int32_t size) {
    K_GUARD_BEGIN
    SPopupCallbackData answer;
    if (!ReadAnswer(data, size, answer) || answer.nResult == 0) return;
    if (!SelectedRankValid(u"OnSetDrawMoneyCount")) return;
    // The number is clamped as a 64 bit value before it is narrowed, so a negative entry becomes 0
    // and one above kMaxDrawMoney becomes that maximum instead of wrapping around.
    m_nDrawMoney[m_eSelectRank] = uint32_t(std::clamp<int64_t>(answer.nNumber, 0, kMaxDrawMoney));
    ShowDrawMoney();
    m_bDrawMoneyChanged[m_eSelectRank] = 1;
    m_bRankSettingChanged = 1;
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"OnSetDrawMoneyCount").c_str())
}

// Works like OnSetDrawMoneyCount, with the item maximum and the item flags. A cancelled calculator
// changes nothing.
void KGuildPresidentPage::OnSetDrawItemNum(const void* data, int32_t size) {
    K_GUARD_BEGIN
    SPopupCallbackData answer;
    if (!ReadAnswer(data, size, answer) || answer.nResult == 0) return;
    if (!SelectedRankValid(u"OnSetDrawItemNum")) return;
    m_nDrawItem[m_eSelectRank] = uint32_t(std::clamp<int64_t>(answer.nNumber, 0, kMaxDrawItem));
    ShowDrawItem();
    m_bDrawItemChanged[m_eSelectRank] = 1;
    m_bRankSettingChanged = 1;
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"OnSetDrawItemNum").c_str())
}

// ---- OK, cancel, badge --------------------------------------------------------------------

void KGuildPresidentPage::OnUploadGuildIcon() {
    // Any result other than 0 from OpenUploadGuildIcon stops the upload with a message. On success
    // the player's state is marked as pending before the request goes out.
    K_GUARD_BEGIN
    CGuildManager* guild = Guild();
    if (!guild || guild->OpenUploadGuildIcon() != 0) {
        Show(3049);
        return;
    }
    if (KPlayerFace::MainPlayer()) KPlayerFace::MainPlayer().GuildState()->m_bUploadGuildIconPending = 1;
    guild->C2SUploadGuildIcon();
    K_GUARD_END(GuardName(u"OnUploadGuildIcon").c_str())
}

// Sends what is flagged and then clears the summary flags, which disables OK until the next edit.
// Without a guild manager or a valid selection nothing is sent and the flags stay.
void KGuildPresidentPage::OnOK() {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->OnLeaveWindow();
    CGuildManager* guild = Guild();
    if (!guild) return;
    if (!SelectedRankValid(u"OnOK")) return;
    if (m_bRecruitTypeChanged) {
        guild->C2SSetRecruitType(uint8_t(m_nRecruitType));
        // A guild closed to recruits has no applicants to show, so the list goes back to its first
        // page and is emptied.
        if (m_nRecruitType == 0 && m_pApplicantList) {
            m_pApplicantList->SetNowPage(0, 0);
            m_pApplicantList->ClearPageData();
        }
    }
    if (m_bStatementChanged) guild->C2SSetGuildStatement();
    // The shown rank's boxes are its copy already (every box click edits
    // it), so the flagged ranks go out as the player left them.
    if (m_eSelectRank != 0) {
        // The arrays for all ranks are passed together with their flag arrays, so edits made on
        // several ranks before pressing OK go out in one step.
        guild->C2SModifyAuthority(m_wRankRight, m_bRightChanged);
        guild->C2SModifyAuthorityMoney(m_nDrawMoney, m_bDrawMoneyChanged);
        guild->C2SModifyAuthorityItem(m_nDrawItem, m_bDrawItemChanged);
    }
    guild->C2SModifyGuildRankName(m_strRankName, m_bRankNameChanged);
    m_bAnyRankNameChanged = 0;
    m_bRankSettingChanged = 0;
    m_bStatementChanged = 0;
    m_bRecruitTypeEdited = 0;
    RefreshButtonState();
    K_GUARD_END(GuardName(u"OnOK").c_str())
}

// Clearing the flags of each rank is what discards the edits: the next load or display reads an
// unflagged rank from the record again. The edited values themselves stay in the arrays until
// then.
void KGuildPresidentPage::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCancelButton) m_pCancelButton->OnLeaveWindow();
    for (int32_t r = 0; r < kRanks; ++r) m_bRankNameChanged[r] = m_bRightChanged[r] = m_bDrawMoneyChanged[r] = m_bDrawItemChanged[r] = 0;
    m_bAnyRankNameChanged = 0;
    m_bRankSettingChanged = 0;
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(GuardName(u"OnCancel").c_str())
}

// ---- showing, drawing, scrolling ----------------------------------------------------------

int KGuildPresidentPage::OnShowWindow(int32_t shown) {
    // Showing the page writes the stored rank names over the captions and edits and empties the
    // applicant list. The guild manager is told about both showing and hiding, with page index 1
    // for shown and 0 for hidden.
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (shown) {
        for (int32_t r = 1; r <= 5; ++r)
            if (m_pRankSwitchButton[r]) m_pRankSwitchButton[r]->SetStaticText(PresidentRankName(r), 0);
        for (int32_t r = 0; r < kRanks; ++r)
            if (m_pRankNameEdit[r]) m_pRankNameEdit[r]->SetWindowText(PresidentRankName(r), 0);
        if (m_pApplicantList) {
            m_pApplicantList->SetNowPage(0, 0);
            m_pApplicantList->ClearPageData();
        }
    }
    if (CGuildManager* guild = Guild()) guild->C2SSetCandidatePageIndex(shown ? 1 : 0, 1);
    return result;
    K_GUARD_END(GuardName(u"OnShowWindow").c_str())
}

void KGuildPresidentPage::RenderWindow(const KPoint& origin, int32_t mode) {
    // The order of the calls is the drawing order: background, level panel and badge, then the
    // children on top.
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The back picture and the guild level panel (which the information page
    // owns and lends) in the cache pass, the badge, then the children.
    DialogCache::DrawPageBackShort(*this, origin, mode);
    DrawLevelPanelAndBadge(origin, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(GuardName(u"RenderWindow").c_str())
}

// The level panel is drawn only in mode 1, while the page lacks focus and the page type asks for
// it. The badge has separate conditions: the player must be in a guild and the guild's level must
// be one for which BadgeShown agrees.
void KGuildPresidentPage::DrawLevelPanelAndBadge(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode == 1 && !HasFocus() && DrawsLevelPanel())
        if (KOrvanGuildSetupDlg* host = Host())
            if (KGuildInfoPage* info = host->InfoPage())
                info->ShowGuildLevInfo(origin.x + m_nX + 810, origin.y + m_nY + 31);
    // The guild's badge by the icon version the player shows: version 0 (no
    // badge yet) takes the common picture; another version its texture once
    // it is loaded, and nothing until then.
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CGuildManager* guild = Guild();
    KRenderInterface* renderer = g_KRenderInterface;
    if (!main || !main.GuildState()->m_bInGuild || !guild || !renderer || !BadgeShown(guild->GetGuildLev())) return;
    const KPoint at = BadgeOffset();
    const float x = float(origin.x + m_nX + at.x), y = float(origin.y + m_nY + at.y);
    if (main.GuildState()->GetGuildCapeID() != 0) {
        if (KTexture* badge = main.GetGuildCapeIcon())
            renderer->DrawTile(badge, 0.0f, 0.0f, x, y, 24.0f, 24.0f, 2.0f, 2.0f, 0, &White(), 1, 256, 1);
    } else {
        renderer->DrawTile(KBasicString(u"NSOCIAL.SOC050"), 0.0f, 0.0f, x, y, 24.0f, 24.0f, 2.0f, 2.0f, 0, &White(), 1,
                           256, 1);
    }
    K_GUARD_END(GuardName(u"DrawLevelPanelAndBadge").c_str())
}

// One wheel step moves the description by one line, forward for a negative delta. At position 0 a
// step back gives max(-1, 0), so the bar stays at the top.
int KGuildPresidentPage::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pDescriptionScroll || delta == 0) return 1;
    const int32_t position = m_pDescriptionScroll->GetPosition();
    m_pDescriptionScroll->SetPosition(delta < 0 ? position + 1 : std::max(position - 1, 0));
    return 1;
    K_GUARD_END(GuardName(u"OnMouseWheel").c_str())
}

// Completes the scrolling that the mouse wheel or the bar begins: the bar holds the position and
// the description text follows it.
void KGuildPresidentPage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pDescriptionText) m_pDescriptionText->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(GuardName(u"OnScrollBarNotify").c_str())
}

void KGuildPresidentPage::ResetDescriptionScroll() {
    K_GUARD_BEGIN
    // Nothing else gives this bar a range: without it a description longer
    // than its editor could never leave its first line.
    if (!m_pDescriptionScroll) return;
    // The range is the number of lines that do not fit. With 20 lines and 8 visible rows it is 12,
    // and with 5 lines it is held at 0. A missing text counts as no lines.
    const int32_t lines = m_pDescriptionText ? int32_t(uint16_t(m_pDescriptionText->GetLineCount())) : 0;
    const int32_t shown = m_pDescriptionText ? m_pDescriptionText->m_byShowRows : 0;
    m_pDescriptionScroll->SetRange(std::max(0, lines - shown));
    m_pDescriptionScroll->SetPosition(0);
    K_GUARD_END(GuardName(u"ResetDescriptionScroll").c_str())
}

// ---- the new page -------------------------------------------------------------------------

int32_t KGuildPresidentPage_CN::LimitButtonWidth(float textWidth) const {
    // Adds 4 to the text width, and in the English region triples the text part first. A width of
    // 30 gives 34, or 94 in that region. Without a system configuration the plain width is used.
    K_GUARD_BEGIN
    const bool english = KSystemConfig::Exists() && KSystemConfig::Instance()->IsEnglishRegion();
    return int32_t((english ? textWidth * 3.0f : textWidth) + 4.0f);
    K_GUARD_END(u"KGuildPresidentPage_CN::LimitButtonWidth")
}

// Places each limit button just behind the caption of the check box that grants it, bit 9 for
// money and bit 10 for items. The caption is measured rather than fixed, because its length
// depends on the text in use.
void KGuildPresidentPage_CN::ReSetButtonLoction() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    auto place = [&](KButtonBase* button, KCheckBox* box) {
        if (!button || !box) return;
        // The box's caption is its widest static text (a box may keep an
        // empty one before it).
        float width = 0.0f;
        for (int32_t i = 0; i < box->GetStaticTextCount(); ++i)
            width = std::max(width, renderer ? renderer->CalcTextWidth(box->GetStaticText(i).c_str(), 14, 0)
                                             : float(box->GetStaticText(i).Length() * 7));
        // The 17 is added to the box's left edge and the caption width: a box at 100 with a
        // caption 42 wide puts its button at 159.
        button->MoveToX(box->m_nX + int32_t(width) + 17, 0);
    };
    place(m_pDrawMoneyButton, m_pAuthorityCheckBox[BoxOfBit(9)]);
    place(m_pDrawItemButton, m_pAuthorityCheckBox[BoxOfBit(10)]);
    K_GUARD_END(u"KGuildPresidentPage_CN::ReSetButtonLoction")
}

// Only index 1 has a tip; for it the method returns 0 and hands out m_TipData. Other indexes
// return 1 and leave the data pointer alone. The tip belongs to the page and is rebuilt on each
// query, so its contents last only until the next one.
int KGuildPresidentPage_CN::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // Cleared before the lines are added, since otherwise each query would append the same three
    // lines again.
    m_TipData.ClearTipData();
    if (index != 1) return 1;
    for (uint32_t id : {3165u, 3166u, 3167u}) m_TipData.AddNewLineTipString(StringText(id), 290, 290, White(), 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KGuildPresidentPage_CN::QueryTipData")
}
