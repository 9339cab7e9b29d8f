// The grow-weapon windows (items/KOrvanGrowWeaponDlg.h): putting the
// weapon in, the two state panels, the materials found in the backpack, the
// agree button and its confirmations, the 46/45 request and the refresh
// after the 46/44 answer.
#include "items/KOrvanGrowWeaponDlg.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "character/ItemFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemUseMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// Lets the player put a weapon from the backpack into one of two windows, pick up a matching
// material and send the server a request that raises the weapon or takes it back to an earlier
// state. The shared base keeps the weapon as an item id and a backpack slot, and looks the item up
// again whenever it is needed. PutWeapon checks and records the weapon, then fills the state
// panels and calls RefreshUI, which chooses the material pictures before it decides whether the
// agree button opens. The item id held by a material picture is the chosen material: the button,
// the question and the request read it from there. Agreeing runs through OnAgree, AskConfirmation,
// OpenConfirmation and OnConfirmWeaponGrow to OnGrowWeapon, or straight to OnGrowWeapon when
// StepConfirmed returns false.
IMPLEMENT_KRUNTIME_CLASS(KOrvanGrowWeaponBase, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGrowWeaponDlg, KOrvanGrowWeaponBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGrowWeaponRestoreDlg, KOrvanGrowWeaponBase, 0)

void KOrvanGrowWeaponBase::class_PropertiesSetup() {}
void KOrvanGrowWeaponDlg::class_PropertiesSetup() {}
void KOrvanGrowWeaponRestoreDlg::class_PropertiesSetup() {}

namespace GrowDlg {

// Message ids handed to ShowMessage. LevelRefusal also returns kLevel and kExp as its verdict,
// with 0 meaning accepted, so neither of them may be 0.
constexpr uint32_t kNoGrowWeapon = 13923, kNoBefore = 13904, kWorn = 13906, kLevel = 13905, kExp = 13907;
constexpr uint32_t kNoUpgradeMaterial = 13918, kNoRestoreMaterial = 13919;
// kBoxYesNo is the box type passed to MessageBox; kYes is compared with the low byte of the answer
// in OnConfirmWeaponGrow.
constexpr int32_t kBoxYesNo = 24, kYes = 8;

KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

CItemAreaMain* Area() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetItemAreaMain() : nullptr;
}

// Counts what the backpack holds of an item. Id 0 and a player without an item area both give 0,
// so callers can pass the id of an empty picture without a test of their own.
int32_t Total(uint32_t itemId) {
    CItemAreaMain* area = Area();
    return area && itemId ? area->GetTotalPushedByItemID(itemId) : 0;
}

// This lookup reports success with 100, while GetUpgrateInfo in UpgradeRow reports it with 0; the
// two tests must not be made alike. Null stands for no manager as well as no list.
const SITEMFUNATTR* List(int32_t funcType) {
    SITEMFUNATTR* record = nullptr;
    if (!CItemFunctionManager::Exists() || CItemFunctionManager::Instance()->GetItemFunAttrByFunType(funcType, record) != 100)
        return nullptr;
    return record;
}

// Finds the growth row for exactly this item and level. Null means that the level has no row,
// which RestoreLevel uses to step over levels.
const SGrowWeaponGrow* UpgradeRow(uint32_t itemId, int32_t level) {
    const SGrowWeaponGrow* row = nullptr;
    if (!CGrowWeaponManager::Exists() || CGrowWeaponManager::Instance()->GetUpgrateInfo(row, int32_t(itemId), level) != 0)
        return nullptr;
    return row;
}

}  // namespace GrowDlg

// ================================================================ shared

KOrvanGrowWeaponBase::KOrvanGrowWeaponBase() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defined here, where KOrvanTipReferenceData is a complete type, because the unique_ptr that holds
// the tip has to delete it.
KOrvanGrowWeaponBase::~KOrvanGrowWeaponBase() noexcept = default;

// The item is found anew on each call and no pointer is kept, so a weapon that has left its slot
// is not reached through a stale pointer. Callers have to handle null even while m_oWeapon is
// filled.
CCompItemData* KOrvanGrowWeaponBase::Weapon() const {
    K_GUARD_BEGIN
    return m_oWeapon.IsEmpty() ? nullptr : CItemOperationCycle::BackpackItem(m_oWeapon.unItemID, m_oWeapon.byIndex);
    K_GUARD_END(u"KOrvanGrowWeaponBase::Weapon")
}

// Walks down from the level below the current one and returns the first that has a growth row.
// With rows at 40 and 50 and a floor no higher than 50, level 52 tries 51, then 50, and returns
// 50. When no row is found, or the level is already at or below the floor, the floor itself is the
// result.
int32_t KOrvanGrowWeaponBase::RestoreLevel(uint32_t itemId, int32_t level) {
    K_GUARD_BEGIN
    for (int32_t n = level - 1; n >= kLowestRestoreLevel; --n)
        if (GrowDlg::UpgradeRow(itemId, n)) return n;
    return kLowestRestoreLevel;
    K_GUARD_END(u"KOrvanGrowWeaponBase::RestoreLevel")
}

// Takes the first list entry that is both in the backpack and known to the item table, in list
// order and not by quantity: totals of 0, 3 and 5 give the second entry with count 3. On false, id
// may still be set to the first entry with count 0, so that the caller can show what is missing;
// id 0 means there is nothing to show.
bool KOrvanGrowWeaponBase::FindListMaterial(int32_t funcType, uint32_t& id, int32_t& count) {
    K_GUARD_BEGIN
    id = 0;
    count = 0;
    const SITEMFUNATTR* list = GrowDlg::List(funcType);
    if (!list) return false;
    for (int32_t k = 0; k < list->vecItemID.Count(); ++k) {
        const uint32_t candidate = list->vecItemID[k];
        const int32_t have = GrowDlg::Total(candidate);
        if (have > 0 && CItemOperationCycle::ItemRow(candidate)) {
            id = candidate;
            count = have;
            return true;
        }
    }
    if (list->vecItemID.Count() > 0 && CItemOperationCycle::ItemRow(list->vecItemID[0])) id = list->vecItemID[0];
    return false;
    K_GUARD_END(u"KOrvanGrowWeaponBase::FindListMaterial")
}

// Puts a material into a picture and thereby makes it the chosen one, even when the count is 0.
// Callers pass state 0 for a material in stock and 3 for a missing one. An unknown item leaves the
// picture as it was.
void KOrvanGrowWeaponBase::ShowOnIcon(KItemPicture* icon, uint32_t itemId, int32_t count, int32_t state) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!icon || !attr) return;
    icon->SetItemID(itemId);
    // The count is raised to at least 0 before the cast, since -1 would turn into 65535 in 16
    // bits.
    icon->SetItemPic(attr->strIconName, uint16_t(std::max(0, count)));
    icon->ShowWindow(eShow_Show, 0);
    icon->SetShowIconState(state);
    K_GUARD_END(u"KOrvanGrowWeaponBase::ShowOnIcon")
}

// Stores the NPC function even when it is not this window's own; the mismatch only writes a debug
// line. The stored value decides later which checks PutWeapon and AcceptLevel make and what
// OnCancel ends.
void KOrvanGrowWeaponBase::SetTitle(uint32_t npcFunction) {
    K_GUARD_BEGIN
    m_eNpcFunction = npcFunction;
    if (npcFunction != OwnFunction()) {
        KBasicString line;
        line.sprintf(u"(DEBUG)%s::SetNpcFunc m_eNpcFunction", Name());
        CItemOperationCycle::DebugLine(line);
    }
    K_GUARD_END(u"KOrvanGrowWeaponBase::SetTitle")
}

int KOrvanGrowWeaponBase::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (windows) windows->ShowDialog(eShow_Show, CItemOperationCycle::kBackpackKind, 0);
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->SetAttachDialog(1);
        // Set before RefreshUI, because UpdateMaterialIcon gives its message about a missing
        // material only while this is 1 and then clears it. The message so comes at most once per
        // showing.
        m_bFirstOpening = 1;
        // ClearData comes before RefreshUI so that the window opens without the weapon of the last
        // showing. In the upgrade window the override also goes back to the first step.
        ClearData();
        RefreshUI();
    } else {
        if (windows) windows->ShowDialog(eShow_Hide, CItemOperationCycle::kBackpackKind, 0);
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) {
            backpack->SetAttachDialog(0);
            // ClearData leaves the backpack's drag counts alone, so hiding the window has to deal
            // with the count set by PutWeapon here.
            backpack->ClearDragCount();
        }
        ClearData();
    }
    K_GUARD_END(u"KOrvanGrowWeaponBase::OnShowWindow")
    return result;
}

// A close button in state 2 ignores the cancel. Functions 55 and 56 are ended through
// EndNpcFunction after the window is hidden; with another value the window still closes, but only
// a debug line is written.
void KOrvanGrowWeaponBase::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseButton && m_pCloseButton->m_nButtonState == 2) return;
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    if (m_eNpcFunction == 55 || m_eNpcFunction == 56) {
        CItemOperationCycle::EndNpcFunction(int32_t(m_eNpcFunction));
    } else {
        KBasicString line;
        line.sprintf(u"(DEBUG)%s::OnCancel m_eNpcFunction", Name());
        CItemOperationCycle::DebugLine(line);
    }
    K_GUARD_END(u"KOrvanGrowWeaponBase::OnCancel")
}

// Setting the id to 0 is what empties the weapon; the slot number stays behind and means nothing
// without an id. The backpack's drag count is not touched, so a caller that needs the old id and
// slot to release it must do so first.
void KOrvanGrowWeaponBase::ClearData() {
    K_GUARD_BEGIN
    m_oWeapon.unItemID = 0;
    if (m_pBefore) m_pBefore->ClearWeaponState();
    if (m_pAfter) m_pAfter->ClearWeaponState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGrowWeaponBase::ClearData")
}

// Runs all checks before it changes anything, so a refused weapon leaves the one already in the
// window in place. Returns true only when the new weapon has been recorded.
bool KOrvanGrowWeaponBase::PutWeapon(uint32_t itemId, int32_t index, bool byDoubleClick) {
    K_GUARD_BEGIN
    if (IsHidden()) return false;
    CItemAreaMain* area = GrowDlg::Area();
    if (!area || index < 0 || index >= area->GetCapacity()) return false;
    const SITEMATTR* attr = nullptr;
    CCompItemData* item = nullptr;
    // Both checks are lambdas so that they can run in either order; they fill attr and item for
    // the code below.
    auto flagged = [&] {
        attr = CItemOperationCycle::ItemRow(itemId);
        if (!attr) return false;
        if (!(attr->dwSystemFunctionFlag & CGrowWeaponManager::kGrowWeaponFlag)) {
            // The restore window's double click names the missing previous
            // attack; the drop and the upgrade window say "no grow weapon".
            const bool restore = byDoubleClick && OwnFunction() == KOrvanGrowWeaponRestoreDlg::kNpcFunction;
            CItemOperationCycle::ShowMessage(restore ? GrowDlg::kNoBefore : GrowDlg::kNoGrowWeapon);
            return false;
        }
        return true;
    };
    auto placed = [&] {
        item = CItemOperationCycle::BackpackItem(itemId, index);
        return item && CItemOperationCycle::Backpack();
    };
    // The order decides what the player sees. A double click checks the item's flag first and can
    // give its message before the slot is looked at; a drop first wants the item in that slot and
    // stays silent if it is not there.
    if (byDoubleClick) {
        if (!flagged() || !placed()) return false;
    } else {
        if (!placed() || !flagged()) return false;
    }
    const SGROWWEAPONDATA* grow = item->pGrowWeapon;
    if (!grow) return false;
    // For function 56 both previous attack values must be present; one of them being 0 is enough
    // to refuse the weapon.
    if (m_eNpcFunction == 56 && (grow->wBefPhyAtk == 0 || grow->wBefMagAtk == 0)) {
        CItemOperationCycle::ShowMessage(GrowDlg::kNoBefore);
        return false;
    }
    // An endurance of 5 is still refused; 6 is the lowest that passes.
    if (item->GetEndurance() <= 5) {
        CItemOperationCycle::ShowMessage(GrowDlg::kWorn);
        return false;
    }
    if (!AcceptLevel(*item)) return false;
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!m_oWeapon.IsEmpty()) {
        // Released before ClearData, which wipes the id this call needs. Putting the same weapon
        // in again gives -1 here and +1 below, so its count stays at 1.
        if (backpack) backpack->SetDragCount(m_oWeapon.unItemID, m_oWeapon.byIndex, -1);
        ClearData();
    }
    m_oWeapon.unItemID = itemId;
    m_oWeapon.byIndex = uint8_t(index);
    if (backpack) backpack->SetDragCount(itemId, index, 1);
    // The panels are filled from m_oWeapon, so this has to come after the id and slot are stored.
    UpdateWeaponState();
    RefreshUI();
    return true;
    K_GUARD_END(u"KOrvanGrowWeaponBase::PutWeapon")
}

// The result does not tell whether the weapon was accepted: PutWeapon's answer is dropped. An item
// without grow data gives 0, while a grow weapon refused for its level or wear still gives 1.
int KOrvanGrowWeaponBase::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    if (data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 1;
    PutWeapon(data->m_dwItemId, data->m_wSlotIndex, false);
    const CCompItemData* item = CItemOperationCycle::BackpackItem(data->m_dwItemId, data->m_wSlotIndex);
    return item && !item->pGrowWeapon ? 0 : 1;
    K_GUARD_END(u"KOrvanGrowWeaponBase::OnDrop")
}

// Only the weapon picture can be dragged out, and only while a weapon is in it. Drag type 1 sets
// this drag apart from the backpack's type 0, so OnDrop and AskDragDock do not take it for a
// weapon being put in.
int KOrvanGrowWeaponBase::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || !m_pWeaponIcon || element != m_pWeaponIcon->m_nIndex || m_oWeapon.IsEmpty()) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oWeapon.unItemID);
    data->m_wDragType = 1;
    data->m_wSourceKind = kDragTypeGrowWeapon;
    data->m_dwItemId = m_oWeapon.unItemID;
    // This is the index of the picture in the window and not the backpack slot; OnDropped compares
    // it with the same index to recognise the weapon.
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    if (attr) data->m_strPicName = attr->strIconName;
    return attr ? 1 : 0;
    K_GUARD_END(u"KOrvanGrowWeaponBase::AskDragData")
}

int KOrvanGrowWeaponBase::AskDragDock(SDragData* data, KPoint*) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    return data->m_wDragType == 0 && data->m_wSourceKind == eItemOpSource_Backpack ? 1 : 0;
    K_GUARD_END(u"KOrvanGrowWeaponBase::AskDragDock")
}

// Ends a drag that began in this window. Letting go inside the window changes nothing; letting go
// outside takes the weapon out, provided that the backpack window exists.
void KOrvanGrowWeaponBase::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return;
    const KPoint at = GetWindowPos();
    // The right and bottom edges lie outside: a window at x 100 with width 300 covers 100 to 399,
    // and a drop at 400 removes the weapon.
    if (point.x >= at.x && point.x < at.x + m_nWidth && point.y >= at.y && point.y < at.y + m_nHeight) return;
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    if (m_pWeaponIcon && data->m_wSlotIndex == uint16_t(m_pWeaponIcon->m_nIndex) && data->m_dwItemId == m_oWeapon.unItemID &&
        !m_oWeapon.IsEmpty()) {
        // The count is given back while the id and slot are still known, before they are cleared.
        backpack->SetDragCount(m_oWeapon.unItemID, m_oWeapon.byIndex, -1);
        m_oWeapon.unItemID = 0;
        ClearData();
    }
    RefreshUI();
    K_GUARD_END(u"KOrvanGrowWeaponBase::OnDropped")
}

// Moves the two panels on like a short history. The first weapon state goes into the before panel;
// the next goes into the after panel; from then on the old after state moves to before and the new
// one takes its place.
void KOrvanGrowWeaponBase::UpdateWeaponState() {
    K_GUARD_BEGIN
    if (!m_pBefore || !m_pAfter) return;
    KOrvanWeaponState* target = m_pBefore;
    if (m_pBefore->IsEmpty()) {
        m_pBefore->ClearWeaponState();
    } else {
        if (!m_pAfter->IsEmpty()) {
            m_pBefore->ClearWeaponState();
            m_pBefore->SetData(*m_pAfter);
        }
        m_pAfter->ClearWeaponState();
        target = m_pAfter;
    }
    CCompItemData* item = Weapon();
    if (!item || !item->pGrowWeapon) return;
    target->FillFromWeapon(*item);
    m_pBefore->RefreshUI();
    m_pAfter->RefreshUI();
    K_GUARD_END(u"KOrvanGrowWeaponBase::UpdateWeaponState")
}

// Follows the weapon after its item has changed, when the id or the slot may be different. The UID
// identifies it. The checks of PutWeapon are not repeated here, and only the weapon picture and
// the panels are updated, not the materials or the button.
void KOrvanGrowWeaponBase::UpdateWeaponStateItemChange(uint32_t index, uint32_t itemId, uint32_t uidLow,
                                                       uint32_t uidHigh, uint32_t) {
    K_GUARD_BEGIN
    if (!m_pBefore || !m_pAfter) return;
    KOrvanWeaponState* target = nullptr;
    // With both panels filled, the after state moves to before and after is filled anew. Otherwise
    // after is the target if it is empty, and before if it is not.
    if (!m_pBefore->IsEmpty() && !m_pAfter->IsEmpty()) {
        m_pBefore->SetData(*m_pAfter);
        target = m_pAfter;
    } else {
        target = m_pAfter->IsEmpty() ? m_pAfter : m_pBefore;
    }
    target->ClearWeaponState();
    // The upgrade window wants the item's row before it follows the weapon;
    // the restore window follows it first and needs the row only to fill
    // the panel.
    if (RowBeforeFollowing() && !CItemOperationCycle::ItemRow(itemId)) return;
    CItemAreaMain* area = GrowDlg::Area();
    if (!area) return;
    // Only the low byte is the slot: an index of 0x0103 means slot 3.
    int32_t at = int32_t(index & 0xFFu);
    CCompItemData* item = CItemOperationCycle::BackpackItem(itemId, at);
    // Joins the two halves into one 64-bit number; a low half of 5 and a high half of 1 give
    // 4294967301.
    const uint64_t uid = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    // The slot may by now hold another item, even one with the same id. If the UID does not match,
    // the whole area is searched for it, and the slot that is found replaces the given one.
    if (!item || item->GetUID() != uid) {
        item = nullptr;
        int32_t found = -1;
        if (area->GetItemByUID(uidLow, uidHigh, item, found) != 0 || !item) return;
        at = found;
    }
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    // The old place must be released before m_oWeapon is overwritten, since afterwards its id and
    // slot are gone.
    if (!m_oWeapon.IsEmpty()) backpack->SetDragCount(m_oWeapon.unItemID, m_oWeapon.byIndex, -1);
    m_oWeapon.unItemID = itemId;
    m_oWeapon.byIndex = uint8_t(at);
    backpack->SetDragCount(itemId, at, 1);
    UpdateWeaponIcon();
    if (!item->pGrowWeapon) return;
    target->FillFromWeapon(*item);
    m_pBefore->RefreshUI();
    m_pAfter->RefreshUI();
    K_GUARD_END(u"KOrvanGrowWeaponBase::UpdateWeaponStateItemChange")
}

// Shows the recorded weapon or hides the picture when there is none. If the item row or the
// backpack item cannot be found, a debug line is written and the picture keeps its last content.
void KOrvanGrowWeaponBase::UpdateWeaponIcon() {
    K_GUARD_BEGIN
    if (!m_pWeaponIcon) return;
    if (m_oWeapon.IsEmpty()) {
        m_pWeaponIcon->SetItemID(0);
        m_pWeaponIcon->ShowWindow(eShow_Hide, 0);
        OnDirtyNotify();
        return;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oWeapon.unItemID);
    KBasicString line;
    if (!attr) {
        line.sprintf(u"Debug：UpdateWeaponIcon() GetItemData, m_oWeapon.unItemID=%u", m_oWeapon.unItemID);
        CItemOperationCycle::DebugLine(line);
        return;
    }
    if (!Weapon()) {
        line.sprintf(u"Debug：UpdateWeaponIcon() m_oWeapon.unItemID=%u, BackPackIndex=%d", m_oWeapon.unItemID,
                     int32_t(m_oWeapon.byIndex));
        CItemOperationCycle::DebugLine(line);
        return;
    }
    m_pWeaponIcon->SetItemPic(attr->strIconName, 1);
    m_pWeaponIcon->SetItemID(m_oWeapon.unItemID);
    m_pWeaponIcon->ShowWindow(eShow_Show, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGrowWeaponBase::UpdateWeaponIcon")
}

// Builds the question from a UI text that takes, in this order, a count of 1, the material name,
// the weapon name and a level; a text used as format has to match that order. False means that no
// box was opened and the pending mark was not set.
bool KOrvanGrowWeaponBase::OpenConfirmation(uint32_t format, uint32_t materialId, int32_t level) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const SITEMATTR* weapon = CItemOperationCycle::ItemRow(m_oWeapon.unItemID);
    const SITEMATTR* material = CItemOperationCycle::ItemRow(materialId);
    if (!main || !weapon || !material || !KWindowManager::Exists()) return false;
    KBasicString text;
    text.sprintf(GrowDlg::UIText(int32_t(format)).c_str(), 1, material->strItemName, weapon->strItemName, level);
    // Marks the box as pending before it opens; OnConfirmWeaponGrow takes the mark away on any
    // answer. AskConfirmation opens no second box while the player is engaged with one.
    main.SetMessageBoxPending(1);
    KWindowManager::Instance()->MessageBox(&text, GrowDlg::kBoxYesNo, this, &KOrvanGrowWeaponBase::OnConfirmWeaponGrow, 4,
                                           4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 0, 0);
    return true;
    K_GUARD_END(u"KOrvanGrowWeaponBase::OpenConfirmation")
}

void KOrvanGrowWeaponBase::OnAgree() {
    K_GUARD_BEGIN
    if (IsHidden() || (m_pAgreeButton && m_pAgreeButton->m_nButtonState == 2)) return;
    // State 2 is the one tested on entry, so a second click does nothing while the box or the
    // request is under way. UpdateBtnState opens the button again at the next refresh.
    if (m_pAgreeButton) m_pAgreeButton->ForceButtonState(2);
    CCompItemData* item = Weapon();
    if (!item || !item->pGrowWeapon) return;
    // A false result skips the question and sends the request at once. The flags that OnShowWindow
    // sets to 1 are cleared by OnGrowWeapon once a request has gone out.
    if (!StepConfirmed()) {
        OnGrowWeapon();
        return;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    AskConfirmation();
    K_GUARD_END(u"KOrvanGrowWeaponBase::OnAgree")
}

void KOrvanGrowWeaponBase::OnConfirmWeaponGrow(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    auto* window = static_cast<KOrvanGrowWeaponBase*>(owner);
    if (!window || !KWindowManager::Exists()) return;
    // The box may outlive the window's opening: only a window still shown
    // with its weapon acts on the answer.
    KDialogBase* live = KWindowManager::Instance()->GetDialog(window->GetDialogKind());
    if (live != window) return;
    // Only the low byte of the answer counts, so 0x108 is also a yes. Any other answer refreshes
    // the window, which opens the agree button again if the conditions still hold.
    if ((answer & 0xFF) == GrowDlg::kYes && !window->IsHidden())
        window->OnGrowWeapon();
    else
        window->RefreshUI();
    K_GUARD_END(u"KOrvanGrowWeaponBase::OnConfirmWeaponGrow")
}

void KOrvanGrowWeaponBase::NoteTipOwner() {
    K_GUARD_BEGIN
    // The item tips read the owner's kind (its bind line depends on it);
    // without this a kind left by another window would be read.
    if (CTipManager::Exists()) CTipManager::Instance()->m_nTipDialogKind = GetDialogKind();
    K_GUARD_END(u"KOrvanGrowWeaponBase::NoteTipOwner")
}

// Builds the tip from the item in the backpack, with its slot and owner, so it can show this
// weapon's own values. QueryItemTip has only an item id to work from. In both, 0 means a tip was
// made and 1 that there is none.
int KOrvanGrowWeaponBase::QueryWeaponTip(KFormattedTextData** data) {
    K_GUARD_BEGIN
    CCompItemData* item = Weapon();
    if (!item) return 1;
    SItemTipArgument arg;
    arg.nAreaType = 0;
    arg.byAreaIndex = m_oWeapon.byIndex;
    arg.unTargetItemID = m_oWeapon.unItemID;
    arg.pItem = item;
    if (KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(KPlayerFace::MainPlayer().GetObjectId());
    if (m_pTip->GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
    if (IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"(ID=%u, Backpack Idx=%d)", m_oWeapon.unItemID, int32_t(m_oWeapon.byIndex));
        m_pTip->AddNewLineTipString(line, KColor{255, 130, 130, 140}, 0, 0);
    }
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanGrowWeaponBase::QueryWeaponTip")
}

int KOrvanGrowWeaponBase::QueryItemTip(const KItemPicture* icon, KFormattedTextData** data) {
    K_GUARD_BEGIN
    if (!icon || icon->IsHidden() || icon->m_dwItemId == 0) return 1;
    if (m_pTip->GenerateItemTipData(icon->m_dwItemId) != 0) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanGrowWeaponBase::QueryItemTip")
}

// ================================================================ 807

void KOrvanGrowWeaponDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are taken by position, so the order in the window's layout must match these
    // numbers. A missing child or one of another type becomes null, which is why the other methods
    // test their pointers. With 10 children, for instance, both panels stay null and
    // UpdateWeaponState returns at once.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pChild0 = child(0);
    m_pAgreeButton = dynamic_cast<KButtonBase*>(child(1));
    m_pCloseButton = dynamic_cast<KButtonBase*>(child(2));
    m_pWeaponIcon = dynamic_cast<KItemPicture*>(child(5));
    m_pFollowUpIcon = dynamic_cast<KItemPicture*>(child(7));
    m_pUpgradeIcon = dynamic_cast<KItemPicture*>(child(9));
    m_pBefore = dynamic_cast<KOrvanWeaponState*>(child(11));
    m_pAfter = dynamic_cast<KOrvanWeaponState*>(child(13));
    if (m_pAgreeButton) m_pAgreeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAgree(); };
    if (n < 14)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanGrowWeaponDlg::InitWindow() %d of 14 children\n", n);
    K_GUARD_END(u"KOrvanGrowWeaponDlg::InitWindow")
}

int KOrvanGrowWeaponDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanGrowWeaponBase::OnShowWindow(shown);
    // Each showing asks again for both steps, whatever was confirmed the last time.
    if (shown) m_bConfirmUpgrade = m_bConfirmFollowUp = 1;
    return result;
    K_GUARD_END(u"KOrvanGrowWeaponDlg::OnShowWindow")
}

// Returns 0 for a weapon that may be raised, or else the id of the message to show. Up to 100,
// only levels above 30 that are multiples of 10 qualify, with the full experience of that level:
// 40 can pass, 30 and 45 cannot. Above 100, each level up to kTopLevel qualifies with a fixed
// amount of experience.
uint32_t KOrvanGrowWeaponDlg::LevelRefusal(int32_t level, uint32_t exp, int64_t levelExp) {
    K_GUARD_BEGIN
    if (level > kTopLevel) return GrowDlg::kLevel;
    if (level > 100) return exp >= kExpAbove100 ? 0 : GrowDlg::kExp;
    if (level <= 30 || level % 10 != 0) return GrowDlg::kLevel;
    return int64_t(exp) >= levelExp ? 0 : GrowDlg::kExp;
    K_GUARD_END(u"KOrvanGrowWeaponDlg::LevelRefusal")
}

bool KOrvanGrowWeaponDlg::AcceptLevel(const CCompItemData& item) {
    // The level rule applies only when the window was opened with its own NPC function; otherwise
    // any level is let in. The weapon's grow data is read without a test, since PutWeapon has
    // already made sure of it.
    K_GUARD_BEGIN
    if (m_eNpcFunction != kNpcFunction) return true;
    const SGROWWEAPONDATA* grow = item.pGrowWeapon;
    const int64_t need = CPlayerAttrManager::Exists() ? CPlayerAttrManager::Instance()->GetLevExp(grow->byLev) : 0;
    const uint32_t refusal = LevelRefusal(grow->byLev, grow->unExp, need);
    if (refusal == 0) return true;
    CItemOperationCycle::ShowMessage(refusal);
    return false;
    K_GUARD_END(u"KOrvanGrowWeaponDlg::AcceptLevel")
}

void KOrvanGrowWeaponDlg::ClearData() {
    K_GUARD_BEGIN
    m_byStepMode = 1;
    KOrvanGrowWeaponBase::ClearData();
    K_GUARD_END(u"KOrvanGrowWeaponDlg::ClearData")
}

// Names the material that the growth table asks for at the weapon's present level. 0 means no
// weapon or no row, and the callers then fall back on the material list or the picture.
uint32_t KOrvanGrowWeaponDlg::RowMaterial() const {
    K_GUARD_BEGIN
    CCompItemData* item = Weapon();
    if (!item || !item->pGrowWeapon) return 0;
    const SGrowWeaponGrow* row = GrowDlg::UpgradeRow(m_oWeapon.unItemID, item->pGrowWeapon->byLev);
    return row ? uint32_t(row->nMaterialItemID) : 0;
    K_GUARD_END(u"KOrvanGrowWeaponDlg::RowMaterial")
}

// UpdateMaterialIcon must run before UpdateBtnState, which reads the chosen material from the
// picture and would otherwise judge the old one.
void KOrvanGrowWeaponDlg::RefreshUI() {
    K_GUARD_BEGIN
    UpdateRenderString();
    UpdateWeaponIcon();
    UpdateMaterialIcon();
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGrowWeaponDlg::RefreshUI")
}

// Rebuilds the requirement line for the current step. The text is emptied first, so it stays blank
// without a weapon or when the backpack holds none of the material.
void KOrvanGrowWeaponDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    m_strRequirement = KBasicString();
    if (m_oWeapon.IsEmpty()) return;
    uint32_t material = 0;
    KBasicString lead;
    if (m_byStepMode == 1) {
        material = RowMaterial();
        if (!material && m_pUpgradeIcon) material = m_pUpgradeIcon->m_dwItemId;
        lead = GrowDlg::UIText(6649);
    } else {
        material = m_pFollowUpIcon ? m_pFollowUpIcon->m_dwItemId : 0;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(material);
    if (!attr || GrowDlg::Total(material) < 1) return;
    m_strRequirement.sprintf(GrowDlg::UIText(6651).c_str(), lead, 1, attr->strItemName);
    K_GUARD_END(u"KOrvanGrowWeaponDlg::UpdateRenderString")
}

// Chooses the material for both steps. For the upgrade, the material of the growth row has
// precedence, and the list is searched only when there is no such material. If the row's material
// is out of stock, no list item takes its place: it is shown with count 0 and state 3.
void KOrvanGrowWeaponDlg::UpdateMaterialIcon() {
    K_GUARD_BEGIN
    const SITEMFUNATTR* upgradeList = GrowDlg::List(kUpgradeList);
    if (upgradeList) {
        const uint32_t rowMaterial = RowMaterial();
        bool done = false;
        if (rowMaterial) {
            const int32_t n = GrowDlg::Total(rowMaterial);
            if (n > 0) {
                ShowOnIcon(m_pUpgradeIcon, rowMaterial, n, 0);
                done = true;
            }
        } else {
            uint32_t id = 0;
            int32_t count = 0;
            if (FindListMaterial(kUpgradeList, id, count)) {
                ShowOnIcon(m_pUpgradeIcon, id, count, 0);
                done = true;
            }
        }
        if (!done) {
            if (rowMaterial)
                ShowOnIcon(m_pUpgradeIcon, rowMaterial, 0, 3);
            else if (upgradeList->vecItemID.Count() > 0)
                ShowOnIcon(m_pUpgradeIcon, upgradeList->vecItemID[0], 0, 3);
            // The message is tied to the first refresh that finds no upgrade material; later
            // refreshes only change the picture.
            if (m_bFirstOpening) {
                CItemOperationCycle::ShowMessage(GrowDlg::kNoUpgradeMaterial);
                m_bFirstOpening = 0;
            }
        }
    }
    if (GrowDlg::List(kFollowUpList)) {
        uint32_t id = 0;
        int32_t count = 0;
        const bool have = FindListMaterial(kFollowUpList, id, count);
        // FindListMaterial can name a material and still return false, so the picture shows the
        // missing one in state 3. This step gives no message.
        if (id) ShowOnIcon(m_pFollowUpIcon, id, count, have ? 0 : 3);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGrowWeaponDlg::UpdateMaterialIcon")
}

void KOrvanGrowWeaponDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    if (!m_pAgreeButton) return;
    KBasicString caption = GrowDlg::UIText(215);
    // Closed first and opened only once all conditions are met, so each early return below leaves
    // the button closed.
    m_pAgreeButton->ForceButtonState(2);
    if (m_byStepMode == 1) {
        const uint32_t material = m_pUpgradeIcon ? m_pUpgradeIcon->m_dwItemId : 0;
        if (!CItemOperationCycle::ItemRow(material)) return;
        const int32_t n = GrowDlg::Total(material);
        CCompItemData* item = Weapon();
        if (!item || !item->pGrowWeapon) return;
        // A weapon at kTopLevel can pass LevelRefusal and lie in the window, but the upgrade step
        // stays closed to it.
        if (item->pGrowWeapon->byLev >= kTopLevel) return;
        if (n > 0) m_pAgreeButton->ForceButtonState(0);
    } else {
        const uint32_t material = m_pFollowUpIcon ? m_pFollowUpIcon->m_dwItemId : 0;
        if (!CItemOperationCycle::ItemRow(material)) return;
        const int32_t n = GrowDlg::Total(material);
        if (!m_oWeapon.IsEmpty() && n > 0) {
            caption = GrowDlg::UIText(216);
            m_pAgreeButton->ForceButtonState(0);
        }
    }
    m_pAgreeButton->SetStaticText(caption, 0);
    m_pAgreeButton->SetCommonButtonSize(1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGrowWeaponDlg::UpdateBtnState")
}

// Chooses the question for the current step: text 29140 names the level after this one, so a
// weapon at 40 is asked about 41, and text 29141 names the level that RestoreLevel finds. False
// means that nothing was asked.
bool KOrvanGrowWeaponDlg::AskConfirmation() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* item = Weapon();
    if (!main || !item || !item->pGrowWeapon) return false;
    const SGROWWEAPONDATA& grow = *item->pGrowWeapon;
    if (m_byStepMode == 1) {
        if (grow.byLev >= kTopLevel) {
            CItemOperationCycle::ShowMessage(GrowDlg::kLevel);
            return false;
        }
        if (main.IsMessageBoxEngaged()) return false;
        const uint32_t material = m_pUpgradeIcon ? m_pUpgradeIcon->m_dwItemId : 0;
        return OpenConfirmation(29140, material, int32_t(grow.byLev) + 1);
    }
    if (main.IsMessageBoxEngaged()) return false;
    // The second step has nothing to ask about while the weapon has no grow values.
    if (grow.vecbyGrowValue.Count() == 0) return false;
    const uint32_t material = m_pFollowUpIcon ? m_pFollowUpIcon->m_dwItemId : 0;
    return OpenConfirmation(29141, material, RestoreLevel(m_oWeapon.unItemID, grow.byLev));
    K_GUARD_END(u"KOrvanGrowWeaponDlg::AskConfirmation")
}

// Sends the request for the current step and switches to the other step without waiting for the
// answer. Step 1 sends choice 1 with the upgrade material; the next agreement sends choice 0 with
// the follow-up material, and then it is step 1 again. Returns the new step, or the unchanged one
// when there is no main player.
int32_t KOrvanGrowWeaponDlg::OnGrowWeapon() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return m_byStepMode;
    SGrowWeaponUpgradeRequest request;
    request.byMaterialChoice = m_byStepMode;
    request.byWeaponSlot = m_oWeapon.byIndex;
    request.dwWeaponID = m_oWeapon.unItemID;
    request.byUpgrade = 1;
    KItemPicture* icon = m_byStepMode ? m_pUpgradeIcon : m_pFollowUpIcon;
    request.dwMaterialID = icon ? icon->m_dwItemId : 0;
    main.C2SGrowWeaponUpgradeCommit(request);
    if (m_byStepMode)
        m_bConfirmUpgrade = 0;
    else
        m_bConfirmFollowUp = 0;
    // Must stay last: the request, the picture and the flag above are all chosen by the old step.
    m_byStepMode = m_byStepMode ? 0 : 1;
    return m_byStepMode;
    K_GUARD_END(u"KOrvanGrowWeaponDlg::OnGrowWeapon")
}

// The requirement line is part of the dialog's cached picture: drawn into
// the cache over the back picture and under the children, in the window's
// own coordinates, and drawn again only when the window is marked dirty
// (RefreshUI does so after every change of the text).
void KOrvanGrowWeaponDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    if (m_strRequirement.IsEmpty() || !g_KRenderInterface) return;
    // The text takes its alpha from the window, so it is drawn as transparent as the dialog
    // itself.
    const KColor colour{GetAlphaLevel(0), 255, 255, 255};
    g_KRenderInterface->DrawText(kRequirementX, kRequirementY, m_strRequirement.c_str(), &colour, 0, 1, 14);
    K_GUARD_END(u"KOrvanGrowWeaponDlg::RenderCachedContent")
}

int KOrvanGrowWeaponDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                      int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    // The tip object is shared by all pictures of the window, so it is prepared for each query
    // before one of them fills it.
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    NoteTipOwner();
    switch (index) {
    case -1: return 1;
    case 0: return QueryWeaponTip(data);
    case 1: return QueryItemTip(m_pFollowUpIcon, data);
    case 2: return QueryItemTip(m_pUpgradeIcon, data);
    // Other indexes hand out the tip as BeginTip left it, with no item data added.
    default:
        if (data) *data = m_pTip.get();
        return 0;
    }
    K_GUARD_END(u"KOrvanGrowWeaponDlg::QueryTipData")
}

// ================================================================ 812

void KOrvanGrowWeaponRestoreDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pChild0 = child(0);
    m_pAgreeButton = dynamic_cast<KButtonBase*>(child(1));
    m_pCloseButton = dynamic_cast<KButtonBase*>(child(2));
    // The material comes before the weapon here, at 5 and 7, while the upgrade window has its
    // weapon at 5.
    m_pMaterialIcon = dynamic_cast<KItemPicture*>(child(5));
    m_pWeaponIcon = dynamic_cast<KItemPicture*>(child(7));
    m_pBefore = dynamic_cast<KOrvanWeaponState*>(child(9));
    m_pAfter = dynamic_cast<KOrvanWeaponState*>(child(11));
    m_bFirstOpening = 1;
    if (m_pAgreeButton) m_pAgreeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAgree(); };
    if (n < 12)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanGrowWeaponRestoreDlg::InitWindow() %d of 12 children\n", n);
    K_GUARD_END(u"KOrvanGrowWeaponRestoreDlg::InitWindow")
}

int KOrvanGrowWeaponRestoreDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanGrowWeaponBase::OnShowWindow(shown);
    if (shown) m_bConfirm = 1;
    return result;
    K_GUARD_END(u"KOrvanGrowWeaponRestoreDlg::OnShowWindow")
}

void KOrvanGrowWeaponRestoreDlg::RefreshUI() {
    K_GUARD_BEGIN
    UpdateWeaponIcon();
    UpdateMaterialIcon();
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGrowWeaponRestoreDlg::RefreshUI")
}

// Works from the list alone, as this window reads no growth row for its material. A missing
// material is still put into the picture, and the button then stays closed because the count is 0.
void KOrvanGrowWeaponRestoreDlg::UpdateMaterialIcon() {
    K_GUARD_BEGIN
    if (!GrowDlg::List(kMaterialList)) return;
    uint32_t id = 0;
    int32_t count = 0;
    if (FindListMaterial(kMaterialList, id, count)) {
        ShowOnIcon(m_pMaterialIcon, id, count, 0);
    } else {
        if (id) ShowOnIcon(m_pMaterialIcon, id, 0, 3);
        if (m_bFirstOpening) {
            CItemOperationCycle::ShowMessage(GrowDlg::kNoRestoreMaterial);
            m_bFirstOpening = 0;
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGrowWeaponRestoreDlg::UpdateMaterialIcon")
}

void KOrvanGrowWeaponRestoreDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    if (!m_pAgreeButton) return;
    m_pAgreeButton->ForceButtonState(2);
    const uint32_t material = m_pMaterialIcon ? m_pMaterialIcon->m_dwItemId : 0;
    if (!CItemOperationCycle::ItemRow(material)) return;
    const int32_t n = GrowDlg::Total(material);
    CCompItemData* item = Weapon();
    if (!item) return;
    const SGROWWEAPONDATA* grow = item->pGrowWeapon;
    // Repeats the test for both previous attack values from PutWeapon, because the weapon can
    // change while it lies in the window and UpdateWeaponStateItemChange does not check them.
    if (grow && grow->wBefPhyAtk != 0 && grow->wBefMagAtk != 0 && n > 0) m_pAgreeButton->ForceButtonState(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGrowWeaponRestoreDlg::UpdateBtnState")
}

// Asks with the same text as the second step of the upgrade window, and with the level found by
// RestoreLevel. The question is not asked while another box is engaged.
bool KOrvanGrowWeaponRestoreDlg::AskConfirmation() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || main.IsMessageBoxEngaged()) return false;
    CCompItemData* item = Weapon();
    const uint32_t material = m_pMaterialIcon ? m_pMaterialIcon->m_dwItemId : 0;
    if (!item || !item->pGrowWeapon) return false;
    return OpenConfirmation(29141, material, RestoreLevel(m_oWeapon.unItemID, item->pGrowWeapon->byLev));
    K_GUARD_END(u"KOrvanGrowWeaponRestoreDlg::AskConfirmation")
}

// Sends the same request type as the upgrade window, but with byUpgrade 0, which tells the two
// apart; the material choice is 0 as well, since there is only one step. Returns the result of the
// send, or 0 without a main player.
int32_t KOrvanGrowWeaponRestoreDlg::OnGrowWeapon() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return 0;
    SGrowWeaponUpgradeRequest request;
    request.byMaterialChoice = 0;
    request.byWeaponSlot = m_oWeapon.byIndex;
    request.dwWeaponID = m_oWeapon.unItemID;
    request.byUpgrade = 0;
    request.dwMaterialID = m_pMaterialIcon ? m_pMaterialIcon->m_dwItemId : 0;
    const int32_t result = main.C2SGrowWeaponUpgradeCommit(request);
    m_bConfirm = 0;
    return result;
    K_GUARD_END(u"KOrvanGrowWeaponRestoreDlg::OnGrowWeapon")
}

int KOrvanGrowWeaponRestoreDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                             int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    NoteTipOwner();
    switch (index) {
    case -1: return 1;
    case 0: return QueryWeaponTip(data);
    case 1: return QueryItemTip(m_pMaterialIcon, data);
    default:
        if (data) *data = m_pTip.get();
        return 0;
    }
    K_GUARD_END(u"KOrvanGrowWeaponRestoreDlg::QueryTipData")
}
