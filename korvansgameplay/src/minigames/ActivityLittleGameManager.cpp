#include "minigames/ActivityLittleGameManager.h"

REGISTER_KSINGLETON(CActivityLittleGameManager);
