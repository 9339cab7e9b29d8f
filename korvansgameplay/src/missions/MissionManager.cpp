#include "missions/MissionManager.h"

REGISTER_KSINGLETON(CMissionManager);
