#include "skills/StateManager.h"

REGISTER_KSINGLETON(CStateManager)
