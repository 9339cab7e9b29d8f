// KPlayerBase: how many pieces of an equipment set the player wears.
#include "items/CompItemData.h"

#include "core/KException.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

int32_t KPlayerBase::GetPackageEquipMatchCount(uint32_t itemId) {
    K_GUARD_BEGIN
    if (!CItemManager::Exists()) return 0;
    const CItemManager* items = CItemManager::Instance();
    const SEQUIPMENTATTR* equip = nullptr;
    if (items->GetEquipmentData(itemId, equip) != 0 || !equip) return 0;
    // Only the set the piece names for the pawn's own race counts: a race
    // without a set of its own wears no set pieces (the item tip still names
    // the piece's single set, `nSetID`, but counts what this answers).
    const uint32_t race = GetRace();
    const int32_t setId = race < equip->arrnSetIDByRace.size() ? equip->arrnSetIDByRace[race] : 0;
    if (setId <= 0 || setId > 0xFFFF) return 0;
    const SEQUIPMENTSETATTR* set = nullptr;
    if (items->GetEquipmentSetData(uint16_t(setId), set) != 0 || !set) return 0;
    // Each piece of the set counts once, worn at its own position.
    int32_t count = 0;
    for (int32_t piece : set->arrnItemID) {
        const SITEMATTR* attr = nullptr;
        if (piece <= 0) continue;
        // A piece the item table lacks is a missing row: the set counts 0.
        if (items->GetItemData(uint32_t(piece), attr) != 0 || !attr) return 0;
        const int32_t position = CItemManager::TransEquipClassify2Index(attr->wClassify);
        CCompItemData* worn = nullptr;
        if (position < 0 || position >= kDollPositions || GetDollEquip(position, worn) != 100 || !worn) continue;
        if (worn->GetItemID() == uint32_t(piece)) ++count;
    }
    return count;
    K_GUARD_END(u"KPlayerBase::GetPackageEquipMatchCount")
}
