// The player's item-mall backpack pages and the backpack reload after a
// warp.
#include "pawn/KPlayerBase.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMessages.h"
#include "items/PlayerItemState.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/PlayerShortcut.h"

namespace {

// The 46/34 request: no payload beyond its four zero bytes.
struct SReloadBackpackRequest {
    GAME_RECORD(SReloadBackpackRequest, KPad{4})
};

constexpr uint8_t kReloadRoute = 3, kReloadMainType = 46, kReloadSub = 34;

CItemAreaMain* ItemPagesArea(const KPlayerBase* player) {
    return const_cast<KPlayerBase*>(player)->GetItemAreaMain();
}

}  // namespace

int32_t KPlayerBase::GetIBBackpackUsedGridNum() const {
    K_GUARD_BEGIN
    const CItemAreaMain* pack = ItemPagesArea(this);
    if (!pack) return 0;
    const int32_t first = kIBBackpackSlots - GetIBBackpackPageNum() * kIBPageSlots;
    int32_t used = 0;
    for (int32_t i = first; i < kIBBackpackSlots; ++i)
        if (!pack->IsEmpty(i)) ++used;
    return used;
    K_GUARD_END(u"KPlayerBase::GetIBBackpackUsedGridNum")
}

// The room left for the item on the last N pages.
int32_t KPlayerBase::GetIBBackpackEmptyItemNum_AssignItemID(uint32_t itemId) const {
    K_GUARD_BEGIN
    const CItemAreaMain* pack = ItemPagesArea(this);
    if (!pack) return 0;
    // No item named (the debug overlay's line): an empty grid holds one of
    // any item that does not stack, so the room is the empty grids. The
    // area's own count refuses item 0 as a fault of its caller.
    if (itemId == 0) return GetIBBackpackEmptyGridNum();
    const int32_t pages = kIBBackpackSlots / kIBPageSlots;
    int32_t room = 0;
    for (int32_t p = pages - GetIBBackpackPageNum(); p < pages; ++p) room += pack->GetTotalEmptyByItemIDByPage(p, itemId);
    return room;
    K_GUARD_END(u"KPlayerBase::GetIBBackpackEmptyItemNum_AssignItemID")
}

int32_t KPlayerBase::GetBackpackEmptyGridNum_NoIB() const {
    K_GUARD_BEGIN
    const CItemAreaMain* pack = ItemPagesArea(this);
    if (!pack) return 0;
    int32_t empty = pack->GetMaxArea_Enable() - pack->GetItemSaved_Enable();
    bool forbidden = false;
    if (CItemManager::Exists())
        for (int32_t p = 0; p < 8; ++p)
            if (CItemManager::Instance()->IsPackForbid(p)) forbidden = true;
    if (!forbidden) empty -= GetIBBackpackEmptyGridNum();
    return empty;
    K_GUARD_END(u"KPlayerBase::GetBackpackEmptyGridNum_NoIB")
}

int32_t KPlayerBase::GetBackpackGridNum_NoBattleIB() const {
    K_GUARD_BEGIN
    const CItemAreaMain* pack = ItemPagesArea(this);
    return pack ? pack->GetMaxArea_Enable() - GetIBBackpackGridNum() : 0;
    K_GUARD_END(u"KPlayerBase::GetBackpackGridNum_NoBattleIB")
}

void KPlayerBase::StartReloadBackpack() {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return;
    ItemState().m_bReloadBackpack = 1;
    ItemState().m_dReloadBackpackTime = 0.0;
    K_GUARD_END(u"KPlayerBase::StartReloadBackpack")
}

void KPlayerBase::TickReloadBackpack(double dt) {
    K_GUARD_BEGIN
    if (!ItemState().m_bReloadBackpack) return;
    ItemState().m_dReloadBackpackTime += dt;
    if (ItemState().m_dReloadBackpackTime < kReloadBackpackDelay) return;
    // While the bridge holds messages back (a warp on its way, the map
    // changing) the request would not go out, and a backpack emptied for an
    // answer that never comes stays empty: every later transaction's sums
    // would differ. The reload stays due until the bridge sends again.
    if (const GameClientBridge* bridge = GameClientBridge::OpenBridge(); bridge && bridge->IsRestrictedMode()) return;
    ItemState().m_bReloadBackpack = 0;
    ItemState().m_dReloadBackpackTime = 0.0;
    CItemAreaMain* pack = GetItemAreaMain();
    // The backpack is emptied (or its pages marked for asking again) only
    // once the request went out; its answer comes in a later message.
    if (SendRecord(kReloadRoute, kReloadMainType, kReloadSub, SReloadBackpackRequest{}) < 0) return;
    if (pack) pack->ClearTransRecord();
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBBACKPACKUPGRADE)) {
        GetPlayerShortcut()->ClearLoadedPageData();
        if (pack) pack->ClearLoadedPageData();
        if (KOrvanShortcutDlg* bar = KOrvanShortcutDlg::Find()) bar->GetBackpackItemData4Shortcut();
    } else if (pack) {
        pack->EraseAll();
    }
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KPlayerBase::TickReloadBackpack() Run TickReloadBackpack");
    K_GUARD_END(u"KPlayerBase::TickReloadBackpack")
}
