// The unbind window (items/KOrvanPaymentUnbindDlg.h): the scroll the
// server names, the equipment's checks, the texts by the scroll's
// arguments, agree and the work bar, the 46/24 record and the answers.
#include "items/KOrvanPaymentUnbindDlg.h"

#include "base/StringInfoManager.h"
#include <algorithm>
#include <iterator>

#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemUseMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KRichEditor.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

// Takes one piece of equipment dropped from the backpack, shows texts that depend on the scroll,
// and sends both slots to the server when a work bar runs out. SetScroll records the scroll and
// should come before the window is shown, since opening it builds the texts from that scroll.
// OnDrop fills the equipment slot after its checks, OnAgree starts the bar, OnCommand sends the
// request, and OnAnswer either closes the window or lifts the hold on cancelling. The two slots
// are kept as id and index, and the item itself is looked up again whenever it is needed. m_oCycle
// holds the busy state that gates the handlers.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPaymentUnbindDlg, KDialogBase, 0)

KOrvanPaymentUnbindDlg::KOrvanPaymentUnbindDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defaulted here and not in the class because the unique_ptr member needs the complete
// KOrvanTipReferenceData type to delete it.
KOrvanPaymentUnbindDlg::~KOrvanPaymentUnbindDlg() = default;
void KOrvanPaymentUnbindDlg::class_PropertiesSetup() {}

namespace UnbindDlg {

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Finds the item a slot names in the main player's item area, matching both id and index. It gives
// null without a player, for an empty slot, or when the item is no longer at that index, so
// callers use it as the test that the slot is still valid. The pointer is for immediate use: keep
// the slot, not the item.
CCompItemData* Held(const SItemOpSlot& slot) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
    CCompItemData* item = nullptr;
    if (!area || slot.IsEmpty() || area->GetItemByIDIndex(slot.unItemID, slot.byIndex, item) != CItemAreaMain::kFound)
        return nullptr;
    return item;
}

void SetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

}  // namespace UnbindDlg

// Builds the three text blocks from the scroll's two arguments. A non-zero argument1 decides
// alone: argument0 and instant are then ignored. Otherwise argument0 goes into the second block,
// and instant chooses between a one-line third block with one marker and a three-line block with
// all three markers.
KOrvanPaymentUnbindDlg::STexts KOrvanPaymentUnbindDlg::TextsFor(int32_t argument0, int32_t argument1, bool instant) {
    K_GUARD_BEGIN
    STexts t;
    if (argument1 != 0) {
        t.lines[0] = {UnbindDlg::Text(19085)};
        t.lines[1] = {UnbindDlg::Text(19086)};
        t.lines[2] = {UnbindDlg::Text(19081), UnbindDlg::Text(19082), UnbindDlg::Text(19083)};
        t.abMarker[0] = t.abMarker[1] = t.abMarker[2] = true;
        return t;
    }
    t.lines[0] = {UnbindDlg::Text(19075)};
    // 19076 is a format from the string table: the checked formatter.
    KBasicString value;
    // The widening comes before the multiplication, so a large argument cannot overflow 32 bits: 5
    // gives 50, and 300000000 gives 3000000000. The format in the string table has to accept a
    // 64-bit value.
    value.sprintf(UnbindDlg::Text(19076).c_str(), int64_t(argument0) * 10);
    t.lines[1] = {value};
    if (instant) {
        t.lines[2] = {UnbindDlg::Text(19078)};
        t.abMarker[0] = true;
    } else {
        t.lines[2] = {UnbindDlg::Text(19071), UnbindDlg::Text(19072), UnbindDlg::Text(19073)};
        t.abMarker[0] = t.abMarker[1] = t.abMarker[2] = true;
    }
    return t;
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::TextsFor")
}

// Finds the controls by their position in the layout, so the order of the children is part of this
// window's contract. A missing child or one of another type becomes null, which is why the other
// methods test the pointers before use.
void KOrvanPaymentUnbindDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pButton0 = dynamic_cast<KButtonBase*>(child(0));
    m_pAgreeButton = dynamic_cast<KButtonBase*>(child(1));
    if (m_pAgreeButton) m_pAgreeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAgree(); };
    m_pButton2 = dynamic_cast<KButtonBase*>(child(2));
    auto hide = [](KWindowBase* w) {
        if (w) w->ShowWindow(eShow_Hide, 0);
    };
    for (int32_t k = 3; k <= 18; ++k) hide(child(k));
    m_pEquipIcon = dynamic_cast<KItemPicture*>(child(19));
    // Gives the picture the index that OnDropped, AskDragData and QueryTipData compare with to
    // recognise the equipment slot.
    if (m_pEquipIcon) m_pEquipIcon->m_nIndex = kEquipSubId;
    hide(child(20));
    hide(child(21));
    m_pTimeBar = dynamic_cast<KTimeBar*>(child(22));
    hide(m_pTimeBar);
    for (int32_t k = 23; k <= 29; ++k) hide(child(k));
    for (int32_t k = 0; k < 3; ++k) {
        m_apText[k] = dynamic_cast<KRichEditorBase*>(child(30 + k));
        m_apMarker[k] = child(33 + k);
    }
    // The highest child used is the third marker, 33 + 2 = 35, hence 36 children. A shorter layout
    // is only logged; the window goes on with null pointers.
    if (n < 36)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanPaymentUnbindDlg::InitWindow() %d of 36 children\n", n);
    if (m_pTimeBar) m_pTimeBar->m_fTailTime = kHoldSeconds;
    // Needs the pointers found above, and has to come before ClearData, which already calls
    // StopTimeBar on the cycle.
    m_oCycle.Bind(this, u"KOrvanPaymentUnbindDlg", m_pTimeBar, m_pAgreeButton, m_pButton0, m_pButton2);
    ClearData();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::InitWindow")
}

int KOrvanPaymentUnbindDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    if (shown) {
        // Each opening starts a new cycle without equipment; the scroll is kept because ClearData
        // leaves m_oScroll alone. The three updates follow ClearData so that they draw the emptied
        // slot.
        m_oCycle.Open(false);
        m_bReleased = 0;
        ClearData();
        UpdateRenderString();
        UpdateBtnState();
        UpdateEquipIcon();
    } else {
        m_oCycle.Close();
        // The counterpart of the same call with 1 that OnAnswer makes for result 0. It is made on
        // every hide, whether or not such an answer came.
        if (CItemManager::Exists()) CItemManager::Instance()->C2SBlockNonStateItem(KPlayerFace::MainPlayer().Get(), 2, 0);
    }
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::OnShowWindow")
    return result;
}

// Does nothing while the cycle is busy, until an answer has set m_bReleased; the player cannot
// leave between agreeing and the server's reply. Otherwise it stops the bar, hides the window,
// empties the slot and reports the end of the item use.
void KOrvanPaymentUnbindDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_oCycle.IsBusy() && !m_bReleased) return;
    m_oCycle.StopTimeBar();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    ClearData();
    if (KPlayerFace::MainPlayer()) KPlayerFace::MainPlayer().C2SIBUseResult(20, 36);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::OnCancel")
}

void KOrvanPaymentUnbindDlg::OnMoved(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    m_oCycle.FollowMove(x, y);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::OnMoved")
}

void KOrvanPaymentUnbindDlg::SetScroll(uint32_t scrollId, uint16_t scrollIndex) {
    K_GUARD_BEGIN
    m_oScroll.unItemID = scrollId;
    m_oScroll.byIndex = uint8_t(scrollIndex);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::SetScroll")
}

// The level passed in is not used. The caption is the name of the scroll already stored, so
// SetScroll has to run first; an unknown scroll gives an empty caption.
void KOrvanPaymentUnbindDlg::SetScrollLev(uint8_t) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oScroll.unItemID);
    SetStaticText(attr ? attr->strItemName : KBasicString(), 0);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::SetScrollLev")
}

// Empties the equipment slot and stops the bar but does not redraw the icon, texts or buttons.
// Callers that leave the window open have to run the three updates afterwards, as
// ClearData4Response does.
void KOrvanPaymentUnbindDlg::ClearData() {
    K_GUARD_BEGIN
    m_oEquip = SItemOpSlot{};
    m_oCycle.StopTimeBar();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::ClearData")
}

void KOrvanPaymentUnbindDlg::ClearData4Response(int32_t) {
    K_GUARD_BEGIN
    ClearData();
    UpdateEquipIcon();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::ClearData4Response")
}

// Shows the icon only if the item is still held and its table row is known. In any other case the
// picture is hidden and its id set to 0, so no earlier item stays behind in it.
void KOrvanPaymentUnbindDlg::UpdateEquipIcon() {
    K_GUARD_BEGIN
    const CCompItemData* item = UnbindDlg::Held(m_oEquip);
    const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(m_oEquip.unItemID) : nullptr;
    if (m_pEquipIcon) {
        if (attr) {
            m_pEquipIcon->SetItemPic(attr->strIconName, 1);
            m_pEquipIcon->SetItemID(m_oEquip.unItemID);
            m_pEquipIcon->ShowWindow(eShow_Show, 0);
        } else {
            m_pEquipIcon->SetItemID(0);
            m_pEquipIcon->ShowWindow(eShow_Hide, 0);
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::UpdateEquipIcon")
}

void KOrvanPaymentUnbindDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    const SITEMATTR* scroll = CItemOperationCycle::ItemRow(m_oScroll.unItemID);
    // Without a row for the scroll the previous texts and markers stay as they are.
    if (!scroll) return;
    m_oTexts = TextsFor(scroll->GetArgument(0), scroll->GetArgument(1), CItemManager::IsInstancePaymentUnbind(scroll) != 0);
    const KColor white{255, 255, 255, 255};
    for (int32_t k = 0; k < 3; ++k) {
        if (m_apText[k]) {
            // The old paragraphs are removed first, as AddParagraph appends; without this each
            // update would add the lines again.
            m_apText[k]->ClearData(1);
            for (const KBasicString& line : m_oTexts.lines[k]) m_apText[k]->AddParagraph(line, white, 0, 1);
        }
        if (m_apMarker[k]) m_apMarker[k]->ShowWindow(m_oTexts.abMarker[k] ? eShow_Show : eShow_Hide, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::UpdateRenderString")
}

void KOrvanPaymentUnbindDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    UnbindDlg::SetButton(m_pAgreeButton, 2);
    if (UnbindDlg::Held(m_oEquip)) UnbindDlg::SetButton(m_pAgreeButton, 0);
    m_oCycle.UpdateBusyButtons();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::UpdateBtnState")
}

// Returns 0 when the cycle refuses the drop and 1 in all other cases, including drops turned down
// by a check, so 1 does not mean that the item was placed. The slot is written only after the last
// check, and a refused drop keeps the earlier equipment.
int KOrvanPaymentUnbindDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (m_oCycle.Refused(u"OnDrop")) return 0;
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 1;
    SItemOpSlot dropped;
    dropped.unItemID = data->m_dwItemId;
    dropped.byIndex = uint8_t(data->m_wSlotIndex);
    // Tested before the narrowed index is used: slot 260 would have become 4 and pointed at a
    // different item.
    if (data->m_wSlotIndex > 0xFF) return 1;
    CCompItemData* equip = UnbindDlg::Held(dropped);
    CCompItemData* scroll = UnbindDlg::Held(m_oScroll);
    // The scroll is looked up again as well, since it may have left its slot after the window was
    // opened.
    if (!equip || !scroll) return 1;
    if (CItemManager::GetPlayerItem_DynamicFlag(equip, 5)) {
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kFlag5Message);
        return 1;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(dropped.unItemID);
    if (!CItemOperationCycle::Backpack() || !attr) return 1;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Classes up to 116 pass, 117 and above are refused, and 501 is the one exception.
    if (attr->wClassify >= 117 && attr->wClassify != 501) {
        ShowResponseMessage(3);
        return 1;
    }
    // Asked before the general check so that a scroll of the wrong level gets its own message, 4,
    // and not the general refusal, 3.
    if (!CItemManager::Instance()->IsCanUsePaymentUnbind4ScrollLev(main.Get(), equip, scroll)) {
        ShowResponseMessage(4);
        return 1;
    }
    if (!CItemManager::Instance()->IsCanUsePaymentUnbind(main.Get(), equip, scroll)) {
        ShowResponseMessage(3);
        return 1;
    }
    CItemOperationCycle::PutInto(m_oEquip, dropped.unItemID, dropped.byIndex);
    UpdateEquipIcon();
    UpdateRenderString();
    UpdateBtnState();
    return 1;
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::OnDrop")
}

// Handles the equipment icon being dragged away. The slot index here carries kEquipSubId and not a
// backpack index, and a release that is not outside the window leaves the equipment in place.
void KOrvanPaymentUnbindDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (!data || data->m_wSlotIndex != kEquipSubId || m_oCycle.Refused(u"OnDropped")) return;
    if (!m_oCycle.DroppedOutside(point)) return;
    CItemOperationCycle::TakeOut(m_oEquip);
    UpdateEquipIcon();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::OnDropped")
}

int KOrvanPaymentUnbindDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (element != kEquipSubId || m_oCycle.Refused(u"AskDragData")) return 0;
    return m_oCycle.FillDragData(element, m_oEquip, data);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::AskDragData")
}

int KOrvanPaymentUnbindDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (m_oCycle.Refused(u"AskDragDock")) return 0;
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr || attr->wClassify > 116) return 0;
    return CItemOperationCycle::DockOnIcon(m_pEquipIcon, dock);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::AskDragDock")
}

int KOrvanPaymentUnbindDlg::OnCommand(uint32_t command, intptr_t param) {
    // The event is in the low 16 bits. The busy test keeps a stray event 9 from sending a request
    // when no run was started.
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) == 9 && m_oCycle.IsBusy()) {
        SendMergeBDL();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::OnCommand")
}

void KOrvanPaymentUnbindDlg::OnAgree() {
    K_GUARD_BEGIN
    if (m_oCycle.Refused(u"OnAgree")) return;
    if (!m_pAgreeButton || m_pAgreeButton->m_nButtonState == 2) return;
    // Closes the way out through OnCancel for this run until an answer sets the flag again.
    m_bReleased = 0;
    UnbindDlg::SetButton(m_pAgreeButton, 2);
    UnbindDlg::SetButton(m_pButton0, 2);
    UnbindDlg::SetButton(m_pButton2, 2);
    ShowSuccessEffect();
    ResetTimeBar();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::OnAgree")
}

void KOrvanPaymentUnbindDlg::ResetTimeBar() {
    K_GUARD_BEGIN
    m_oCycle.ResetTimeBar();
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::ResetTimeBar")
}

void KOrvanPaymentUnbindDlg::ShowSuccessEffect() {
    K_GUARD_BEGIN
    m_oCycle.ShowEffect(KBasicString(u"UIEM03.029"), kEffectX, kEffectY);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::ShowSuccessEffect")
}

// Sends the slots as they stand when the bar ends, without looking the items up again; the
// server's answer decides. Without a player the cycle is told of the failure and -1 is returned.
int32_t KOrvanPaymentUnbindDlg::SendMergeBDL() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) {
        m_oCycle.SendFailed(u"no player");
        return -1;
    }
    SPaymentUnbindRequest request;
    request.byItemSlot = m_oEquip.byIndex;
    request.dwItemID = m_oEquip.unItemID;
    request.byScrollSlot = m_oScroll.byIndex;
    request.dwScrollID = m_oScroll.unItemID;
    return main.C2SPaymentUnbindCommit(request);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::SendMergeBDL")
}

// Serves both the server's results and OnDrop's own refusals 3 and 4. Result 2 names the
// equipment, so m_oEquip must still be filled when this is called; results without a case show
// nothing.
void KOrvanPaymentUnbindDlg::ShowResponseMessage(uint8_t result) {
    K_GUARD_BEGIN
    switch (result) {
    case 2: {
        const SITEMATTR* equip = CItemOperationCycle::ItemRow(m_oEquip.unItemID);
        const SITEMATTR* scroll = CItemOperationCycle::ItemRow(m_oScroll.unItemID);
        if (!equip || !scroll || !CStringInfoManager::Exists()) return;
        const uint32_t id = CItemManager::IsInstancePaymentUnbind(scroll) ? 19079 : 19077;
        CStringInfoManager::Instance()->ShowGameMessage(id, equip->strItemName);
        return;
    }
    case 3: CItemOperationCycle::ShowMessage(19068); return;
    case 4: CItemOperationCycle::ShowMessage(19070); return;
    case 5: CItemOperationCycle::ShowMessage(19069); return;
    default: return;
    }
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::ShowResponseMessage")
}

// The message comes first because result 2 empties the equipment slot whose name it shows. Result
// 0 keeps the window open but lets it be cancelled, and 3 to 5 do the same while the equipment
// stays in its slot.
void KOrvanPaymentUnbindDlg::OnAnswer(uint8_t result, const uint8_t* payload, int32_t size) {
    K_GUARD_BEGIN
    ShowResponseMessage(result);
    switch (result) {
    case 0:
        std::fill(std::begin(m_abyResult), std::end(m_abyResult), uint8_t(0));
        // At most 16 bytes are kept: from 20 only the first 16 are copied, and with 6 the other 10
        // stay zero from the fill above.
        if (payload && size > 0) std::copy(payload, payload + std::min<int32_t>(size, 16), m_abyResult);
        m_bReleased = 1;
        if (CItemManager::Exists()) CItemManager::Instance()->C2SBlockNonStateItem(KPlayerFace::MainPlayer().Get(), 2, 1);
        return;
    case 2:
        // Stops the bar before OnCancel, which turns back while the cycle is busy, as this result
        // does not set m_bReleased.
        ClearData4Response(0);
        OnCancel();
        return;
    case 3:
    case 4:
    case 5: m_bReleased = 1; return;
    default: return;
    }
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::OnAnswer")
}

int KOrvanPaymentUnbindDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    // Returns 0 only when a tip was built, otherwise 1 with *data untouched. The tip object
    // belongs to the window and is reused by the next query, so the caller must not delete it.
    K_GUARD_BEGIN
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    if (!data || index != kEquipSubId || hovered != m_pEquipIcon) return 1;
    CCompItemData* item = UnbindDlg::Held(m_oEquip);
    if (!item) return 1;
    SItemTipArgument arg;
    arg.nAreaType = 0;
    arg.byAreaIndex = m_oEquip.byIndex;
    arg.unTargetItemID = m_oEquip.unItemID;
    arg.pItem = item;
    if (m_pTip->GenerateItemTipData(item->m_sHead, &arg, nullptr) != 0) return 1;
    *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::QueryTipData")
}

void KOrvanPaymentUnbindDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPaymentUnbindDlg::RenderWindow")
}
