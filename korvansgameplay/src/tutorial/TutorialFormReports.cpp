// What the tutorial's window forms report to the manager: the items the
// backpack practices wait for.
#include "tutorial/TutorialManager.h"

void CTutorialManager::AddL6_UseItemPractice(uint32_t itemId) {
    K_GUARD_BEGIN
    m_vecUseItems.push_back(itemId);
    K_GUARD_END(u"CTutorialManager::AddL6_UseItemPractice")
}

void CTutorialManager::AddL7_SellItem2NpcPractice(uint32_t itemId) {
    K_GUARD_BEGIN
    m_vecSellItems.push_back(itemId);
    K_GUARD_END(u"CTutorialManager::AddL7_SellItem2NpcPractice")
}
