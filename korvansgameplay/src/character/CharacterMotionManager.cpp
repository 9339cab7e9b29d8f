#include "character/CharacterMotionManager.h"

REGISTER_KSINGLETON(CCharacterMotionManager)
