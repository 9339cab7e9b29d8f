#include "minigames/JewelSniperManager.h"

REGISTER_KSINGLETON(CJewelSniperManager);
