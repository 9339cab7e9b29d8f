// The decompose window (items/KOrvanCrystalizeDlg.h): the amount asked
// in the calculator, the slot, agree, the answer's work pose and effect,
// and the unblock request on closing.
#include "items/KOrvanCrystalizeDlg.h"

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerState.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/PopupCallbackData.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"

// Lets the player pick an item in the backpack, choose how many of it to decompose, and send that
// amount as a request. An item comes in by OnDrop or OnCrystalizeByItemDlg; both go through
// TakeIn, which opens the calculator, and the slot is filled when OnDecideItemNum gets the answer.
// The held item and amount are mirrored as marks in the backpack, so those marks have to be
// settled while the id, index and amount are still known. After OnAgree has sent the request,
// OnAgreeConfirm plays the work pose and lifts the marks, and OnSuccess or OnFail settles the
// slot.
IMPLEMENT_KRUNTIME_CLASS(KOrvanCrystalizeDlg, KDialogBase, 0)

KOrvanCrystalizeDlg::KOrvanCrystalizeDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defined here because the unique_ptr member needs KOrvanTipReferenceData as a complete type to
// delete it.
KOrvanCrystalizeDlg::~KOrvanCrystalizeDlg() = default;
void KOrvanCrystalizeDlg::class_PropertiesSetup() {}

namespace CrystalizeDlg {

constexpr int32_t kWorkMotion = 159;
constexpr float kWorkSeconds = 1.0f;

// Gives an empty string when the string manager does not exist, so callers can pass the result on
// without a test.
KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Without a main player the level counts as 0, so MayDecompose then passes just the items whose
// byMinLev is 0.
int32_t DecomposeLevel() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetTalentValuePlus20() : 0;
}

}  // namespace CrystalizeDlg

// Tests the level before the flag, so an item that fails both shows the level message alone. The
// level may equal the minimum: with byMinLev 30, level 29 is refused and level 30 passes. A null
// row is refused without a message.
bool KOrvanCrystalizeDlg::MayDecompose(const SITEMATTR* attr, int32_t decomposeLevel) {
    K_GUARD_BEGIN
    if (!attr) return false;
    if (decomposeLevel < int32_t(attr->byMinLev)) {
        CItemOperationCycle::ShowMessage(kLevelLow);
        return false;
    }
    if (attr->dwSystemFunctionFlag & kNoDecomposeFlag) {
        CItemOperationCycle::ShowMessage(kNotDecomposable);
        return false;
    }
    return true;
    K_GUARD_END(u"KOrvanCrystalizeDlg::MayDecompose")
}

void KOrvanCrystalizeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are bound by position. A missing child gives null, and a child of another type
    // gives null from dynamic_cast, which is why the other methods test these pointers before use.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pChild0 = child(0);
    m_pAgreeButton = dynamic_cast<KButtonBase*>(child(1));
    if (m_pAgreeButton)
        m_pAgreeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
            if (!IsHidden()) OnAgree();
        };
    m_pChild2 = child(2);
    m_pItemIcon = dynamic_cast<KItemPicture*>(child(3));
    // OnCommand looks for this same 7 in the high half of the command when it hands the item back.
    if (m_pItemIcon) m_pItemIcon->m_nIndex = 7;
    // Bind is given the agree button, so it has to run after the children have been looked up.
    m_oCycle.Bind(this, u"KOrvanCrystalizeDlg", nullptr, m_pAgreeButton, nullptr, nullptr);
    K_GUARD_END(u"KOrvanCrystalizeDlg::InitWindow")
}

int KOrvanCrystalizeDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    if (shown) {
        // The backpack is only displayed: the key focus stays with this
        // window, which the player just opened.
        m_oCycle.Open(false, eShow_Display);
        ClearData();
    } else {
        m_oCycle.Close();
        // Forgetting the pending question means that a calculator answer arriving after closing
        // finds an empty m_oAsked and fills nothing.
        m_oAsked = SItemOpSlot{};
        if (CItemManager::Exists()) CItemManager::Instance()->C2SBlockNonStateItem(KPlayerFace::MainPlayer().Get(), 1, 0);
    }
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnShowWindow")
    return result;
}

void KOrvanCrystalizeDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnCancel")
}

void KOrvanCrystalizeDlg::OnMoved(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    m_oCycle.FollowMove(x, y);
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnMoved")
}

// Starts the amount question for one item. The checks of MayDecompose come first, so a refused
// item leaves the held one in place. Past that point the old item has been given back, and a false
// result for a missing calculator or a count of zero leaves the slot empty. True means that the
// question is open, not that the item has been taken.
bool KOrvanCrystalizeDlg::TakeIn(uint32_t itemId, int32_t index, const SITEMATTR* attr, const KBasicString& prompt) {
    K_GUARD_BEGIN
    if (!MayDecompose(attr, CrystalizeDlg::DecomposeLevel())) return false;
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    // The item held so far goes back whole; the slot stays empty until the
    // new amount is confirmed.
    if (!m_oItem.IsEmpty() && backpack) backpack->SetDragCount(m_oItem.unItemID, m_oItem.byIndex, -m_nAmount);
    m_oItem = SItemOpSlot{};
    m_nAmount = 0;
    m_oAsked = SItemOpSlot{};
    UpdateEquipIcon();
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* calculator = windows ? windows->FindDialog<KOrvanCalculatorBase>(kCalculatorKind) : nullptr;
    // The slot is already empty and drawn as such by now, so giving up here needs no further
    // cleaning.
    if (!calculator) return false;
    CItemAreaMain* area = KPlayerFace::MainPlayer().GetItemAreaMain();
    const int32_t count = area ? area->GetItemCountByIndex(index) : 0;
    if (count <= 0) return false;
    m_oAsked.unItemID = itemId;
    // The index is stored in eight bits, so indexes from 0 to 255 come back unchanged when
    // OnDecideItemNum looks the item up again.
    m_oAsked.byIndex = uint8_t(index);
    // The owner travels as an untyped pointer, and OnCalculatorCallBack casts it straight back to
    // this class. Owner and callback therefore have to be set as a pair.
    calculator->m_pCallbackOwner = this;
    calculator->m_pfnCallback = &KOrvanCrystalizeDlg::OnCalculatorCallBack;
    // Cancelling is switched off for this question; OnDecideItemNum switches it on again when it
    // handles an accepted answer.
    calculator->SetCanCancel(0);
    calculator->SetPromptString(prompt);
    calculator->SetMaximumValue(count);
    calculator->SetMoneyMode(0);
    windows->LockDialog(kCalculatorKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    return true;
    K_GUARD_END(u"KOrvanCrystalizeDlg::TakeIn")
}

// Returns 0 just for a hidden window. A drop that is refused still returns 1, and so does one for
// which TakeIn fails, so the result says nothing about whether the item was accepted.
int KOrvanCrystalizeDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 1;
    if (!CItemOperationCycle::BackpackItem(data->m_dwItemId, data->m_wSlotIndex)) return 1;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!CItemOperationCycle::Backpack() || !attr) return 1;
    TakeIn(data->m_dwItemId, data->m_wSlotIndex, attr, CrystalizeDlg::Text(kDropPrompt));
    return 1;
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnDrop")
}

// Applies the same item checks as OnDrop without a drag record. The prompt is fixed text here,
// where OnDrop reads its prompt from the string table.
void KOrvanCrystalizeDlg::OnCrystalizeByItemDlg(uint32_t itemId, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (IsHidden() || !CItemOperationCycle::Backpack()) return;
    if (!CItemOperationCycle::BackpackItem(itemId, backpackIndex)) return;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!attr) return;
    TakeIn(itemId, backpackIndex, attr, KBasicString(u"請決定欲分解物品的數量"));
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnCrystalizeByItemDlg")
}

// Static bridge from the calculator to the window. The size test asks for at least two 32-bit
// values, 8 bytes, because nResult and nNumber are read from the data.
void KOrvanCrystalizeDlg::OnCalculatorCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (!owner || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    static_cast<KOrvanCrystalizeDlg*>(owner)->OnDecideItemNum(answer->nResult, answer->nNumber);
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnCalculatorCallBack")
}

void KOrvanCrystalizeDlg::OnDecideItemNum(int32_t ok, int32_t number) {
    K_GUARD_BEGIN
    if (!ok) return;
    const SItemOpSlot asked = m_oAsked;
    // The question is copied and cleared before anything else can return, so one question fills
    // the slot at most once; a repeated answer meets an empty record.
    m_oAsked = SItemOpSlot{};
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (auto* calculator = windows ? windows->FindDialog<KOrvanCalculatorBase>(kCalculatorKind) : nullptr)
        calculator->SetCanCancel(1);
    // TakeIn has already emptied the slot, so a zero amount needs just the message and a redraw of
    // the empty state.
    if (number <= 0) {
        const KBasicString text = CrystalizeDlg::Text(kZeroAmount);
        if (windows) windows->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
        UpdateEquipIcon();
        return;
    }
    // The item must still be where it was asked about.
    if (asked.IsEmpty() || !CItemOperationCycle::BackpackItem(asked.unItemID, asked.byIndex)) return;
    // Item and amount are stored together and marked in the backpack at once. Later releases pass
    // exactly -m_nAmount: an amount of 5 marks 5 here and gives back 5 through OnCommand or
    // OnDropped.
    m_oItem = asked;
    m_nAmount = number;
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
        backpack->SetDragCount(m_oItem.unItemID, m_oItem.byIndex, m_nAmount);
    UpdateEquipIcon();
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnDecideItemNum")
}

// Brings icon and agree button in line with m_oItem: state 2 for an empty slot, state 0 for a
// filled one. If the held id has no item row, both stay as they were and no redraw is asked for.
void KOrvanCrystalizeDlg::UpdateEquipIcon() {
    K_GUARD_BEGIN
    if (m_oItem.IsEmpty()) {
        if (m_pItemIcon) m_pItemIcon->ShowWindow(eShow_Hide, 0);
        if (m_pAgreeButton) m_pAgreeButton->SetButtonDefaultState(2);
        OnDirtyNotify();
        return;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oItem.unItemID);
    if (!attr) return;
    if (m_pItemIcon) {
        m_pItemIcon->SetItemPic(attr->strIconName, uint16_t(m_nAmount));
        m_pItemIcon->SetItemID(m_oItem.unItemID);
        m_pItemIcon->ShowWindow(eShow_Show, 0);
    }
    if (m_pAgreeButton) m_pAgreeButton->SetButtonDefaultState(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCrystalizeDlg::UpdateEquipIcon")
}

// Empties the window's own record and leaves the backpack marks alone. Code that still holds marks
// must release them first, as OnCommand and OnDropped do, because the id, index and amount needed
// for the release are lost here.
void KOrvanCrystalizeDlg::ClearData() {
    K_GUARD_BEGIN
    m_oItem = SItemOpSlot{};
    m_nAmount = 0;
    UpdateEquipIcon();
    K_GUARD_END(u"KOrvanCrystalizeDlg::ClearData")
}

// The command carries two values: 0x00070003 splits into event 3 and sub 7, which gives the held
// item back. The result is 0 even after that has happened.
int KOrvanCrystalizeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu, sub = command >> 16;
    if (event == 3 && sub == 7 && !IsHidden() && CItemOperationCycle::Backpack() && !m_oItem.IsEmpty()) {
        CItemOperationCycle::Backpack()->SetDragCount(m_oItem.unItemID, m_oItem.byIndex, -m_nAmount);
        ClearData();
    }
    (void)param;
    return 0;
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnCommand")
}

// Dragging the held item out of the window gives it back; a drop that DroppedOutside does not
// confirm leaves it in the slot.
void KOrvanCrystalizeDlg::OnDropped(SDragData*, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !CItemOperationCycle::Backpack() || m_oItem.IsEmpty() || !m_oCycle.DroppedOutside(point)) return;
    CItemOperationCycle::Backpack()->SetDragCount(m_oItem.unItemID, m_oItem.byIndex, -m_nAmount);
    ClearData();
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnDropped")
}

// Describes the held item for a drag. Type 1 differs from the type 0 that OnDrop accepts, so
// dropping the item back onto this window does not ask for an amount again. The record is filled
// even when the item has no row, so the caller has to go by the result.
int KOrvanCrystalizeDlg::AskDragData(int32_t, SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oItem.unItemID);
    data->m_wDragType = 1;
    data->m_wSourceKind = kDragType;
    data->m_dwItemId = m_oItem.unItemID;
    data->m_wSlotIndex = 0;
    data->m_pSourceWindow = this;
    if (attr) data->m_strPicName = attr->strIconName;
    return attr ? 1 : 0;
    K_GUARD_END(u"KOrvanCrystalizeDlg::AskDragData")
}

int KOrvanCrystalizeDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 0;
    if (!CItemOperationCycle::ItemRow(data->m_dwItemId)) return 0;
    return CItemOperationCycle::DockOnIcon(m_pItemIcon, dock);
    K_GUARD_END(u"KOrvanCrystalizeDlg::AskDragDock")
}

// Sends the request and keeps the slot, because OnAgreeConfirm still needs the item and amount to
// lift the marks. The amount is narrowed to 16 bits, the same way as the count on the icon.
void KOrvanCrystalizeDlg::OnAgree() {
    K_GUARD_BEGIN
    if (m_oItem.IsEmpty()) return;
    if (const KPlayerFace main = KPlayerFace::MainPlayer())
        main.C2SAlchemyCrystalize(m_oItem.unItemID, m_oItem.byIndex, int32_t(uint16_t(m_nAmount)));
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnAgree")
}

void KOrvanCrystalizeDlg::OnAgreeConfirm() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main) {
        if (KPlayerController* controller = main.GetPlayerController()) {
            // The freeze plays its stored motion for the second it lasts.
            controller->m_FreezeState.m_nFreezeMotion = CrystalizeDlg::kWorkMotion;
            // The motion has to be stored before this change of state, since the freeze plays
            // whatever is stored there.
            controller->SetCurrentState(EPS_Freeze, 1, 0.0f);
            controller->m_FreezeState.SetTimedEnd(CrystalizeDlg::kWorkSeconds);
        }
        if (main.GetSkeletalMeshActor()) {
            main.GetSkeletalMeshActor()->SetDefaultMotion(KBasicString(u"W0SKMK01"), 0.0);
            main.GetSkeletalMeshActor()->SpawnEffectAttachment(KBasicString(u"ALSKHT01.007"), KBasicString(u"Link R Hand"),
                                                              KVector3{0.0f, 0.0f, 0.0f}, 1);
        }
    }
    // The marks are lifted whether or not a main player was found for the pose. The slot keeps its
    // item until OnSuccess clears it.
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
        if (!m_oItem.IsEmpty()) backpack->SetDragCount(m_oItem.unItemID, m_oItem.byIndex, -m_nAmount);
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnAgreeConfirm")
}

// Releases no marks, because OnAgreeConfirm has already given them back; a second release would
// subtract the amount twice.
void KOrvanCrystalizeDlg::OnSuccess() {
    K_GUARD_BEGIN
    m_oCycle.ShowEffect(KBasicString(u"UIEM01.006"), kEffectX, kEffectY);
    ClearData();
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnSuccess")
}

void KOrvanCrystalizeDlg::OnFail() {
    K_GUARD_BEGIN
    // The marks went with OnAgreeConfirm; the id stays, icon and agree off.
    if (m_pItemIcon) m_pItemIcon->ShowWindow(eShow_Hide, 0);
    if (m_pAgreeButton) m_pAgreeButton->SetButtonDefaultState(2);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCrystalizeDlg::OnFail")
}

// Returns 0 with a tip and 1 without one. The tip object belongs to the window and is filled anew
// on each call, so the pointer handed out is borrowed and its content lasts until the next query.
int KOrvanCrystalizeDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                      int32_t index) {
    K_GUARD_BEGIN
    if (index == -1 || !data) return 1;
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    m_pTip->GenerateItemTipData(m_oItem.unItemID);
    *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanCrystalizeDlg::QueryTipData")
}

void KOrvanCrystalizeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanCrystalizeDlg::RenderWindow")
}
