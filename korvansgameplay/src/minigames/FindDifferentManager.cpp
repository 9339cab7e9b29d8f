#include "minigames/FindDifferentManager.h"

REGISTER_KSINGLETON(CFindDifferentManager);
