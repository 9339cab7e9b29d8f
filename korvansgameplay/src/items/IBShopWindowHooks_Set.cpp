// What the item mall's window (mall/KOrvanIBShopDlg.h) asks of the areas
// above it, set when the program loads: the item picture of its must-buy
// goods, the tooltips of that item and of what the main player wears in its
// place, the dialog's show sound and the help window's entry.
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "character/KOrvanDressUpDlg.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBuyRightNowConfirmDlg.h"
#include "base/SysFunctionManager.h"
#include "mall/KIBCartListPage.h"
#include "mall/KIBCartTempPage.h"
#include "mall/KIBFruitMachine.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "ui/EffectUIManager.h"
#include "base/KPlayerFace.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"

namespace {

// One buffer serves every tooltip of this window. The pointer that MallItemTip returns leads into
// it and shows new contents after the next call, so a caller can't hold two tips at once.
KOrvanTipReferenceData& TipBuffer() {
    static KOrvanTipReferenceData buffer;
    return buffer;
}

// Builds the tip of the mall item itself, or, with worn set, of what the main player wears in the
// place that item would take. Null means there is no tip to show: no player, no item record,
// another race, nothing worn or a failed build.
KFormattedTextData* MallItemTip(uint32_t itemId, bool worn) {
    KOrvanTipReferenceData& tip = TipBuffer();
    // The buffer still holds the last tip, so it is emptied before either path fills it.
    tip.Clear();
    if (!worn) return tip.GenerateItemTipData(itemId) == 0 ? &tip : nullptr;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SITEMATTR* attr = nullptr;
    if (!player || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr)
        return nullptr;
    // The classification is checked before it is turned into a doll position, and goods for
    // another race get no comparison.
    if (attr->wClassify > 116 || attr->byRace != player.GetRace()) return nullptr;
    const uint8_t position = CItemManager::TransEquipClassify2Index(attr->wClassify);
    CCompItemData* wornItem = nullptr;
    // Here 100 is the success code, unlike the 0 of GetItemData. A worn record with ID 0 counts as
    // nothing worn.
    if (player.GetDollEquip(position, wornItem) != 100 || !wornItem || wornItem->GetItemID() == 0) return nullptr;
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = 1;
    arg.byAreaIndex = position;
    // The tip is built for the worn item, so the target ID is that of the worn record and not the
    // itemId passed in.
    arg.unTargetItemID = wornItem->GetItemID();
    arg.pItem = wornItem;
    return tip.GenerateItemTipData(wornItem->Head(), &arg, nullptr) == 0 ? &tip : nullptr;
}

// The constant exists only for its initializer: the comma expression sets each hook in turn while
// the program loads and ends in true. A new hook must go before that last value.
const bool g_bIBShopWindowHooksSet =
    (KOrvanIBShopDlg::s_pfnSetItemPicture =
         [](KWindowBase* picture, const KBasicString& name, uint16_t count) {
             // The cast gives null for a null window as well as for one of another type, so either
             // is passed over quietly.
             if (auto* item = dynamic_cast<KItemPicture*>(picture)) item->SetItemPic(name, count);
         },
     KOrvanIBShopDlg::s_pfnItemTip = MallItemTip,
     KOrvanIBShopDlg::s_pfnShowHelpEntry =
         [](KDialogBase* help, int32_t entry) {
             if (auto* shown = dynamic_cast<KOrvanHelpVirClass*>(help)) shown->ShowExposition(entry);
         },
     KOrvanIBShopDlg::s_pfnEffectPicture =
         [](uint32_t kind, int32_t n, KBasicString& out) {
             return CEffectUIManager::Exists() && CEffectUIManager::Instance()->GetEffectUIData(kind, n, out) == 0;
         },
     KIBStuffListLine::s_pfnSetIconItemID =
         [](KWindowBase* icon, uint32_t itemId) {
             if (auto* item = dynamic_cast<KItemPicture*>(icon)) item->SetItemID(itemId);
         },
     KIBStuffListLine::s_pfnCheckDressUp =
         [](KWindowBase* room, uint32_t itemId) {
             auto* dressUp = dynamic_cast<KOrvanDressUpDlg*>(room);
             // A room that is no dress-up dialog answers false, the same as an item that can't be
             // tried on.
             return dressUp && dressUp->CheckDressUp(itemId, 0, 0);
         },
     KIBStuffListLine::s_pfnDressUp =
         [](KWindowBase* room, uint32_t itemId, KWindowBase* owner) {
             if (auto* dressUp = dynamic_cast<KOrvanDressUpDlg*>(room)) dressUp->DressUp(itemId, owner, 0, nullptr);
         },
     KIBCartTempPage::s_pfnRoomFor =
         [](uint32_t itemId) -> int32_t {
             const KPlayerFace player = KPlayerFace::MainPlayer();
             // In the hooks that report room, -1 means the question can't be answered now, while 0
             // means the backpack is full.
             if (!player || !KWindowManager::Exists() || !KWindowManager::Instance()->GetDialog(775))
                 return -1;
             CItemAreaMain* area = player.GetItemAreaMain();
             return area ? area->GetTotalEmptyByItemID(itemId) : -1;
         },
     KIBCartTempPage::s_pfnStackOf =
         [](uint32_t itemId, int32_t& maxStack) {
             const SITEMATTR* attr = nullptr;
             if (!CItemManager::Exists() || !CItemManager::Instance()->CheckSystemFunctionFlag(itemId, 8) ||
                 CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr)
                 return false;
             // maxStack is written only when the item passes every check; on false the caller's
             // value stays as it was.
             maxStack = attr->byMaxStack;
             return true;
         },
     KIBCartListPage_CN::s_pfnFreeBackpackSlots =
         []() -> int32_t {
             const KPlayerFace player = KPlayerFace::MainPlayer();
             if (!player || !KWindowManager::Exists() || !KWindowManager::Instance()->GetDialog(775)) return -1;
             CItemAreaMain* area = player.GetItemAreaMain();
             // Counts whole free slots, whatever the item: 60 slots with 45 in use give 15.
             return area ? area->GetTotalSize() - area->GetItemSaved() : -1;
         },
     KIBFruitMachine::s_pfnFreeBackpackSlots =
         []() -> int32_t {
             const KPlayerFace player = KPlayerFace::MainPlayer();
             // Unlike the cart's hook, this one needs no dialog 775, only a player with an item
             // area.
             CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
             if (!area) return -1;
             // With 20 free slots, 5 of them on the item-mall pages, the answer is 15.
             int32_t free = area->GetTotalSize() - area->GetItemSaved();
             // The item-mall backpack pages take no lucky-bar prize.
             if (player.IsEnalbeIBBackpack()) free -= player.GetIBBackpackEmptyGridNum();
             return free;
         },
     KIBCartTempPage::s_pfnSetIconPressed =
         [](KWindowBase* icon, bool pressed) {
             if (auto* item = dynamic_cast<KItemPicture*>(icon)) item->SetMouseDownState(pressed ? 1 : 0);
         },
     KIBStuffListLine_CN::s_pfnBuyRoom =
         [](uint32_t itemId) -> int32_t {
             const KPlayerFace player = KPlayerFace::MainPlayer();
             const SITEMATTR* attr = nullptr;
             // GetItemData runs last because it needs the manager, whose existence is tested just
             // before it.
             if (!player || !KWindowManager::Exists() || !KWindowManager::Instance()->GetDialog(775) ||
                 !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr)
                 return -1;
             CItemAreaMain* area = player.GetItemAreaMain();
             if (!area) return -1;
             int32_t room = area->GetTotalEmptyByItemID(itemId);
             // The item-mall backpack pages take no goods bought at once.
             if (player.IsEnalbeIBBackpack()) room -= player.GetIBBackpackEmptyItemNum_AssignItemID(itemId);
             // Held at 0 because a negative result would look like the -1 above: room for 2 less 5
             // on the mall pages gives 0, not -3.
             return room < 0 ? 0 : room;
         },
     KIBStuffListLine_CN::s_pfnUserFunctionFlag =
         [](uint32_t itemId, uint32_t flag) {
             return CItemManager::Exists() && CItemManager::Instance()->CheckUserFunctionFlag(itemId, flag) != 0;
         },
     KIBStuffListLine_CN::s_pfnShowBuyConfirm =
         [](KIBStuffListLine_CN* line, const KBasicString& text, bool canGift) {
             KOrvanBuyRightNowConfirmDlg* confirm = KOrvanBuyRightNowConfirmDlg::Find();
             // False tells the line that no question was put, so it can't wait for an answer.
             if (!confirm) return false;
             confirm->Ask(line, text, canGift);
             return true;
         },
     KIBStuffListLine_CN::s_pfnForgetLine =
         [](KIBStuffListLine_CN* line) {
             // The dialog is given a raw line pointer by Ask, so a line that goes away has to be
             // reported here.
             if (KOrvanBuyRightNowConfirmDlg* confirm = KOrvanBuyRightNowConfirmDlg::Find()) confirm->Forget(line);
         },
     true);

}  // namespace
