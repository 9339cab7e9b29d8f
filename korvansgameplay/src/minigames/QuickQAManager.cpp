#include "minigames/QuickQAManager.h"

REGISTER_KSINGLETON(CQuickQAManager);
