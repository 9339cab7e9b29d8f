#include "character/ItemFunctionManager.h"

REGISTER_KSINGLETON(CItemFunctionManager)
