#include "crafting/ItemMergeManager.h"

REGISTER_KSINGLETON(CItemMergeManager)
