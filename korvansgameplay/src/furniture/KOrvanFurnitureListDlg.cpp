// KOrvanFurnitureListDlg (furniture/KOrvanFurnitureListDlg.h): the stored
// piece picker of the manufacture window.
#include "furniture/KOrvanFurnitureListDlg.h"

#include <algorithm>

#include "FurnitureWindowSupport.h"
#include "core/KException.h"
#include "furniture/FurnitureManufactureManager.h"
#include "furniture/KOrvanFurnitureManufactDlg.h"
#include "guild/GuildManager.h"
#include "ui/ScrollWheelStep.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Shows a row of furniture icons of one kind, a page at a time, and hands the piece the player
// picks to KOrvanFurnitureManufactDlg. That dialog sets m_nKindList and m_pRecipe before opening
// this one, and RefreshListIcon draws from them. A click reaches OnCommand, which records the
// selected slot and list index; OnAgree passes the piece on and hides the dialog. Opening and
// scrolling drop the selection, and hiding drops the kind and the recipe, so both must be set
// again before the next opening.
IMPLEMENT_KRUNTIME_CLASS(KOrvanFurnitureListDlg, KDialogBase, 0)

void KOrvanFurnitureListDlg::class_PropertiesSetup() {}

namespace FW = FurnitureWindows;

KOrvanFurnitureListDlg::KOrvanFurnitureListDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanFurnitureListDlg::~KOrvanFurnitureListDlg() = default;

KOrvanFurnitureListDlg* KOrvanFurnitureListDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanFurnitureListDlg>(kKind);
    K_GUARD_END(u"KOrvanFurnitureListDlg::Find")
}

void KOrvanFurnitureListDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    for (KItemPicture*& icon : m_apIcon) icon = nullptr;
    K_GUARD_END(u"KOrvanFurnitureListDlg::Init")
}

void KOrvanFurnitureListDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are bound by position: 0 agree, 1 close, icons from 2, scroll bar 7. A missing
    // child or one of another class leaves its pointer null instead of failing here.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pAgree = dynamic_cast<KButtonBase*>(child(0));
    m_pClose = dynamic_cast<KButtonBase*>(child(1));
    if (m_pAgree) m_pAgree->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAgree(); };
    if (m_pClose) m_pClose->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnClose(); };
    for (int32_t s = 0; s < kIcons; ++s) {
        m_apIcon[s] = dynamic_cast<KItemPicture*>(child(2 + s));
        // Icons stand 41 apart in one row: slot 0 at x 22, slot 2 at x 104.
        if (m_apIcon[s]) m_apIcon[s]->MoveTo(22 + 41 * s, 22, 0);
    }
    m_pScrollBar = dynamic_cast<KHScrollBarBase*>(child(7));
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    K_GUARD_END(u"KOrvanFurnitureListDlg::InitWindow")
}

// Searches the recipe's extra products for the id; with no recipe set, nothing is accepted.
bool KOrvanFurnitureListDlg::Accepts(uint16_t furnitureId) const {
    K_GUARD_BEGIN
    if (!m_pRecipe) return false;
    const auto& ids = m_pRecipe->vecExtraProduct;
    return std::find(ids.begin(), ids.end(), furnitureId) != ids.end();
    K_GUARD_END(u"KOrvanFurnitureListDlg::Accepts")
}

void KOrvanFurnitureListDlg::UpdateList() {
    K_GUARD_BEGIN
    RefreshSelectIcon();
    RefreshListIcon();
    RefreshBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureListDlg::UpdateList")
}

// Hides the icons first, so an early return or a short last page leaves nothing of the previous
// page on screen.
void KOrvanFurnitureListDlg::RefreshListIcon() {
    K_GUARD_BEGIN
    for (KItemPicture* icon : m_apIcon)
        if (icon) icon->ShowWindow(eShow_Hide, 0);
    if (!FW::HasLists() || !m_pRecipe || m_nKindList < 0 || m_nKindList >= kKinds) return;
    const int32_t n = FW::ListCount(m_nKindList);
    // The scroll position counts pages, not entries: if a page had 5 icons, position 2 would start
    // at entry 10.
    int32_t j = std::max(0, m_nScrollPos) * kIcons;
    for (int32_t s = 0; j < n && s < kIcons; ++j) {
        const SFurnitureInfo* piece = FW::Piece(m_nKindList, j);
        const SFurnitureData* row = piece ? FW::Row(piece->wFurnitureID) : nullptr;
        // An entry without a table row uses up no icon: j moves on while s stays, so the row has
        // no gaps.
        if (!row) continue;
        if (KItemPicture* icon = m_apIcon[s]) {
            const bool accepted = Accepts(piece->wFurnitureID);
            icon->SetItemPic(row->strIconName, 1);
            // The slot goes into the high 16 bits and the list index into the low 16: slot 2 with
            // entry 7 gives 0x00020007. OnCommand and QueryTipData unpack the same form, so the
            // three must change together. A piece the recipe does not take gets -1, which both of
            // them turn away.
            icon->SetItemIndex(accepted ? int32_t((uint32_t(s) << 16) | uint32_t(j)) : -1);
            icon->SetItemID(0);
            icon->SetItemCount(0);
            // A piece that fits the recipe but is not stored keeps its index and is drawn as
            // forbidden; OnCommand tests byStored again before it selects.
            icon->SetShowIconState(accepted && piece->byStored == 1 ? KItemPicture::eIcon_None
                                                                     : KItemPicture::eIcon_Forbid);
            icon->ShowWindow(eShow_Show, 0);
        }
        ++s;
    }
    if (m_pScrollBar) {
        m_pScrollBar->SetViewRange(kIcons);
        m_pScrollBar->SetRange(ScrollRange(n));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureListDlg::RefreshListIcon")
}

void KOrvanFurnitureListDlg::RefreshSelectIcon() {
    K_GUARD_BEGIN
    for (int32_t s = 0; s < kIcons; ++s)
        if (m_apIcon[s]) m_apIcon[s]->SetMouseDownState(s == m_nSelectSlot ? 1 : 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureListDlg::RefreshSelectIcon")
}

void KOrvanFurnitureListDlg::RefreshBtnState() {
    K_GUARD_BEGIN
    FW::SetButton(m_pAgree, m_nSelectIndex != -1 ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KOrvanFurnitureListDlg::RefreshBtnState")
}

// Acts on a left click with 7 in the high word and returns 0 for other commands. The entry is
// looked up again at the click, so a piece that has stopped being stored since it was drawn is not
// selected.
int KOrvanFurnitureListDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick || (command >> 16) != 7) return 0;
    const int32_t index = int32_t(param);
    if (index < 0) return 1;  // a greyed icon
    const int32_t listIndex = int32_t(uint32_t(index) & 0xFFFF);
    const SFurnitureInfo* piece = FW::Piece(m_nKindList, listIndex);
    if (!piece || piece->byStored != 1) return 1;
    m_nSelectSlot = int32_t((uint32_t(index) >> 16) & 0xFFFF);
    m_nSelectIndex = listIndex;
    RefreshSelectIcon();
    RefreshBtnState();
    return 1;
    K_GUARD_END(u"KOrvanFurnitureListDlg::OnCommand")
}

void KOrvanFurnitureListDlg::OnAgree() {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Looked up before the dialog is hidden, since OnShowWindow then sets m_nKindList back to 0.
    // When no piece is found, the dialog closes without touching the manufacture window.
    const SFurnitureInfo* piece = FW::Piece(m_nKindList, m_nSelectIndex);
    if (piece && piece->byStored != 1) {
        FW::ShowMessage(18425);
        return;
    }
    if (piece) {
        if (KOrvanFurnitureManufactDlg* manufact = KOrvanFurnitureManufactDlg::Find()) {
            manufact->UpdateSelectFurniture(*piece);
            // UpdateSelectFurniture does not set this index, and the manufacture window needs it
            // to find the piece again for its tip.
            manufact->m_nChosenListIndex = m_nSelectIndex;
        }
    }
    if (m_pAgree) {
        m_pAgree->OnLeaveWindow();
        m_pAgree->SetButtonDefaultState(eButtonState_Disabled);
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanFurnitureListDlg::OnAgree")
}

void KOrvanFurnitureListDlg::OnClose() {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pClose) m_pClose->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanFurnitureListDlg::OnClose")
}

// Another page puts other entries behind the icons, so the selection is dropped and the agree
// button is disabled until a new click.
void KOrvanFurnitureListDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollPos = std::max(0, position);
    RefreshListIcon();
    m_nSelectIndex = -1;
    m_nSelectSlot = -1;
    RefreshSelectIcon();
    RefreshBtnState();
    K_GUARD_END(u"KOrvanFurnitureListDlg::OnScrollBarNotify")
}

int KOrvanFurnitureListDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (m_pScrollBar) StepScrollBarByWheel(*m_pScrollBar, delta);
    return 1;
    K_GUARD_END(u"KOrvanFurnitureListDlg::OnMouseWheel")
}

int KOrvanFurnitureListDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        m_nSelectIndex = -1;
        m_nSelectSlot = -1;
        m_nScrollPos = 0;
        if (m_pScrollBar) m_pScrollBar->SetPosition(0);
        UpdateList();
        OnDirtyNotify();
    } else {
        m_nKindList = 0;
        // The recipe belongs to the manufacture window; it may change or go
        // before the next opening, which sets it again.
        m_pRecipe = nullptr;
    }
    return result;
    K_GUARD_END(u"KOrvanFurnitureListDlg::OnShowWindow")
}

// Returns 0 when a tip is offered through data and 1 when there is none. The dialog keeps
// ownership of the tip object and clears it on the next query.
int KOrvanFurnitureListDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_pTip->Clear();
    if (CTipManager::Exists()) CTipManager::Instance()->m_pTipOwner = this;
    if (index == -1) return 1;
    // Tested before the index is unpacked, since this value is not a slot and entry pair.
    if (index == kLevelTip) {
        const int32_t grade = FW::HouseGrade();
        if (FW::HasGuildRecord() && grade > 1) {
            // The table's text is a format with one integer, checked against it.
            KBasicString text;
            // The number shown is one below the house grade: grade 3 prints 2, and grade 1 adds no
            // line.
            text.sprintf(FW::Text(18461).c_str(), int32_t(grade - 1));
            m_pTip->AddNewLineTipString(text, FW::kWhite, 0, 0);
        }
        if (data) *data = m_pTip.get();
        return 0;
    }
    const SFurnitureInfo* piece = FW::Piece(m_nKindList, int32_t(uint32_t(index) & 0xFFFF));
    if (!piece || piece->byStored != 1) return 1;
    m_pTip->GenerateFurnitureTipData(piece);
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanFurnitureListDlg::QueryTipData")
}

void KOrvanFurnitureListDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    FW::RenderCached(*this, origin, mode, [](KRenderInterface*, const KColor&) {});
    K_GUARD_END(u"KOrvanFurnitureListDlg::RenderWindow")
}
