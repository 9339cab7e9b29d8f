/*
 * Runs a dialog whose slots the player fills from the backpack and whose content goes to an owner
 * through a callback. Each slot is a record in m_vecSlots and a picture in m_vecSlotWindows at the
 * same index, so both lists must grow and shrink together. A drop is checked and then either
 * written into a slot at once or sent to the calculator, whose number returns through OnTakeCount.
 * Amounts taken out are also booked in the backpack as drag counts, and replacing an item gives
 * back the old amount before booking the new one. InitWindow() must run before InitWindow(count),
 * which places the slots from the anchor child.
 */
#include "items/KOrvanInputItemBaseDlg.h"

#include "ui/DialogCacheDraw.h"
#include "ui/KOrvanTipReferenceData.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanInputItemBaseDlg, KDialogBase, 0)

void KOrvanInputItemBaseDlg::class_PropertiesSetup() {}

namespace {

constexpr int32_t kInputPromptFontSize = 14;
// Taken off the window width once, for both sides together, before the tile borders are
// subtracted.
constexpr int32_t kInputPromptMargin = 56;
constexpr int32_t kInputTextX = 41, kInputTextY = 90, kInputTextSize = 12;

// Gives null for id 0, without an item manager and when the lookup fails, so callers also use it
// to test whether an id stands for a known item.
const SITEMATTR* InputItemAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

float InputTextWidth(const KBasicString& text, int32_t size) {
    // Without a renderer the width is estimated as length times font size: 5 characters at size 14
    // count as 70.
    return g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0) : float(text.Length() * size);
}

}  // namespace

// ---- look-ups ----

KOrvanBackpackMainDlg* KOrvanInputItemBaseDlg::Backpack() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    // Looked up on each call and not stored, so no stale pointer is kept. A result other than null
    // also proves that the window manager exists, which OnShowWindow relies on.
    return KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(kBackpackKind);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::Backpack")
}

void KOrvanInputItemBaseDlg::RestartBackpackIBGuideTime() {
    K_GUARD_BEGIN
    if (KOrvanBackpackMainDlg* backpack = Backpack()) backpack->EnableSeparateIBGuideTime();
    K_GUARD_END(u"KOrvanInputItemBaseDlg::RestartBackpackIBGuideTime")
}

// Finds an item by place alone, for the count input, where the id is read from the item
// afterwards. The pointer belongs to the item area and is null without a main player.
const CCompItemData* KOrvanInputItemBaseDlg::BackpackItem(int32_t backpackIndex) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* head = nullptr;
    if (!main || main.GetItemAreaMain()->GetItemByIdx(backpackIndex, head) != CItemAreaMain::kFound) return nullptr;
    return head;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::BackpackItem")
}

// Searches by id and place together, which lets callers check that a slot's record still matches
// the backpack.
const CCompItemData* KOrvanInputItemBaseDlg::BackpackItem(uint32_t itemId, int32_t backpackIndex) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* head = nullptr;
    if (!main || main.GetItemAreaMain()->GetItemByIDIndex(itemId, backpackIndex, head) != CItemAreaMain::kFound)
        return nullptr;
    return head;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::BackpackItem")
}

void KOrvanInputItemBaseDlg::DebugLine(const char16_t* text) {
    K_GUARD_BEGIN
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::DebugLine")
}

// ---- building ----

void KOrvanInputItemBaseDlg::Destroy() {
    K_GUARD_BEGIN
    KDialogBase::Destroy();
    // The pictures are not deleted here; dropping the pointers after the base has destroyed the
    // window keeps them from being used later.
    m_vecSlotWindows.clear();
    m_vecSlots.clear();
    K_GUARD_END(u"KOrvanInputItemBaseDlg::Destroy")
}

void KOrvanInputItemBaseDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are taken by position, 0 to 3, and a short layout leaves null. The anchor at 3
    // gives the slots their start position and their background picture.
    m_pFirstChild = n > 0 ? m_vecChild[0] : nullptr;
    m_pOKButton = n > 1 ? dynamic_cast<KButtonBase*>(m_vecChild[1]) : nullptr;
    m_pThirdChild = n > 2 ? m_vecChild[2] : nullptr;
    m_pSlotAnchor = n > 3 ? m_vecChild[3] : nullptr;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::InitWindow")
}

void KOrvanInputItemBaseDlg::InitWindow(int32_t count) {
    K_GUARD_BEGIN
    const int32_t anchorX = m_pSlotAnchor ? m_pSlotAnchor->m_nX : 0;
    const int32_t anchorY = m_pSlotAnchor ? m_pSlotAnchor->m_nY : 0;
    int32_t width = GetSlotRowWidth();
    // A row width of 0 means all the room from the anchor to the right edge of the window.
    if (width == 0) width = m_nWidth - anchorX;
    const int32_t gap = GetSlotGap();
    int32_t x = anchorX, y = anchorY;
    for (int32_t i = 0; i < count; ++i) {
        // The test is on where a slot starts, not where it ends. With a step of 40 and a width of
        // 80, slots start at offsets 0, 40 and 80, and the fourth, at 120, moves to the next row.
        if (x - anchorX > width) {
            x = anchorX;
            y += kSlotSize + gap;
        }
        auto* slot = dynamic_cast<KItemPicture*>(AddClientWindow(u"KItemPicture", x, y, kSlotSize, kSlotSize, 0, 1));
        // Stops before either list grows, so records and pictures stay paired even if fewer slots
        // than asked for are made.
        if (!slot) break;
        slot->SetItemIndex(i);
        m_vecSlotWindows.push_back(slot);
        m_vecSlots.push_back(SInputItemSlot{});
        x += kSlotSize + gap;
    }
    K_GUARD_END(u"KOrvanInputItemBaseDlg::InitWindow")
}

// ---- slots ----

void KOrvanInputItemBaseDlg::EmptySlot(int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= GetSlotCount()) return;
    m_vecSlots[size_t(slot)] = SInputItemSlot{};
    m_vecSlotWindows[size_t(slot)]->SetItemID(0);
    m_vecSlotWindows[size_t(slot)]->m_wSourceIndex = 0;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::EmptySlot")
}

void KOrvanInputItemBaseDlg::DirectSetItemData(uint32_t recordWord, uint32_t itemId, int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= GetSlotCount()) return;
    SInputItemSlot& record = m_vecSlots[size_t(slot)];
    // The word packs the place in the low byte, the count in the next byte and the reserved part
    // in the upper 16 bits: 0x00000503 means place 3, count 5.
    record.byBackpackIndex = uint8_t(recordWord);
    record.byCount = uint8_t(recordWord >> 8);
    record.wReserved = uint16_t(recordWord >> 16);
    record.unItemID = itemId;
    m_vecSlotWindows[size_t(slot)]->SetItemID(itemId);
    OnDocked();
    UpdateItemIcons();
    K_GUARD_END(u"KOrvanInputItemBaseDlg::DirectSetItemData")
}

int32_t KOrvanInputItemBaseDlg::FindMyItemData(uint32_t itemId, int32_t backpackIndex) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        const SInputItemSlot& record = m_vecSlots[size_t(i)];
        // Both must match, so equal items from two backpack places count as different entries. An
        // empty slot has id 0.
        if (record.unItemID == itemId && record.byBackpackIndex == backpackIndex) return i;
    }
    return -1;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::FindMyItemData")
}

void KOrvanInputItemBaseDlg::ClearData() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < GetSlotCount(); ++i) EmptySlot(i);
    // Run after the loop, so that the pictures of the emptied slots and the OK button are brought
    // up to date once.
    UpdateItemIcons();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanInputItemBaseDlg::ClearData")
}

// Prefers the first empty slot. When all are full it returns 0, so a double click then replaces
// the item in the first slot; -1 means there are no slots at all.
int32_t KOrvanInputItemBaseDlg::GetItemDockIndexByDBCLick() {
    K_GUARD_BEGIN
    if (m_vecSlots.empty()) return -1;
    for (int32_t i = 0; i < GetSlotCount(); ++i)
        if (m_vecSlots[size_t(i)].unItemID == 0) return i;
    return 0;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::GetItemDockIndexByDBCLick")
}

void KOrvanInputItemBaseDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    if (!m_pOKButton) return;
    bool any = false;
    for (const SInputItemSlot& record : m_vecSlots) any = any || record.unItemID != 0;
    // State 0 is for at least one filled slot, state 2 for none.
    m_pOKButton->SetButtonDefaultState(any ? 0 : 2);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::UpdateButtonState")
}

void KOrvanInputItemBaseDlg::OnSelectItem(int32_t slot, const SInputItemSlot& record) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= GetSlotCount()) return;
    KOrvanBackpackMainDlg* backpack = Backpack();
    if (!backpack) return;
    // The item must be in the backpack before anything is changed, so a failed lookup leaves both
    // the slot and the drag counts as they were.
    const CCompItemData* head = BackpackItem(record.unItemID, record.byBackpackIndex);
    if (!head) return;
    const SInputItemSlot old = m_vecSlots[size_t(slot)];
    // SetDragCount is used with signed changes. Replacing 3 pieces with a record of 5 books -3
    // here and +5 below, a net change of 2; without this step the backpack would count 8.
    if (old.unItemID != 0) backpack->SetDragCount(old.unItemID, old.byBackpackIndex, -int32_t(old.byCount));
    m_vecSlots[size_t(slot)] = record;
    m_vecSlotWindows[size_t(slot)]->SetItemID(record.unItemID);
    m_vecSlotWindows[size_t(slot)]->m_wSourceIndex = head->GetMergeID();
    backpack->SetDragCount(record.unItemID, record.byBackpackIndex, record.byCount);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnSelectItem")
}

int32_t KOrvanInputItemBaseDlg::SlotUnderCursor() const {
    K_GUARD_BEGIN
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{-1, -1};
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        const KItemPicture* slot = m_vecSlotWindows[size_t(i)];
        if (!slot->m_bCanDragDrop) continue;
        const KPoint at = slot->GetWindowPos();
        // Left and top edges belong to the slot, right and bottom do not: a slot at x 100 with
        // width 32 covers 100 to 131. Slots that touch never both match.
        if (cursor.x >= at.x && cursor.x < at.x + slot->m_nWidth && cursor.y >= at.y && cursor.y < at.y + slot->m_nHeight)
            return i;
    }
    return -1;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::SlotUnderCursor")
}

// ---- drop, count, take out ----

int KOrvanInputItemBaseDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // Accepts drags of type 0 from source kind 1 only. Drags that start in these slots get type 1
    // in AskDragData, so they cannot be dropped back in through here.
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    // A dock index set by OnItemDockByDBCLick goes before the cursor, because a double click
    // happens over the backpack and not over a slot.
    const int32_t slot = m_nDockIndex >= 0 ? m_nDockIndex : SlotUnderCursor();
    if (slot < 0 || slot >= GetSlotCount()) return 1;
    if (!CheckCorrectItem(data)) {
        ProcessIncorrectItem(data);
        return 1;
    }
    KOrvanBackpackMainDlg* backpack = Backpack();
    if (!backpack) return 1;
    // Cut to one byte because the slot record stores the place as a byte.
    const int32_t backpackIndex = data->m_wSlotIndex & 0xFF;
    if (IsCountInput()) {
        // The target must be remembered, since the number may arrive only after this call has
        // returned.
        m_nCountTargetSlot = slot;
        UsingCalcCount2Give(backpackIndex);
        UpdateItemIcons();
        return 1;
    }
    const CCompItemData* head = BackpackItem(data->m_dwItemId, backpackIndex);
    if (!InputItemAttr(data->m_dwItemId) || !head) return 1;
    SInputItemSlot& record = m_vecSlots[size_t(slot)];
    if (!IsTakeOutItem()) {
        // Without taking out, the slot merely points at the backpack item: the count is 1 and no
        // drag count is booked.
        record = SInputItemSlot{uint8_t(backpackIndex), 1, 0, data->m_dwItemId};
    } else {
        // Taking out moves the whole stack. The old item's amount goes back first, while the
        // record still holds it; a stack of 20 is then booked as +20.
        if (record.unItemID != 0) backpack->SetDragCount(record.unItemID, record.byBackpackIndex, -int32_t(record.byCount));
        record = SInputItemSlot{uint8_t(backpackIndex), head->GetCount(), 0, data->m_dwItemId};
        backpack->SetDragCount(record.unItemID, backpackIndex, record.byCount);
    }
    m_vecSlotWindows[size_t(slot)]->SetItemID(data->m_dwItemId);
    m_vecSlotWindows[size_t(slot)]->m_wSourceIndex = head->GetMergeID();
    // Called once the record and picture are complete. The icons come after it, so they show
    // whatever state it leaves.
    OnDocked();
    UpdateItemIcons();
    return 1;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnDrop")
}

void KOrvanInputItemBaseDlg::ProcessIncorrectItem(SDragData*) {
    K_GUARD_BEGIN
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kIncorrectItemMessage);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::ProcessIncorrectItem")
}

void KOrvanInputItemBaseDlg::OnItemDockByDBCLick(SDragData* data) {
    K_GUARD_BEGIN
    m_nDockIndex = GetItemDockIndexByDBCLick();
    OnDrop(data);
    m_nDockIndex = -1;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnItemDockByDBCLick")
}

void KOrvanInputItemBaseDlg::UsingCalcCount2Give(int32_t backpackIndex) {
    K_GUARD_BEGIN
    const CCompItemData* head = BackpackItem(backpackIndex);
    if (!head) return;
    int32_t available = head->GetCount();
    if (KOrvanBackpackMainDlg* backpack = Backpack()) {
        const int32_t taken = backpack->GetDragCount(head->GetItemID(), backpackIndex);
        // Pieces already booked are not offered again: a stack of 10 with 4 taken leaves 6.
        if (taken > 0) available -= taken;
    }
    // OnTakeCount reads the item again from this place, so no item pointer is held while the
    // calculator is open.
    m_byCountedBackpackIndex = uint32_t(backpackIndex & 0xFF);
    // With a single piece left there is no number to ask for, so a count of 1 goes straight
    // through the same handler the calculator would call.
    if (available < 2) {
        SPopupCallbackData once;
        once.nResult = 0;
        once.nNumber = 1;
        OnTakeCount(&once, int32_t(sizeof(once)));
        return;
    }
    auto* calculator = KWindowManager::Exists()
                           ? KWindowManager::Instance()->FindDialog<KOrvanCalculatorBase>(kCalculateKind)
                           : nullptr;
    if (!calculator) return;
    // Owner and function are set before the calculator is opened. The static function gets this
    // pointer back and uses it to reach the right dialog.
    calculator->m_pCallbackOwner = this;
    calculator->m_pfnCallback = &KOrvanInputItemBaseDlg::OnTakeCountCallback;
    KBasicString prompt;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kCountPromptString, prompt);
    calculator->SetPromptString(prompt);
    int32_t maximum = available;
    // A limit of 0 or less means no limit. With 6 available, a limit of 4 allows 4, and a limit of
    // 10 still allows 6.
    if (m_nMaxCount > 0 && m_nMaxCount <= available) maximum = m_nMaxCount;
    calculator->SetMaximumValue(maximum);
    calculator->SetMoneyMode(0);
    KWindowManager::Instance()->LockDialog(kCalculateKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::UsingCalcCount2Give")
}

void KOrvanInputItemBaseDlg::OnTakeCountCallback(void* owner, const void* data, int32_t size) {
    // The size is checked before the cast, so a smaller block is never read as SPopupCallbackData.
    K_GUARD_BEGIN
    if (!owner || !data || size < int32_t(sizeof(SPopupCallbackData))) return;
    static_cast<KOrvanInputItemBaseDlg*>(owner)->OnTakeCount(static_cast<const SPopupCallbackData*>(data), size);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnTakeCountCallback")
}

void KOrvanInputItemBaseDlg::OnTakeCount(const SPopupCallbackData* data, int32_t size) {
    K_GUARD_BEGIN
    if (!data || size < int32_t(sizeof(SPopupCallbackData))) return;
    const int32_t n = data->nNumber;
    // Zero or less means nothing was chosen; only the icons are refreshed and the slot keeps its
    // content.
    if (n <= 0) {
        UpdateItemIcons();
        return;
    }
    const int32_t backpackIndex = int32_t(m_byCountedBackpackIndex & 0xFF);
    const CCompItemData* head = BackpackItem(backpackIndex);
    if (!head) {
        // The backpack changed while the count was asked: no count is given
        // for an item that is gone, and the slot stays as it was.
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanInputItemBaseDlg::OnTakeCount: backpack slot %d no longer holds the item\n",
                                            backpackIndex);
        UpdateItemIcons();
        return;
    }
    const uint32_t itemId = head->GetItemID();
    SInputItemSlot record;
    // An item already in a slot is added to there, and m_nCountTargetSlot is then ignored, so one
    // backpack place does not fill two slots.
    int32_t slot = FindMyItemData(itemId, backpackIndex);
    if (slot >= 0) {
        record = m_vecSlots[size_t(slot)];
        const int32_t total = record.byCount + n;
        // The count is a byte, so the sum stops at 255: 200 plus 100 is stored as 255 and does not
        // wrap to 44.
        record.byCount = uint8_t(total > 255 ? 255 : total);
    } else {
        slot = m_nCountTargetSlot;
        if (slot < 0 || slot >= GetSlotCount()) {
            OnDocked();
            UpdateItemIcons();
            return;
        }
        if (!InputItemAttr(itemId)) return;
        record = SInputItemSlot{uint8_t(backpackIndex), uint8_t(n > 255 ? 255 : n), 0, itemId};
    }
    // Takes the new total and not the added number, because OnSelectItem first gives back the
    // slot's old amount.
    OnSelectItem(slot, record);
    OnDocked();
    UpdateItemIcons();
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnTakeCount")
}

int KOrvanInputItemBaseDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == 3) {
        if ((command >> 16) != 7) {
            DebugLine(u"Debug：OnCommand()eCmd_LDBClick wHighCmd != EUE_UseSelf");
            return 1;
        }
        const int32_t slot = int32_t(param);
        KOrvanBackpackMainDlg* backpack = Backpack();
        if (IsHidden() || !backpack || slot < 0 || slot >= GetSlotCount()) return 1;
        // A copy, since EmptySlot wipes the slot's own record.
        const SInputItemSlot record = m_vecSlots[size_t(slot)];
        // Must come before EmptySlot, while the amount to give back is still known.
        if (record.unItemID != 0) backpack->SetDragCount(record.unItemID, record.byBackpackIndex, -int32_t(record.byCount));
        EmptySlot(slot);
        UpdateItemIcons();
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnCommand")
}

int KOrvanInputItemBaseDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || element < 0 || element >= GetSlotCount()) return 0;
    const SInputItemSlot& record = m_vecSlots[size_t(element)];
    data->m_wDragType = 1;
    data->m_wSourceKind = GetDragSourceKind();
    data->m_dwItemId = record.unItemID;
    // This is the slot number in this dialog, not the backpack place; OnDropped uses it to find
    // the record again.
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    const SITEMATTR* attr = InputItemAttr(record.unItemID);
    // An empty slot has id 0 and ends here, so no drag starts from it. The fields above are
    // already written by then, and only the return value tells whether they count.
    if (!attr) return 0;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::AskDragData")
}

void KOrvanInputItemBaseDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_pSourceWindow != this) return;
    const KPoint at = GetWindowPos();
    // Letting go inside the dialog changes nothing. Only a release outside its rectangle takes the
    // item out.
    if (point.x >= at.x && point.x < at.x + m_nWidth && point.y >= at.y && point.y < at.y + m_nHeight) return;
    KOrvanBackpackMainDlg* backpack = Backpack();
    const int32_t slot = data->m_wSlotIndex;
    if (!backpack || slot < 0 || slot >= GetSlotCount()) return;
    const SInputItemSlot record = m_vecSlots[size_t(slot)];
    if (!BackpackItem(record.unItemID, record.byBackpackIndex)) return;
    // The amount is given back only if the backpack has exactly this much booked. A slot filled
    // without taking out has count 1 but booked nothing, so 0 against 1 skips the call.
    if (backpack->GetDragCount(record.unItemID, record.byBackpackIndex) == record.byCount)
        backpack->SetDragCount(record.unItemID, record.byBackpackIndex, -int32_t(record.byCount));
    EmptySlot(slot);
    // The overload with one argument runs when the slot is already empty, so it cannot read the
    // removed item from the record.
    OnDropped(slot);
    UpdateItemIcons();
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnDropped")
}

int KOrvanInputItemBaseDlg::AskDragDock(SDragData* data, KPoint* dock) {
    // Uses the same drag test as OnDrop and also requires a known item, so that slots offer
    // themselves only for backpack items.
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1 || !InputItemAttr(data->m_dwItemId))
        return 0;
    const int32_t slot = SlotUnderCursor();
    if (slot < 0) return 0;
    // The slot's own position is returned as the docking point; the caller may pass null if it
    // only wants the answer.
    if (dock) *dock = m_vecSlotWindows[size_t(slot)]->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::AskDragDock")
}

// ---- icons, tips, prompt ----

void KOrvanInputItemBaseDlg::UpdateItemIcons() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        // Copied, because EmptySlot further down may reset the record during this pass.
        const SInputItemSlot record = m_vecSlots[size_t(i)];
        KItemPicture* window = m_vecSlotWindows[size_t(i)];
        if (record.unItemID == 0) {
            window->ShowWindow(1, 0);
            continue;
        }
        const SITEMATTR* attr = InputItemAttr(record.unItemID);
        if (!attr) {
            DebugLine(u"Debug：UpdateAttachItemIcon() m_oAttachItem.unItemID");
            return;
        }
        if (IsTakeOutItem()) {
            // In take-out mode the number shown is the amount in the slot, not what is left in the
            // backpack.
            window->SetItemPic(attr->strIconName, record.byCount);
            window->ShowWindow(18, 0);
            continue;
        }
        // Otherwise the slot follows the backpack: a record with count 1 that points at a stack of
        // 20 shows 20, and it is emptied once that stack is gone.
        SPLAYERITEM head;
        const KPlayerFace main = KPlayerFace::MainPlayer();
        if (main &&
            main.GetItemAreaMain()->GetItemByIDIndex_ITEM(record.unItemID, record.byBackpackIndex, head) ==
                CItemAreaMain::kFound &&
            head.GetCount() > 0) {
            window->SetItemPic(attr->strIconName, head.GetCount());
            window->ShowWindow(18, 0);
        } else {
            EmptySlot(i);
            window->ShowWindow(1, 0);
        }
    }
    // After the loop, because slots may have been emptied in it and the button depends on what
    // remains.
    UpdateButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanInputItemBaseDlg::UpdateItemIcons")
}

int32_t KOrvanInputItemBaseDlg::TipGenerate(int32_t slot, KFormattedTextData& tip) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= GetSlotCount()) return 0;
    const SInputItemSlot& record = m_vecSlots[size_t(slot)];
    // The tip is built from the item now in the backpack, so an empty slot or an item that is gone
    // gives no tip.
    const CCompItemData* item = BackpackItem(record.unItemID, record.byBackpackIndex);
    if (!item) return 0;
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = 0;
    arg.byAreaIndex = record.byBackpackIndex;
    arg.unTargetItemID = record.unItemID;
    arg.pItem = item;
    if (KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(KPlayerFace::MainPlayer().GetObjectId());
    // The builder reports success as 0, which is turned into 1 here.
    return KOrvanTipReferenceData::AsTipBuilder(tip).GenerateItemTipData(item->Head(), &arg, nullptr) == 0 ? 1 : 0;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::TipGenerate")
}

int KOrvanInputItemBaseDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The caller receives a pointer to this member, so each query overwrites the tip handed out
    // before.
    m_TipData.Clear();
    int32_t slot = index;
    // A valid index wins. Otherwise the slot is found by comparing the hovered window with the
    // pictures.
    if (slot < 0 || slot >= GetSlotCount())
        for (int32_t i = 0; i < GetSlotCount(); ++i)
            if (m_vecSlotWindows[size_t(i)] == hovered) slot = i;
    if (slot >= 0 && slot < GetSlotCount() && TipGenerate(slot, m_TipData)) {
        if (data) *data = &m_TipData;
        // Here 0 means a tip is ready and 1 means none, the reverse of TipGenerate.
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::QueryTipData")
}

void KOrvanInputItemBaseDlg::SetPromptString(const KBasicString& text) {
    K_GUARD_BEGIN
    KBasicString shown = text;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    // Only the English region shortens the prompt; elsewhere it is shown whole, however wide.
    if (english && !text.IsEmpty()) {
        const float border = m_pSpellTile ? m_pSpellTile->CutPicJambWidth(0.0f) : 0.0f;
        // A window 256 wide with a border of 10 leaves 256 - 56 - 20 = 180.
        const float room = float(m_nWidth - kInputPromptMargin) - 2.0f * border;
        if (InputTextWidth(text, kInputPromptFontSize) > room) {
            const KBasicString suffix(u"...");
            // Characters are dropped from the end one by one until the text fits together with its
            // dots. If nothing fits, the dots alone remain.
            int32_t keep = text.Length();
            while (keep > 0 && InputTextWidth(text.Mid(0, keep) + suffix, kInputPromptFontSize) > room) --keep;
            shown = text.Mid(0, keep) + suffix;
        }
    }
    SetStaticText(shown, 0);
    // Centred by the shortened text: 100 wide in a window of 256 starts at 78.
    m_nPromptX = (m_nWidth - int32_t(InputTextWidth(shown, kInputPromptFontSize))) / 2;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::SetPromptString")
}

// ---- show, OK, cancel ----

int KOrvanInputItemBaseDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (KOrvanBackpackMainDlg* backpack = Backpack()) {
        if (shown) {
            // The backpack is attached and opened along with this dialog, and the slots start
            // empty at each opening.
            backpack->SetAttachDialog(1);
            KWindowManager::Instance()->ShowDialog(18, kBackpackKind, 0);
            ClearData();
            UpdateButtonState();
        } else {
            backpack->SetAttachDialog(0);
            // Frees all booked amounts on closing. The slot records stay until the next opening,
            // which matters because OnOK may hide the dialog before the owner reads them.
            backpack->ClearDragCount();
            KWindowManager::Instance()->ShowDialog(1, kBackpackKind, 0);
        }
    }
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnShowWindow")
}

void KOrvanInputItemBaseDlg::CallOwner(int32_t result) {
    K_GUARD_BEGIN
    if (!m_pCallbackOwner || !m_pfnCallback) return;
    SInputItemCallbackData data;
    data.nResult = result;
    // Points at the live list, not a copy, and the block itself is a local variable. The owner
    // must copy what it wants to keep after the call.
    data.pSlots = &m_vecSlots;
    m_pfnCallback(m_pCallbackOwner, &data, int32_t(sizeof(data)));
    K_GUARD_END(u"KOrvanInputItemBaseDlg::CallOwner")
}

void KOrvanInputItemBaseDlg::OnOK() {
    K_GUARD_BEGIN
    if (IsTakeOutItem() && KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, GetDialogKind(), 0);
    CallOwner(1);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnOK")
}

void KOrvanInputItemBaseDlg::OnCancel() {
    K_GUARD_BEGIN
    ClearData();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, GetDialogKind(), 0);
    CallOwner(0);
    K_GUARD_END(u"KOrvanInputItemBaseDlg::OnCancel")
}

// ---- drawing ----

void KOrvanInputItemBaseDlg::RenderItemBackPic(const KPoint& origin) {
    K_GUARD_BEGIN
    if (!m_pSlotAnchor || !m_pSlotAnchor->m_pSpellTile) return;
    const KColor color{GetAlphaLevel(0), 255, 255, 255};
    const float aw = float(m_pSlotAnchor->m_nWidth), ah = float(m_pSlotAnchor->m_nHeight);
    for (const KItemPicture* slot : m_vecSlotWindows) {
        // Centres the anchor's picture on the slot: a picture 40 wide behind a slot 32 wide starts
        // 4 to the left of it.
        const float x = float(origin.x + slot->m_nX) - (aw - float(slot->m_nWidth)) / 2.0f;
        const float y = float(origin.y + slot->m_nY) - (ah - float(slot->m_nHeight)) / 2.0f;
        m_pSlotAnchor->m_pSpellTile->DrawSpellTile(x, y, aw, ah, 1.0f, 1.0f, 0, color, 1, -1, 1);
    }
    K_GUARD_END(u"KOrvanInputItemBaseDlg::RenderItemBackPic")
}

void KOrvanInputItemBaseDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Inside a parent window the base does the drawing, and the cache below is not used.
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    // Background, text and slot frames are drawn into the cache only when it is no longer valid;
    // other frames reuse the picture.
    if (!m_bCacheValid) {
        StartCache();
        KColor back{GetAlphaLevel(0), 255, 255, 255};
        DrawOwnBackground(back);
        if (renderer && !m_astrText[1].IsEmpty()) {
            const KColor yellow{GetAlphaLevel(0), 255, 255, 0};
            renderer->DrawText(kInputTextX, kInputTextY, m_astrText[1].c_str(), &yellow, int32_t(0), 1, kInputTextSize);
        }
        // The origin is zero because the frames go into the dialog's own cache picture, not to a
        // place on the screen.
        RenderItemBackPic(KPoint{0, 0});
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
    }
    // Tested again, since the rebuild above may not have produced a usable picture; in that case
    // nothing is drawn.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        // Children are drawn after the cached picture, so the items lie on top of their frames.
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KOrvanInputItemBaseDlg::RenderWindow")
}
