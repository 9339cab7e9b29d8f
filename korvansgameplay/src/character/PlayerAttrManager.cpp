#include "character/PlayerAttrManager.h"

REGISTER_KSINGLETON(CPlayerAttrManager)
