#include "world/PreLoadNPCManager.h"

REGISTER_KSINGLETON(PreLoadNPCManager)
