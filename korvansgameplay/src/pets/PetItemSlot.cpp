/*
 * Brings a row of pet item slot pictures into line with the items the slots name. An empty slot is
 * hidden with item ID 0, and a filled one gets its icon, then its ID, and is shown. A filled slot
 * without an item row, or whose item is not at its backpack place, ends the pass, so later slots
 * keep their earlier pictures.
 */
#include "pets/PetItemSlot.h"

#include "base/StringInfoManager.h"
#include "base/KPlayerFace.h"
#include "items/ItemAreaMain.h"
#include "items/ItemHead.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "ui/KItemPicture.h"

void ShowPetSlotPictures(std::span<const SPetSlotPicture> slots) {
    auto debugLine = [](const KBasicString& text) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
    };
    for (const SPetSlotPicture& s : slots) {
        if (!s.picture) continue;
        if (s.slot.IsEmpty()) {
            s.picture->SetItemID(0);
            s.picture->ShowWindow(eShow_Hide, 0);
            continue;
        }
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(s.slot.unItemID);
        KBasicString line;
        if (!attr) {
            line.sprintf(u"Debug：UpdateEquipIcon() GetItemData, %s.unItemID=%u", s.name, s.slot.unItemID);
            debugLine(line);
            break;
        }
        // Still at its backpack place.
        const KPlayerFace main = KPlayerFace::MainPlayer();
        CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
        SPLAYERITEM head;
        // ID and backpack index are looked up together; without a main player the area is null and
        // counts as not found.
        if (!area || area->GetItemByIDIndex_ITEM(s.slot.unItemID, s.slot.nIndex, head) != CItemAreaMain::kFound) {
            line.sprintf(u"Debug：UpdateEquipIcon() %s.unItemID=%u, BackPackIndex=%d", s.name, s.slot.unItemID,
                         s.slot.nIndex);
            debugLine(line);
            break;
        }
        s.picture->SetItemPic(attr->strIconName, 1);
        s.picture->SetItemID(s.slot.unItemID);
        s.picture->ShowWindow(eShow_Show, 0);
    }
}
