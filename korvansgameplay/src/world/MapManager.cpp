#include "world/MapManager.h"

REGISTER_KSINGLETON(CMapManager)
