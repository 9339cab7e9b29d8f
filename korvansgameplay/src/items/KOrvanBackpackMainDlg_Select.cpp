// KOrvanBackpackMainDlg: the confirmations of the item-select modes. A
// tool (a repair tool, a mount repair tool, an identification undo tool,
// a pet hatching tool) puts the window manager into its select mode; the
// player then clicks a backpack item, which is checked against the tool and
// confirmed in a wide Yes/No box before the player's callback sends the
// request (49/7, 49/8, 49/9, 82/17).
#include "items/KOrvanBackpackMainDlg.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// The first class and flag tests for mounts use these values: a mount must have wClassify 501 and
// carry the bit 1 << 24 in its system function flags before its repair is offered.
constexpr uint32_t kYesNoBox = 24;
// The tool row's byFunction picks the repair target: 50 restores up to the item's own ceiling, 58
// up to the nMaxDamage of the equipment table.
constexpr int32_t kRepairToCeiling = 50, kRepairToTableMaximum = 58;
constexpr uint16_t kMountClass = 501, kPetHatchClass = 523;
constexpr uint32_t kMountRepairFlag = 1u << 24;
// An item for which IsNoConsumeEquip gives this value gets no repair box. The -1 that
// SelectNoConsume returns without an item manager is a different value, so it does not stop a
// repair by itself.
constexpr int32_t kNoConsume = 200;

// The lookup's result is not examined, so an unknown id simply leaves the text as the lookup left
// it; without the manager the text is empty and the box is still built.
KBasicString SelectText(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

KBasicString SelectNumber(int32_t value) {
    KBasicString out;
    out.sprintf(u"%d", value);
    return out;
}

// Folds a missing manager and a failed lookup into null, so callers have one pointer to test
// before they read the row.
const SITEMATTR* SelectItemRow(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

const SEQUIPMENTATTR* SelectEquipRow(uint32_t id) {
    const SEQUIPMENTATTR* equip = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(id, equip) != 0) return nullptr;
    return equip;
}

int32_t SelectNoConsume(const SITEMATTR* attr) {
    return CItemManager::Exists() ? CItemManager::Instance()->IsNoConsumeEquip(attr) : -1;
}

enum class ESelectMode { Repair, RepairHorse, IdentifyUndo, PetHatchTool };

bool SelectModeOn(ESelectMode mode) {
    if (!KOrvansWindowManager::Exists()) return false;
    const KOrvansWindowManager* windows = KOrvansWindowManager::Instance();
    switch (mode) {
        case ESelectMode::Repair: return windows->m_bManualRepairSelectMode != 0;
        case ESelectMode::RepairHorse: return windows->m_bManualRepairHorseSelectMode != 0;
        case ESelectMode::IdentifyUndo: return windows->m_bIdentifyUndoSelectMode != 0;
        case ESelectMode::PetHatchTool: return windows->m_bPetHatchToolSelectMode != 0;
    }
    return false;
}

// The steps every confirmation starts with: the item at the index, the
// message box, the select mode; then the chosen item goes into the pending
// record. The item, or null (nothing written).
CCompItemData* SelectStart(KOrvanBackpackMainDlg& backpack, int32_t index, ESelectMode mode) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    CCompItemData* item = nullptr;
    if (!area || area->GetItemByIdx(index, item) != CItemAreaMain::kFound || !item) return nullptr;
    if (!KWindowManager::Exists() || !KWindowManager::Instance()->GetMessageBox()) return nullptr;
    if (!SelectModeOn(mode)) return nullptr;
    // The record is read whole, changed in three fields and written back, so that dwUseItemID,
    // which names the tool, survives. OnSelectManualRepairItem reads it right after this call. The
    // write comes before the item's own checks, so a later refusal leaves the clicked item in the
    // record although no box opened.
    KOrvanBackpackMainDlg::SConfirmItemInfo info = backpack.GetConfirmItemInfo();
    info.byTargetSlot = uint8_t(index);
    info.byTargetExtra = item->Head().m_abyHead[3];
    info.dwTargetItemID = item->GetItemID();
    backpack.SetConfirmItemInfo(info);
    return item;
}

// The last step: no other confirmation pending; then the wide box.
int32_t SelectAsk(const KBasicString& text, uint16_t code) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    KMessageBox* box = windows ? windows->GetMessageBox() : nullptr;
    // A second click while a box is still engaged ends here, before the pending mark or the box is
    // touched.
    if (!player || !box || player.IsMessageBoxEngaged()) return 0;
    player.SetMessageBoxPending(1);
    // The answer goes to the player's callback, which takes its owner for
    // the player: the player is the owner (the backpack window is not one).
    box->m_bWideLayout = 1;
    // Every confirmation uses the same callback, so the code argument is what tells a repair, a
    // mount repair, an identification undo and a pet hatching apart when the answer arrives.
    windows->MessageBox(&text, kYesNoBox, player.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, code, 0, nullptr, 0,
                        0.0f, 0, 1, 1);
    // The wide layout is a flag on the window manager's shared message box, so it is taken back at
    // once; otherwise the next box opened elsewhere would be wide too.
    box->m_bWideLayout = 0;
    return 1;
}

}  // namespace

// Joins fixed string pieces around four numbers, so the pieces must stay in this order. With
// current 30, shownMax 80 and target 100 the numbers read 30, 80, 100, 100: the target is used
// twice.
KBasicString KOrvanBackpackMainDlg::ManualRepairText(const KBasicString& name, int32_t current, int32_t shownMax,
                                                     int32_t target) {
    K_GUARD_BEGIN
    KBasicString box = SelectText(19027);
    box += KBasicString(u"\n");
    box += SelectText(19021);
    box += name;
    box += SelectText(19022);
    box += SelectNumber(current);
    box += SelectText(19023);
    box += SelectNumber(shownMax);
    box += SelectText(19024);
    box += SelectNumber(target);
    box += SelectText(19025);
    box += SelectNumber(target);
    box += KBasicString(u"\n\n");
    box += SelectText(19026);
    return box;
    K_GUARD_END(u"KOrvanBackpackMainDlg::ManualRepairText")
}

int32_t KOrvanBackpackMainDlg::OnSelectManualRepairItem(int32_t index) {
    K_GUARD_BEGIN
    CCompItemData* item = SelectStart(*this, index, ESelectMode::Repair);
    if (!item) return 0;
    const SITEMATTR* attr = SelectItemRow(item->GetItemID());
    const SEQUIPMENTATTR* equip = SelectEquipRow(item->GetItemID());
    const SITEMATTR* tool = SelectItemRow(GetConfirmItemInfo().dwUseItemID);
    if (!attr || !equip || !tool) return 0;
    if (tool->byFunction != kRepairToCeiling && tool->byFunction != kRepairToTableMaximum) return 0;
    const int32_t current = item->GetEndurance();
    const int32_t own = item->GetMaxEndurance();
    // An own maximum of 0 means the item has none recorded, and the table's value stands in. With
    // own 80 and a table value of 100, tool function 50 aims at 80 and function 58 at 100; with
    // own 0 both aim at 100.
    const int32_t ceiling = own != 0 ? own : equip->nMaxDamage;
    const int32_t target = tool->byFunction == kRepairToCeiling ? ceiling : equip->nMaxDamage;
    // Nothing is asked when the repair would change nothing. An item at 80 of its own 80 is
    // refused for function 50, yet function 58 still offers 100.
    if (target == current || SelectNoConsume(attr) == kNoConsume) return 0;
    return SelectAsk(ManualRepairText(attr->strItemName, current, ceiling, target), kBoxManualRepair);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSelectManualRepairItem")
}

int32_t KOrvanBackpackMainDlg::OnSelectManualRepairHorseItem(int32_t index) {
    K_GUARD_BEGIN
    CCompItemData* item = SelectStart(*this, index, ESelectMode::RepairHorse);
    if (!item) return 0;
    const SITEMATTR* attr = SelectItemRow(item->GetItemID());
    if (!attr || attr->wClassify != kMountClass || !SITEMATTR::HasSystemFunctionFlag(attr, kMountRepairFlag)) return 0;
    const int32_t current = item->GetEndurance();
    // A mount's maximum comes from its item row, not from an equipment row as for other gear, and
    // it serves as both the shown maximum and the target.
    const int32_t maximum = attr->wMaxOtherDurability;
    if (maximum == current || SelectNoConsume(attr) == kNoConsume) return 0;
    return SelectAsk(ManualRepairText(attr->strItemName, current, maximum, maximum), kBoxManualRepairHorse);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSelectManualRepairHorseItem")
}

int32_t KOrvanBackpackMainDlg::OnSelectIdentifyUndoItem(int32_t index) {
    K_GUARD_BEGIN
    CCompItemData* item = SelectStart(*this, index, ESelectMode::IdentifyUndo);
    if (!item) return 0;
    const SITEMATTR* attr = SelectItemRow(item->GetItemID());
    // The equipment row is required to exist, but none of its values are read here.
    if (!attr || !SelectEquipRow(item->GetItemID())) return 0;
    if (!attr->IsEquipClass109To113() && !attr->IsWeaponClass()) return 0;
    // An item without the identify flag has nothing to undo, so no box opens.
    if (!item->GetSPlayerItemIdentifyFlag()) return 0;
    return SelectAsk(SelectText(19036) + attr->strItemName + SelectText(19037), kBoxIdentifyUndo);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSelectIdentifyUndoItem")
}

int32_t KOrvanBackpackMainDlg::OnSelectPetHatchToolItem(int32_t index) {
    K_GUARD_BEGIN
    CCompItemData* item = SelectStart(*this, index, ESelectMode::PetHatchTool);
    if (!item) return 0;
    const SITEMATTR* attr = SelectItemRow(item->GetItemID());
    // The class is the one condition on the item itself; the tool in the pending record is not
    // looked at here.
    if (!attr || attr->wClassify != kPetHatchClass) return 0;
    return SelectAsk(SelectText(21031) + attr->strItemName + SelectText(21032), kBoxPetHatchTool);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSelectPetHatchToolItem")
}
