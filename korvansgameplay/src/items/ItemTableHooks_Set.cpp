// The item area's answers to the NPC windows (base/ItemTableHooks.h), set
// when the program loads.
#include "base/ItemTableHooks.h"
#include "items/ItemManager.h"
#include "items/RentManager.h"

namespace {

// The result is written after the row has been found, so on false the caller's structure keeps
// what it held.
bool LookUpItem(uint32_t itemId, SItemTableHooks::SItemLook& out) {
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return false;
    out.strIcon = attr->strIconName;
    out.strName = attr->strItemName;
    return true;
}

// Works as LookUpItem does, with the help text, race, class and shelf state added. The flags are
// turned into plain bools, and out stays untouched on false.
bool LookUpMallItem(uint32_t itemId, SItemTableHooks::SItemMallLook& out) {
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return false;
    out.strIcon = attr->strIconName;
    out.strName = attr->strItemName;
    out.strDesc = attr->strItemHelp;
    out.byRace = attr->byRace;
    out.bRaceOnly = CItemManager::Instance()->CheckItemUseFlag(itemId, 0x20) != 0;
    out.wClassify = attr->wClassify;
    out.bOnShelf = attr->bOpenInVersion != 0;
    return true;
}

// Answers 0 while there is no rent manager.
int32_t GuildRentState(int32_t floor) {
    return CRentManager::Exists() ? CRentManager::Instance()->CheckGuildRentState(floor) : 0;
}

// The value itself carries no information: its initialiser is a comma expression that stores the
// three function pointers and then yields true. It runs during static initialisation, so code
// running earlier in that phase may not find these hooks set yet.
const bool g_bItemTableHooksSet = (SItemTableHooks::s_pfnLook = LookUpItem, SItemTableHooks::s_pfnMallLook = LookUpMallItem,
                                   SItemTableHooks::s_pfnGuildRentState = GuildRentState, true);

}  // namespace
