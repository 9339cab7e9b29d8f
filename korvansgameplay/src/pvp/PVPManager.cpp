#include "pvp/PVPManager.h"

REGISTER_KSINGLETON(CPVPManager);
