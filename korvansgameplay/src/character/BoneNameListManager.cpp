#include "character/BoneNameListManager.h"

REGISTER_KSINGLETON(CBoneNameListManager)
