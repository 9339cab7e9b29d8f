/*
 * Lists teams from the team search page by page and sends the player's search, paging, publish and
 * join requests. KOrvanTeamSearchListDlg is the old window; KOrvanTeamSearchList_NEWVirClass is
 * the common base of two newer ones and adds kind, area and instance choices, tips and team
 * information. AddPageData clears the window, builds rows from the page's bytes and keeps the
 * leader ids under the same row index. Row buttons carry the row plus kRowParamBase, from which
 * OnCommand finds the row again. Most handlers send through SendListOperation, and the next page
 * or RefreshButtonState sets the buttons anew.
 */
#include "team/KOrvanTeamSearchDlg.h"

#include "core/KException.h"

#include <algorithm>

#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "team/TeamManager.h"
#include "team/TeamMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KLabel.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "base/MainPlayerHooks.h"
#include "base/MapRecords.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "base/KPlayerFace.h"

namespace {
constexpr int32_t kTsYesButton = 8;
constexpr int32_t kTsNoButton = 16;
constexpr uint32_t kTsNoJoinHereText = 4707;
constexpr int32_t kTsLogCategory = 13;
// A page has a header of 4 bytes, of which the first three are read as page index, page count and
// row count. Rows of 160 bytes follow, so a page of 324 bytes holds two.
constexpr size_t kTsRowsAt = 4;
constexpr size_t kTsRowBytes = 160;
constexpr int32_t kTsFontSize = 14;
constexpr int32_t kTsButtonEnabled = 0;
constexpr int32_t kTsButtonDisabled = 2;

KBasicString TsText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

void TsMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// The name of the first team-search option with that id, empty for none.
KBasicString TsOptionName(int32_t id) {
    if (!CMapManager::Exists()) return KBasicString();
    const KVector<STeamSearchOption*>& options = CMapManager::Instance()->m_vecTeamSearchOption;
    // Null entries are passed over. Areas and instances are searched in the same list, so the
    // first entry with the number wins whatever group it belongs to.
    for (int32_t i = 0; i < options.Count(); ++i)
        if (options[i] && options[i]->m_nNumber == id) return TsText(uint32_t(options[i]->m_nStringID));
    return KBasicString();
}

int32_t TsTextWidth(const KBasicString& text) {
    // Without a renderer the width is 0. Texts then count as short enough for their column, and a
    // centred button text starts at the middle of its button.
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), kTsFontSize, 0)) : 0;
}

void TsSetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

void TsRowButtonPics(KButtonBase& button) {
    // The cut positions of the four button states in one shared picture, as x and y. The size is
    // the same for all of them, 24 by 19.
    static constexpr float kCut[4][2] = {{166, 0}, {166, 19}, {190, 0}, {214, 0}};
    for (int32_t state = 0; state < 4; ++state) {
        button.SetPic(state, KBasicString(u"NCOMPO.UIBUT"));
        // The tile is read again after SetPic for this state, and without one there is nothing to
        // cut.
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

int32_t TsEditNumber(KWindowBase* edit) {
    auto* e = dynamic_cast<KEdit*>(edit);
    if (!e) return 0;
    const KBasicString text = e->GetWindowText();
    int32_t value = 0;
    for (int32_t i = 0; i < text.Length(); ++i) {
        const char16_t c = text.c_str()[i];
        // Reading stops at the first character that is not a digit, so "12a" gives 12 and an empty
        // field gives 0.
        if (c < u'0' || c > u'9') break;
        // Capped at each digit so that a long input cannot overflow: the largest value before the
        // cap is 100000 * 10 + 9, which fits an int32_t.
        value = std::min(value * 10 + (c - u'0'), 100000);
    }
    return value;
}
}  // namespace

IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchList_NEWVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListDlg_NEW, KOrvanTeamSearchList_NEWVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListExtendDlg_NEW, KOrvanTeamSearchList_NEWVirClass, 0)

void KOrvanTeamSearchListDlg::class_PropertiesSetup() {}

// ---- the old list window -------------------------------------------------

void KOrvanTeamSearchListDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The layout's child order decides the meaning of the controls. A missing or differently typed
    // child leaves a null pointer, which the methods below test for.
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pFilterCombo = dynamic_cast<KComboBox*>(child(0));
    m_pNoFilter = dynamic_cast<KCheckBox*>(child(1));
    m_pBtnAdd = dynamic_cast<KButtonBase*>(child(2));
    m_pBtnDel = dynamic_cast<KButtonBase*>(child(3));
    m_pBtnEdit = dynamic_cast<KButtonBase*>(child(4));
    m_pBtnUpdate = dynamic_cast<KButtonBase*>(child(5));
    m_pBtnPrePage = dynamic_cast<KButtonBase*>(child(6));
    m_pBtnNextPage = dynamic_cast<KButtonBase*>(child(7));
    m_pList = dynamic_cast<KListCtrl*>(child(8));
    m_pPageLabel = dynamic_cast<KLabel*>(child(9));
    if (m_pFilterCombo && m_pFilterCombo->GetCount() > 0) m_pFilterCombo->SetCurSel(0, 1);
    auto onClick = [](KButtonBase* button, auto action) {
        // The handlers capture the window's pointer, so the buttons must not be clicked after the
        // window is gone. The click positions are not needed and are dropped.
        if (button) button->m_pfnClickHandler = [action](const KPoint&, const KPoint&, int32_t) { action(); };
    };
    onClick(m_pBtnAdd, [this] { OnAdd(); });
    onClick(m_pBtnDel, [this] { OnDel(); });
    onClick(m_pBtnEdit, [this] { OnEdit(); });
    onClick(m_pBtnUpdate, [this] { OnUpdate(); });
    onClick(m_pBtnPrePage, [this] { OnPrePage(); });
    onClick(m_pBtnNextPage, [this] { OnNextPage(); });
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanTeamSearchListDlg::InitWindow")
}

uint64_t KOrvanTeamSearchListDlg::GetSelectedTeamLeaderUID(int32_t row) const {
    K_GUARD_BEGIN
    return row >= 0 && row < int32_t(m_vecLeaderIds.size()) ? m_vecLeaderIds[size_t(row)] : 0;
    K_GUARD_END(u"KOrvanTeamSearchListDlg::GetSelectedTeamLeaderUID")
}

void KOrvanTeamSearchListDlg::ClearData() {
    K_GUARD_BEGIN
    m_vecPages.clear();
    if (m_pList) {
        m_pList->Reset();
        m_pList->Reposition();
    }
    m_vecLeaderIds.clear();
    // With both at 0 the label reads 1 / 1 and the two page buttons are disabled, so they are
    // refreshed after this and not before.
    m_nPage = m_nPageCount = 0;
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanTeamSearchListDlg::ClearData")
}

void KOrvanTeamSearchListDlg::AddPageData(const uint8_t* page, size_t size) {
    K_GUARD_BEGIN
    ClearData();
    if (page) m_vecPages.emplace_back(page, page + size);
    if (!page || size < kTsRowsAt) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTsLogCategory,
                                            u"KOrvanTeamSearchListDlg::AddPageData page of %d bytes\n", int32_t(size));
        return;
    }
    // The paging handlers have already moved m_nPage when they sent their request. The arriving
    // page has the last word here.
    m_nPage = page[0];
    m_nPageCount = page[1];
    size_t rows = page[2];
    // The rows that really fit in the bytes received. With 500 bytes, 496 / 160 gives 3, so a
    // header that names 5 rows is logged and cut to 3, which keeps FromBytes from reading past the
    // end.
    const size_t whole = (size - kTsRowsAt) / kTsRowBytes;
    if (rows > whole) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTsLogCategory,
                                            u"KOrvanTeamSearchListDlg::AddPageData %d rows named, %d arrived\n",
                                            int32_t(rows), int32_t(whole));
        rows = whole;
    }
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    const KBasicString joinText = rows ? TsText(125) : KBasicString();
    for (size_t i = 0; i < rows; ++i) {
        const STeamSearchRow row = STeamSearchRow::FromBytes(page + kTsRowsAt + kTsRowBytes * i);
        // Stored before the tests that may skip the row, so that the index of an id stays equal to
        // the row number carried by the button.
        m_vecLeaderIds.push_back(row.qwLeader);
        if (!m_pList) continue;
        KListItem* item = m_pList->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1);
        if (!item) continue;
        auto* cell = new KListItemWinObject;
        item->AddContent(cell, -1);
        if (auto* button = dynamic_cast<KButtonBase*>(cell->SetWinObject(u"KButton", 84, 19))) {
            TsRowButtonPics(*button);
            // Centres the text in the 84 pixel button: a text 40 wide starts at 22. In English
            // regions it starts at 0.
            button->SetStaticText(joinText, english ? 0 : (84 - TsTextWidth(joinText)) / 2, 5, 0);
            button->SetButtonSizeType(0);
            button->m_nParam = int32_t(i) + kRowParamBase;
        }
        // The button is hidden, not left out, so that the row keeps its first cell and the other
        // columns do not shift.
        cell->SetHide(row.byJoinable ? 0 : 1);
        auto* number = new KListItemInteger;
        number->SetValue(int32_t(row.dwNumber));
        item->AddContent(number, -1);
        auto* size = new KListItemInteger;
        // The list shows one more than the number sent, so a row with 0 reads 1.
        size->SetValue(int32_t(row.bySize) + 1);
        item->AddContent(size, -1);
        // Kinds 0 to 2 use the texts 6200 to 6202, and a larger kind falls back to 6200. The note
        // is taken when its length is not 0.
        const KBasicString texts[3] = {TsText(row.byKind <= 2 ? 6200 + row.byKind : 6200),
                                       KBasicString(std::u16string_view(row.strLeader)),
                                       row.byNoteLength ? KBasicString(std::u16string_view(row.strNote)) : KBasicString()};
        for (const KBasicString& text : texts)
            if (KListItemContent* content = item->AddContent(eListContent_String, -1)) content->SetString(text);
    }
    if (m_pList) m_pList->Reposition();
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTeamSearchListDlg::AddPageData")
}

void KOrvanTeamSearchListDlg::RefreshUI() {
    K_GUARD_BEGIN
    ++m_nRefreshCount;
    RefreshButtonState();
    UpdateRenderString();
    K_GUARD_END(u"KOrvanTeamSearchListDlg::RefreshUI")
}

void KOrvanTeamSearchListDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    const bool publish = m_nListMode == 0;
    const bool change = m_nListMode == 1;
    TsSetState(m_pBtnAdd, publish ? kTsButtonEnabled : kTsButtonDisabled);
    TsSetState(m_pBtnEdit, change ? kTsButtonEnabled : kTsButtonDisabled);
    TsSetState(m_pBtnDel, change ? kTsButtonEnabled : kTsButtonDisabled);
    TsSetState(m_pBtnPrePage, m_nPage > 0 ? kTsButtonEnabled : kTsButtonDisabled);
    // Page indexes start at 0, so with 5 pages the button goes off at index 4, where 5 > 5 is
    // false.
    TsSetState(m_pBtnNextPage, m_nPageCount > m_nPage + 1 ? kTsButtonEnabled : kTsButtonDisabled);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::RefreshButtonState")
}

void KOrvanTeamSearchListDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!m_pPageLabel) return;
    KBasicString text;
    // The index is shown starting from 1, and a count of 0 is shown as 1. Index 2 of 5 pages reads
    // 3 / 5.
    text.sprintf(u"%d / %d", m_nPage + 1, m_nPageCount ? m_nPageCount : 1);
    m_pPageLabel->SetText(text);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::UpdateRenderString")
}

void KOrvanTeamSearchListDlg::OnCancel() {
    K_GUARD_BEGIN
    m_fSearchPause = 0.0;
    TsSetState(m_pBtnUpdate, kTsButtonEnabled);
    KOrvanTeamSearchList_NEWVirClass::SendListOperation(2);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnCancel")
}

void KOrvanTeamSearchListDlg::OnAdd() {
    K_GUARD_BEGIN
    TsSetState(m_pBtnAdd, kTsButtonDisabled);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (!windows) return;
    if (auto* require = windows->FindDialog<KOrvanTeamSearchRequireDlg>(KOrvanTeamSearchRequireDlg::kKind)) {
        // The dialog is emptied and put into its publish state before it is shown, so nothing from
        // an earlier entry appears.
        require->ClearData();
        require->m_nButtonState = 1;
        require->RefreshButtonState();
    }
    windows->ShowDialog(0x12, KOrvanTeamSearchRequireDlg::kKind, 0);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnAdd")
}

void KOrvanTeamSearchListDlg::OnEdit() {
    K_GUARD_BEGIN
    TsSetState(m_pBtnEdit, kTsButtonDisabled);
    KOrvanTeamSearchList_NEWVirClass::SendListOperation(7);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnEdit")
}

void KOrvanTeamSearchListDlg::OnDel() {
    K_GUARD_BEGIN
    TsSetState(m_pBtnDel, kTsButtonDisabled);
    KOrvanTeamSearchList_NEWVirClass::SendListOperation(5);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnDel")
}

void KOrvanTeamSearchListDlg::OnUpdate() {
    K_GUARD_BEGIN
    m_fSearchPause = kSearchPause;
    TsSetState(m_pBtnUpdate, kTsButtonDisabled);
    const int32_t sel = m_pFilterCombo ? m_pFilterCombo->GetCurSel() : 0;
    // No selection is sent as choice 0. The second byte tells whether the box for no filter is
    // checked.
    const uint8_t bytes[2] = {uint8_t(sel < 0 ? 0 : sel), uint8_t(m_pNoFilter && m_pNoFilter->GetCheck() ? 1 : 0)};
    KOrvanTeamSearchList_NEWVirClass::SendListOperation(8, bytes, 2);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnUpdate")
}

void KOrvanTeamSearchListDlg::OnPrePage() {
    K_GUARD_BEGIN
    if (m_nPage - 1 < 0) return;
    --m_nPage;
    // The first byte is unused for paging and the second holds the wanted page index. The label
    // and the buttons keep showing the old page until a new one arrives or RefreshUI runs.
    const uint8_t bytes[2] = {0, uint8_t(m_nPage)};
    KOrvanTeamSearchList_NEWVirClass::SendListOperation(9, bytes, 2);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnPrePage")
}

void KOrvanTeamSearchListDlg::OnNextPage() {
    K_GUARD_BEGIN
    if (m_nPage + 1 >= m_nPageCount) return;
    ++m_nPage;
    const uint8_t bytes[2] = {0, uint8_t(m_nPage)};
    KOrvanTeamSearchList_NEWVirClass::SendListOperation(9, bytes, 2);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnNextPage")
}

void KOrvanTeamSearchListDlg::OnJoin(int32_t param) {
    K_GUARD_BEGIN
    const uint64_t leader = GetSelectedTeamLeaderUID(param - kRowParamBase);
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_SearchTeam, 5);
    message.WriteU32(uint32_t(leader));
    message.WriteU32(uint32_t(leader >> 32));
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnJoin")
}

int KOrvanTeamSearchListDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnCommand(command, param);
    // Clicks of the window's own buttons arrive with the same code, so the parameter has to reach
    // kRowParamBase before it is taken for a row.
    if ((command & 0xFFFF) == 1 && param >= kRowParamBase) OnJoin(int32_t(param));
    return result;
    K_GUARD_END(u"KOrvanTeamSearchListDlg::OnCommand")
}

void KOrvanTeamSearchListDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    if (m_fSearchPause > 0.0) {
        m_fSearchPause -= elapsed;
        // The outer test makes this happen once, in the tick that crosses 0, so later ticks do not
        // override a state set by other code.
        if (m_fSearchPause <= 0.0) TsSetState(m_pBtnUpdate, kTsButtonEnabled);
    }
    K_GUARD_END(u"KOrvanTeamSearchListDlg::TickWindow")
}
void KOrvanTeamSearchList_NEWVirClass::class_PropertiesSetup() {}

void KOrvanTeamSearchList_NEWVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pTeamCombo = dynamic_cast<KComboBox*>(child(0));
    m_pAreaCombo = dynamic_cast<KComboBox*>(child(1));
    m_pInstanceCombo = dynamic_cast<KComboBox*>(child(2));
    m_pMinLevel = dynamic_cast<KEdit*>(child(3));
    m_pMaxLevel = dynamic_cast<KEdit*>(child(4));
    m_pNoFilter = dynamic_cast<KCheckBox*>(child(5));
    m_pBtnAdd = dynamic_cast<KButtonBase*>(child(6));
    m_pBtnDel = dynamic_cast<KButtonBase*>(child(7));
    m_pBtnEdit = dynamic_cast<KButtonBase*>(child(8));
    m_pBtnUpdate = dynamic_cast<KButtonBase*>(child(9));
    m_pBtnPrePage = dynamic_cast<KButtonBase*>(child(10));
    m_pBtnNextPage = dynamic_cast<KButtonBase*>(child(11));
    m_pTextList = dynamic_cast<KListCtrl*>(child(12));
    m_pButtonList = dynamic_cast<KListCtrl*>(child(13));
    m_pPageLabel = dynamic_cast<KLabel*>(child(14));
    // At least 2, so that the lower bound's limit of maxLevel - 1 is at least 1. If the switch
    // gives 0, the lower field allows up to 1 and the upper up to 2.
    const int32_t maxLevel = std::max(2, CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV));
    if (auto* e = dynamic_cast<KEdit*>(m_pMinLevel)) e->SetWindowText(1);
    if (auto* e = dynamic_cast<KEdit*>(m_pMaxLevel)) e->SetWindowText(maxLevel);
    // The limits and the callbacks exist on the popup edit. A layout with a plain edit still gets
    // its start value above, but no limit.
    if (auto* e = dynamic_cast<KOrvanPopupEdit*>(m_pMinLevel)) {
        e->SetMaxValue(maxLevel - 1);
        e->SetPopupCallBack(this, &KOrvanTeamSearchList_NEWVirClass::OnUpdateMinLevel);
    }
    if (auto* e = dynamic_cast<KOrvanPopupEdit*>(m_pMaxLevel)) {
        e->SetMaxValue(maxLevel);
        e->SetPopupCallBack(this, &KOrvanTeamSearchList_NEWVirClass::OnUpdateMaxLevel);
    }
    auto onClick = [](KButtonBase* button, auto action) {
        if (button) button->m_pfnClickHandler = [action](const KPoint&, const KPoint&, int32_t) { action(); };
    };
    onClick(m_pBtnAdd, [this] { OnAdd(); });
    onClick(m_pBtnDel, [this] { OnDel(); });
    onClick(m_pBtnEdit, [this] { OnEdit(); });
    onClick(m_pBtnUpdate, [this] { OnUpdate(); });
    onClick(m_pBtnPrePage, [this] { OnPrePage(); });
    onClick(m_pBtnNextPage, [this] { OnNextPage(); });
    // Holds the kind for each entry of the kind choice. It is filled before UpdateTeamCombo, which
    // asks SelectedKind and would otherwise see kind 0 for every entry.
    m_vecKindValues = {0, 1, 2};
    if (m_pTeamCombo && m_pTeamCombo->GetCount() > 0) m_pTeamCombo->SetCurSel(0, 0);
    UpdateTeamCombo();
    m_vecColumnWidths.clear();
    if (m_pTextList) {
        const KVector<int32_t> widths = m_pTextList->GetColumnWidths();
        for (int32_t i = 0; i < widths.Count(); ++i) m_vecColumnWidths.push_back(widths[i]);
    }
    // Works out where the columns 2 to 5 begin and end, for the tips in OnMouseMove. Widths 84,
    // 40, 60, 100, 100 and 90 give the edges 124, 184, 284, 384 and 474. Missing columns add
    // nothing, which leaves an empty range that no cursor position can hit.
    for (int32_t k = 2; k <= 6; ++k) {
        int32_t edge = 0;
        for (int32_t c = 0; c < k && c < int32_t(m_vecColumnWidths.size()); ++c) edge += m_vecColumnWidths[size_t(c)];
        m_aColumnEdge[k - 2] = edge;
    }
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::InitWindow")
}

int32_t KOrvanTeamSearchList_NEWVirClass::SelectedKind() const {
    K_GUARD_BEGIN
    const int32_t sel = m_pTeamCombo ? m_pTeamCombo->GetCurSel() : 0;
    // No selection, or one without a matching value, counts as kind 0.
    return sel >= 0 && sel < int32_t(m_vecKindValues.size()) ? m_vecKindValues[size_t(sel)] : 0;
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::SelectedKind")
}

void KOrvanTeamSearchList_NEWVirClass::UpdateTeamCombo() {
    K_GUARD_BEGIN
    // A cleared area tells its change to this window; under a layout that
    // gives the area choice the kind choice's indicator that notice reads as
    // the kind's and would refill the choices again without end.
    if (m_bUpdatingTeamCombo) return;
    m_bUpdatingTeamCombo = 1;
    // Resets the flag on each way out, including the early return for an unknown kind. A flag left
    // at 1 would stop the choices from being filled again.
    struct SClear {
        int32_t& flag;
        ~SClear() { flag = 0; }
    } clear{m_bUpdatingTeamCombo};
    for (KComboBox* combo : {m_pInstanceCombo, m_pAreaCombo})
        if (combo) combo->ClearAllString();
    m_vecAreaIds.clear();
    m_vecInstanceIds.clear();
    const int32_t kind = SelectedKind();
    if (kind < 0 || kind > 2) return;
    // Kind 1 is the one with instances, so for the others the choice is emptied and disabled.
    if (m_pInstanceCombo) m_pInstanceCombo->SetEnable(kind == 1 ? 1 : 0);
    RefreshArea(1);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::UpdateTeamCombo")
}

void KOrvanTeamSearchList_NEWVirClass::RefreshArea(int32_t select) {
    K_GUARD_BEGIN
    const int32_t kind = SelectedKind();
    if (CMapManager::Exists()) {
        KVector<STeamSearchOption*> options;
        // Kinds 0 and 1 share option group 0, while kind 2 has a group of its own. The entries are
        // appended, so the caller has to clear the choice and m_vecAreaIds first.
        CMapManager::Instance()->GetTeamSearchOptionData(kind == 2 ? 2 : 0, options);
        for (int32_t i = 0; i < options.Count(); ++i) {
            if (m_pAreaCombo) m_pAreaCombo->AddString(TsText(uint32_t(options[i]->m_nStringID)));
            // Pushed in the same order as the texts, so the selected index also finds the id.
            m_vecAreaIds.push_back(options[i]->m_nNumber);
        }
    }
    if (select && !m_vecAreaIds.empty()) {
        if (m_pAreaCombo) m_pAreaCombo->SetCurSel(0, 0);
        // The instances depend on the chosen area, so they are filled after the selection has been
        // made.
        if (kind == 1) RefreshInstance(1);
    } else if (m_pAreaCombo) {
        m_pAreaCombo->ClearSel();  // no area, told as a selection change
    }
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::RefreshArea")
}

void KOrvanTeamSearchList_NEWVirClass::UpdateAreaCombo() {
    K_GUARD_BEGIN
    if (SelectedKind() == 1) RefreshInstance(1);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::UpdateAreaCombo")
}

void KOrvanTeamSearchList_NEWVirClass::RefreshInstance(int32_t select) {
    K_GUARD_BEGIN
    if (m_pInstanceCombo) m_pInstanceCombo->ClearAllString();
    m_vecInstanceIds.clear();
    const int32_t sel = m_pAreaCombo ? m_pAreaCombo->GetCurSel() : 0;
    if (sel < 0 || sel >= int32_t(m_vecAreaIds.size()) || !CMapManager::Exists()) return;
    const int32_t area = m_vecAreaIds[size_t(sel)];
    KVector<STeamSearchOption*> options;
    CMapManager::Instance()->GetTeamSearchOptionData(1, options);
    for (int32_t i = 0; i < options.Count(); ++i) {
        const int32_t id = options[i]->m_nNumber;
        // An instance belongs to an area by its hundreds: area 3 takes the ids 300 to 399. The
        // test for 0 matters for area 0, whose range would otherwise include it.
        if (id == 0 || id < area * 100 || id > area * 100 + 99) continue;
        if (m_pInstanceCombo) m_pInstanceCombo->AddString(TsText(uint32_t(options[i]->m_nStringID)));
        m_vecInstanceIds.push_back(id);
    }
    if (select && !m_vecInstanceIds.empty() && m_pInstanceCombo) m_pInstanceCombo->SetCurSel(0, 0);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::RefreshInstance")
}

int KOrvanTeamSearchList_NEWVirClass::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnCommand(command, param);
    const uint32_t code = command & 0xFFFF;
    if (code == 1) {
        // A row's join button clicks with its parameter row + 10, its
        // information button with its sub-command row + 10.
        if (param >= kRowParamBase) OnJoin(int32_t(param));
        if (int32_t(command >> 16) >= kRowParamBase) OnGetTeamInfo(int32_t(command >> 16));
    } else if (code == 5 && (command >> 16) == 1) {
        const uint32_t combo = uint32_t(param) >> 16;
        if (combo == 0) UpdateTeamCombo();
        else if (combo == 1) UpdateAreaCombo();
    } else if (code == 7 && m_pNoFilter) {
        // With the box checked the filter fields have no use and are disabled.
        const int32_t on = m_pNoFilter->GetCheck() ? 0 : 1;
        for (KWindowBase* w : {static_cast<KWindowBase*>(m_pTeamCombo), static_cast<KWindowBase*>(m_pAreaCombo),
                               m_pMinLevel, m_pMaxLevel})
            if (w) w->SetEnable(on);
        // Handled apart from the others, since the instance choice also depends on the kind and
        // must not come back for kinds 0 and 2.
        if (m_pInstanceCombo) m_pInstanceCombo->SetEnable(on && SelectedKind() == 1 ? 1 : 0);
    }
    return result;
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnCommand")
}

uint64_t KOrvanTeamSearchList_NEWVirClass::GetSelectedTeamLeaderUID(int32_t row) const {
    K_GUARD_BEGIN
    return row >= 0 && row < int32_t(m_vecLeaderIds.size()) ? m_vecLeaderIds[size_t(row)] : 0;
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::GetSelectedTeamLeaderUID")
}

uint32_t KOrvanTeamSearchList_NEWVirClass::GetSelectedTeamID(int32_t row) const {
    K_GUARD_BEGIN
    return row >= 0 && row < int32_t(m_vecTeamIds.size()) ? m_vecTeamIds[size_t(row)] : 0;
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::GetSelectedTeamID")
}

void KOrvanTeamSearchList_NEWVirClass::ClearData() {
    K_GUARD_BEGIN
    m_vecPages.clear();
    if (m_pTextList) {
        m_pTextList->Reset();
        m_pTextList->Reposition();
    }
    if (m_pButtonList) {
        m_pButtonList->Reset();
        m_pButtonList->Reposition();
    }
    // These three lists share the row index with both list controls, so they have to be emptied
    // together. Otherwise a button or a tip could refer to a team of the previous page.
    m_vecLeaderIds.clear();
    m_vecTeamIds.clear();
    m_vecTips.clear();
    m_nPage = m_nPageCount = 0;
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::ClearData")
}

void KOrvanTeamSearchList_NEWVirClass::AddPageData(const uint8_t* page, size_t size) {
    K_GUARD_BEGIN
    ClearData();
    if (page) m_vecPages.emplace_back(page, page + size);
    if (!page || size < kTsRowsAt) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTsLogCategory,
                                            u"KOrvanTeamSearchList_NEWVirClass::AddPageData page of %d bytes\n",
                                            int32_t(size));
        return;
    }
    m_nPage = page[0];
    m_nPageCount = page[1];
    size_t rows = page[2];
    const size_t whole = (size - kTsRowsAt) / kTsRowBytes;
    if (rows > whole) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTsLogCategory,
                                            u"KOrvanTeamSearchList_NEWVirClass::AddPageData %d rows named, %d arrived\n",
                                            int32_t(rows), int32_t(whole));
        rows = whole;
    }
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    const KBasicString joinText = rows ? TsText(125) : KBasicString();
    const KBasicString infoText = rows ? TsText(21302) : KBasicString();
    auto columnWidth = [this](int32_t c) {
        // An unknown column has width 0, which below means that its text is not shortened.
        return c < int32_t(m_vecColumnWidths.size()) ? m_vecColumnWidths[size_t(c)] : 0;
    };
    for (size_t i = 0; i < rows; ++i) {
        const STeamSearchRow row = STeamSearchRow::FromBytes(page + kTsRowsAt + kTsRowBytes * i);
        // Made outside the list's branch so that one tip is stored for a row even if its item
        // could not be added.
        STeamSearchTipText tip;
        if (m_pTextList) {
            KListItem* item = m_pTextList->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1);
            if (item) {
                auto* cell = new KListItemWinObject;
                item->AddContent(cell, -1);
                if (auto* button = dynamic_cast<KButtonBase*>(cell->SetWinObject(u"KButton", 84, 19))) {
                    TsRowButtonPics(*button);
                    const int32_t w = TsTextWidth(joinText);
                    button->SetStaticText(joinText, english ? 0 : (84 - w) / 2, 5, 0);
                    button->SetButtonSizeType(0);
                    button->m_nParam = int32_t(i) + kRowParamBase;
                }
                cell->SetHide(row.byJoinable ? 0 : 1);
                auto* size = new KListItemInteger;
                size->SetValue(int32_t(row.bySize) + 1);
                item->AddContent(size, -1);
                KBasicString kind, area, instance;
                // An unknown kind leaves kind, area and instance blank, and the instance is named
                // for kind 1 alone.
                if (row.byKind <= 2) {
                    kind = TsText(6200 + row.byKind);
                    area = TsOptionName(row.wArea);
                    if (row.byKind == 1) instance = TsOptionName(row.wInstance);
                }
                const KBasicString leader(std::u16string_view(row.strLeader));
                const KBasicString* texts[4] = {&kind, &area, &instance, &leader};
                KBasicString* tips[4] = {&tip.strKind, &tip.strArea, &tip.strInstance, &tip.strLeader};
                for (int32_t c = 0; c < 4; ++c) {
                    KBasicString shown = *texts[c];
                    // Columns 0 and 1 hold the join button and the size, so the four texts start
                    // at column 2.
                    const int32_t room = columnWidth(c + 2);
                    // A text gets a tip only when it had to be cut. A name 120 wide in a column of
                    // 90 is shortened with three dots and kept whole as the tip; one of 80 is
                    // shown as it is and its tip stays empty.
                    if (!shown.IsEmpty() && room > 0 && TsTextWidth(shown) > room) {
                        int32_t cut = 0;
                        StringTooLongProcess1(shown, room, kTsFontSize, cut, KBasicString(u"..."), *texts[c]);
                        *tips[c] = *texts[c];
                    }
                    if (KListItemContent* text = item->AddContent(eListContent_String, -1)) text->SetString(shown);
                }
                KBasicString last;
                last.sprintf(u"%d", int32_t(row.byLastNumber));
                if (KListItemContent* text = item->AddContent(eListContent_String, -1)) text->SetString(last);
            }
        }
        // Added for all rows, with or without controls, to keep the index the same in the three
        // lists.
        m_vecTips.push_back(tip);
        m_vecLeaderIds.push_back(row.qwLeader);
        m_vecTeamIds.push_back(row.dwTeam);
        if (m_pButtonList) {
            KListItem* item = m_pButtonList->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1);
            if (item) {
                auto* cell = new KListItemWinObject;
                item->AddContent(cell, -1);
                if (auto* button = dynamic_cast<KButtonBase*>(cell->SetWinObject(u"KButton", 59, 19))) {
                    TsRowButtonPics(*button);
                    const int32_t w = TsTextWidth(infoText);
                    button->SetStaticText(infoText, english ? 0 : (59 - w) / 2, 5, 0);
                    button->SetButtonSizeType(1);
                    // Join and information buttons both report a click with code 1. The row
                    // travels in the sub-command here and in the parameter there, which is how
                    // OnCommand tells them apart.
                    button->m_wSubCommand = uint16_t(i + kRowParamBase);
                }
            }
        }
    }
    if (m_pTextList) m_pTextList->Reposition();
    if (m_pButtonList) m_pButtonList->Reposition();
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::AddPageData")
}

void KOrvanTeamSearchList_NEWVirClass::RefreshUI(int32_t refill) {
    K_GUARD_BEGIN
    ++m_nRefreshCount;
    RefreshButtonState();
    UpdateRenderString();
    // Refilling selects the first area again and so loses the player's choice. A caller that wants
    // to keep it passes 0.
    if (refill) UpdateTeamCombo();
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::RefreshUI")
}

void KOrvanTeamSearchList_NEWVirClass::RefreshButtonState() {
    K_GUARD_BEGIN
    const int32_t s = m_nListMode;
    // Modes 0 and 3 allow publishing, 1 and 4 allow editing and deleting. In any other mode the
    // three buttons are disabled.
    const bool publish = s == 0 || s == 3;
    const bool change = s == 1 || s == 4;
    TsSetState(m_pBtnAdd, publish ? kTsButtonEnabled : kTsButtonDisabled);
    TsSetState(m_pBtnEdit, change ? kTsButtonEnabled : kTsButtonDisabled);
    TsSetState(m_pBtnDel, change ? kTsButtonEnabled : kTsButtonDisabled);
    TsSetState(m_pBtnPrePage, m_nPage > 0 ? kTsButtonEnabled : kTsButtonDisabled);
    TsSetState(m_pBtnNextPage, m_nPageCount > m_nPage + 1 ? kTsButtonEnabled : kTsButtonDisabled);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::RefreshButtonState")
}

void KOrvanTeamSearchList_NEWVirClass::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!m_pPageLabel) return;
    KBasicString text;
    text.sprintf(u"%d / %d", m_nPage + 1, m_nPageCount ? m_nPageCount : 1);
    m_pPageLabel->SetText(text);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::UpdateRenderString")
}

int KOrvanTeamSearchList_NEWVirClass::SendListOperation(uint8_t operation, const uint8_t* bytes, size_t count) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_SearchTeam, 0);
    message.WriteU8(operation);
    // The body has a fixed size of 12 bytes: the operation and 11 more, padded with zeros. A
    // paging request with 2 bytes gets 9 zeros. The limit is needed before the subtraction below,
    // as size_t would wrap around for a larger count. With a count of 0 the pointer is not read.
    count = std::min<size_t>(count, 11);
    for (size_t i = 0; i < count; ++i) message.WriteU8(bytes[i]);
    message.WriteZeros(11 - count);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::SendListOperation")
}

void KOrvanTeamSearchList_NEWVirClass::OnCancel() {
    K_GUARD_BEGIN
    ++m_nCancelCount;
    m_fSearchPause = 0.0;
    TsSetState(m_pBtnUpdate, kTsButtonEnabled);
    SendListOperation(2);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnCancel")
}

void KOrvanTeamSearchList_NEWVirClass::OnAdd() {
    K_GUARD_BEGIN
    TsSetState(m_pBtnAdd, kTsButtonDisabled);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (!windows) return;
    if (auto* require = windows->FindDialog<KOrvanTeamSearchRequireDlg_NEW>(KOrvanTeamSearchRequireDlg_NEW::kKind)) {
        require->ClearData();
        require->m_nButtonState = 1;
        require->RefreshButtonState();
        // Comes after the dialog has been cleared, so that the choices it sets are not wiped
        // again.
        require->SetSelectdComboBox();
    }
    windows->ShowDialog(0x12, KOrvanTeamSearchRequireDlg_NEW::kKind, 0);
    // The dialog is locked after it has been shown. The old window's OnAdd shows its dialog
    // without a lock.
    windows->LockDialog(KOrvanTeamSearchRequireDlg_NEW::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnAdd")
}

void KOrvanTeamSearchList_NEWVirClass::OnEdit() {
    K_GUARD_BEGIN
    TsSetState(m_pBtnEdit, kTsButtonDisabled);
    SendListOperation(7);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnEdit")
}

void KOrvanTeamSearchList_NEWVirClass::OnDel() {
    K_GUARD_BEGIN
    TsSetState(m_pBtnDel, kTsButtonDisabled);
    SendListOperation(5);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnDel")
}

bool KOrvanTeamSearchList_NEWVirClass::DoSelectCheck() const {
    K_GUARD_BEGIN
    const int32_t kind = SelectedKind();
    // A search needs an area to name, and for kind 1 an instance as well. The id lists are tested
    // and not the selection, since OnUpdate falls back to the first entry when nothing is
    // selected.
    if (kind == 0 || kind == 2) return !m_vecAreaIds.empty();
    if (kind == 1) return !m_vecAreaIds.empty() && !m_vecInstanceIds.empty();
    return true;
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::DoSelectCheck")
}

void KOrvanTeamSearchList_NEWVirClass::OnUpdate() {
    K_GUARD_BEGIN
    if (!DoSelectCheck()) {
        TsMessage(1111);
        return;
    }
    m_fSearchPause = kSearchPause;
    TsSetState(m_pBtnUpdate, kTsButtonDisabled);
    auto pick = [](const std::vector<int32_t>& ids, KComboBox* combo) {
        // An empty list gives 0, which is the case for instances with kinds 0 and 2, because
        // UpdateTeamCombo has emptied their list. Without a valid selection the first id is used.
        if (ids.empty()) return 0;
        const int32_t sel = combo ? combo->GetCurSel() : 0;
        return sel >= 0 && sel < int32_t(ids.size()) ? ids[size_t(sel)] : ids[0];
    };
    const int32_t area = pick(m_vecAreaIds, m_pAreaCombo);
    const int32_t instance = pick(m_vecInstanceIds, m_pInstanceCombo);
    // The order is fixed by position: kind, no filter, lowest and highest level, three zeros, then
    // area and instance with the low byte first. Area 305 is sent as 49 and 1.
    const uint8_t bytes[11] = {uint8_t(SelectedKind()),
                               uint8_t(m_pNoFilter && m_pNoFilter->GetCheck() ? 1 : 0),
                               uint8_t(TsEditNumber(m_pMinLevel)),
                               uint8_t(TsEditNumber(m_pMaxLevel)),
                               0,
                               0,
                               0,
                               uint8_t(area),
                               uint8_t(area >> 8),
                               uint8_t(instance),
                               uint8_t(instance >> 8)};
    SendListOperation(8, bytes, sizeof bytes);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnUpdate")
}

void KOrvanTeamSearchList_NEWVirClass::OnPrePage() {
    K_GUARD_BEGIN
    if (m_nPage - 1 < 0) return;
    // Moved before the answer arrives, so a quick second click asks for the page before that one.
    // AddPageData replaces the value with the one received.
    --m_nPage;
    const uint8_t bytes[2] = {0, uint8_t(m_nPage)};
    SendListOperation(9, bytes, 2);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnPrePage")
}

void KOrvanTeamSearchList_NEWVirClass::OnNextPage() {
    K_GUARD_BEGIN
    if (m_nPage + 1 >= m_nPageCount) return;
    ++m_nPage;
    const uint8_t bytes[2] = {0, uint8_t(m_nPage)};
    SendListOperation(9, bytes, 2);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnNextPage")
}

void KOrvanTeamSearchList_NEWVirClass::OnJoin(int32_t param) {
    K_GUARD_BEGIN
    if (CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()) {
        TsMessage(4073);
        return;
    }
    if (IsJoinWaiting()) {
        // With debug texts on the twin names itself instead.
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(
                GetDialogKind() == KOrvanTeamSearchListExtendDlg_NEW::kKind
                    ? u"Debug: KOrvanTeamSearchListExtendDlg_NEW::OnJoin Fail"
                    : u"Debug: KOrvanTeamSearchListDlg_NEW::OnJoin Fail");
        else
            TsMessage(51038);
        return;
    }
    if (m_fJoinPause != 0.0) {
        TsMessage(51039);
        return;
    }
    // Both locks are set before sending. TickWindow runs down the pause, but it does not touch the
    // waiting flag.
    m_fJoinPause = kJoinPause;
    SetJoinWaiting(1);
    const uint64_t leader = GetSelectedTeamLeaderUID(param - kRowParamBase);
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_SearchTeam, 6);
    message.WriteU32(uint32_t(leader));
    message.WriteU32(uint32_t(leader >> 32));
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnJoin")
}

void KOrvanTeamSearchList_NEWVirClass::OnGetTeamInfo(int32_t subCommand) {
    K_GUARD_BEGIN
    const int32_t row = subCommand - kRowParamBase;
    // Leader and team id are read with the same row number, which works because AddPageData fills
    // both lists in step.
    const uint64_t leader = GetSelectedTeamLeaderUID(row);
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_SearchTeam, 10);
    message.WriteU32(uint32_t(leader));
    message.WriteU32(uint32_t(leader >> 32));
    message.WriteU32(GetSelectedTeamID(row));
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnGetTeamInfo")
}

void KOrvanTeamSearchList_NEWVirClass::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    if (m_fSearchPause > 0.0) {
        m_fSearchPause -= elapsed;
        if (m_fSearchPause <= 0.0) TsSetState(m_pBtnUpdate, kTsButtonEnabled);
    }
    if (m_fJoinPause > 0.0) {
        m_fJoinPause -= elapsed;
        // Set to exactly 0.0 because OnJoin compares with != 0.0. A remainder such as -0.01 would
        // not be counted down any more and would block joining for good.
        if (m_fJoinPause <= 0.0) m_fJoinPause = 0.0;
    }
    const SMapData* map = KPlayerFace::MainPlayer().GetNowMapData();
    // Closes the window when the player is on a map without joining. The test for hidden comes
    // first, so the message appears once and not in every tick.
    if (!IsHidden() && map && IsNoJoinInstance(map->m_eInstanceType)) {
        TsMessage(kTsNoJoinHereText);
        ShowWindow(1, 0);
    }
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::TickWindow")
}

int KOrvanTeamSearchList_NEWVirClass::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (m_pTextList && !m_pTextList->IsHidden() && KWindowManager::Exists()) {
        const int32_t row = m_pTextList->m_nHoverItem;
        if (row >= 0 && row < int32_t(m_vecTips.size())) {
            m_TipData.ClearTipData();
            // Turns the cursor into a position inside the list by taking off the window's and the
            // list's offsets. With the window at 200, the list at 20 and the cursor at 500 this is
            // 280.
            const int32_t x = cursor.x - m_pTextList->m_nX - m_nX;
            const STeamSearchTipText& tip = m_vecTips[size_t(row)];
            const KBasicString* texts[4] = {&tip.strKind, &tip.strArea, &tip.strInstance, &tip.strLeader};
            // The left edge belongs to a column and the right edge to the next, so at most one
            // column matches. With the edges 124, 184 and 284, a position of 280 falls into the
            // area column. An empty tip means that the text was not cut.
            for (int32_t c = 0; c < 4; ++c)
                if (x >= m_aColumnEdge[c] && x < m_aColumnEdge[c + 1] && !texts[c]->IsEmpty()) {
                    // The whole text as one white tip line 290 wide.
                    m_TipData.AddNewLineTipString(*texts[c], kTipWidth, 0, KColor{255, 255, 255, 255}, 0, 0);
                    KWindowManager::Instance()->ShowTip(cursor, &m_TipData, 2, 0, 0, 0);
                }
        }
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnMouseMove")
}
void KOrvanTeamSearchListDlg_NEW::class_PropertiesSetup() {}
void KOrvanTeamSearchListExtendDlg_NEW::class_PropertiesSetup() {}

bool KOrvanTeamSearchList_NEWVirClass::IsNoJoinInstance(int32_t instanceType) {
    // The one place for this rule, so that TickWindow and OnConfirmWantJoinPlayer refuse on the
    // same maps.
    return instanceType == 1 || instanceType == 7 || instanceType == 8 || instanceType == 12;
}

void KOrvanTeamSearchList_NEWVirClass::OnConfirmWantJoinPlayer(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    // The cast from void* checks nothing, so the message box must have been given a pointer of
    // exactly this class.
    auto* list = static_cast<KOrvanTeamSearchList_NEWVirClass*>(owner);
    if (!list) return;
    const uint64_t asker = list->GetWantJoinPlayerUID();
    // In these instance maps nobody joins: the asker is forgotten too, so
    // later askers are asked again instead of being told the leader is busy.
    const SMapData* map = KPlayerFace::MainPlayer().GetNowMapData();
    if (map && IsNoJoinInstance(map->m_eInstanceType)) {
        list->SetWantJoinPlayerUID(0);
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kTsNoJoinHereText);
        return;
    }
    // Any other answer leaves the asker stored and sends nothing.
    if ((answer != kTsYesButton && answer != kTsNoButton) || asker == 0) return;
    // The id was copied above, so it can be cleared before the answer is sent.
    list->SetWantJoinPlayerUID(0);
    SendJoinAnswer(asker, answer == kTsYesButton ? 1 : 0);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnConfirmWantJoinPlayer")
}

int KOrvanTeamSearchList_NEWVirClass::SendJoinAnswer(uint64_t asker, uint8_t answer) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_SearchTeam, 8);
    message.WriteU32(uint32_t(asker));
    message.WriteU32(uint32_t(asker >> 32));
    // The answer is 1 for yes and 0 for no. Three zeros bring the body to 12 bytes, the same
    // length as a list operation.
    message.WriteU8(answer);
    message.WriteZeros(3);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::SendJoinAnswer")
}
