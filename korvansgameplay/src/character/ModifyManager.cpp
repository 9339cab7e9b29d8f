#include "character/ModifyManager.h"

REGISTER_KSINGLETON(CModifyManager)
