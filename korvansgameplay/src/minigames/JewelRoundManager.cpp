#include "minigames/JewelRoundManager.h"

REGISTER_KSINGLETON(CJewelRoundManager);
