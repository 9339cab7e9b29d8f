/*
 * Refreshes one slot of the tutorial's shortcut set, so that its stored state and its picture on
 * the bar agree with what the player holds. The entry in m_arrShortcut decides the source by its
 * type, the result goes to the element of m_arrState with the same index, and the picture gets the
 * same values when a widget shows the page. Without a player or a shortcut bar nothing is
 * refreshed, but a missing picture alone does not stop the update of the state.
 */
#include "tutorial/TutorialPlayerShortcut.h"

#include <algorithm>
#include <string>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "skills/KAcceleratePicture.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/KOrvanShortcutPage.h"
#include "tutorial/TutorialManager.h"
#include "ui/KWindowManager.h"

namespace {

// A diagnostic of the tutorial's shortcut set: logged, and shown while
// debug texts are on.
void TutorialShortcutDebug(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_DEBUG, 13, u"%s\n", text);
    ShortcutDebugLine(text);
}

}  // namespace

void CTutorialPlayerShortcut::RefreshShortcutState(int32_t page, int32_t icon) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPageCount || icon < 0 || icon >= kIconCount) {
        TutorialShortcutDebug(u"Debug：RefreshShortcutState() ArguErr");
        return;
    }
    const KPlayerFace player(CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr);
    KDialogBase* dialog = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kShortcutBarDialog) : nullptr;
    if (!player || !dialog) return;
    // The slot's picture on the bar: the icon of the page widget that shows
    // this shortcut page (none while no widget shows it).
    auto* bar = dynamic_cast<KOrvanShortcutDlg*>(dialog);
    KOrvanShortcutPage* widget = bar ? bar->GetUIShortcutPage(page) : nullptr;
    KAcceleratePicture* picture = widget ? widget->GetShortcutPic(icon) : nullptr;
    // Pages lie one after another in the flat arrays, so page 1, icon 0 follows directly on the
    // last icon of page 0. The range check above keeps the index inside them.
    const int32_t slot = page * kIconCount + icon;
    // A copy, so the item id and index used below stay those from before UpdateDragItem relinks
    // the slot.
    const SShortcutData entry = m_arrShortcut[slot];
    SSlotState& state = m_arrState[slot];
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    switch (entry.byType) {
    // Nothing is refreshed for these types: state and picture keep their values.
    case 0: case 5: case 6: case 11: case 14: case 15: return;
    case kPlaceBackpack: {
        CItemAreaMain* pack = player.GetItemAreaMain();
        if (!pack) return;
        SPLAYERITEM held;
        int32_t kind = 0;
        if (pack->GetItemByIDIndex_ITEM(entry.unID, entry.byIndex, held) == 0) {
            CCompItemData* record = nullptr;
            kind = items && pack->GetItemByIDIndex(entry.unID, entry.byIndex, record) == 0
                       ? items->GetEquipPicShowType(record)
                       : 0;
        } else {
            // The item moved within the backpack: the link follows it.
            const int32_t total = pack->GetTotalSize();
            // An index above 0xFF would not fit the link's one-byte index, so it is treated like
            // an item that was not found and the slot gets kind 3. After a successful relink kind
            // stays 0.
            const int32_t found = total > 0 ? pack->GetPrevIndexByItemID(total - 1, entry.unID) : -1;
            if (found < 0 || found > 0xFF)
                kind = 3;
            else
                UpdateDragItem(entry.unID, kPlaceBackpack, entry.byIndex, kPlaceBackpack, uint8_t(found), 0);
        }
        state.nEquipPicShowType = kind;
        if (picture) picture->SetEquipPicShowType(kind);
        if (items && items->CheckSystemFunctionFlag(entry.unID, 8)) {
            // The count is asked by item id alone, without the linked index. The state keeps the
            // full number while the picture takes 16 bits: 70000 is shown as 65535.
            state.nCount = pack->GetTotalPushedByItemID(entry.unID);
            if (picture) picture->SetShowCount(uint16_t(std::clamp(state.nCount, 0, 0xFFFF)));
        }
        return;
    }
    case kPlaceEquipment: {
        CCompItemData* worn = nullptr;
        // Any result other than 100 leaves the slot's previous state in place.
        if (player.GetDollEquip(entry.byIndex, worn) == 100 && items) {
            state.nEquipPicShowType = items->GetEquipPicShowType(worn);
            if (picture) picture->SetEquipPicShowType(state.nEquipPicShowType);
        }
        return;
    }
    case kTypeSkill:
        state.nUsable = 1;
        if (picture) picture->SetUseState(1);
        return;
    default: {
        std::u16string line = u"Debug：RefreshShortcutState() oShortCut.byType=";
        for (char c : std::to_string(int32_t(entry.byType))) line += char16_t(c);
        TutorialShortcutDebug(line.c_str());
        return;
    }
    }
    K_GUARD_END(u"CTutorialPlayerShortcut::RefreshShortcutState")
}
