// CItemOperationCycle (items/ItemOperationCycle.h): the busy state, the
// put-in and give-back steps, the drag contract, the automatic placement
// boxes, effects, gold type and the opening and closing steps shared by the
// item operation windows.
#include "items/ItemOperationCycle.h"

#include "core/KException.h"

#include "base/EquipWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "particles/EmitterManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

namespace ItemOpCycle {

// Both log lines of this class, in ResponseSourceKind and SendFailed, go out under this category.
constexpr int32_t kLogCategory = 13;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Takes a null button, because Bind lets a window leave out the agree button or either busy
// button.
void SetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

}  // namespace ItemOpCycle

using ItemOpCycle::SwitchOn;
using ItemOpCycle::SetButton;

// Links the cycle to its window. Any widget may be null, with these results: without a time bar
// IsBusy is false for good, and without an owner Refused and CheckPutIn turn every request down.
// The pointers are kept as given, so the widgets must live as long as the cycle uses them.
void CItemOperationCycle::Bind(KDialogBase* owner, const char16_t* ownerName, KTimeBar* timeBar, KButtonBase* agree,
                               KButtonBase* busyButton1, KButtonBase* busyButton2) {
    K_GUARD_BEGIN
    m_pOwner = owner;
    // The name goes into %s formats in ResponseSourceKind and SendFailed, so a null pointer is
    // replaced here once.
    m_pszOwner = ownerName ? ownerName : u"";
    m_pTimeBar = timeBar;
    m_pAgree = agree;
    m_apBusy[0] = busyButton1;
    m_apBusy[1] = busyButton2;
    K_GUARD_END(u"CItemOperationCycle::Bind")
}

// Registers the automatic placement boxes, each paired with the slot that its choice fills. A
// second call starts again from zero, and pairs beyond kMaxBoxes are ignored.
void CItemOperationCycle::AutoPutBoxes(KOrvanAutoPutItem* const* boxes, SItemOpSlot* const* slots, int32_t count) {
    K_GUARD_BEGIN
    m_nBoxes = 0;
    for (int32_t k = 0; k < count && k < kMaxBoxes; ++k) {
        // Pairs with a null half are dropped and the rest close up, so a box number used later can
        // differ from the caller's position. Boxes {a, null, c} with three valid slots end as a at
        // 0 and c at 1, with m_nBoxes 2.
        if (!boxes[k] || !slots[k]) continue;
        m_apBox[m_nBoxes] = boxes[k];
        m_apBoxSlot[m_nBoxes] = slots[k];
        ++m_nBoxes;
    }
    K_GUARD_END(u"CItemOperationCycle::AutoPutBoxes")
}

// Needs both a registered box and the switch. The loops in TakeBoxChoices, EmptyBoxSlots and
// ClearBoxes go by m_nBoxes alone and run whatever the switch says.
bool CItemOperationCycle::AutoPutOn() const { K_GUARD_BEGIN return m_nBoxes > 0 && SwitchOn(FO_ENABLEAUTOPUTIBITEM);  K_GUARD_END(u"CItemOperationCycle::AutoPutOn") }

// ---- busy state ----

bool CItemOperationCycle::IsBusy() const { K_GUARD_BEGIN return m_pTimeBar && !m_pTimeBar->IsHidden();  K_GUARD_END(u"CItemOperationCycle::IsBusy") }

// True tells the caller to drop the operation. A missing or hidden owner refuses silently; a
// running time bar refuses with a debug line that names the operation.
bool CItemOperationCycle::Refused(const char16_t* operation) const {
    K_GUARD_BEGIN
    if (!m_pOwner || m_pOwner->IsHidden()) return true;
    if (!IsBusy()) return false;
    KBasicString line;
    line.sprintf(u"Debug：%s() TimeBar SKIP!!", operation);
    DebugLine(line);
    return true;
    K_GUARD_END(u"CItemOperationCycle::Refused")
}

// Same test as Refused, for callers that bring the whole debug line instead of an operation name.
bool CItemOperationCycle::RefusedWithLine(const char16_t* line) const {
    K_GUARD_BEGIN
    if (!m_pOwner || m_pOwner->IsHidden()) return true;
    if (!IsBusy()) return false;
    DebugLine(KBasicString(line));
    return true;
    K_GUARD_END(u"CItemOperationCycle::RefusedWithLine")
}

// ---- the work time bar ----

void CItemOperationCycle::ResetTimeBar() {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return;
    // Showing the bar is what makes IsBusy true, since the busy state has no flag of its own and
    // is read from the bar's visibility.
    m_pTimeBar->StartTimer();
    m_pTimeBar->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"CItemOperationCycle::ResetTimeBar")
}

// Ends the busy state by hiding the bar. The buttons keep the state StartWork gave them until
// UpdateBusyButtons or the window sets them again.
void CItemOperationCycle::StopTimeBar() {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return;
    m_pTimeBar->ShowWindow(eShow_Hide, 0);
    // IsBusy looks at visibility alone, so the running mark has to be cleared separately or a
    // hidden bar would still count as running.
    m_pTimeBar->m_bRunning = 0;
    K_GUARD_END(u"CItemOperationCycle::StopTimeBar")
}

// Locks the window for the length of the work: buttons go to state 2, the boxes are switched off
// and the time bar starts. From then on CheckPutIn and Cancel refuse, because both ask IsBusy.
void CItemOperationCycle::StartWork() {
    K_GUARD_BEGIN
    SetButton(m_pAgree, 2);
    SetButton(m_apBusy[0], 2);
    SetButton(m_apBusy[1], 2);
    if (AutoPutOn()) {
        for (int32_t k = 0; k < m_nBoxes; ++k) {
            // The box keeps its list and choice and just stops taking input. UpdateAutoPutBoxes
            // turns it on again once the bar is hidden and a main item is in place.
            m_apBox[k]->EnableCheckBox(0);
            m_apBox[k]->m_bActive = 0;
        }
    }
    ResetTimeBar();
    K_GUARD_END(u"CItemOperationCycle::StartWork")
}

// Derives the state from the time bar, so call it after the bar was shown or hidden, not before.
// The agree button is not touched here; its state depends on more than the bar and stays with the
// window.
void CItemOperationCycle::UpdateBusyButtons() {
    K_GUARD_BEGIN
    const int32_t state = IsBusy() ? 2 : 0;
    SetButton(m_apBusy[0], state);
    SetButton(m_apBusy[1], state);
    K_GUARD_END(u"CItemOperationCycle::UpdateBusyButtons")
}

// ---- putting items in, giving them back ----

KOrvanBackpackMainDlg* CItemOperationCycle::Backpack() {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(kBackpackKind)
                                    : nullptr;
    K_GUARD_END(u"CItemOperationCycle::Backpack")
}

// Finds the item by id and index together and returns null when the id is 0, the player or the
// item area is missing, or the lookup fails. The pointer belongs to the item area and must not be
// freed.
CCompItemData* CItemOperationCycle::BackpackItem(uint32_t itemId, int32_t index) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* item = nullptr;
    if (itemId == 0 || !main || !main.GetItemAreaMain() ||
        main.GetItemAreaMain()->GetItemByIDIndex(itemId, index, item) != CItemAreaMain::kFound)
        return nullptr;
    return item;
    K_GUARD_END(u"CItemOperationCycle::BackpackItem")
}

CCompItemData* CItemOperationCycle::WornItem(int32_t slot) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* item = nullptr;
    // GetDollEquip reports a found item with 100, unlike GetItemData, where 0 means success. Every
    // other answer is treated as an empty slot.
    if (!main || main.GetDollEquip(slot, item) != 100) return nullptr;
    return item;
    K_GUARD_END(u"CItemOperationCycle::WornItem")
}

const SITEMATTR* CItemOperationCycle::ItemRow(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
    K_GUARD_END(u"CItemOperationCycle::ItemRow")
}

// Gate before PutInto: it changes no slot and no drag count, and returns the item when it may go
// in. The refusals for flag 5 and for the payment-unbind list show the player a message; the
// others are silent.
CCompItemData* CItemOperationCycle::CheckPutIn(uint32_t itemId, int32_t index, uint8_t source, bool flag5, bool unbind,
                                               const SITEMATTR** attr) const {
    K_GUARD_BEGIN
    if (attr) *attr = nullptr;
    if (!m_pOwner || m_pOwner->IsHidden() || IsBusy()) return nullptr;
    if (!Backpack()) return nullptr;
    // For a worn item the index is the doll slot and the id plays no part in the lookup. The id
    // comparison below therefore catches a slot that by now holds a different item.
    CCompItemData* item = source == eItemOpSource_Worn ? WornItem(index) : BackpackItem(itemId, index);
    if (!item || item->GetItemID() != itemId) return nullptr;
    // Flag 5 is the one CheckItemDynamicFunction treats as bound by assignment. The caller decides
    // through flag5 whether its operation minds.
    if (flag5 && CItemManager::GetPlayerItem_DynamicFlag(item, 5)) {
        ShowMessage(kFlag5Message);
        return nullptr;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (unbind && main && main.GetPaymentUnbindData(item->nPaymentUnbindIdx)) {
        ShowMessage(kUnbindMessage);
        return nullptr;
    }
    const SITEMATTR* row = ItemRow(itemId);
    if (!row) return nullptr;
    if (attr) *attr = row;
    return item;
    K_GUARD_END(u"CItemOperationCycle::CheckPutIn")
}

// Undoes MarkTaken on the display side and leaves the slot's contents alone. The source must be
// the one the item was marked with, or the wrong window is updated.
void CItemOperationCycle::GiveBack(const SItemOpSlot& slot, uint8_t source) {
    K_GUARD_BEGIN
    if (slot.IsEmpty()) return;
    if (source == eItemOpSource_Worn) {
        SEquipWindowHooks::RefreshEquipWindows();
        return;
    }
    // The -1 cancels the +1 of MarkTaken for the same id and index. The two must stay paired, or
    // the backpack icon goes on showing a wrong count.
    if (KOrvanBackpackMainDlg* backpack = Backpack()) backpack->SetDragCount(slot.unItemID, slot.byIndex, -1);
    K_GUARD_END(u"CItemOperationCycle::GiveBack")
}

// Shows the item as in use in the window it came from. For a worn item byIndex is the doll slot to
// press; for a backpack item it goes with the id to find the icon.
void CItemOperationCycle::MarkTaken(const SItemOpSlot& slot, uint8_t source) {
    K_GUARD_BEGIN
    if (slot.IsEmpty()) return;
    if (source == eItemOpSource_Worn) {
        SEquipWindowHooks::PressEquipSlot(slot.byIndex);
        return;
    }
    if (KOrvanBackpackMainDlg* backpack = Backpack()) backpack->SetDragCount(slot.unItemID, slot.byIndex, 1);
    K_GUARD_END(u"CItemOperationCycle::MarkTaken")
}

// Replaces the slot's item. The old one must be given back before the id is overwritten, since
// GiveBack reads the slot. With item 5 at index 2 replaced by item 9 at index 4, both from the
// backpack, the calls are SetDragCount(5, 2, -1) and then SetDragCount(9, 4, 1).
void CItemOperationCycle::PutInto(SItemOpSlot& slot, uint32_t itemId, int32_t index, uint8_t oldSource,
                                  uint8_t newSource) {
    K_GUARD_BEGIN
    GiveBack(slot, oldSource);
    slot.unItemID = itemId;
    // Stored in eight bits, so callers must pass an index from 0 to 255.
    slot.byIndex = uint8_t(index);
    MarkTaken(slot, newSource);
    K_GUARD_END(u"CItemOperationCycle::PutInto")
}

// Returns false when there was nothing to take out, so the caller can skip its own refresh. Only
// the id is zeroed; byIndex keeps its old value, whereas EmptyBoxSlots resets the whole slot.
bool CItemOperationCycle::TakeOut(SItemOpSlot& slot, uint8_t source) {
    K_GUARD_BEGIN
    if (slot.IsEmpty()) return false;
    GiveBack(slot, source);
    slot.unItemID = 0;
    return true;
    K_GUARD_END(u"CItemOperationCycle::TakeOut")
}

// ---- drag and drop ----

int CItemOperationCycle::FillDragData(int32_t subId, const SItemOpSlot& slot, SDragData* data) const {
    K_GUARD_BEGIN
    if (!data || slot.IsEmpty()) return 0;
    const SITEMATTR* attr = ItemRow(slot.unItemID);
    if (!attr) return 0;
    // Drag type 1 keeps icons dragged out of this window apart from item drags: AcceptsDock takes
    // type 0 only, so such an icon cannot be docked as a new item.
    data->m_wDragType = 1;
    data->m_wSourceKind = kDragTypeMergeItem;
    data->m_dwItemId = slot.unItemID;
    // This is the number of the window's own icon, not the item's index in the backpack.
    data->m_wSlotIndex = uint16_t(subId);
    // DraggedOutOfOwner compares this pointer with the owner to recognise the window's own drags.
    data->m_pSourceWindow = m_pOwner;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"CItemOperationCycle::FillDragData")
}

// Judges only where the drag comes from; CheckPutIn judges the item itself. Backpack items are
// welcome at any time, worn items only while the switch for them is on.
bool CItemOperationCycle::AcceptsDock(const SDragData* data) {
    K_GUARD_BEGIN
    if (!data || data->m_wDragType != 0) return false;
    if (data->m_wSourceKind == eItemOpSource_Backpack) return true;
    return data->m_wSourceKind == eItemOpSource_Worn && SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED);
    K_GUARD_END(u"CItemOperationCycle::AcceptsDock")
}

// Tests the current cursor and not a point from the caller, and hands back the icon's corner as
// the place to dock. Right and bottom edges are outside: an icon at x 100 with width 32 takes 100
// to 131.
int CItemOperationCycle::DockOnIcon(const KWindowBase* icon, KPoint* dock) {
    K_GUARD_BEGIN
    if (!icon || !CInputManager::Exists()) return 0;
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    const KPoint at = icon->GetWindowPos();
    if (cursor.x < at.x || cursor.x >= at.x + icon->m_nWidth || cursor.y < at.y || cursor.y >= at.y + icon->m_nHeight)
        return 0;
    if (dock) *dock = at;
    return 1;
    K_GUARD_END(u"CItemOperationCycle::DockOnIcon")
}

bool CItemOperationCycle::DraggedOutOfOwner(const SDragData* data, const KPoint& point) const {
    K_GUARD_BEGIN
    return data && m_pOwner && data->m_pSourceWindow == static_cast<const KWindowBase*>(m_pOwner) &&
           DroppedOutside(point);
    K_GUARD_END(u"CItemOperationCycle::DraggedOutOfOwner")
}

// Uses the same half-open edges as DockOnIcon. Without an owner the answer is false, so a drop
// then takes nothing out.
bool CItemOperationCycle::DroppedOutside(const KPoint& point) const {
    K_GUARD_BEGIN
    if (!m_pOwner) return false;
    const KPoint at = m_pOwner->GetWindowPos();
    return !(point.x >= at.x && point.x < at.x + m_pOwner->m_nWidth && point.y >= at.y &&
             point.y < at.y + m_pOwner->m_nHeight);
    K_GUARD_END(u"CItemOperationCycle::DroppedOutside")
}

// ---- automatic placement ----

void CItemOperationCycle::UpdateAutoPutBoxes(bool hasMainItem) {
    K_GUARD_BEGIN
    if (!AutoPutOn()) return;
    for (int32_t k = 0; k < m_nBoxes; ++k) {
        KOrvanAutoPutItem* box = m_apBox[k];
        // While work runs the box is just disabled. Clearing it here would lose the choice the
        // running operation was started with.
        if (IsBusy()) {
            box->EnableCheckBox(0);
            continue;
        }
        if (!hasMainItem) {
            box->ClearData();
            continue;
        }
        box->EnableCheckBox(1);
        box->m_bActive = 1;
        // The list is rebuilt on each update, before a choice is made from it, because the
        // backpack may have changed since the last one.
        box->UpdateAutoFindItemList();
        SItemOpSlot& slot = *m_apBoxSlot[k];
        if (!slot.IsEmpty()) {
            const uint32_t id = slot.unItemID;
            // The slot already names an item, so the box is made to show that one and is ticked to
            // match.
            box->AutoPutSelectItemByItemID(&id, 1);
            if (box->m_pCheckBox) box->m_pCheckBox->SetCheck(1);
            // For boxes marked this way the slot hands its item over once. The next update finds
            // it empty and takes the branch that picks the first item.
            if (m_abBoxEmptiesSlot[k]) slot = SItemOpSlot{};
        } else {
            box->AutoPutFirstItem();
            // With nothing to choose from, the check box enabled above is switched off again.
            if (box->m_nFoundCount == 0) box->EnableCheckBox(0);
        }
    }
    K_GUARD_END(u"CItemOperationCycle::UpdateAutoPutBoxes")
}

// Copies the box's choice into its slot before the request is sent. The answer is -1 only when the
// box is ticked but holds no item; a box number out of range and an unticked box both count as
// fine and give 0.
int32_t CItemOperationCycle::TakeBoxChoice(int32_t k, uint32_t emptyMessage, bool keepUnticked) {
    K_GUARD_BEGIN
    if (k < 0 || k >= m_nBoxes) return 0;
    KOrvanAutoPutItem* box = m_apBox[k];
    SItemOpSlot& slot = *m_apBoxSlot[k];
    const bool ticked = box->m_pCheckBox && box->m_pCheckBox->GetCheck() != 0;
    if (!ticked) {
        // An unticked box normally means "without this item", so the slot is emptied. With
        // keepUnticked it holds what the player put there by hand or what was there before.
        if (!keepUnticked) slot = SItemOpSlot{};
        return 0;
    }
    uint32_t id = 0;
    uint8_t index = 0;
    box->GetTheSelectItemIDAndIndex(id, index);
    if (id == 0) {
        ShowMessage(emptyMessage);
        return -1;
    }
    slot.unItemID = id;
    slot.byIndex = index;
    return 0;
    K_GUARD_END(u"CItemOperationCycle::TakeBoxChoice")
}

// Stops at the first ticked box without an item. Slots of earlier boxes are filled by then, so a
// caller that gets -1 must not take the slots as unchanged.
int32_t CItemOperationCycle::TakeBoxChoices() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < m_nBoxes; ++k)
        if (TakeBoxChoice(k, kEmptyBoxMessage, false) != 0) return -1;
    return 0;
    K_GUARD_END(u"CItemOperationCycle::TakeBoxChoices")
}

// Looks for the backpack once before the loop, so -1 means that no slot was marked. Slots left
// empty by unticked boxes are skipped inside MarkTaken.
int32_t CItemOperationCycle::MarkBoxSlotsTaken() {
    K_GUARD_BEGIN
    if (!Backpack()) return -1;
    for (int32_t k = 0; k < m_nBoxes; ++k) MarkTaken(*m_apBoxSlot[k]);
    return 0;
    K_GUARD_END(u"CItemOperationCycle::MarkBoxSlotsTaken")
}

// Resets the slots without giving anything back. Drag counts raised by MarkBoxSlotsTaken stay
// until they are lowered elsewhere, for example by ClearDragCount in Close.
void CItemOperationCycle::EmptyBoxSlots() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < m_nBoxes; ++k) *m_apBoxSlot[k] = SItemOpSlot{};
    K_GUARD_END(u"CItemOperationCycle::EmptyBoxSlots")
}

void CItemOperationCycle::ClearBoxes() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < m_nBoxes; ++k) m_apBox[k]->ClearData();
    K_GUARD_END(u"CItemOperationCycle::ClearBoxes")
}

// ---- the answer ----

uint8_t CItemOperationCycle::ResponseSourceKind(uint8_t positionType) const {
    K_GUARD_BEGIN
    if (positionType == 0) return eItemOpSource_Backpack;
    if (positionType == 1) return eItemOpSource_Worn;
    KBasicString format;
    // The text is formatted in two passes. This one inserts the owner's name and turns %%d into
    // %d, and LogMessage then fills in the position type.
    format.sprintf(u"%s::ClearData4Response() ServerResponseData ERROR!! byOriginEquipPositionType=%%d\n", m_pszOwner);
    CLogManager::Instance()->LogMessage(LOG_NOTICE, ItemOpCycle::kLogCategory, format.c_str(), int32_t(positionType));
    return eItemOpSource_None;
    K_GUARD_END(u"CItemOperationCycle::ResponseSourceKind")
}

// Writes the log line and changes no state; ending the busy state is the job of StopTimeBar.
void CItemOperationCycle::SendFailed(const char16_t* why) const {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_NOTICE, ItemOpCycle::kLogCategory, u"%s: nothing sent (%s); the window is idle again\n",
                                        m_pszOwner, why ? why : u"");
    K_GUARD_END(u"CItemOperationCycle::SendFailed")
}

// Regions 4 and 6 have effect packages of their own and all others share one pair. A failure in
// region 6 gives SYSTEM.FAILURETR, in region 1 SYSTEM.FAILURE.
KBasicString CItemOperationCycle::CharacterEffectName(bool success, int32_t region) {
    K_GUARD_BEGIN
    if (region == 4) return KBasicString(success ? u"SYSTEM.SUCCESSECN" : u"SYSTEM.FAILUREECN");
    if (region == 6) return KBasicString(success ? u"SYSTEM.SUCCESSTR" : u"SYSTEM.FAILURETR");
    return KBasicString(success ? u"SYSTEM.SUCCESS" : u"SYSTEM.FAILURE");
    K_GUARD_END(u"CItemOperationCycle::CharacterEffectName")
}

void CItemOperationCycle::PlayCharacterEffect(bool success) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    const int32_t region = KSystemConfig::LoadedRegionNo();
    main.SpawnEffect(CharacterEffectName(success, region), KVector3{0.0f, 0.0f, main.GetPawnHeight()});
    K_GUARD_END(u"CItemOperationCycle::PlayCharacterEffect")
}

// ---- screen effects ----

void CItemOperationCycle::ShowEffect(const KBasicString& package, int32_t offsetX, int32_t offsetY) {
    // Just one effect is tracked at a time, so the old one is destroyed before m_oEffect is
    // overwritten. Otherwise it would stay on screen with nothing left to remove it.
    K_GUARD_BEGIN
    DestroyEffect();
    if (!m_pOwner) return;
    const KPoint at = m_pOwner->GetWindowPos();
    // Recorded before the emitter manager is asked for, so these two tell the last effect
    // requested even if none could be spawned.
    m_strLastEffect = package;
    m_ptLastEffect = KPoint{at.x + offsetX, at.y + offsetY};
    if (!CEmitterManager::Exists()) return;
    const float x = float(at.x + offsetX), y = float(at.y + offsetY);
    // Left equals right and top equals bottom, so the effect sits on a point. A window at (200,
    // 100) with offset (30, 40) gives (230, 140).
    KEmitterActor* emitter =
        CEmitterManager::Instance()->SpawnPostUIEmitterActor(package, 0, 2, x, x, y, y, false, false);
    m_oEffect = emitter ? SEmitterInfo(emitter) : SEmitterInfo();
    m_nEffectX = offsetX;
    m_nEffectY = offsetY;
    K_GUARD_END(u"CItemOperationCycle::ShowEffect")
}

// Moves the running effect along with the window. x and y are relative to the owner's parent:
// parent (50, 20), move to (150, 80) and offset (30, 40) give (230, 140).
void CItemOperationCycle::FollowMove(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (!m_pOwner || !CEmitterManager::Exists()) return;
    KEmitterActor* emitter = m_oEffect.GetEmitterActor();
    if (!emitter) return;
    const KPoint parent = m_pOwner->GetParentPos();
    SPostUIPlacement placement;
    // The alignments must match the 0 and 2 that ShowEffect passes when spawning, or the effect
    // would jump at the first move.
    placement.m_nHAlign = 0;
    placement.m_nVAlign = 2;
    placement.m_fLeft = placement.m_fRight = float(parent.x + x + m_nEffectX);
    placement.m_fTop = placement.m_fBottom = float(parent.y + y + m_nEffectY);
    KVector3 world;
    CEmitterManager::Instance()->CalculatePostUIWorldPos(placement, world);
    emitter->SetPosition(world);
    K_GUARD_END(u"CItemOperationCycle::FollowMove")
}

void CItemOperationCycle::DestroyEffect() {
    K_GUARD_BEGIN
    m_oEffect.DestroyEmitter(true);
    // A fresh record makes FollowMove find no emitter after this. ShowEffect calls this method
    // even when nothing is shown.
    m_oEffect = SEmitterInfo();
    K_GUARD_END(u"CItemOperationCycle::DestroyEffect")
}

// ---- gold type, list, money, tips ----

int32_t CItemOperationCycle::GoldType(int32_t stored) {
    // A stored 0 or 1 is the item's own setting and wins; any other value, such as -1, means the
    // general switch value decides.
    K_GUARD_BEGIN
    return stored == 0 || stored == 1 ? stored : CSysFunctionManager::SwitchValue(FO_SETGENERALNPCGOLDTYPE);
    K_GUARD_END(u"CItemOperationCycle::GoldType")
}

CItemOperationCycle::SGoldPlan CItemOperationCycle::GoldIconPlan(int32_t goldType) {
    K_GUARD_BEGIN
    SGoldPlan plan;
    if (goldType != 0 && goldType != 1) return plan;
    // Each gold type owns two neighbouring icons: type 0 has 0 and 1, type 1 has 2 and 3. Any
    // other type returned above with the plan as constructed.
    const int32_t first = goldType * 2;
    plan.abShow[first] = true;
    // When the success rate is shown, the second icon and the caption are left out.
    if (!SwitchOn(FO_ENABLESHOWSUCCESSRATE)) {
        plan.abShow[first + 1] = true;
        plan.unCaption = goldType == 0 ? 15908 : 15909;
    }
    return plan;
    K_GUARD_END(u"CItemOperationCycle::GoldIconPlan")
}

int32_t CItemOperationCycle::WheelLine(int32_t first, int32_t delta, int32_t range) {
    if (delta < 0) return first < range ? first + 1 : first;
    if (delta > 0) return first > 0 ? first - 1 : 0;
    return first;
}

KColor CItemOperationCycle::MoneyColour(const KBasicString& money) { K_GUARD_BEGIN return GetMoneyAmountDifferColor(money);  K_GUARD_END(u"CItemOperationCycle::MoneyColour") }

void CItemOperationCycle::DrawMoneyRight(const KBasicString& money, int32_t right, int32_t y) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || money.IsEmpty()) return;
    const KColor colour = MoneyColour(money);
    // The 14 here and in DrawText must be the same, or the measured width no longer fits the drawn
    // text. With right at 300 and a width of 42.5 the text starts at 257.
    const float width = renderer->CalcTextWidth(money.c_str(), 14, 0);
    renderer->DrawText(int32_t(float(right) - width), y, money.c_str(), &colour, 0, 1, 14);
    K_GUARD_END(u"CItemOperationCycle::DrawMoneyRight")
}

void CItemOperationCycle::BeginTip(KOrvanTipReferenceData* tip, int32_t* startMode, int32_t* direction) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (tip) tip->Clear();
    K_GUARD_END(u"CItemOperationCycle::BeginTip")
}

// ---- opening and closing ----

void CItemOperationCycle::Open(bool takesWorn, int32_t backpackFlags) {
    K_GUARD_BEGIN
    if (KOrvansWindowManager::Exists() && m_pOwner) KOrvansWindowManager::Instance()->PlayShowDlgSound(m_pOwner);
    if (KWindowManager::Exists()) {
        // The backpack is shown first, so that the lookup below can find its dialog and attach it
        // to this operation.
        KWindowManager::Instance()->ShowDialog(backpackFlags, kBackpackKind, 0);
        if (takesWorn && SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED))
            KWindowManager::Instance()->ShowDialog(eShow_Show, kWornEquipKind, 0);
    }
    if (KOrvanBackpackMainDlg* backpack = Backpack()) {
        backpack->SetAttachDialog(1);
        // Close sets this back to 1 under the same AutoPutOn test, so the boxes must stay
        // registered until the window has closed.
        if (AutoPutOn()) backpack->m_bCanCut = 0;
    }
    K_GUARD_END(u"CItemOperationCycle::Open")
}

// Counterpart of Open. Clearing the drag counts in one call covers all backpack items still
// marked. The slots themselves are not emptied, and the worn equipment window is left open.
void CItemOperationCycle::Close() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kBackpackKind, 0);
    if (KOrvanBackpackMainDlg* backpack = Backpack()) {
        backpack->SetAttachDialog(0);
        backpack->ClearDragCount();
        if (AutoPutOn()) backpack->m_bCanCut = 1;
    }
    DestroyEffect();
    K_GUARD_END(u"CItemOperationCycle::Close")
}

// False means that work is running and the window stays. True means that hiding was requested;
// Close is not called from here.
bool CItemOperationCycle::Cancel() {
    K_GUARD_BEGIN
    if (IsBusy()) return false;
    if (KWindowManager::Exists() && m_pOwner)
        KWindowManager::Instance()->ShowDialog(eShow_Hide, m_pOwner->GetDialogKind(), 0);
    return true;
    K_GUARD_END(u"CItemOperationCycle::Cancel")
}

void CItemOperationCycle::EndNpcFunction(int32_t function) {
    K_GUARD_BEGIN
    if (KPlayerFace::MainPlayer()) KPlayerFace::MainPlayer().ToggleNpcFuncView(2, function, 0);
    K_GUARD_END(u"CItemOperationCycle::EndNpcFunction")
}

// Shows the text in the player's message area, so the debug test comes first to keep these lines
// out of normal play.
void CItemOperationCycle::DebugLine(const KBasicString& text) {
    K_GUARD_BEGIN
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
    K_GUARD_END(u"CItemOperationCycle::DebugLine")
}

void CItemOperationCycle::ShowMessage(uint32_t id) {
    K_GUARD_BEGIN
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
    K_GUARD_END(u"CItemOperationCycle::ShowMessage")
}
