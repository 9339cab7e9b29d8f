#include "missions/MissionMsgManager.h"

REGISTER_KSINGLETON(CMissionMsgManager);
