#include "minigames/JewelKingManager.h"

REGISTER_KSINGLETON(CJewelKingManager);
