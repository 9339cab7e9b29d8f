// What the tutorial's window forms report to the manager: the items the
// backpack practices wait for.
#include "tutorial/TutorialManager.h"

void CTutorialManager::AddL6_UseItemPractice(uint32_t itemId) { m_vecUseItems.push_back(itemId); }

void CTutorialManager::AddL7_SellItem2NpcPractice(uint32_t itemId) { m_vecSellItems.push_back(itemId); }
