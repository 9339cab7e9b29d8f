#include "items/ItemManager.h"

REGISTER_KSINGLETON(CItemManager)
