#include "team/BattleGroundManager.h"

REGISTER_KSINGLETON(CBattleGroundManager);
