// What the item tables answer to the other tables and the chat once they
// have loaded: whether an item id exists (the character tables' checks) and
// an item link's name and colour (the chat's "I" and "T" codes).
#include "character/CharacterTables.h"

#include "core/KException.h"
#include <cstring>

#include "base/HyperLinkData.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "team/BattleGroundManager.h"

namespace {

bool ItemTableKnows(int32_t itemId) {
    if (!CItemManager::Exists()) return true;
    const SITEMATTR* attr = nullptr;
    return itemId >= 0 && CItemManager::Instance()->GetItemData(uint32_t(itemId), attr) == 0;
}

bool RewardItemKnown(uint32_t itemId) { return itemId <= 0x7FFFFFFFu && ItemTableKnows(int32_t(itemId)); }

// The colour word of a rank keeps alpha, red, green and blue in its bytes'
// memory order.
KColor ColorOfWord(uint32_t word) {
    return KColor(uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24));
}

bool LookUpLinkedItem(uint32_t itemId, SItemLinkInfo& out) {
    if (!CItemManager::Exists()) return false;
    CItemManager* items = CItemManager::Instance();
    const SITEMATTR* attr = nullptr;
    if (items->GetItemData(itemId, attr) != 0 || !CItemManager::IsLinkableItem(attr)) return false;
    out.m_strName = attr->strItemName;
    out.m_Color = KColor(255, 255, 255, 255);
    const SEQUIPMENTATTR* equipment = nullptr;
    uint32_t word = 0;
    if (attr->wClassify <= 116 && items->GetEquipmentData(itemId, equipment) == 0 &&
        CItemManager::GetEquipColorByRank(equipment->byEquipRank, word) == 0)
        out.m_Color = ColorOfWord(word);
    return true;
}

// The chat hands the 232 bytes of the link; the block's 16-bit zero
// follows them.
bool UnpackLinkedItem(const uint8_t* packed, uint32_t& itemId) {
    if (!packed) return false;
    uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
    std::memcpy(block, packed, CCompItemData::kChatLinkSize);
    CCompItemData record;
    if (record.UnpackInChat_New3(block, CCompItemData::kChatLinkSize) < 0) return false;
    itemId = record.GetItemID();
    return itemId != 0;
}

// A bulletin's link item packed again: the item's own packing of the same
// item (bytes a writer left behind its fields are not carried over).
int32_t RepackLinkedItem(const uint8_t* packed, uint8_t* buffer, int32_t limit) {
    if (!packed || !buffer) return -1;
    uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
    std::memcpy(block, packed, CCompItemData::kChatLinkSize);
    CCompItemData record;
    if (record.UnpackInChat_New3(block, CCompItemData::kChatLinkSize) < 0 || record.GetItemID() == 0) return -1;
    return record.PackInChat_New(buffer, limit);
}

}  // namespace

int32_t CItemManager::IsLinkableItem(const SITEMATTR* attr) { return attr && attr->bOpenInVersion != 0 ? 1 : 0; }

void CItemManager::InstallTableLookups() {
    K_GUARD_BEGIN
    CharacterTables::SetItemLookup(&ItemTableKnows);
    CBattleGroundManager::s_pfnItemKnown = &RewardItemKnown;
    SItemLinkHooks hooks;
    hooks.LookUpItem = &LookUpLinkedItem;
    hooks.UnpackItem = &UnpackLinkedItem;
    hooks.RepackItem = &RepackLinkedItem;
    SItemLinkHooks::Install(hooks);
    K_GUARD_END(u"CItemManager::InstallTableLookups")
}

void CItemManager::RemoveTableLookups() {
    K_GUARD_BEGIN
    const CharacterTables::FIdLookup previous = CharacterTables::SetItemLookup(nullptr);
    if (previous != &ItemTableKnows) CharacterTables::SetItemLookup(previous);
    if (CBattleGroundManager::s_pfnItemKnown == &RewardItemKnown) CBattleGroundManager::s_pfnItemKnown = nullptr;
    if (SItemLinkHooks::Installed().LookUpItem == &LookUpLinkedItem) SItemLinkHooks::Install(SItemLinkHooks{});
    K_GUARD_END(u"CItemManager::RemoveTableLookups")
}

bool CItemManager::AreTableLookupsInstalled() { K_GUARD_BEGIN return SItemLinkHooks::Installed().LookUpItem == &LookUpLinkedItem;  K_GUARD_END(u"CItemManager::AreTableLookupsInstalled") }
