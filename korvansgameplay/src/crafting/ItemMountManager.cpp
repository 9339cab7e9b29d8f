/*
 * Registers CItemMountManager as a singleton with the KSingleton macro.
 */
#include "crafting/ItemMountManager.h"

REGISTER_KSINGLETON(CItemMountManager);
