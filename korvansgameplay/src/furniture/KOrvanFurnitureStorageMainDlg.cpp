// KOrvanFurnitureStorageMainDlg (furniture/KOrvanFurnitureStorageMainDlg.h):
// the furniture storage's grid, tabs, scrolling, selling and piece tips.
#include "furniture/KOrvanFurnitureStorageMainDlg.h"

#include <algorithm>

#include "FurnitureWindowSupport.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "base/KPlayerFace.h"
#include "ui/ScrollWheelStep.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

// Shows one list of the guild's stored furniture at a time as a grid of pictures, picked by tab
// and scrolled by rows. InitWindow binds the child controls by position, OnShowWindow resets the
// view, and UpdateStorage redraws it from the guild manager's lists. Each filled picture carries
// an index packing its slot and list position, which OnCommand and QueryTipData unpack again. Some
// pieces need details first: QueryTipData sends a request and remembers the picture, and
// ShowFullFurnitureTip later brings the tip up.
IMPLEMENT_KRUNTIME_CLASS(KOrvanFurnitureStorageMainDlg, KDialogBase, 0)

void KOrvanFurnitureStorageMainDlg::class_PropertiesSetup() {}

namespace FW = FurnitureWindows;

namespace {

// Both messages this window sends share the route and main type; sub 99 asks for a piece's details
// and sub 62 reports the closing.
constexpr uint8_t kRoute = 3, kMainType = 26, kPieceDataSub = 99, kClosedSub = 62;
constexpr int32_t kStorageFunction = 50;
// Positions in m_vecChild, after the cancel button at 0 and the sell button at 1. Tabs have room
// from 2 to 11 and icons from 12 to 61, so more than 10 kinds or 50 icons would run into the next
// group.
constexpr int32_t kFirstTabChild = 2, kFirstIconChild = 12, kScrollChild = 62;

}  // namespace

KOrvanFurnitureStorageMainDlg::KOrvanFurnitureStorageMainDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defaulted here, where KOrvanTipReferenceData is a complete type, as the unique_ptr needs to
// delete it.
KOrvanFurnitureStorageMainDlg::~KOrvanFurnitureStorageMainDlg() = default;

// Gives null while there is no window manager, so callers must test the result.
KOrvanFurnitureStorageMainDlg* KOrvanFurnitureStorageMainDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanFurnitureStorageMainDlg>(kKind);
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::Find")
}

void KOrvanFurnitureStorageMainDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // A position past the last child gives null, and dynamic_cast keeps it null. A layout with
    // fewer children therefore leaves members null, which is why later code tests them before use.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pCancelGuard = dynamic_cast<KButtonBase*>(child(0));
    m_pSell = dynamic_cast<KButtonBase*>(child(1));
    if (m_pSell) m_pSell->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtn_SellFurniture(); };
    for (int32_t k = 0; k < kKinds; ++k) {
        KTextButton* tab = dynamic_cast<KTextButton*>(child(kFirstTabChild + k));
        m_apTab[k] = tab;
        if (!tab) continue;
        // All tabs send the same command; the parameter tells them apart and is the list number
        // that OnCommand stores in m_nType.
        tab->m_wCommand = kTabCommand;
        tab->m_nParam = k;
        SStaticText caption;
        // The captions are consecutive texts, 18403 for tab 0 and 18405 for tab 2, so their order
        // must match the order of the lists.
        caption.m_strText = FW::Text(uint32_t(18403 + k));
        caption.m_strOriginal = caption.m_strText;
        tab->SetTxt(caption, 4, 4);
    }
    for (int32_t s = 0; s < kIcons; ++s) {
        m_apIcon[s] = dynamic_cast<KItemPicture*>(child(kFirstIconChild + s));
        // The grid positions come from IconX and IconY, whatever place the layout gave the
        // picture.
        if (m_apIcon[s]) m_apIcon[s]->MoveTo(IconX(s), IconY(s), 0);
    }
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(kScrollChild));
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::InitWindow")
}

// ---- refreshes ----

void KOrvanFurnitureStorageMainDlg::UpdateStorage() {
    // Redraws from the present tab, scroll position and selection without changing them, so a
    // caller that changes one sets it before the call.
    K_GUARD_BEGIN
    RefreshSelectIcon();
    RefreshStorageIcon();
    RefreshBtnState();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::UpdateStorage")
}

void KOrvanFurnitureStorageMainDlg::RefreshStorageIcon() {
    // Everything is hidden first, then each slot falls into one of three cases: past the capacity
    // it shows the locked picture, within the list it shows a piece, and otherwise it stays hidden
    // as an empty place.
    K_GUARD_BEGIN
    for (KItemPicture* icon : m_apIcon)
        if (icon) icon->ShowWindow(eShow_Hide, 0);
    if (!FW::HasLists() || m_nType < 0 || m_nType >= kKinds) return;
    // The scroll position counts rows: at position 2 the first slot shows list entry 2 * kColumns.
    const int32_t first = std::max(0, m_nScrollPos) * kColumns;
    const int32_t end = std::min(first + kIcons, FW::ListCount(m_nType));
    const int32_t capacity = FW::Guild()->m_wFurnitureStorageCapacity;
    for (int32_t j = first; j < first + kIcons; ++j) {
        const int32_t s = j - first;
        KItemPicture* icon = m_apIcon[s];
        // The capacity test comes before the list test, so a position beyond the capacity shows as
        // locked even if the list reaches that far.
        if (j >= capacity) {
            if (!icon) continue;
            icon->SetItemPic(KBasicString(u"GUIBASE.GUIBASE002"), 1);
            // Index -1 marks a locked slot: OnCommand ignores a click on it and QueryTipData gives
            // it no tip.
            icon->SetItemIndex(-1);
            icon->SetItemID(0);
            icon->SetItemCount(0);
            icon->SetShowIconState(KItemPicture::eIcon_None);
            icon->SetShowMouseHover(0);
            icon->ShowWindow(eShow_Show, 0);
        } else if (j < end) {
            const SFurnitureInfo* piece = FW::Piece(m_nType, j);
            // A missing piece skips only its own slot, while a missing data row below ends the
            // whole fill and leaves the later slots hidden.
            if (!piece) continue;
            const SFurnitureData* row = FW::Row(piece->wFurnitureID);
            if (!row) return;  // the scroll range stays as it was
            if (!icon) continue;
            icon->SetItemPic(row->strIconName, 1);
            // The high 16 bits hold the slot and the low 16 bits the list position plus
            // kIndexBase. That sum must stay below 65536, or it would spill into the slot bits.
            icon->SetItemIndex(int32_t((uint32_t(s) << 16) | uint32_t(j + kIndexBase)));
            icon->SetItemID(0);
            icon->SetItemCount(0);
            // Pieces whose byStored is not 1 carry the forbid mark; they are the same ones whose
            // tip needs a request in QueryTipData.
            icon->SetShowIconState(piece->byStored == 1 ? KItemPicture::eIcon_None : KItemPicture::eIcon_Forbid);
            icon->SetShowMouseHover(1);
            icon->ShowWindow(eShow_Show, 0);
        }
    }
    // The range comes from the capacity and not from the number of pieces, so the locked and empty
    // slots count too.
    if (m_pScrollBar) m_pScrollBar->SetRange(ScrollRange(capacity));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::RefreshStorageIcon")
}

void KOrvanFurnitureStorageMainDlg::RefreshSelectIcon() {
    // m_nSelectSlot is a place on the screen, not a list position, so the mark would stay on the
    // same slot if the grid scrolled beneath it.
    K_GUARD_BEGIN
    for (int32_t s = 0; s < kIcons; ++s)
        if (m_apIcon[s] && m_apIcon[s]->IsVisible()) m_apIcon[s]->SetMouseDownState(s == m_nSelectSlot ? 1 : 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::RefreshSelectIcon")
}

void KOrvanFurnitureStorageMainDlg::RefreshBtnState() {
    K_GUARD_BEGIN
    if (m_pSell) m_pSell->ShowWindow(eShow_Show, 0);
    // Every tab is written on each call, so choosing a new one also releases the one pressed
    // before.
    for (int32_t k = 0; k < kKinds; ++k)
        FW::SetButton(m_apTab[k], k == m_nType ? eButtonState_Pressed : eButtonState_Normal);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::RefreshBtnState")
}

void KOrvanFurnitureStorageMainDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!FW::HasLists()) return;
    const CGuildManager* guild = FW::Guild();
    // Both numbers are for the whole guild and not for the shown tab; 3 stored pieces with room
    // for 50 read "3/50".
    m_strCount.sprintf(u"%d/%d", int32_t(guild->m_wStoredFurnitureCount), int32_t(guild->m_wFurnitureStorageCapacity));
    KBasicString value;
    value.sprintf(u"%d", guild->m_nFurnitureValueTotal);
    m_strInfo = FW::Text(18444);
    m_strInfo += value;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::UpdateRenderString")
}

// ---- showing and closing ----

int KOrvanFurnitureStorageMainDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        m_bOpen = 1;
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Each opening starts at the first tab, at the top and without a selection. These members
        // are reset before UpdateStorage because the refreshes read them.
        m_nType = 0;
        ClearSelection();
        m_pWaitingIcon = nullptr;
        m_bDetailArrived = 0;
        m_nScrollPos = 0;
        if (m_pScrollBar) m_pScrollBar->SetPosition(0);
        UpdateStorage();
        OnDirtyNotify();
    } else if (m_bOpen && m_bHidden) {
        // Clearing m_bOpen makes the closing message go out once per opening; a hide call for a
        // window that was never opened sends nothing.
        m_bOpen = 0;
        m_pWaitingIcon = nullptr;
        CMessageWriter message;
        WriteProtoHeader(message, kRoute, kMainType, kClosedSub);
        message.WriteU8(kClosedCode);
        // Together with the code byte this makes a body of 12 bytes.
        message.WriteZeros(11);
        SendGameMessage(message, false);
    }
    return result;
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::OnShowWindow")
}

void KOrvanFurnitureStorageMainDlg::OnCancel() {
    // A disabled cancel button blocks this path as well, while a layout without that button can
    // still be closed.
    K_GUARD_BEGIN
    if (m_pCancelGuard && m_pCancelGuard->m_nButtonState == eButtonState_Disabled) return;
    if (m_pCancelGuard) m_pCancelGuard->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    // The function view lives in the NPC menu: without it there is none to close.
    if (const KPlayerFace main = KPlayerFace::MainPlayer(); main && KOrvanNpcMenuDlg::Find())
        main.ToggleNpcFuncView(2, kStorageFunction, 0);
    m_pWaitingIcon = nullptr;
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::OnCancel")
}

// ---- input ----

int KOrvanFurnitureStorageMainDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (event == eCmd_LClick && sub == 7) {
        const int32_t index = int32_t(param);
        if (index < 0) return 1;  // a locked slot
        // Undoes the packing of RefreshStorageIcon: (3 << 16) | (10 + kIndexBase) gives slot 3 and
        // list entry 10. The slot serves the mark on the grid, the entry serves selling.
        m_nSelectSlot = int32_t((uint32_t(index) >> 16) & 0xFFFF);
        m_nSelectIndex = int32_t(uint32_t(index) & 0xFFFF) - kIndexBase;
        RefreshSelectIcon();
        return 1;
    }
    if (event == kTabCommand) {
        const int32_t type = int32_t(param);
        // m_nType picks the list in every later lookup, so a number outside the kinds is swallowed
        // without a change.
        if (type < 0 || type >= kKinds) return 1;
        m_nType = type;
        // The selected entry is a position in the old list; kept, it would make the sell button
        // take whatever piece stands there in the new one.
        ClearSelection();
        RefreshSelectIcon();
        UpdateStorage();
        return 1;
    }
    // Zero tells the caller that the command was not handled here, unlike the 1 returned above.
    return 0;
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::OnCommand")
}

void KOrvanFurnitureStorageMainDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollPos = std::max(0, position);
    RefreshStorageIcon();
    // After scrolling, the selected slot shows a different piece, so the selection is dropped and
    // the mark redrawn.
    ClearSelection();
    RefreshSelectIcon();
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::OnScrollBarNotify")
}

int KOrvanFurnitureStorageMainDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (m_pScrollBar) StepScrollBarByWheel(*m_pScrollBar, delta);
    // The wheel counts as handled even when there is no scroll bar to move.
    return 1;
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::OnMouseWheel")
}

void KOrvanFurnitureStorageMainDlg::OnBtn_SellFurniture() {
    K_GUARD_BEGIN
    if (m_bHidden || (m_pSell && m_pSell->m_nButtonState == eButtonState_Disabled)) return;
    if (m_pSell) m_pSell->OnLeaveWindow();
    // Without a piece at the selected position nothing is sold, yet the lines below still run and
    // the sound plays.
    if (const SFurnitureInfo* piece = FW::Piece(m_nType, m_nSelectIndex)) FW::Guild()->OnSellFurniture(*piece);
    // With no waiting picture, a detail reply that comes after the sale makes ShowFullFurnitureTip
    // return at once.
    m_pWaitingIcon = nullptr;
    FW::PlaySound(u"322");
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::OnBtn_SellFurniture")
}

// ---- tips ----

int KOrvanFurnitureStorageMainDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                                int32_t* direction, int32_t index) {
    // Returns 0 when the tip data is ready in *data and 1 when there is nothing to show yet. The
    // out pointers may be null, since each is tested before it is written.
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_pTip->Clear();
    if (CTipManager::Exists()) CTipManager::Instance()->m_pTipOwner = this;
    if (index == -1) return 1;
    const int32_t tip = int32_t(uint32_t(index) & 0xFFFF);
    // Piece positions start at kIndexBase, so a smaller number names no piece and gets the
    // cleared, empty tip.
    if (tip < kIndexBase) {
        if (data) *data = m_pTip.get();
        return 0;
    }
    const SFurnitureInfo* piece = FW::Piece(m_nType, tip - kIndexBase);
    if (!piece) return 1;
    if (piece->byStored != 1) {
        // This takes two passes. The first remembers the picture, sends the request and returns 1.
        // ShowFullFurnitureTip then sets the flag and asks for the tip again, and that second pass
        // goes on to build it.
        if (!m_bDetailArrived) {
            const int32_t slot = int32_t((uint32_t(index) >> 16) & 0xFFFF);
            KItemPicture* icon = dynamic_cast<KItemPicture*>(hovered);
            // If the hovered window is no picture, the slot in the index finds it; 16 bits can
            // hold up to 65535, hence the bound.
            if (!icon && slot < kIcons) icon = m_apIcon[slot];
            m_pWaitingIcon = icon;
            CMessageWriter message;
            WriteProtoHeader(message, kRoute, kMainType, kPieceDataSub);
            message.WriteU8(uint8_t(piece->dwSlotIndex));
            message.WriteU8(0);
            message.WriteU16(piece->wFurnitureID);
            SendGameMessage(message, false);
            return 1;
        }
        // The flag serves one tip, so the next hover over such a piece requests its details
        // afresh.
        m_bDetailArrived = 0;
    }
    m_pTip->GenerateFurnitureTipData(piece);
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::QueryTipData")
}

void KOrvanFurnitureStorageMainDlg::ShowFullFurnitureTip() {
    K_GUARD_BEGIN
    KItemPicture* icon = m_pWaitingIcon;
    if (!icon) return;
    m_bDetailArrived = 1;
    if (KWindowManager::Exists() && CTipManager::Exists()) {
        const KPoint cursor = KWindowManager::Instance()->m_ptCursor;
        // The reply arrives some time after the hover, so the tip comes up only if the picture is
        // still visible and under the cursor.
        if (icon->IsVisible() && icon->MouseCursorInWindow(cursor.x, cursor.y))
            CTipManager::Instance()->ShowTip(icon->GetWindowPos(), icon, icon->m_nIndex, icon->m_nWidth, icon->m_nHeight);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::ShowFullFurnitureTip")
}

// ---- drawing ----

void KOrvanFurnitureStorageMainDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    // Lists the same two strings that RenderWindow draws, in the same order; a text added there
    // belongs here too.
    K_GUARD_BEGIN
    if (m_bHidden) return;
    out.PushBack(m_strCount);
    out.PushBack(m_strInfo);
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::GetDrawnTexts")
}

void KOrvanFurnitureStorageMainDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    FW::RenderCached(*this, origin, mode, [&](KRenderInterface* renderer, const KColor& white) {
        if (!m_strCount.IsEmpty()) renderer->DrawText(42, 273, m_strCount.c_str(), &white, 0, 1, 14);
        if (!m_strInfo.IsEmpty()) renderer->DrawText(104, 273, m_strInfo.c_str(), &white, 0, 1, 14);
    });
    K_GUARD_END(u"KOrvanFurnitureStorageMainDlg::RenderWindow")
}
