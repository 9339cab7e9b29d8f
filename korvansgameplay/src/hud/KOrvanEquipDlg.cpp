// The equipment picker (hud/KOrvanEquipDlg.h).
#include "hud/KOrvanEquipDlg.h"

#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Crafting.h"
#include "base/OrvansDialogKinds_Items_Backpack.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"

// Registers the class with the runtime type system that IsKindOf and KRUNTIME_CLASS query;
// KDialogBase is named as its parent.
IMPLEMENT_KRUNTIME_CLASS(KOrvanEquipDlg, KDialogBase, 0)

void KOrvanEquipDlg::class_PropertiesSetup() {}

namespace {

// Maps a picture index to a doll equipment position: picture 1 is position 4. The values must stay
// distinct, because the reverse lookup returns the first match, and there must be one per picture,
// since missing entries would become position 0.
constexpr uint8_t kRepairPositions[KOrvanEquipDlg::kPictures] = {6, 4, 7, 8, 9, 10};
constexpr uint16_t kIdentifyDialog = 0x324;

void PickerDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// False for a hidden dialog, and also when the window manager or the dialog itself does not exist.
bool PickerShown(uint16_t kind) {
    KDialogBase* dialog = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
    return dialog && !dialog->IsHidden();
}

}  // namespace

// Picture index to doll position, so 2 gives 7. An index outside the table, such as -1, gives
// kNoEquipPosition and a debug line.
uint8_t KOrvanEquipDlg::TransRepairIdx2EquipIdx(int32_t repairIndex) {
    K_GUARD_BEGIN
    if (repairIndex >= 0 && repairIndex < kPictures) return kRepairPositions[repairIndex];
    PickerDebug(u"Debug：KOrvanEquipDlg::TransRepairIdx2EquipIdx() eRepairIdx");
    return CItemManager::kNoEquipPosition;
    K_GUARD_END(u"KOrvanEquipDlg::TransRepairIdx2EquipIdx")
}

// The reverse search: position 8 gives index 3. An unlisted position gives kPictures, one past the
// last valid index, so a caller must test the result before indexing with it.
int32_t KOrvanEquipDlg::TransEquipIdx2RepairIdx(int32_t position) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kPictures; ++i)
        if (kRepairPositions[i] == position) return i;
    PickerDebug(u"Debug：KOrvanEquipDlg::TransEquipIdx2RepairIdx() eEquipIdx");
    return kPictures;
    K_GUARD_END(u"KOrvanEquipDlg::TransEquipIdx2RepairIdx")
}

void KOrvanEquipDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Pictures are bound by child order in the layout. A missing child or one of another class
    // leaves a null entry, which the other methods test for.
    for (int32_t i = 0; i < kPictures; ++i) {
        KWindowBase* child = i < m_vecChild.Count() ? m_vecChild[i] : nullptr;
        m_apPicture[size_t(i)] =
            child && child->IsKindOf(KRUNTIME_CLASS(KItemPicture)) ? static_cast<KItemPicture*>(child) : nullptr;
    }
    K_GUARD_END(u"KOrvanEquipDlg::InitWindow")
}

// Reloads the pictures from what the main player wears now. It also resets each shown picture's
// mouse-down state, so a mark from SetShowMouseDown has to be set again after a refresh.
void KOrvanEquipDlg::RefreshEquipedPic() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    for (int32_t i = 0; i < kPictures; ++i) {
        KItemPicture* picture = m_apPicture[size_t(i)];
        if (!picture) continue;
        CCompItemData* worn = nullptr;
        // 100 is the result that counts as a worn item; with any other result, or without a
        // player, the picture is hidden.
        if (!player || player.GetDollEquip(kRepairPositions[i], worn) != 100) {
            picture->ShowWindow(eShow_Hide, 0);
            continue;
        }
        // GetItemData reports success with 0, unlike GetDollEquip above.
        const SITEMATTR* attr = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(worn->GetItemID(), attr) != 0) {
            PickerDebug(u"Debug：KOrvanEquipDlg::RefreshEquipedPic()");
            return;
        }
        picture->SetItemPic(attr->strIconName, 1);
        picture->SetItemID(worn->GetItemID());
        picture->m_wSourceIndex = worn->GetMergeID();
        picture->ShowWindow(eShow_Show, 0);
        picture->SetShowIconState(CItemManager::Instance()->GetEquipPicShowType(worn));
        picture->SetMouseDownState(0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipDlg::RefreshEquipedPic")
}

// Only sets the mark; RefreshEquipedPic is what takes it away. A position outside the table
// changes nothing.
void KOrvanEquipDlg::SetShowMouseDown(int32_t position) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kPictures; ++i)
        if (kRepairPositions[i] == position && m_apPicture[size_t(i)]) m_apPicture[size_t(i)]->SetMouseDownState(1);
    K_GUARD_END(u"KOrvanEquipDlg::SetShowMouseDown")
}

int KOrvanEquipDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // Equipment may have changed while the dialog was hidden, so the pictures are rebuilt on each
    // show; hiding leaves them alone.
    if (shown) RefreshEquipedPic();
    return result;
    K_GUARD_END(u"KOrvanEquipDlg::OnShowWindow")
}

// Fills the drag record for one picture and returns 1. On 0 the record is untouched, because the
// checks come before the first write. The worn item is looked up again instead of being taken from
// the picture.
int KOrvanEquipDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || element < 0 || element >= kPictures) return 0;
    KItemPicture* picture = m_apPicture[size_t(element)];
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CCompItemData* worn = nullptr;
    const SITEMATTR* attr = nullptr;
    if (!picture || picture->IsHidden() || !player || player.GetDollEquip(kRepairPositions[element], worn) != 100 ||
        !CItemManager::Exists() || CItemManager::Instance()->GetItemData(worn->GetItemID(), attr) != 0)
        return 0;
    data->m_wSourceKind = 2;
    data->m_dwItemId = worn->GetItemID();
    // The slot is the doll position, not the picture index: element 0 is written as 6.
    data->m_wSlotIndex = kRepairPositions[element];
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanEquipDlg::AskDragData")
}

// Returns 0 when a tip is handed out and 1 when there is none; startMode and direction are written
// in both cases.
int KOrvanEquipDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                 int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (index < 0 || index >= kPictures || !player) return 1;
    const uint8_t position = kRepairPositions[index];
    CCompItemData* worn = nullptr;
    if (player.GetDollEquip(position, worn) != 100 || !worn || worn->GetItemID() == 0) return 1;
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = 1;
    arg.byAreaIndex = position;
    arg.unTargetItemID = worn->GetItemID();
    arg.unOwnerID = uint32_t(player.GetObjectId());
    arg.pItem = worn;
    arg.nDataSource = 0;
    if (m_TipData.GenerateItemTipData(worn->Head(), &arg, nullptr) != 0) return 1;
    // The caller gets a pointer to the member, whose content lasts only until the next query
    // clears it.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanEquipDlg::QueryTipData")
}

// Picks the dialog that a cancel goes to. The backpack wins only while the merge or identify
// dialog is shown too: backpack plus identify gives the backpack, identify alone gives 0x324, and
// the backpack alone gives 0.
uint16_t KOrvanEquipDlg::CancelTarget() {
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    const uint16_t merge = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMERGESYSTEM)
                               ? uint16_t(english ? eDialog_ItemMergeExtendDlgNew : eDialog_ItemMergeDlgNew)
                               : uint16_t(eDialog_ItemMergeDlg);
    const bool mergeShown = PickerShown(merge);
    const bool identifyShown = PickerShown(kIdentifyDialog);
    if (PickerShown(eDialog_BackpackMainDlg) && (mergeShown || identifyShown)) return eDialog_BackpackMainDlg;
    if (mergeShown) return merge;
    if (identifyShown) return kIdentifyDialog;
    return 0;
    K_GUARD_END(u"KOrvanEquipDlg::CancelTarget")
}

// Passes the cancel on to the chosen dialog and does not hide the picker here; with target 0
// nothing happens.
void KOrvanEquipDlg::OnCancel() {
    K_GUARD_BEGIN
    const uint16_t target = CancelTarget();
    if (target == 0 || !KWindowManager::Exists()) return;
    if (KDialogBase* dialog = KWindowManager::Instance()->GetDialog(target)) dialog->OnCancel();
    K_GUARD_END(u"KOrvanEquipDlg::OnCancel")
}
