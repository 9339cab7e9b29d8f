// What the tutorial's window forms report to the manager: the items the
// backpack practices wait for and the shortcut the player placed.
#include "tutorial/TutorialManager.h"

// least form; its owner fills it
void CTutorialManager::AddL6_UseItemPractice(uint32_t itemId) { m_vecUseItems.push_back(itemId); }

// least form; its owner fills it
void CTutorialManager::AddL7_SellItem2NpcPractice(uint32_t itemId) { m_vecSellItems.push_back(itemId); }

// least form; its owner fills it
void CTutorialManager::OnPlayerSetShortcut(int32_t icon) { m_nLastSetShortcutIcon = icon; }
