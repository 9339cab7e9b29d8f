#include "world/NPCManager.h"

REGISTER_KSINGLETON(CNPCManager)
