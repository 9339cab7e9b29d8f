// The dress-up window answers the pictures and menus below it
// (base/DressUpHooks.h), set when the program loads.
#include "base/DressUpHooks.h"
#include "base/ItemPictureHooks.h"
#include "base/KPlayerFace.h"
#include "character/KOrvanDressUpDlg.h"
#include "items/ItemAreaMain.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KDialogBase.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint16_t kCharacterDlgKind = 256;
constexpr uint16_t kCharacterExtendDlgKind = 286;
constexpr int32_t kCapePosition = 12;

// The kind of the outermost dialog a window lies in, 0 outside any.
uint16_t RootDialogKind(KWindowBase* window) {
    uint16_t kind = 0;
    for (KWindowBase* w = window; w; w = w->m_pParent)
        if (auto* dialog = dynamic_cast<KDialogBase*>(w)) kind = dialog->GetDialogKind();
    return kind;
}

// The record the try-on brings: a picture of the character window gives the
// main player's worn item of its slot; an icon slot the backpack's item at
// its index (items) or the worn cape (worn equipment at index 12). The slot's
// index is its backpack or equipment position; its source index is the
// item's merge id.
const CCompItemData* WornRecordOf(KWindowBase* source) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !source) return nullptr;
    CCompItemData* record = nullptr;
    if (auto* picture = dynamic_cast<KItemPicture*>(source)) {
        const uint16_t root = RootDialogKind(picture);
        if (root != kCharacterDlgKind && root != kCharacterExtendDlgKind) return nullptr;
        // The worn item of the equipment slot the picture's index stands for,
        // as the item-information letters find it.
        return SItemPictureHooks::ShownItem(root, picture->m_nIndex);
    }
    if (auto* shortcut = dynamic_cast<KAcceleratePicture*>(source)) {
        if (shortcut->m_wDragType == 1) {
            CItemAreaMain* backpack = main.GetItemAreaMain();
            return backpack && backpack->GetItemByIdx(shortcut->m_byIndex, record) == 0 ? record : nullptr;
        }
        if (shortcut->m_wDragType == 2 && shortcut->m_byIndex == kCapePosition)
            return main.GetDollEquip(kCapePosition, record) == 100 ? record : nullptr;
    }
    return nullptr;
}

const bool g_bDressUpHooksSet = (SDressUpHooks::s_pfnTryOn =
                                     [](uint32_t itemId, KWindowBase* source, uint16_t mergeId) {
                                         auto* dressUp = KWindowManager::Exists()
                                                             ? KWindowManager::Instance()->FindDialog<KOrvanDressUpDlg>(
                                                                   KOrvanDressUpDlg::kKind)
                                                             : nullptr;
                                         if (dressUp) dressUp->DressUp(itemId, source, mergeId, WornRecordOf(source));
                                         return dressUp != nullptr;
                                     },
                                 true);

}  // namespace
