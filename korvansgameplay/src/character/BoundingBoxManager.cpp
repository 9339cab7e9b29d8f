#include "character/BoundingBoxManager.h"

REGISTER_KSINGLETON(CBoundingBoxManager)
