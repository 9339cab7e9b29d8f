// KOrvanProposDlg: the marriage proposal window (dialog kind 1570).
#include "mail/KOrvanProposDlg.h"

#include <algorithm>

#include "base/SocialChatHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "mail/MarriageManager.h"
#include "base/KPlayerFace.h"
#include "ui/TipDialogKind.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditorInput.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Serves both sides of a proposal in one window, chosen by m_nState: 0 for writing one, 1 for
// answering one received. When writing, rings dragged from the backpack are recorded in m_RingItem
// and mirrored in the m_pRing pictures; UpdateData enables the OK button once both are filled, and
// OnBtnCheckOK sends the proposal. For answering, SetWasPropos has to run before the window is
// shown, because ShowInit resets everything in state 0. Hiding clears the data and returns to
// state 0, so an answer must go out before the window closes.
IMPLEMENT_KRUNTIME_CLASS(KOrvanProposDlg, KDialogBase, 0)

namespace {

constexpr uint16_t kProposalBackpack = 775;
// The order matters, since m_strText is used by index: 0 starts the ring line, 1 is the proposer
// line while writing, 2 follows the proposer's name, 3 and 4 are the button captions for writing,
// 5 and 6 those for answering.
constexpr uint32_t kProposalTexts[7] = {13085, 13084, 13086, 1296, 1297, 13087, 13088};

bool SweetheartOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART); }

// Returns null for item number 0, without an item manager and when the lookup fails. It does not
// test the item's class, so it answers for other items too; CheckDropDock makes that test.
const SITEMATTR* RingAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

KOrvanBackpackMainDlg* ProposalBackpack() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(kProposalBackpack)
               : nullptr;
}

void FitButton(KButtonBase* button, const KBasicString& caption) {
    if (!button) return;
    button->SetStaticText(caption, 0);
    button->SetCommonButtonSize(1);
}

}  // namespace

KOrvanProposDlg::~KOrvanProposDlg() noexcept(false) = default;

void KOrvanProposDlg::class_PropertiesSetup() {}

KOrvanProposDlg* KOrvanProposDlg::Find() {
    return KWindowManager::Find<KOrvanProposDlg>(kKind);
}

// Loads the texts once into m_strText, so later resets need no lookup.
void KOrvanProposDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    for (int32_t i = 0; i < 7; ++i)
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kProposalTexts[i], m_strText[i]);
    K_GUARD_END(u"KOrvanProposDlg::Init")
}

void KOrvanProposDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // An empty first text is taken to mean that Init has not filled the table yet, and
    // DlgDataClear below needs these texts.
    if (m_strText[0].IsEmpty()) Init();
    // With the feature off no child is bound, so the methods that use the children test them for
    // null or check the switch first.
    if (!SweetheartOn()) return;
    const int32_t n = m_vecChild.Count();
    // Gives null past the end of the list, which the casts below turn into a null member.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pProposer = dynamic_cast<KLabel*>(child(0));
    m_pInput = dynamic_cast<KRichEditorInput*>(child(1));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(2));
    m_pRingLine = dynamic_cast<KLabel*>(child(3));
    m_pRing[0] = dynamic_cast<KItemPicture*>(child(4));
    m_pRing[1] = dynamic_cast<KItemPicture*>(child(5));
    m_pOKButton = dynamic_cast<KButtonBase*>(child(6));
    m_pSecondButton = dynamic_cast<KButtonBase*>(child(7));
    // Numbers the pictures 0 and 1 to match the slots of m_RingItem, the same numbering that
    // AskDragData and QueryTipData expect.
    for (int32_t i = 0; i < 2; ++i)
        if (m_pRing[i]) m_pRing[i]->SetItemIndex(i);
    if (m_pOKButton)
        m_pOKButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnCheckOK(); };
    DlgDataClear();
    K_GUARD_END(u"KOrvanProposDlg::InitWindow")
}

// Both arguments are positions in m_strText, not string numbers, and must be below 7: 3 and 4
// while writing, 5 and 6 while answering.
void KOrvanProposDlg::SetCaptions(uint32_t ok, uint32_t second) {
    K_GUARD_BEGIN
    FitButton(m_pOKButton, m_strText[ok]);
    FitButton(m_pSecondButton, m_strText[second]);
    K_GUARD_END(u"KOrvanProposDlg::SetCaptions")
}

// Empties the record and its picture together so that the two do not disagree. The slot is not
// checked and must be 0 or 1. The count marked in the backpack is not given back here, so a caller
// that needs that does it first.
void KOrvanProposDlg::ClearRing(int32_t slot) {
    K_GUARD_BEGIN
    m_RingItem[slot] = SRingItem{};
    if (KItemPicture* ring = m_pRing[slot]) {
        ring->SetItemID(0);
        ring->SetItemCount(0);
        ring->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanProposDlg::ClearRing")
}

// Puts the window back into an empty, editable proposal in state 0. It runs at setup, when the
// window opens for writing and whenever it hides.
void KOrvanProposDlg::DlgDataClear() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < 2; ++i) ClearRing(i);
    if (m_pProposer) m_pProposer->SetText(m_strText[1]);
    if (m_pInput) {
        m_pInput->ClearContent();
        m_pInput->m_bEditable = 1;
    }
    if (m_pScrollBar && m_pInput) {
        // The range is the number of rows that do not fit on the page: 12 rows with 5 visible give
        // 7. It is computed after the content is cleared so that it does not count the old text.
        m_pScrollBar->SetRange(int32_t(m_pInput->GetRowCount()) - m_pScrollBar->m_nViewRange);
        m_pScrollBar->SetPosition(0);
    }
    if (m_pRingLine) m_pRingLine->SetText(m_strText[0]);
    if (m_pOKButton) m_pOKButton->ForceButtonState(eButtonState_Disabled);
    SetCaptions(3, 4);
    m_nState = 0;
    m_bAnswered = 0;
    K_GUARD_END(u"KOrvanProposDlg::DlgDataClear")
}

// Prepares the window for a received proposal and returns 0, or -1 with nothing changed. A window
// already on screen is refused, so a second proposal cannot overwrite one being written or read.
int32_t KOrvanProposDlg::SetWasPropos(const KBasicString& proposer, const KBasicString& text, uint32_t ringItemId) {
    K_GUARD_BEGIN
    if (!SweetheartOn() || IsVisible() || proposer.IsEmpty()) return -1;
    // The ring is looked up before any child is touched, which keeps the refusal free of side
    // effects.
    const SITEMATTR* ring = RingAttr(ringItemId);
    if (!ring) return -1;
    if (m_pProposer) m_pProposer->SetText(proposer + m_strText[2]);
    if (m_pInput) {
        m_pInput->ClearContent();
        m_pInput->SetDefaultContent(text);
    }
    KBasicString line;
    line.sprintf(u"%s%s", m_strText[0], ring->strItemName);
    if (m_pRingLine) m_pRingLine->SetText(line);
    // Both pictures show the same ring with a count of 1. m_RingItem stays as it is, since no item
    // of this player's backpack is involved.
    for (KItemPicture* picture : m_pRing) {
        if (!picture) continue;
        picture->SetItemID(ringItemId);
        picture->SetItemPic(ring->strIconName, 1);
        picture->ShowWindow(eShow_Show, 0);
    }
    // Selects the answering path in ShowInit; in state 0 showing the window would wipe what was
    // just filled in.
    m_nState = 1;
    return 0;
    K_GUARD_END(u"KOrvanProposDlg::SetWasPropos")
}

int KOrvanProposDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (!SweetheartOn()) return 0;
    // The layout is adjusted before ShowInit, whose own MoveToX for the writing state therefore
    // comes last.
    if (KWindowManager::Exists()) KWindowManager::Instance()->AdjustLayout(this);
    if (shown)
        ShowInit();
    else
        HideClear();
    // Calls KWindowBase directly and so passes over the KDialogBase step of the class chain.
    return KWindowBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanProposDlg::OnShowWindow")
}

void KOrvanProposDlg::ShowInit() {
    K_GUARD_BEGIN
    if (m_nState == 0) {
        if (KOrvanBackpackMainDlg* backpack = ProposalBackpack()) {
            backpack->ShowWindow(eShow_Show, 0);
            backpack->MoveToX(600, 0);
            backpack->MoveToY(220, 0);
        }
        MoveToX(100, 0);
        DlgDataClear();
        return;
    }
    // SetWasPropos gives both pictures an item number, so empty ones mean that state 1 was reached
    // without it.
    if (!m_pRing[0] || !m_pRing[1] || m_pRing[0]->m_dwItemId == 0 || m_pRing[1]->m_dwItemId == 0) {
        // A state that should not occur: a debug line, shown only while
        // debug lines are on.
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG: KOrvanProposDlg::ShowInit() not m_RingItem");
        return;
    }
    if (m_pScrollBar && m_pInput) {
        // The received text is in the input by now, so the row count covers it.
        m_pScrollBar->SetRange(int32_t(m_pInput->GetRowCount()) - m_pScrollBar->m_nViewRange);
        m_pScrollBar->SetPosition(0);
    }
    if (m_pOKButton) m_pOKButton->ForceButtonState(eButtonState_Normal);
    SetCaptions(5, 6);
    // A received text is for reading; DlgDataClear makes the input editable again when the window
    // hides.
    if (m_pInput) m_pInput->m_bEditable = 0;
    K_GUARD_END(u"KOrvanProposDlg::ShowInit")
}

// Besides the window's own data, the drag counts that OnDrop marked in the backpack are cleared
// and the backpack is detached, so its items are no longer held by a closed proposal.
void KOrvanProposDlg::HideClear() {
    K_GUARD_BEGIN
    DlgDataClear();
    if (KOrvanBackpackMainDlg* backpack = ProposalBackpack()) {
        backpack->ClearDragCount();
        backpack->SetAttachDialog(0);
    }
    K_GUARD_END(u"KOrvanProposDlg::HideClear")
}

// Brings the ring line and the OK button in step with the two slots after a drop or a removal. In
// state 1 it does nothing, because SetWasPropos and ShowInit have already set both.
void KOrvanProposDlg::UpdateData() {
    K_GUARD_BEGIN
    if (m_nState == 1) return;
    if (m_pRing[0] && m_pRing[1] && m_pRing[0]->m_dwItemId && m_pRing[1]->m_dwItemId) {
        if (m_pOKButton) m_pOKButton->ForceButtonState(eButtonState_Normal);
        // The line takes its name from slot 0, and if that item has no data the earlier line
        // stays.
        if (const SITEMATTR* ring = RingAttr(m_pRing[0]->m_dwItemId)) {
            KBasicString line;
            line.sprintf(u"%s%s", m_strText[0], ring->strItemName);
            if (m_pRingLine) m_pRingLine->SetText(line);
        }
        return;
    }
    if (m_pRingLine) m_pRingLine->SetText(m_strText[0]);
    if (m_pOKButton) m_pOKButton->ForceButtonState(eButtonState_Disabled);
    K_GUARD_END(u"KOrvanProposDlg::UpdateData")
}

int KOrvanProposDlg::SendProposal(const KBasicString& text) {
    K_GUARD_BEGIN
    // n counts the units with the terminator, at most 513: a text of 513
    // units or more goes as its first 513 units without a terminator (the
    // message is then 1,046 bytes).
    const int32_t units = std::min(text.Length(), kMaxTextUnits);
    // A text of 5 units is sent with a count of 6 and a closing zero, and one of 512 units with a
    // count of 513. At 513 units there is no room left for the zero, so the count is 513 without
    // it.
    const bool terminated = units < kMaxTextUnits;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 86, 0);
    message.WriteU64(m_qwTargetId);
    // The message carries one item number, that of slot 0, but the backpack positions of both
    // rings.
    message.WriteU32(m_RingItem[0].unItemID);
    message.WriteU8(m_RingItem[0].byBackpackIndex);
    message.WriteU8(m_RingItem[1].byBackpackIndex);
    message.WriteU16(uint16_t(terminated ? units + 1 : units));
    for (int32_t i = 0; i < units; ++i) message.WriteU16(uint16_t(text.c_str()[i]));
    if (terminated) message.WriteU16(0);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanProposDlg::SendProposal")
}

void KOrvanProposDlg::OnBtnCheckOK() {
    K_GUARD_BEGIN
    if (!SweetheartOn() || m_bAnswered) return;
    if (m_nState == 0) {
        KBasicString text;
        // Without an input the text stays empty and is still passed on to the checks below.
        if (m_pInput) m_pInput->GetPureTextContent(text);
        // Repeats the condition under which UpdateData enables the button, so nothing is sent with
        // a slot empty.
        if (!m_pRing[0] || !m_pRing[1] || m_pRing[0]->m_dwItemId == 0 || m_pRing[1]->m_dwItemId == 0) return;
        // The chat list alone: a proposal is a message to one player, not a
        // name, so the name list's words do not stop it.
        if (SSocialChatHooks::HasForbiddenChatWord(text)) {
            KOrvansWindowManager::MessageBox(14437, nullptr, nullptr, 0, 0, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr,
                                             0, 0.0f, 0, 0, 0);
            // Returns before m_bAnswered is set, so the window stays open and the player can
            // change the text and press OK again.
            return;
        }
        SendProposal(text);
    } else if (CMarriageManager::Exists()) {
        // 1 accepts the proposal; OnBtnCancel sends 0 to refuse it.
        CMarriageManager::Instance()->C2SOvertureOfMarriageRes(1);
    }
    // Has to be set before OnCancel, which would otherwise send a refusal right after the
    // acceptance in state 1.
    m_bAnswered = 1;
    OnCancel();
    K_GUARD_END(u"KOrvanProposDlg::OnBtnCheckOK")
}

void KOrvanProposDlg::OnBtnCancel() {
    K_GUARD_BEGIN
    if (m_nState == 1 && CMarriageManager::Exists()) CMarriageManager::Instance()->C2SOvertureOfMarriageRes(0);
    K_GUARD_END(u"KOrvanProposDlg::OnBtnCancel")
}

// Closing a received proposal without an answer counts as a refusal. The reply goes out before the
// window is hidden, because hiding resets m_nState to 0 and OnBtnCancel would then send nothing.
void KOrvanProposDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_nState == 1 && !m_bAnswered) OnBtnCancel();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanProposDlg::OnCancel")
}

// ---- the ring slots ----

int32_t KOrvanProposDlg::CheckDropDock(const SDragData* data) {
    K_GUARD_BEGIN
    if (!data || IsHidden() || m_nState == 1) return -1;
    // Accepts drags of type 0 from source kind 1. A drag started in this window carries type 1 and
    // kind 9 from AskDragData, so moving a ring between the slots is not taken as a new drop.
    if (data->m_wDragType != 0 || data->m_wSourceKind != 1) return -1;
    const SITEMATTR* ring = RingAttr(data->m_dwItemId);
    // The result is 0 for an item of the ring class and -1 for the rest, including items without
    // data.
    return ring && ring->wClassify == kRingClass ? 0 : -1;
    K_GUARD_END(u"KOrvanProposDlg::CheckDropDock")
}

// Finds the slot by comparing the cursor with each picture's rectangle, and gives -1 when neither
// contains it. Left and top edges count as inside, right and bottom ones do not: a slot at x 100
// with width 32 covers 100 to 131.
int32_t KOrvanProposDlg::RingSlotUnderCursor() const {
    K_GUARD_BEGIN
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{-1, -1};
    for (int32_t i = 0; i < 2; ++i) {
        const KItemPicture* slot = m_pRing[i];
        if (!slot || !slot->m_bCanDragDrop) continue;
        const KPoint at = slot->GetWindowPos();
        if (cursor.x >= at.x && cursor.x < at.x + slot->m_nWidth && cursor.y >= at.y && cursor.y < at.y + slot->m_nHeight)
            return i;
    }
    return -1;
    K_GUARD_END(u"KOrvanProposDlg::RingSlotUnderCursor")
}

int KOrvanProposDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    CheckDropDock(data);
    const int32_t slot = RingSlotUnderCursor();
    // Hands back the position of the slot under the cursor as the docking point; elsewhere the
    // caller's point is left as it was.
    if (dock && slot >= 0) *dock = m_pRing[slot]->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanProposDlg::AskDragDock")
}

// Puts a dragged ring into the slot under the cursor. The result is 1 on every path, so it does
// not tell whether the ring was taken.
int KOrvanProposDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (CheckDropDock(data) != 0) return 1;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* item = nullptr;
    // The drag data holds just numbers, so the item is looked up again by its number and position
    // to make sure it is still in the backpack.
    if (!main || main.GetItemAreaMain()->GetItemByIDIndex(data->m_dwItemId, data->m_wSlotIndex, item) != 0 || !item)
        return 1;
    // An item that has a unique id of its own is turned away with message 13416.
    if (!item->IsUIDEmpty()) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(13416);
        return 1;
    }
    KOrvanBackpackMainDlg* backpack = ProposalBackpack();
    if (!backpack) return 1;
    const int32_t slot = RingSlotUnderCursor();
    if (slot < 0) return 1;
    SRingItem& ring = m_RingItem[slot];
    // A ring already in the slot gives back its marked count first. If it had a count of 1, the
    // backpack gets -1 for it here and then the new ring's count further down.
    if (ring.unItemID != 0) backpack->SetDragCount(ring.unItemID, ring.byBackpackIndex, -int32_t(ring.byCount));
    ring.unItemID = data->m_dwItemId;
    // The position is kept in one byte, the width SendProposal writes.
    ring.byBackpackIndex = uint8_t(data->m_wSlotIndex & 0xFF);
    ring.byCount = item->GetCount();
    if (KItemPicture* picture = m_pRing[slot]) {
        picture->SetItemID(ring.unItemID);
        if (const SITEMATTR* attr = RingAttr(ring.unItemID)) picture->SetItemPic(attr->strIconName, ring.byCount);
        picture->ShowWindow(eShow_Show, 0);
    }
    backpack->SetDragCount(ring.unItemID, ring.byBackpackIndex, ring.byCount);
    // Runs after record and picture are complete, since it reads the picture's item number to
    // decide on the OK button.
    UpdateData();
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanProposDlg::OnDrop")
}

// Starts a drag out of a ring slot, where element is the slot number. It gives 0 when there is
// nothing to drag or when a received proposal is shown, whose rings are not the player's to move.
int KOrvanProposDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || IsHidden() || m_nState == 1 || element < 0 || element > 1) return 0;
    const SITEMATTR* attr = RingAttr(m_RingItem[element].unItemID);
    if (!attr) return 0;
    data->m_wDragType = 1;
    data->m_wSourceKind = 9;
    data->m_dwItemId = m_RingItem[element].unItemID;
    // This is the slot in this window, not the backpack position; OnDropped reads it back to know
    // which ring to remove.
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanProposDlg::AskDragData")
}

void KOrvanProposDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (!data || IsHidden() || m_nState == 1) return;
    const KPoint at = GetWindowPos();
    // A ring let go inside the window stays in its slot; one let go outside is removed.
    if (point.x >= at.x && point.x < at.x + m_nWidth && point.y >= at.y && point.y < at.y + m_nHeight) return;
    const int32_t slot = data->m_wSlotIndex;
    if (slot < 0 || slot > 1) return;
    KOrvanBackpackMainDlg* backpack = ProposalBackpack();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    SRingItem& ring = m_RingItem[slot];
    CCompItemData* item = nullptr;
    // The ring must still be found in the backpack; otherwise the slot is left as it is.
    if (!backpack || !main ||
        main.GetItemAreaMain()->GetItemByIDIndex(ring.unItemID, ring.byBackpackIndex, item) != 0 || !item)
        return;
    // Must come before ClearRing: ring refers to the slot's record, and once that is cleared the
    // item number, position and count to give back are gone.
    if (ring.unItemID != 0) backpack->SetDragCount(ring.unItemID, ring.byBackpackIndex, -int32_t(ring.byCount));
    ClearRing(slot);
    UpdateData();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanProposDlg::OnDropped")
}

// ---- scrolling ----

int KOrvanProposDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                  int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (!SweetheartOn()) return 1;
    // Prepares the tip data and the caller's outputs before the slot is examined, so it also runs
    // when the result is 1, no tip.
    BeginTipQuery(m_TipData, hovered, startMode, direction);
    if (index != 0 && index != 1) return 1;
    const KItemPicture* ring = m_pRing[index];
    if (!ring || ring->m_dwItemId == 0 || m_TipData.GenerateItemTipData(ring->m_dwItemId) != 0) return 1;
    // The caller gets a pointer to a member, which outlives this call but is refilled by the next
    // query.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanProposDlg::QueryTipData")
}

int KOrvanProposDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar || !m_pInput) return 1;
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{-1, -1};
    const KPoint at = m_pInput->GetWindowPos();
    // The wheel scrolls the text just while the cursor is over the input, with the same edge rule
    // as the ring slots.
    if (cursor.x < at.x || cursor.x >= at.x + m_pInput->m_nWidth || cursor.y < at.y || cursor.y >= at.y + m_pInput->m_nHeight)
        return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // Moves one row per wheel event whatever the size of delta, and stays between 0 and the range.
    // At position 3 a delta of -120 gives 4 and one of 120 gives 2.
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0));
    // The text is moved explicitly, from the position the bar reports after the change.
    OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanProposDlg::OnMouseWheel")
}

void KOrvanProposDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pInput) m_pInput->SetStartRow(position);
    K_GUARD_END(u"KOrvanProposDlg::OnScrollBarNotify")
}

int KOrvanProposDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    // Only the text input's commands (sub command 2) move the scroll bar;
    // the other children's commands reach the window too.
    if (!m_pInput || !m_pScrollBar || (command >> 16) != kRichEditorInputSub) return 0;
    const uint16_t event = uint16_t(command & 0xFFFF);
    const int32_t rows = m_pInput->GetRowCount();
    const int32_t page = m_pScrollBar->m_nViewRange;
    // Event 10 matters when the row count has changed, and it scrolls to the last row. With a page
    // of 5 it acts for 5 to 10 rows: 7 rows give range and position 2. Outside these limits
    // nothing is updated and m_nRowCount keeps its value, so the next event is compared with it
    // again.
    if (event == 10 && rows != m_nRowCount) {
        const int32_t range = rows - page;
        if (range >= 0 && range <= page) {
            m_pScrollBar->SetRange(range);
            m_pScrollBar->SetPosition(range);
            m_nRowCount = rows;
            OnDirtyNotify();
        }
    } else if (event == 11 && rows != m_nRowCount) {
        const int32_t start = int32_t(uint32_t(param) & 0xFFFF);
        // Event 11 brings its own start row in the low 16 bits of param. It has to lie inside the
        // text; otherwise the bar stays put and a debug line may appear.
        if (start < rows) {
            m_pScrollBar->SetRange(rows - page);
            m_pScrollBar->SetPosition(start);
            m_nRowCount = rows;
            OnDirtyNotify();
        } else if (IsDebugOutputOn() && CStringInfoManager::Exists()) {
            CStringInfoManager::Instance()->ShowGameMessage(
                u"DEBUG: KOrvanProposDlg::OnCommand() eCmd_OnKey eSubCmd_RichEditorInput, wStartRow");
        }
    }
    // The result is 0 even after the bar has moved, the same as for commands that are ignored.
    return 0;
    K_GUARD_END(u"KOrvanProposDlg::OnCommand")
}
