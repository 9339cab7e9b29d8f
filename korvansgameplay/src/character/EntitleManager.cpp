#include "character/EntitleManager.h"

REGISTER_KSINGLETON(CEntitleManager)
