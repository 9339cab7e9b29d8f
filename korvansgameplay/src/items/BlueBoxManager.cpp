#include "items/BlueBoxManager.h"

REGISTER_KSINGLETON(CBlueBoxManager);
